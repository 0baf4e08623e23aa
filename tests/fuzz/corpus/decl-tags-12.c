/* Gives bit-field widths to members of struct, array, pointer, void, float, enum and long type,
   then initializes them, reads them, assigns to them and takes their addresses. */
struct t { int a; };
enum e { A, B };
struct s {
    struct x z : 3;
    struct t y : 3;
    int r[2] : 3;
    int *p : 3;
    struct t *sp : 3;
    void w : 3;
    float f : 3;
    enum e n : 3;
    long l : 3;
    int ok : 3;
} v = { 1 }, u = { { 1 }, { 2 }, { 3, 4 }, 0, &v.y };
int n = sizeof(struct s), m = sizeof v.y + sizeof v.sp + sizeof v.r;
void f(void)
{
    struct s q;
    q.y = v.y;
    q.sp = &q.y;
    q.sp->a = q.r[1] + *q.p + q.n + q.ok + q.y.a;
    q.f = 2;
    q.n = B;
    v = q;
}
