// The global table of pass2: one record per external name of the program,
// in 1021 hash buckets (newest first) whose order the end-of-run reports
// follow, with a name index beside them for lookups.  Records and names come
// from pools and live for the run.
#pragma once
#include <cstdint>

namespace pass2 {

constexpr int global_buckets = 1021;
constexpr int globals_per_chunk = 128;

// Flag bits of the record flag word that pass2 interprets.
enum global_flag : uint16_t {
    gf_defined = 0x0020,
    gf_used = 0x0080,
    gf_assigned = 0x0200,
    gf_extern_def = 0x1000,  // definition made from an extern declaration (pass1 -L)
    gf_library = 0x2000,     // came from a library record file
    gf_other_file = 0x4000,  // referenced from a file other than its own
};

struct global_symbol {
    global_symbol* next;  // next in the same bucket
    const char* name;
    const char* file;     // first declaration, replaced by the first definition
    int32_t line;         // 0: not filled yet
    uint16_t flags;
    int32_t type[3];
};

extern global_symbol* global_table[global_buckets];

// One symbol record as read from a record file.
struct record_fields {
    const char* name;
    const char* file;     // the current file name (as written, saved)
    int32_t line;
    uint16_t flags;       // already ORed with the library mark
    int32_t type[3];
};

// h = h * 4 + c (c a signed char) in 16 bits; bucket (h & 0x7FFF) % 1021.
int global_bucket(const char* name);
// The record of the name, created empty (line 0) at its bucket's head when new;
// a name of 32 characters and a longer one that begins with it share one
// record (a C89 and a C99 reading of one name).
global_symbol* enter_global(const char* name);
// Merges one record into its symbol, reporting conflicts.
void merge_record(global_symbol* s, const record_fields& r);

// The string pool: copies kept for the run.
const char* save_string(const char* text);
// One saved copy per distinct file name.
const char* intern_file_name(const char* name);

void reset_global_table();

// The first place the records show the name used at: the first record that
// marks it used (file null when none does).
struct use_place {
    const char* file;
    int32_t line;
};
use_place first_use(const global_symbol* s);

// The end-of-run walks: assigned but never used (and should be static with
// -T), never used, used but never defined.
void usage_checks();

}  // namespace pass2
