// The macro table: one record per macro name in 1021 hash chains, the body
// of each #define encoded once (parameter uses, `#` and `##` become a list of
// body pieces), the #define and #undef handlers, and the -D/-U options.
// Expansion is in macro_expand.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pass1/preproc/macro_index.h"

namespace pass1 {

// Kinds of macro records.
enum macro_kind_code : int16_t {
    macro_new = 0,        // just created by macro_lookup
    macro_line = 13,      // __LINE__
    macro_date = 14,      // __DATE__
    macro_file = 15,      // __FILE__
    macro_pragma = 18,    // the _Pragma operator, in a C99 reading
    macro_func = 16,      // __func__, in a C99 reading
    macro_time = 17,      // __TIME__
    macro_user = 19,      // defined by #define or -D
    macro_disabled = 20,  // a user macro whose expansion is being rescanned
    macro_defined = 21,   // `defined`, present only while #if/#elif is evaluated
};

// One use of a parameter in an encoded body, in body order.
struct body_piece {
    body_piece* next_piece;
    uint8_t stringify;       // operand of #
    uint8_t paste_before;    // ## directly before the use
    uint8_t paste_after;     // ## follows the use
    int32_t literal_length;  // body characters since the previous piece (or the start)
    int16_t param_index;     // 0 for the first declared parameter
};

struct macro {
    macro* chain_next;  // next record of the hash chain (free-list link when released)
    char* name_text;    // in macro_strings, NUL-terminated
    int16_t name_length;
    int16_t macro_kind;
    int16_t param_count;  // -1 without parameter list, else the number of parameters
    int16_t watch;        // 1 + its entry in macros.watched while unused, else 0
    int32_t body_length;  // including the final blank
    char* body;           // encoded body, in macro_strings
    body_piece* pieces;
    char* param_names;    // "b, a" for f(a,b); "" without parameters
};

// A variadic macro (C99): its last parameter takes the rest of the
// arguments, commas and all.
inline bool is_variadic(const macro* m) { return m->param_names && m->param_names[0] == '.'; }

constexpr int macro_buckets = 1021;

// The macro table and its recycled records.
struct macro_table_state {
    macro** macro_table;                  // macro_buckets chains, allocated by macro_table_init
    void* macro_free_chain;               // deleted records, taken again first
    std::vector<macro*> chain_tails;      // last record of each chain, for appending
    // The record before each chain's last one, where known (a record
    // appended and taken out again, as #if does with `defined`, then needs
    // no walk of its chain); null with before_tail_known set means the
    // last record is the first.
    std::vector<macro*> before_tails;
    std::vector<uint8_t> before_tail_known;
    macro_index by_name;                  // every record of the chains, by name
    // delete_macro calls so far: a user macro found while this stays the
    // same is still defined.
    uint32_t deletions = 0;
    // The macros the main file defines, for the extended check of those
    // never expanded, tested or undefined: name, line of the #define, and
    // whether a use has been seen.
    struct watched_macro {
        std::string name;
        int32_t line;
        bool used;
    };
    std::vector<watched_macro> watched;
};
extern macro_table_state macros;

// The bucket of a name: h = h * 4 + signed character in 16 bits over the
// whole name, then (h & 0x7FFF) % 1021 (the symbol table hashes the same way).
int macro_bucket(const char* name, int length);

// A use of m (an expansion, defined, #ifdef, #ifndef, #undef) ends its watch.
inline void note_macro_use(macro* m) {
    if (m->watch) {
        macros.watched[size_t(m->watch - 1)].used = true;
        m->watch = 0;
    }
}
// The extended check at the end of a checking run: each macro the main file
// defined and never used, at its #define.
void report_unused_macros();

// Allocates the table (once); macro_lookup calls it when needed.
void macro_table_init();
// Forgets every macro and the table (a fresh run; unit tests use it).
void reset_macros();

// The record named by `length` bytes at `name`, or null.  With create set a
// missing name gets a new record (kind 0, param_count -1) at the end of its
// chain, its name copied into macro_strings.
macro* macro_lookup(const char* name, int length, bool create);
// The same without creating, for a name whose macro_name_hash is known.
inline macro* macro_find(const char* name, int length, uint32_t hash) {
    if (index_surely_absent(&macros.by_name, hash)) return nullptr;  // most names: no call
    return index_find(&macros.by_name, name, length, hash);
}
// Unlinks m from its chain and puts the record back on the free list.
void delete_macro(macro* m);


// The #define handler: text is the prepared directive argument or a -D
// definition ("NAME body").  Does nothing while skipping.  Result 0.
int16_t define_macro(char* text);
// The #undef handler.  Result 0.
int16_t undef_directive(char* text);

// -D text after the letter: <def>[;<def>...], each NAME (defined as 1) or
// NAME=VALUE (the '=' becomes a blank).  An empty text does nothing.
void define_option(const char* text);
// -U text after the letter: <name>[;<name>...].
void undefine_option(const char* text);

}  // namespace pass1
