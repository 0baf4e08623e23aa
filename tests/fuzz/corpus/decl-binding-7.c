/* The structs match in content but not in tag, so p gets two different types. */
struct a { int i; };
struct b { int i; };
extern struct a *p;
extern struct b *p;
