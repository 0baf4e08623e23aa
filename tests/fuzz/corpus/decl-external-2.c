/* File-scope auto and register variables, then a name declared without a type. */
auto int x;
register int r;
y;
