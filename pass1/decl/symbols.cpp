// The symbol table: 1021 buckets of symbol records chained newest first.
//
// A name has at most one record per name space in the table for its whole
// life.  Scopes work by shadowing: an inner declaration resets the record in
// place and keeps a copy of the outer meaning in `outer`, which the end of
// the scope copies back.  Keyword entries live in the same table, so the
// lexer resolves a keyword with the same single lookup as any identifier.
#include "pass1/decl/symbols.h"

#include <cstring>

#include "common/pools.h"
#include "pass1/decl/record_pools.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"

namespace pass1 {

symbol* symbol_table[symbol_buckets];
int16_t scope_level;
symbol* scope_list;
symbol gap_marker_record;

symbol* next_in_bucket(const symbol* s) { return s->hash_next; }

uint16_t symbol_hash(const char* name) { return table_hash(name); }

void scope_push(symbol* s) {
    s->scope_next = scope_list;
    scope_list = s;
}

void scope_unlink(symbol* s) {
    for (symbol** link = &scope_list; *link; link = &(*link)->scope_next) {
        if (*link == s) {
            *link = s->scope_next;
            return;
        }
    }
}

int lookup(const char* name) { return lookup_hashed(name, symbol_hash(name)); }

int lookup_hashed(const char* name, uint16_t hash) {
    int bucket = symbol_bucket(hash);
    for (symbol* s = symbol_table[bucket]; s; s = s->hash_next) {
        if (std::strcmp(s->name, name) != 0) continue;
        if (s->flags & sf_keyword) {
            token_value = type_word(s->type);
            return tk_keyword;
        }
        if (name_space_of(s) == name_space_request) {
            current_symbol = s;
            return tk_ident;
        }
    }
    symbol* s = symbol_new();
    s->hash_next = symbol_table[bucket];
    symbol_table[bucket] = s;
    s->name = string_save(name);
    s->flags = uint16_t(name_space_request & ns_mask);
    s->level = uint8_t(scope_level);
    scope_push(s);
    current_symbol = s;
    return tk_ident;
}

symbol* find_symbol(const char* name, int name_space) {
    for (symbol* s = symbol_table[symbol_bucket(symbol_hash(name))]; s; s = s->hash_next)
        if (std::strcmp(s->name, name) == 0 && !(s->flags & sf_keyword) &&
            name_space_of(s) == name_space)
            return s;
    return nullptr;
}

namespace {

bool unlink_from_bucket(symbol* s) {
    for (symbol** link = &symbol_table[symbol_bucket(symbol_hash(s->name))]; *link;
         link = &(*link)->hash_next) {
        if (*link == s) {
            *link = s->hash_next;
            return true;
        }
    }
    return false;
}

}  // namespace

void remove(symbol* s) {
    if (!s || !s->name || std::strcmp(s->name, "...") == 0) return;
    if (unlink_from_bucket(s)) symbol_release(s);
}

void unlink_symbol(symbol* s) {
    if (!s || !s->name || std::strcmp(s->name, "...") == 0) return;
    if (unlink_from_bucket(s)) s->hash_next = nullptr;
}

void copy_symbol(symbol* destination, const symbol* source) { *destination = *source; }

symbol* shadow(symbol* s) {
    // A record already on this scope's list (declared earlier in the same
    // declaration) moves to its head rather than being listed twice.
    scope_unlink(s);
    symbol* copy = symbol_new();
    copy_symbol(copy, s);
    s->kind = kind_none;
    s->flags &= ns_mask;
    s->deriv = nullptr;
    set_type_word(s->type, 0);
    s->strct = nullptr;
    s->value = 0;
    s->scope_next = nullptr;
    s->line = token_line;
    s->file = current_file ? current_file->text : nullptr;
    s->level = uint8_t(scope_level);
    s->outer = copy;
    if (s->name) scope_push(s);
    return copy;
}

void reset_symbol_table() {
    std::memset(symbol_table, 0, sizeof symbol_table);
    scope_level = 0;
    scope_list = nullptr;
}

}  // namespace pass1
