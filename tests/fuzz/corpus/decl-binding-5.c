/* Applies void to objects, arrays, pointers and functions, then puts a function in a struct. */
void v;
void a[3];
void *p;
void f();
void (*pf)();
extern void ev;
struct s { int g(void); };
