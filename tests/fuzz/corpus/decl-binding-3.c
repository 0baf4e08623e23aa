/* Redeclares arrays with the size omitted, changed or dropped for a plain int. */
extern char a[]; char a[10];
extern char b[10]; char b[20];
char c[10]; extern char c[];
int d[3]; int d;
int e; int e[3];
