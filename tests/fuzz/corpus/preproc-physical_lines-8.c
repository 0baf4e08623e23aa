/*
 * Uses __LINE__ inside and after a conditional; directive lines count too, giving 2 and 4.
 */
#if 1
x __LINE__
#endif
y __LINE__
