/* Supplies the other half: defines differ, defines dup again and reads shared. */
extern int shared;
int dup(void) { return 1; }
int differ;
int use(void) { return shared; }
