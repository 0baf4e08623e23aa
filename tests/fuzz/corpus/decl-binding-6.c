/* Uses foo as a type without declaring it, then takes the address of p. */
foo *p;
foo q;
int **r = &p;
