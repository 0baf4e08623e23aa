/* Checks array sizes taken from initializers. Each switch repeats the expected size as a second
   case, so a correct sizeof shows up as a duplicate label. */
char s[] = "abc";
/* The three letters fill t3 exactly; C then leaves out the terminating null. */
char t3[3] = "abc";
char u[2] = "abc";
char v[] = "ab" "cd";
int a[] = {1, 2, 3};
int m[][2] = {{1, 2}, {3, 4}, {5, 6}};
int flat[][2] = {1, 2, 3};
struct p { int x, y; } ps[] = {{1, 2}, 3, 4};
int i = {1};
int f(int x)
{
    switch (x) { case sizeof s: case 4: break; }
    switch (x) { case sizeof v: case 5: break; }
    switch (x) { case sizeof a: case 6: break; }
    switch (x) { case sizeof m: case 12: break; }
    /* Three values need two rows, so flat takes 2 * 2 * 2 = 8 bytes with a 2-byte int. */
    switch (x) { case sizeof flat: case 8: break; }
    switch (x) { case sizeof ps: case 8: break; }
    return 0;
}
