/* Builds deep expression trees from twenty-one chained assignments and from nested macros that
   assemble far pointers. */
struct buffer { unsigned b_prev, b_flag; } far *bp;
int a[21];
#define FP_SEG(fp) ((unsigned)((unsigned long)(void far *)(fp) >> 16))
#define MK_FP(seg, ofs) ((void far *)(((unsigned long)(seg) << 16) | (unsigned)(ofs)))
#define bufptr(b) ((struct buffer far *)(MK_FP(FP_SEG(bp), (b))))
/* The member name b_prev stays unexpanded because no parenthesis follows it. The argument appears
   twice, so nested calls multiply the text. */
#define b_prev(b) ((struct buffer far *)(MK_FP(FP_SEG(b), (b)->b_prev)))
void f(void)
{
    a[0] = a[1] = a[2] = a[3] = a[4] = a[5] = a[6] = a[7] = a[8] = a[9] = a[10] = a[11] =
        a[12] = a[13] = a[14] = a[15] = a[16] = a[17] = a[18] = a[19] = a[20] = 0;
    bp = b_prev(b_prev(bufptr(b_prev(b_prev(bufptr(bp->b_flag)))->b_flag)));
}
