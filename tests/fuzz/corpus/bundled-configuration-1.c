/*
 * Includes headers by backslash path and upper-case name before a trivial main.
 */
#include <stdio.h>
#include <dos.h>
#include <sys\stat.h>
#include <STDLIB.H>
int main(void) { return 0; }
