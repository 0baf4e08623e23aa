/* Assigns to a name that is declared nowhere in the module. */
int f(void) { undefined_x = 1; return 0; }
