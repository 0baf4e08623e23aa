/* Prototype parameters share names with file-scope variables without clashing, since their scope
   ends with the prototype. */
int f(int x);
int x;
int g(int y), y;
int h(int (*cb)(int n), int n);
int n;
