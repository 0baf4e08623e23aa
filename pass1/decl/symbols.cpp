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
// places suffice; a name found with more falls back to its bucket.  The
// index is an open-addressed table keyed by the name's text (the string
// pool keeps every name for the run); a name stays in it once entered.
// A slot keeps the name's hash and length beside it: a probe compares the
// text only of a name that is almost surely the one sought, and then by
// words.
struct name_records {
    const char* name = nullptr;
    uint32_t hash = 0;
    uint32_t length = 0;
    symbol* records[4] = {};
    int8_t count = 0;
    bool overflow = false;
};

struct name_key {
    uint32_t hash;
    uint32_t length;
};

struct name_index {
    std::vector<name_records> slots;
    size_t used = 0;
};
name_index names;

// FNV-1a over the text, and the text's length, in one pass.
name_key key_of(const char* name) {
    uint32_t h = 2166136261u;
    const char* p = name;
    for (; *p; p++) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return name_key{h, uint32_t(p - name)};
}

uint64_t load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
uint32_t load4(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Two texts of the same length n: whole words, the last one overlapping
// its predecessor so that nothing past the text is read.
bool same_text(const char* a, const char* b, size_t n) {
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (load8(a + i) != load8(b + i)) return false;
        return load8(a + n - 8) == load8(b + n - 8);
    }
    if (n >= 4) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i]) return false;
    return true;
}

// The slot of the name, or the empty slot where it would go.
inline name_records* slot_of(const char* name, name_key key) {
    if (names.slots.empty()) return nullptr;
    size_t mask = names.slots.size() - 1;
    for (size_t i = key.hash & mask;; i = (i + 1) & mask) {
        name_records& e = names.slots[i];
        if (!e.name) return &e;
        if (e.hash == key.hash && e.length == key.length && same_text(e.name, name, key.length))
            return &e;
    }
}

void grow_index() {
    std::vector<name_records> old = std::move(names.slots);
    names.slots.assign(old.empty() ? 4096 : old.size() * 2, name_records{});
    for (name_records& e : old)
        if (e.name) *slot_of(e.name, name_key{e.hash, e.length}) = e;
}

void index_insert(symbol* s) {
    if ((names.used + 1) * 4 > names.slots.size() * 3) grow_index();  // 75% full
    name_key key = key_of(s->name);
    name_records* e = slot_of(s->name, key);
    if (!e->name) {
        e->name = s->name;
        e->hash = key.hash;
        e->length = key.length;
        names.used++;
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
    name_records* e = slot_of(s->name, key_of(s->name));
    if (!e || !e->name) return;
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

// Out of line: only a name with more records than its slot holds gets here.
[[gnu::noinline]] symbol* bucket_match(const char* name, int name_space, bool keywords) {
    int bucket = symbol_bucket(symbol_hash(name));
    for (symbol* s = syms.symbol_table[bucket]; s; s = s->hash_next) {
        if (std::strcmp(s->name, name) != 0) continue;
        if ((keywords && (s->flags & sf_keyword)) ||
            (!(s->flags & sf_keyword) && name_space_of(s) == name_space))
            return s;
    }
    return nullptr;
}

symbol* find_record(const char* name, int name_space, bool keywords) {
    name_records* e = slot_of(name, key_of(name));
    if (!e || !e->name) return nullptr;
    if (e->overflow) return bucket_match(name, name_space, keywords);
    return first_match(e->records, e->count, name_space, keywords);
}

// A new record for a name not in the table (or not in the requested name
// space), entered at the head of its bucket and of the scope list.  Out of
// line, so that the common lookup of a known name stays light.
[[gnu::noinline]] int enter_name(const char* name, uint16_t hash) {
    symbol* s = symbol_new();
    int bucket = symbol_bucket(hash);
    s->hash_next = syms.symbol_table[bucket];
    syms.symbol_table[bucket] = s;
    s->name = string_save(name);
    index_insert(s);
    s->flags = uint16_t(lexer.name_space_request & ns_mask);
    s->level = uint8_t(syms.scope_level);
    scope_push(s);
    lexer.current_symbol = s;
    return tk_ident;
}

}  // namespace

int lookup(const char* name) { return lookup_hashed(name, symbol_hash(name)); }

int lookup_hashed(const char* name, uint16_t hash) {
    if (symbol* found = find_record(name, lexer.name_space_request, true)) {
        if (found->flags & sf_keyword) {
            lexer.token_value = type_word(found->type);
            return tk_keyword;
        }
        lexer.current_symbol = found;
        return tk_ident;
    }
    return enter_name(name, hash);
}

symbol* find_symbol(const char* name, int name_space) {
    return find_record(name, name_space, false);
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
