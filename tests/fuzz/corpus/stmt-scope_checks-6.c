int f(void) { goto nowhere; }
int g(void) { int; unknown_thing ); return 0; }
