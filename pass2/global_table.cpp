// The global table and the merge rules of pass2.
//
// Each symbol record of a record file is merged into the one global record
// of its name.  The first record fills it; later ones add their flags, and
// on the way pass2 reports a second definition of a name (unless it is the
// same place read again, or a library is involved), a declaration whose type
// differs from the first one, and a module's definition that hides a library
// symbol.  A definition's place replaces that of an earlier declaration.
#include "pass2/global_table.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/heap.h"
#include "common/pools.h"
#include "pass2/name_index.h"
#include "pass2/report.h"
#include "pass2/run.h"
#include "pass2/settings.h"

namespace pass2 {

namespace {

constexpr uint32_t string_block_bytes = 2048;
constexpr uint32_t globals_per_chunk = 512;  // 32 KiB, one heap block

// The chunks of records, each aligned to a cache line, and the names of
// the files in the order they were first seen.
std::vector<global_symbol*> chunks;
uint32_t symbol_count;
std::vector<const char*> file_names;
char* string_next;
uint32_t string_left;
// The first use of a name whose first record did not use it; most names
// are used by their first record, whose place the symbol keeps.
std::unordered_map<const global_symbol*, use_place> later_uses;
// The first global of each name longer than cut_length, by its first
// cut_length characters.
constexpr size_t cut_length = 32;
std::unordered_map<std::string, global_symbol*> long_names;
// The full name each record of a cut name was joined with.
std::unordered_map<std::string, std::string> cut_joined;

const char* symbol_key(uint32_t number) { return global_at(number)->name; }
const char* file_key(uint32_t number) { return file_names[number]; }

name_index symbol_index{symbol_key, {}, 0, 0};
name_index file_index{file_key, {}, 0, 0};

bool types_differ(const global_symbol* s, const record_fields& r) {
    return s->type[0] != r.type[0] || s->type[1] != r.type[1] || s->type[2] != r.type[2];
}

// Both records define the name.
void merge_definitions(global_symbol* s, const record_fields& r, uint16_t* f) {
    if (!(s->flags & gf_library) && (*f & gf_library)) {
        *f &= uint16_t(~gf_library);
        if (*f & gf_extern_def)
            *f |= gf_used;  // the library's declaration uses the module's definition
        else if (!hide_warning_off)
            p2_report_finding(msg_hides_library, s->file, s->line, r.name, s->file, s->line, r.file);
        return;
    }
    if (s->flags & gf_library) return;
    if (std::strcmp(s->file, r.file) == 0 && s->line == r.line) return;
    p2_report_finding(msg_duplicate, r.file, r.line, r.name, s->file, s->line, r.file, r.line);
}

}  // namespace

int global_bucket(const char* name) {
    uint16_t h = 0;
    for (const char* p = name; *p; p++) h = uint16_t(h * 4 + static_cast<signed char>(*p));
    return (h & 0x7FFF) % global_buckets;
}

const char* save_string(const char* text) {
    uint32_t n = uint32_t(std::strlen(text)) + 1;
    char* copy;
    if (n > string_block_bytes) {
        copy = static_cast<char*>(heap_alloc(n));  // a name too long for a block gets its own
    } else {
        if (string_left < n) {
            string_next = static_cast<char*>(heap_alloc(string_block_bytes));
            string_left = string_block_bytes;
        }
        copy = string_next;
        string_next += n;
        string_left -= n;
    }
    std::memcpy(copy, text, n);
    return copy;
}

const char* intern_file_name(const char* name) {
    uint32_t h = index_hash(name);
    uint32_t found = index_find(&file_index, name, h);
    if (found != index_none) return file_names[found];
    const char* copy = save_string(name);
    index_insert(&file_index, uint32_t(file_names.size()), h);
    file_names.push_back(copy);
    return copy;
}

namespace {

// A name cut to 32 characters and its full form are one global: a C89
// reading (pass1's default, and the library records) keeps 32 characters
// of a name, as the DOS compilers do, and a C99 reading keeps it whole.
// A name of exactly cut_length characters therefore also finds the first
// longer name entered that begins with it, and the first longer name that
// meets the record of its first cut_length characters joins it; two longer
// names never meet through what they begin with.
global_symbol* cut_or_full_form(const char* name) {
    size_t n = std::strlen(name);
    if (n > cut_length) {
        std::string cut(name, cut_length);
        uint32_t found = index_find(&symbol_index, cut.c_str(), index_hash(cut.c_str()));
        if (found == index_none) return nullptr;
        // The cut record stands for the first full name that meets it.
        auto joined = cut_joined.emplace(cut, name).first;
        return joined->second == name ? global_at(found) : nullptr;
    }
    if (n != cut_length) return nullptr;
    auto found = long_names.find(name);
    return found != long_names.end() ? found->second : nullptr;
}

}  // namespace

uint32_t global_count() { return symbol_count; }

global_symbol* global_at(uint32_t number) {
    return chunks[number / globals_per_chunk] + number % globals_per_chunk;
}

void prefetch_global_slot(uint32_t hash) { index_prefetch_slot(&symbol_index, hash); }

void prefetch_global_record(uint32_t hash) {
    uint32_t number = index_home_record(&symbol_index, hash);
    if (number != index_none) __builtin_prefetch(global_at(number));
}

void expect_globals(uint64_t names) { index_reserve(&symbol_index, symbol_count + names); }

global_symbol* enter_global(const char* name, uint32_t hash) {
    uint32_t found = index_find(&symbol_index, name, hash);
    if (found != index_none) return global_at(found);
    if (global_symbol* form = cut_or_full_form(name)) return form;
    if (symbol_count % globals_per_chunk == 0) {
        // A heap block is aligned to 16 bytes; the chunk starts on the
        // next cache line inside it.
        constexpr uint32_t bytes = globals_per_chunk * sizeof(global_symbol) + global_record_bytes - 16;
        auto at = reinterpret_cast<uintptr_t>(heap_alloc(bytes));
        if (!at) out_of_memory();
        at = (at + global_record_bytes - 1) & ~uintptr_t(global_record_bytes - 1);
        chunks.push_back(reinterpret_cast<global_symbol*>(at));
    }
    global_symbol* s = global_at(symbol_count);
    *s = global_symbol{};
    size_t n = std::strlen(name) + 1;
    if (n <= sizeof s->short_name) {
        std::memcpy(s->short_name, name, n);
        s->name = s->short_name;
    } else {
        s->name = save_string(name);
    }
    s->file = "";
    s->bucket = uint16_t(global_bucket(name));
    index_insert(&symbol_index, symbol_count, hash);
    symbol_count++;
    if (n - 1 > cut_length) long_names.emplace(std::string(name, cut_length), s);
    return s;
}

void merge_record(global_symbol* s, const record_fields& r) {
    if (s->line == 0) {
        s->line = r.line;
        s->flags = r.flags;
        std::memcpy(s->type, r.type, sizeof s->type);
        s->file = r.file;
        return;
    }
    uint16_t f = r.flags;
    if ((f & gf_used) && !(s->flags & gf_used) && !later_uses.count(s)) later_uses[s] = {r.file, r.line};
    constexpr uint16_t any_use = gf_defined | gf_used | gf_assigned;
    if (std::strcmp(s->file, r.file) != 0 && (s->flags & any_use) &&
        ((f & any_use) || (f & (gf_extern_def | gf_library)) == (gf_extern_def | gf_library)))
        s->flags |= gf_other_file;
    if ((s->flags & gf_defined) && (f & gf_defined))
        merge_definitions(s, r, &f);
    else if (types_differ(s, r))
        p2_report_finding(msg_different, r.file, r.line, r.name, s->file, s->line, r.file, r.line);
    if (!(s->flags & gf_defined) && (f & gf_defined)) {
        s->file = r.file;
        s->line = r.line;
    }
    s->flags |= f;
}

void reset_global_table() {
    chunks = {};
    symbol_count = 0;
    file_names = {};
    string_next = nullptr;
    string_left = 0;
    index_reset(&symbol_index);
    index_reset(&file_index);
    later_uses = {};
    long_names = {};
    cut_joined = {};
}

use_place first_use(const global_symbol* s) {
    auto found = later_uses.find(s);
    if (found != later_uses.end()) return found->second;
    if (s->flags & gf_used) return {s->file, s->line};
    return {nullptr, 0};
}

}  // namespace pass2
