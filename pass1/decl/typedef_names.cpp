// Typedef naming checks.
//
// House style for typedef names, by the type they name: arithmetic types
// in lower case (or the substitute name chosen with -S), structs and unions
// capitalised (or all upper case under -wtysU), enums with a leading
// underscore; pointer and other derived typedefs are questioned.  Names in
// the standard typedef table (the library's own, and -N additions) are
// exempt.  The table is a small hash table of 31 buckets over the first 32
// characters of each name.
#include "pass1/decl/typedef_names.h"

#include <cstring>

#include "common/hashes.h"
#include "common/pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {

constexpr int typedef_buckets = 31;
constexpr int significant = 32;
constexpr int entries_per_chunk = 24;

struct standard_name {
    standard_name* next;
    const char* name;
};

struct typedef_table {
    standard_name* buckets[typedef_buckets] = {};
    void* free_chain = nullptr;
};
typedef_table table;

int bucket_of(const char* name) { return name_hash(name, significant) % typedef_buckets; }

bool is_standard(const char* name) {
    for (const standard_name* e = table.buckets[bucket_of(name)]; e; e = e->next)
        if (std::strncmp(e->name, name, significant) == 0) return true;
    return false;
}

// Arithmetic base codes: the name printed and the -S substitute entry.
struct arithmetic_name {
    const char* printed;
    int8_t substitute;
};
constexpr arithmetic_name arithmetic_names[15] = {
    {"int", 4},           {"unsigned int", 5},  {"char", 0},   {"unsigned char", 1},
    {"short", 2},         {"unsigned short", 3}, {"long", 6},   {"unsigned long", 7},
    {"float", 8},         {"double", 9},         {nullptr, -1}, {nullptr, -1},
    {nullptr, -1},        {nullptr, -1},         {"long double", 10},
};

bool has_upper(const char* s) {
    for (; *s; s++)
        if (*s >= 'A' && *s <= 'Z') return true;
    return false;
}
bool has_lower(const char* s) {
    for (; *s; s++)
        if (*s >= 'a' && *s <= 'z') return true;
    return false;
}

const char* word(msg m) { return message_catalogue[int(m)].text; }

void check_arithmetic(const char* name, int base) {
    const arithmetic_name& a = arithmetic_names[base];
    const char* substitute = settings.type_names[a.substitute];
    if (substitute) {
        if (std::strcmp(name, substitute) != 0)
            report_switched(sw_tyb, msg::typedefed_case, a.printed, name, substitute);
    } else if (has_upper(name)) {
        report_switched(sw_tyb, msg::typedefed_case, a.printed, name, word(msg::word_lower_case));
    }
}

void check_structure(const char* name, int base) {
    const char* what = base == bt_struct ? "structure" : "union";
    if (settings.typedef_style == 'U') {
        if (has_lower(name))
            report_switched(sw_tys, msg::typedefed_case, what, name, word(msg::word_upper_case));
    } else if (!(name[0] == '_' || (name[0] >= 'A' && name[0] <= 'Z'))) {
        report_switched(sw_tys, msg::typedefed_case, what, name, word(msg::word_initial_capital));
    }
}

}  // namespace

void register_standard_typedefs() {
    static const char* const names[] = {"div_t",  "ldiv_t", "size_t",  "wchar_t",
                                        "clock_t", "time_t", "fpos_t",  "jmp_buf",
                                        "va_list", "tm",     "atexit_t"};
    for (const char* n : names) add_standard_typedef(n);
}

void add_standard_typedef(const char* name) {
    if (!name || is_standard(name)) return;
    auto* e = static_cast<standard_name*>(
        chunk_take(&table.free_chain, sizeof(standard_name), entries_per_chunk));
    if (!e) return;
    e->name = string_save(name);
    int b = bucket_of(name);
    e->next = table.buckets[b];
    table.buckets[b] = e;
}

void check_typedef(const symbol* t) {
    const char* name = t->name;
    if (!name || is_standard(name)) return;
    uint16_t w = type_word(t->type);
    if (w <= bt_double || w == bt_long_double) {
        if (warn_on(sw_tyb)) check_arithmetic(name, w);
    } else if (w == bt_struct || w == bt_union) {
        if (warn_on(sw_tys)) check_structure(name, w);
    } else if (w == bt_enum) {
        if (name[0] != '_') report(msg::typedefed_enum, name);
    } else if ((w & tw_deriv) == tw_pointer) {
        report(msg::typedefed_pointer, name);
    } else {
        report(msg::questionable_typedef, name);
    }
}

void reset_typedef_names() { table = typedef_table{}; }

}  // namespace pass1
