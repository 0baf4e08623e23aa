/*
 * Skips its one text line, because NOTHING is not defined in it.
 */
#ifdef NOTHING
gone
#endif
