#if 0
/* never closed
#endif
