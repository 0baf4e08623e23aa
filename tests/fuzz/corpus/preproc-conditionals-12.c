#if 0
/* note:
#else
*/
#endif
ok
#if 0
x = "/*"; y = '/'; // /* a line comment
#else
shown
#endif
#ifdef NOPE
it's /* in an open literal
#else
else_part
#endif
#if 0
/* a
# bogus
   #endif */ still skipped
#elif 1
elif_part
#endif
