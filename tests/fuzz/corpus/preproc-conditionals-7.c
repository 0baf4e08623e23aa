#elif 1
#else
#endif
#if 1
#else
#elif 1
#else
#endif
