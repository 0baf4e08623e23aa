/* Redeclares functions in pairs with empty, matching or conflicting parameter lists. */
int f(); int f(int);
int g(int); int g();
int h(int); int h(long);
int k(int, ...); int k(int, ...);
int m(void); int m(void);
int n(char *); int n(const char *);
