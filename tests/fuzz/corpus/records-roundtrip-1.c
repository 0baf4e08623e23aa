/* Holds only a tentative definition of one global, with no function or initializer. */
int y;
