// pass2: the cross-module checker (see run.cpp).
#include "pass2/run.h"

int main(int argc, char** argv) { return pass2::pass2_main(argc, argv); }
