/* assert.h - run-time assertions.
   Deliberately without an include guard: each inclusion redefines assert
   according to whether NDEBUG is defined at that point. */
#undef assert

#ifdef NDEBUG
#define assert(e) ((void)0)
#else
void _assert_fail(const char *__expr, const char *__file, int __line);
#define assert(e) ((e) ? (void)0 : _assert_fail(#e, __FILE__, __LINE__))
#endif
