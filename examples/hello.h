/* Declarations the example needs without a system header. */
int printf(const char *format, ...);
