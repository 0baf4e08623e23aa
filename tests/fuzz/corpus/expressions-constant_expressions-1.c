/* Each check divides by zero when the folded value is wrong. */
char a1[sizeof(long) * 3];
/* Three 4-byte longs make 12, so the comparison gives 1 and the array has one element. */
char check1[1 / (sizeof a1 == 12)];
long a2[sizeof a1 / 4];
char check2[1 / (sizeof a2 == 12)];
struct s { int x; char c[10]; long l; } sv;
/* 2 + 10 + 4 is 16, which leaves no room for padding. */
char check3[1 / (sizeof(struct s) == 16 && sizeof sv.c == 10 && sizeof sv == 16)];
enum e { A = 3, B = A * 2, C, D = -1, E = 0x7FFF };
/* C follows B, which is 3 * 2, and so is 7. */
char check4[1 / (C == 7 && D < 0 && E == 32767 && sizeof(enum e) == 2)];
char check5[1 / ((unsigned)-1 / 2 == 32767 && (unsigned char)511 == 511 && (long)-1 < 0)];
char check6[1 / (sizeof "abc" == 4 && sizeof(char *) == 4 && sizeof(int[5]) == 10)];
char check7[1 / (sizeof(double) == 8 && sizeof(long double) == 10 && sizeof(void) == 1)];
char check8[1 / ((1 ? 4 : 5) == 4 && (0 ? 1 : 2 - 2) == 0)];
struct b { unsigned f : 20 / 4; unsigned g : sizeof(int) * 8 - 1; } bv;
/* Widths 5 and 15 exceed one 16-bit unit, so the fields take two units, or 4 bytes. */
char check9[1 / (sizeof bv == 4)];
char check10[1 / (-7 / 2 == -3 && -7 % 2 == -1 && 7 >> 1 == 3 && -1 >> 15 == -1)];
