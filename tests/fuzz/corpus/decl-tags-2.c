/* Uses incomplete types for objects, pointers and members; the pointers need no complete type. */
struct s x;
union v y;
enum e z;
struct s *ps;
union v *pv;
struct t { struct t me; struct t *next; };
extern struct t *pt;
