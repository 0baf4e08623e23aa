#if 1
#else junk
#endif /* note */
#if 0
#endif more
