/*
 * Every opening parenthesis stays pending until its match closes after the constant.
 */
#if (((((((((((((((((((1)))))))))))))))))))
nineteen pending operators fit
#endif
