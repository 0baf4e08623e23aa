/* Both names are predefined macros for the date and time of translation. */
__DATE__ __TIME__
