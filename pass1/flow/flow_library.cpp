// The table of library functions the path checks know, searched by name.
#include "pass1/flow/flow_library.h"

#include <array>
#include <cstring>

namespace pass1 {

namespace {

// The last two numbers count arguments from 0: memset's 0, 2 says the first argument is written
// and the third holds the length, while strcpy has no length argument and so ends in -1. No name
// may be empty, since the lookup reads its first two characters.
constexpr flow_library_entry library_table[] = {
    {"malloc", fl_alloc, -1, -1},   {"farmalloc", fl_alloc, -1, -1},
    {"calloc", fl_calloc, -1, -1},  {"farcalloc", fl_calloc, -1, -1},
    {"realloc", fl_realloc, -1, -1}, {"farrealloc", fl_realloc, -1, -1},
    {"strdup", fl_dup, -1, -1},     {"_fstrdup", fl_dup, -1, -1},
    {"free", fl_free, -1, -1},      {"farfree", fl_free, -1, -1},
    {"_ffree", fl_free, -1, -1},
    {"memset", fl_fill, 0, 2},      {"memcpy", fl_fill, 0, 2},
    {"memmove", fl_fill, 0, 2},     {"_fmemset", fl_fill, 0, 2},
    {"_fmemcpy", fl_fill, 0, 2},    {"strncpy", fl_fill, 0, 2},
    {"strcpy", fl_copy, 0, -1},     {"_fstrcpy", fl_copy, 0, -1},
    {"strlen", fl_keeps, -1, -1},   {"strcmp", fl_keeps, -1, -1},
    {"strncmp", fl_keeps, -1, -1},  {"stricmp", fl_keeps, -1, -1},
    {"strcat", fl_keeps, -1, -1},   {"strncat", fl_keeps, -1, -1},
    {"memcmp", fl_keeps, -1, -1},   {"printf", fl_keeps, -1, -1},
    {"fprintf", fl_keeps, -1, -1},  {"sprintf", fl_keeps, -1, -1},
    {"puts", fl_keeps, -1, -1},     {"fputs", fl_keeps, -1, -1},
    {"fwrite", fl_keeps, -1, -1},   {"fread", fl_keeps, -1, -1},
    {"fgets", fl_keeps, -1, -1},    {"gets", fl_keeps, -1, -1},
    {"sscanf", fl_keeps, -1, -1},   {"atoi", fl_keeps, -1, -1},
    {"atol", fl_keeps, -1, -1},     {"strtol", fl_keeps, -1, -1},
    {"read", fl_keeps, -1, -1},     {"write", fl_keeps, -1, -1},
    {"setjmp", fl_setjmp, -1, -1},  {"_setjmp", fl_setjmp, -1, -1},
};

}  // namespace

// The result points into the static table, so translate_call can keep it in the expression without
// copying or freeing it.
const flow_library_entry* flow_library_function(const char* name) {
    // translate_call passes null when the callee is not a plain function name, as in a call
    // through an automatic pointer variable.
    if (!name) return nullptr;
    // Most calls are of other functions: the first letters of the table's
    // names turn them away at once.
    static const auto first = [] {
        // Indexed by unsigned char, because a plain char may be negative.
        std::array<bool, 256> f{};
        for (const flow_library_entry& e : library_table) f[static_cast<unsigned char>(e.name[0])] = true;
        return f;
    }();
    // An empty name also leaves here, so name[1] below is never read past the terminator.
    if (!first[static_cast<unsigned char>(name[0])]) return nullptr;
    for (const flow_library_entry& e : library_table)
        if (e.name[1] == name[1] && std::strcmp(e.name, name) == 0) return &e;
    // A name like "main" gets this far: it passes the first-letter test and shares "ma" with
    // malloc, but strcmp rejects it.
    return nullptr;
}

}  // namespace pass1
