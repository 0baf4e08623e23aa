/* Assignments to a const inside sizeof, which isn't evaluated, mixed with malformed initializers. */
const int c = 1;
int a = 1 2;
char b[sizeof(c = 2)];
int d[2] = {(1 2), 3};
char e[sizeof(c = 3)];
