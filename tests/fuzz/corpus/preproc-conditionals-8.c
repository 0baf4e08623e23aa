#if 1
#elif defined
#endif
#if 0
#if 1
#elif defined
#endif
#elif defined
#else
else
#endif
