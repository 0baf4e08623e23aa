/* Both operands of #line come from macros, so the line after it reports 50 and "f.c". */
#define N 50
#define F "f.c"
#line N F
a __LINE__ __FILE__
#line N
b __LINE__
