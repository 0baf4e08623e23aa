// The symbol table: 1021 buckets of symbol records chained newest first.
//
// A name has at most one record per name space in the table for its whole
// life.  Scopes work by shadowing: an inner declaration resets the record in
// place and keeps a copy of the outer meaning in `outer`, which the end of
// the scope copies back.  Keyword entries live in the same table, so the
// lexer resolves a keyword with the same single lookup as any identifier.
#include "pass1/decl/symbols.h"

#include <cstring>
#include <vector>

#include "common/pools.h"
#include "pass1/decl/record_pools.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"

namespace pass1 {

symbol_table_state syms;
symbol gap_marker_record;

symbol* next_in_bucket(const symbol* s) { return s->hash_next; }

std::vector<symbol*> symbols_in_table_order() {
    // A large unit's chains are hundreds of records long and their records
    // lie far apart, so one chain walked to its end waits for memory at
    // every record.  The chains are walked together instead, one record of
    // each in turn, the next record of each fetched ahead; within a bucket
    // the records come in chain order, and a counting sort by bucket then
    // gives the walk's order.
    std::vector<symbol*> cursor(syms.symbol_table, syms.symbol_table + symbol_buckets);
    std::vector<uint32_t> count(symbol_buckets + 1, 0);
    std::vector<uint16_t> live;
    for (int b = 0; b < symbol_buckets; b++)
        if (cursor[size_t(b)]) live.push_back(uint16_t(b));
    // Every record in the table came from the pool and is still in use.
    size_t expected = size_t(pool_stats.symbols_in_use > 0 ? pool_stats.symbols_in_use : 0);
    std::vector<symbol*> taken;
    std::vector<uint16_t> bucket_of;
    taken.reserve(expected);
    bucket_of.reserve(expected);
    while (!live.empty()) {
        size_t kept = 0;
        for (size_t i = 0; i < live.size(); i++) {
            uint16_t b = live[i];
            symbol* s = cursor[b];
            taken.push_back(s);
            bucket_of.push_back(b);
            count[size_t(b) + 1]++;
            s = s->hash_next;
            cursor[b] = s;
            if (s) {
                __builtin_prefetch(s);
                live[kept++] = b;
            }
        }
        live.resize(kept);
    }
    for (int b = 0; b < symbol_buckets; b++) count[size_t(b) + 1] += count[size_t(b)];
    std::vector<symbol*> ordered(taken.size());
    for (size_t i = 0; i < taken.size(); i++) ordered[count[bucket_of[i]]++] = taken[i];
    return ordered;
}

uint16_t symbol_hash(const char* name) { return table_hash(name); }

void scope_push(symbol* s) {
    s->scope_next = syms.scope_list;
    syms.scope_list = s;
}

symbol* scope_list_without_loop(symbol* head) {
    // Floyd: a slow and a fast walker meet inside a loop if there is one.
    symbol* slow = head;
    symbol* fast = head;
    while (fast && fast->scope_next) {
        slow = slow->scope_next;
        fast = fast->scope_next->scope_next;
        if (slow == fast) break;
    }
    if (!fast || !fast->scope_next) return head;
    // The loop's first record: walkers from the head and from the meeting
    // point arrive there together.  The record before it, inside the loop,
    // is where the list closed.
    slow = head;
    while (slow != fast) {
        slow = slow->scope_next;
        fast = fast->scope_next;
    }
    symbol* last = slow;
    while (last->scope_next != slow) last = last->scope_next;
    last->scope_next = nullptr;
    return head;
}

void scope_unlink(symbol* s) {
    // A list that closed into a ring (a record listed twice) is cut first,
    // or the search for a record not on it would never end.
    syms.scope_list = scope_list_without_loop(syms.scope_list);
    for (symbol** link = &syms.scope_list; *link; link = &(*link)->scope_next) {
        if (*link == s) {
            *link = s->scope_next;
            return;
        }
    }
}

namespace {

// The records of each name in the table, newest first as in its bucket.  A
// bucket of the 1021 holds a hundred names and more in a large unit; the
// index finds a name's records without comparing it with all of them.  A
// name has one record per name space and perhaps a keyword entry, so four
// places suffice; a name found with more falls back to its bucket.  A name
// stays in the index once entered (the string pool keeps its text for the
// run).
//
// The entries lie in the order names were first seen; an open-addressed
// table of 8-byte probes (the name's hash and its entry's number) finds
// them.  A lookup that misses, as the first sight of every name does, reads
// only probes, which stay in cache far longer than whole entries would;
// text is compared only for the entry whose hash and length both match.
constexpr uint16_t long_name = 0xFFFF;  // length field of a name this long or longer

struct name_records {
    const char* name = nullptr;
    uint16_t length = 0;  // min(strlen(name), long_name)
    int8_t count = 0;
    bool overflow = false;
    symbol* records[4] = {};
};

struct name_probe {
    uint32_t hash = 0;
    uint32_t entry = 0;  // 1 + the entry's place; 0 for an empty probe
};

struct name_index {
    std::vector<name_probe> probes;  // a power of two long, at most half full
    std::vector<name_records> entries;
};
name_index names;

// Hash and length of a name, found in one pass over its text.
struct name_key {
    uint32_t hash;
    size_t length;
};

name_key key_of(const char* name) {
    uint32_t h = name_hash_start;
    const char* p = name;
    for (; *p; p++) h = name_hash_step(h, *p);
    return {h, size_t(p - name)};
}

bool same_text(const name_records& e, const char* name, const name_key& key) {
    if (key.length >= long_name) return e.length == long_name && std::strcmp(e.name, name) == 0;
    return e.length == key.length && std::memcmp(e.name, name, key.length) == 0;
}

constexpr size_t no_probe = ~size_t(0);

// The probe of the name, or the empty probe where it would go; no_probe
// while the index is empty.
size_t probe_of(const char* name, const name_key& key) {
    if (names.probes.empty()) return no_probe;
    size_t mask = names.probes.size() - 1;
    for (size_t i = key.hash & mask;; i = (i + 1) & mask) {
        const name_probe& p = names.probes[i];
        if (!p.entry || (p.hash == key.hash && same_text(names.entries[p.entry - 1], name, key)))
            return i;
    }
}

name_records* entry_at(size_t probe) {
    if (probe == no_probe || !names.probes[probe].entry) return nullptr;
    return &names.entries[names.probes[probe].entry - 1];
}

// Doubles the probes (the first table is small, so that a small unit
// touches little memory) and places every name again by its kept hash.
void grow_probes() {
    std::vector<name_probe> old = std::move(names.probes);
    names.probes.assign(old.empty() ? 1024 : old.size() * 2, name_probe{});
    size_t mask = names.probes.size() - 1;
    for (const name_probe& p : old) {
        if (!p.entry) continue;
        size_t i = p.hash & mask;
        while (names.probes[i].entry) i = (i + 1) & mask;
        names.probes[i] = p;
    }
}

// Enters a new record of the name; e and probe are what the failed lookup
// found for it (e null for a name not yet in the index).
void index_insert(symbol* s, name_records* e, size_t probe, const name_key& key) {
    if (!e) {
        // At most half full, a probe that misses looks at two or three
        // probes on average; a probe costs 8 bytes.
        if (probe == no_probe || (names.entries.size() + 1) * 2 > names.probes.size()) {
            grow_probes();
            size_t mask = names.probes.size() - 1;
            probe = key.hash & mask;
            while (names.probes[probe].entry) probe = (probe + 1) & mask;
        }
        name_records fresh;
        fresh.name = s->name;
        fresh.length = uint16_t(key.length < long_name ? key.length : long_name);
        names.entries.push_back(fresh);
        names.probes[probe] = {key.hash, uint32_t(names.entries.size())};
        e = &names.entries.back();
    }
    if (e->count == 4) {
        e->overflow = true;
        return;
    }
    std::memmove(e->records + 1, e->records, sizeof(symbol*) * size_t(e->count));
    e->records[0] = s;
    e->count++;
}

void index_remove(symbol* s) {
    name_key key = key_of(s->name);
    name_records* e = entry_at(probe_of(s->name, key));
    if (!e) return;
    for (int i = 0; i < e->count; i++) {
        if (e->records[i] != s) continue;
        std::memmove(e->records + i, e->records + i + 1, sizeof(symbol*) * size_t(e->count - i - 1));
        e->count--;
        return;
    }
}

// What a walk of the name's bucket would find first, or null.
symbol* first_match(symbol* const* records, int count, int name_space, bool keywords) {
    for (int i = 0; i < count; i++) {
        symbol* s = records[i];
        if ((keywords && (s->flags & sf_keyword)) ||
            (!(s->flags & sf_keyword) && name_space_of(s) == name_space))
            return s;
    }
    return nullptr;
}

symbol* bucket_match(const char* name, int bucket, int name_space, bool keywords) {
    for (symbol* s = syms.symbol_table[bucket]; s; s = s->hash_next) {
        if (std::strcmp(s->name, name) != 0) continue;
        if ((keywords && (s->flags & sf_keyword)) ||
            (!(s->flags & sf_keyword) && name_space_of(s) == name_space))
            return s;
    }
    return nullptr;
}

// The record a walk of the bucket would find, from the name's entry.
// Inlined into each lookup: it is on the lexer's path for every name.
[[gnu::always_inline]] inline symbol* find_in_entry(const name_records* e, const char* name,
                                                    uint16_t hash, int name_space, bool keywords) {
    if (!e) return nullptr;
    if (e->overflow) return bucket_match(name, symbol_bucket(hash), name_space, keywords);
    return first_match(e->records, e->count, name_space, keywords);
}

}  // namespace

int lookup(const char* name) { return lookup_hashed(name, symbol_hash(name)); }

int lookup_hashed(const char* name, uint16_t hash) {
    name_key key = key_of(name);
    return lookup_scanned(name, key.length, hash, key.hash);
}

int lookup_scanned(const char* name, size_t length, uint16_t hash, uint32_t text_hash) {
    name_key key{text_hash, length};
    size_t probe = probe_of(name, key);
    name_records* entry = entry_at(probe);
    if (symbol* found = find_in_entry(entry, name, hash, lexer.name_space_request, true)) {
        if (found->flags & sf_keyword) {
            lexer.token_value = type_word(found->type);
            return tk_keyword;
        }
        lexer.current_symbol = found;
        return tk_ident;
    }
    symbol* s = symbol_new();
    int bucket = symbol_bucket(hash);
    s->hash_next = syms.symbol_table[bucket];
    syms.symbol_table[bucket] = s;
    s->name = string_save(name);
    index_insert(s, entry, probe, key);
    s->flags = uint16_t(lexer.name_space_request & ns_mask);
    s->level = uint8_t(syms.scope_level);
    scope_push(s);
    lexer.current_symbol = s;
    return tk_ident;
}

symbol* find_symbol(const char* name, int name_space) {
    name_key key = key_of(name);
    return find_in_entry(entry_at(probe_of(name, key)), name, symbol_hash(name), name_space, false);
}

symbol* find_keyword(const char* name) {
    name_key key = key_of(name);
    // No name space is -1: only a keyword entry matches.
    return find_in_entry(entry_at(probe_of(name, key)), name, symbol_hash(name), -1, true);
}

int keyword_code(const char* name) {
    symbol* s = find_keyword(name);
    return s ? type_word(s->type) : -1;
}

namespace {

bool unlink_from_bucket(symbol* s) {
    for (symbol** link = &syms.symbol_table[symbol_bucket(symbol_hash(s->name))]; *link;
         link = &(*link)->hash_next) {
        if (*link == s) {
            *link = s->hash_next;
            index_remove(s);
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
    s->line = lexer.token_line;
    s->file = src.current_file ? src.current_file->text : nullptr;
    s->level = uint8_t(syms.scope_level);
    s->outer = copy;
    if (s->name) scope_push(s);
    return copy;
}

void reset_symbol_table() {
    syms = symbol_table_state{};
    names = name_index{};
}

}  // namespace pass1
