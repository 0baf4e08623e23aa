/*
 * Holds text only under an #ifdef of a name it never defines, so nothing is left to output.
 */
#ifdef NOTHING
gone
#endif
