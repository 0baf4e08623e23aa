// The option scanner shared by both passes.
//
// Every argument of the form "-x..." whose letter x is in the caller's set is
// handed to a handler, which may read the arguments after it and says how
// many it consumed.  Consumed arguments are cut out of the vector and the same
// position is looked at again, so an option with a separate operand (-o file)
// takes that operand away before it could be seen as a positional argument.
// Only '-' introduces an option: an argument that begins with '/' is an
// absolute path on this system and always stays positional.
#include "common/options.h"

#include <cctype>
#include <cstring>
#include <string>

#include "common/paths.h"

char program_name[128];

// program_name is the lower-cased name part of argument 0.
static void set_program_name(const char* arg0) {
    std::string path = arg0 ? arg0 : "";
    split_path(path);
    size_t n = split_name.size() < sizeof program_name - 1 ? split_name.size() : sizeof program_name - 1;
    for (size_t i = 0; i < n; i++)
        program_name[i] = char(std::tolower(static_cast<unsigned char>(split_name[i])));
    program_name[n] = '\0';
}

static bool is_option(const char* arg, const char* letters) {
    return arg[0] == '-' && arg[1] != '\0' && std::strchr(letters, arg[1]) != nullptr;
}

int scan_options(int* argc, char** argv, const char* letters, option_handler handler) {
    set_program_name(*argc > 0 ? argv[0] : nullptr);
    int result = 0;
    int i = 1;
    while (i < *argc) {
        if (!argv[i] || !is_option(argv[i], letters)) {
            i++;
            continue;
        }
        int remaining = *argc - i;
        result = handler(remaining, &argv[i], argv[i][1], program_name);
        if (result <= 0) {
            i++;
            continue;
        }
        int k = result < remaining ? result : remaining;
        // The later arguments and the terminating null move down.
        std::memmove(&argv[i], &argv[i + k], sizeof(char*) * size_t(remaining - k + 1));
        *argc -= k;
    }
    return result;
}
