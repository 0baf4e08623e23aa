/* Declares r as both extern and register, then as extern alone. */
extern register int r;
extern int r;
