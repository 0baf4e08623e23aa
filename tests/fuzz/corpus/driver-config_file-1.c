/* The whole program is one global variable without an initializer. */
int x;
