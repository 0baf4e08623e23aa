  /* Puts blanks and tabs around the # of directives, then tries a number and nothing after it. */
  #  define A 1
	#	ifdef A
A
# endif
# 12 A
#
