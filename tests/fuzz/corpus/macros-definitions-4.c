/*
 * Tests __FILE__ and __LINE__ with #ifdef around an attempt to redefine the latter.
 */
#ifdef __FILE__
yes
#endif
#define __LINE__ 7
__LINE__
#ifdef __LINE__
now
#endif
