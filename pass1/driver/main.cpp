// pass1: checks one C source file.  The run sequence is pass1_main.
#include "pass1/driver/run_sequence.h"

int main(int argc, char** argv) { return pass1_main(argc, argv); }
