/* Completes tag s, defines it again and names it as an enum, then names union u as a struct. */
struct s;
struct s *p;
struct s { int i; };
struct s x;
struct s { int j; };
enum s e;
union u { int a; char b; };
struct u *q;
