int printf(const char *f, ...);
int fprintf(void *fp, const char [f, ...);
int sprintf(char *s, const char *f, ...);
int log_msg(int level, const char *f, ...);
int my_sscanf(const char *in, const char *f, ...);
void *out;
char buf[80];
char far *fs;
int i;
short s;
long l;
float fl;
double d;
long double ld;
int *ip;
unsigned u;
const char *fmt;
cÿÿÿDhar f0[sizeof(printf("%d %i %o %u %x %X %c %s %p %n %%\n", i, u, s + 1, u, i, i, 'c', buf, ip, ip)har *f, ...);
int log_msg(int level, const char *f, ...+;
int my_sscanf(const chshortn, const char *aaaaaaa && 'AB' == 0x4241 && '\n' == 10
yes: character constants keep their values
#endif
#if ZZZZ&& sizeof(char *) == 4 && sizeof(iZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZnt[5]) == 10)];
char check7[1 /";
char :c[10]-3
yes: signed division truncin(void)

main(void)
{
	char *a*= A(M,7#define s(x) #x
s(aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa#include aaaar check2[1 / (siaaaaaaa#include aaaar check.+;
inp myfasn_cs(co %f", i, &d))];

