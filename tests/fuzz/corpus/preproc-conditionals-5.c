#ifdef A B
#endif
#if 0
#ifndef
#endif
#ifdef 9x
#endif
#endif
