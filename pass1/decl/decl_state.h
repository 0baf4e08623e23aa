// The mutable state of the declaration parser, in one place: what the
// declarator being read has named, the parameters of a file-scope function
// declarator, the struct, union or enum body being read with its member
// buffer, and the frame and static counters of the function being defined.
// reset_decl_state() puts it back to the start of a run.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pass1/report/nesting_limit.h"

namespace pass1 {

struct symbol;
struct strct;

// Room of a body's member buffer: members, enumerators, gap markers and the
// final null.
constexpr int member_buffer_room = 512;

struct decl_state {
    symbol* declared_symbol = nullptr;  // named by the declarator being read
    symbol* params_first = nullptr;     // parameter symbol list (kinds 17 and 14)
    symbol* params_last = nullptr;
    int32_t frame_offset = 0;           // automatic storage so far, non-positive
    int32_t deepest_offset = 0;
    uint16_t static_counter = 0;        // block-scope statics of the run
    int16_t anonymous_bodies = 0;       // invented tag names so far
    // The body being read; saved and restored around each nested body.
    strct* current_strct = nullptr;
    uint8_t bit_position = 0;           // bits used in the open bit-field unit
    symbol** member_buffer = nullptr;   // member_buffer_room entries
    int16_t member_used = 0;            // entries of member_buffer in use
    int16_t member_counter = 2;         // 2 + members or enumerators
    bool struct_body = false;           // members of a struct or union are read
    bool marker_listed = false;         // the "..." marker is on scope_list
    // Declarators, bodies and initializer levels being read inside one
    // another, bounded by nesting_limit.
    int32_t nesting_depth = 0;
    bool nesting_reported = false;  // given up once in this declaration
    std::vector<const strct*> open_bodies;  // bodies being read, outermost first
    bool body_skipped = false;          // a function body was skipped unread
    // Functions defined with an identifier list and no prototype: the
    // number of parameters each takes, for the extended check of calls.
    std::unordered_map<const symbol*, int> old_style_arity;
    // File-scope names declared in the library's headers (those found
    // through the configuration's directories), which a local may reuse
    // without hiding anything of the program's; kept while shw is on.
    std::unordered_set<const symbol*> library_names;
};
extern decl_state decl;

// One more level of declarator, body or initializer: false past
// nesting_limit, after "type is too complicated" (once until the outermost
// level is left again); the caller then skips what it would have read.
// Inline: every declarator and initializer level passes here.
bool nesting_exceeded();
inline bool enter_nesting() {
    if (decl.nesting_depth < nesting_limit) {
        decl.nesting_depth++;
        return true;
    }
    return nesting_exceeded();
}
inline void leave_nesting() {
    if (--decl.nesting_depth == 0) decl.nesting_reported = false;
}

void reset_decl_state();

}  // namespace pass1
