/* Segment, distance and calling-convention keywords in declarations, with and without an explicit
   type. */
int _based(_segname("_CODE")) *p;
int _based x;
cdecl f();
int pascal g(int);
int far _loadds h(void);
