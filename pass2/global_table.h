// The global table of pass2: one record per external name of the program,
// each with the number of its hash bucket (of 1021), numbered in the order
// the names were first seen, with a name index beside them for lookups.
// The end-of-run reports follow the table order: bucket 0 to 1020, newest
// name first in each.  Records are one cache line each, a short name inside
// its record, and come in chunks of the heap that live for the run.
#pragma once
#include <cstdint>

namespace pass2 {

constexpr int global_buckets = 1021;

// Flag bits of the record flag word that pass2 interprets.
enum global_flag : uint16_t {
    gf_defined = 0x0020,
    gf_used = 0x0080,
    gf_assigned = 0x0200,
    gf_extern_def = 0x1000,  // definition made from an extern declaration (pass1 -L)
    gf_library = 0x2000,     // came from a library record file
    gf_other_file = 0x4000,  // referenced from a file other than its own
};

constexpr int global_record_bytes = 64;
constexpr int global_short_name = 28;  // bytes of a name kept inside its record, NUL included

struct alignas(global_record_bytes) global_symbol {
    const char* name;     // short_name, or a saved copy of a longer name
    const char* file;     // first declaration, replaced by the first definition
    int32_t line;         // 0: not filled yet
    uint16_t flags;
    uint16_t bucket;      // global_bucket of the name
    int32_t type[3];
    char short_name[global_short_name];
};
static_assert(sizeof(global_symbol) == global_record_bytes);

// The records, numbered from 0 in the order the names were first seen.
uint32_t global_count();
global_symbol* global_at(uint32_t number);

// One symbol record as read from a record file.
struct record_fields {
    const char* name;
    const char* file;     // the current file name (as written, saved)
    int32_t line;
    uint16_t flags;       // already ORed with the library mark
    int32_t type[3];
};

// About `names` more names are coming: the index makes room for them at
// once rather than growing while they come.
void expect_globals(uint64_t names);
// h = h * 4 + c (c a signed char) in 16 bits; bucket (h & 0x7FFF) % 1021.
int global_bucket(const char* name);
// The record of the name, created empty (line 0) when new; hash is
// index_hash of the name (pass2/name_index.h).  A name of 32 characters
// and a longer one that begins with it share one record (a C89 and a C99
// reading of one name).
global_symbol* enter_global(const char* name, uint32_t hash);
// Ask for the memory a coming enter_global of the hash will read: its
// index slot, then (once that is at hand) its record (index_prefetch_slot).
void prefetch_global_slot(uint32_t hash);
void prefetch_global_record(uint32_t hash);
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
