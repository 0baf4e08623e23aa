/* Defines f twice and initializes i twice with different values. */
int f(void) { }
int f(void) { }
int i = 1;
int i = 2;
