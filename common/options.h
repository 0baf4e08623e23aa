// The option scanner shared by both passes.
#pragma once

extern char program_name[128];  // lower-cased base name of argument 0

// Handler: (arguments from this one to the end, this argument's slot in the
// vector, option letter, program_name) -> arguments consumed.
using option_handler = int (*)(int remaining, char** arg, char letter, const char* prog);

// Hands every option (an argument "-x" whose letter x is in letters) to the
// handler and removes what it consumed; returns the handler's last result.
int scan_options(int* argc, char** argv, const char* letters, option_handler handler);
