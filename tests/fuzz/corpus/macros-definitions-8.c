/* Two names on one line, both in the double-underscore style of predefined macros. */
__DOS__ __NERAK__
