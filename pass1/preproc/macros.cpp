// The macro table, the #define and #undef handlers and the -D/-U options.
//
// Macros live in 1021 hash chains (the symbol table's name hash), new records
// appended at the end of their chain; a name index beside the chains finds a
// record without walking them, however many macros a program defines.  Records come from a free-list pool of
// 512 records a chunk; names, bodies and parameter-name strings are kept in
// macro_strings for the run.  A #define parses the name and the parameter
// list, encodes the body (macro_body.cpp) and replaces any earlier
// definition, reporting one that is not identical.
#include "pass1/preproc/macros.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/char_classes.h"
#include "common/hashes.h"
#include "common/heap.h"
#include "common/pools.h"
#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/macro_body.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

macro_table_state macros;

namespace {

constexpr uint16_t macros_per_chunk = 512;

macro* new_macro_record() {
    return static_cast<macro*>(chunk_take(&macros.macro_free_chain, sizeof(macro), macros_per_chunk));
}

bool same_name(const macro* m, const char* name, int length) {
    return m->name_length == length && std::memcmp(m->name_text, name, length) == 0;
}

// "b, a" for the parameters a, b: the names in reverse order of declaration.
// A variadic macro's names begin with "...": its last parameter, named
// first, takes the arguments that are left.
char* joined_param_names(const std::vector<param_span>& params, bool variadic) {
    std::string joined = variadic ? "..." : "";
    for (size_t k = params.size(); k-- > 0;) {
        joined.append(params[k].name, params[k].length);
        if (k > 0) joined += ", ";
    }
    return macro_string_save(joined.c_str(), int32_t(joined.size()));
}

const char* skip_blanks(const char* p) {
    while (is_blank(*p)) p++;
    return p;
}

// Reads "(a, b)" at p (on the '(').  Returns the position behind the ')' or
// null after reporting a malformed list.
// A C99 reading takes `...` as the last parameter, named __VA_ARGS__ in
// the body (and, as GNU C has it, `name...`, named name).
bool variadic_ahead(const char* p) {
    return p[0] == '.' && p[1] == '.' && p[2] == '.' && c99_readable() && accept_c99("a variadic macro");
}

const char* parse_params(const char* p, std::vector<param_span>& params, bool& variadic) {
    static const char va_args[] = "__VA_ARGS__";
    p = skip_blanks(p + 1);
    while (*p != ')') {
        if (variadic_ahead(p)) {
            params.push_back({va_args, int32_t(sizeof va_args - 1)});
            variadic = true;
            p = skip_blanks(p + 3);
            if (*p != ')') {
                report(msg::bad_define_parameter_punctuation);
                return nullptr;
            }
            break;
        }
        // parameter name starts with a digit in #define
        if (!is_name_start(*p)) report_at(src.line_count, msg::parameter_starts_with_digit);
        const char* run = p;
        while (is_name_char(*p)) p++;
        int length = int(p - run);
        p = skip_blanks(p);
        if (length > 0 && variadic_ahead(p)) {
            variadic = true;
            p = skip_blanks(p + 3);
        }
        if (length == 0 || (*p != ',' && *p != ')')) {
            report(msg::bad_define_parameter_punctuation);
            return nullptr;
        }
        params.push_back({run, int32_t(length)});
        if (variadic && *p != ')') {
            report(msg::bad_define_parameter_punctuation);
            return nullptr;
        }
        if (*p == ',') {
            p = skip_blanks(p + 1);
            if (!*p) {
                report(msg::unterminated_define_parameters);
                return nullptr;
            }
        }
    }
    return p + 1;
}

// Splits a -D/-U list at each ';' and hands every non-empty item to `use`.
template <typename F>
void for_each_item(const char* text, F use) {
    if (!text) return;
    for (const char* p = text;;) {
        const char* e = std::strchr(p, ';');
        if (!e) e = p + std::strlen(p);
        if (e > p) use(std::string(p, e));
        if (!*e) return;
        p = e + 1;
    }
}

}  // namespace

int macro_bucket(const char* name, int length) { return table_bucket(table_hash(name, length)); }

void macro_table_init() {
    if (macros.macro_table) return;
    macros.macro_table = static_cast<macro**>(heap_calloc(macro_buckets, sizeof(macro*)));
    macros.chain_tails.assign(macro_buckets, nullptr);
    macros.before_tails.assign(macro_buckets, nullptr);
    macros.before_tail_known.assign(macro_buckets, 1);
    heap_extra_bytes += int32_t(macro_buckets * sizeof(macro*));
    pool_stats.macro_records_bytes = int32_t(256 * sizeof(macro));
}

void reset_macros() {
    macros = macro_table_state{};
    pool_stats.macros = 0;
}

macro* macro_lookup(const char* name, int length, bool create) {
    macro_table_init();
    uint32_t hash = macro_name_hash(name, length);
    if (macro* found = macro_find(name, length, hash)) return found;
    if (!create) return nullptr;
    macro* m = new_macro_record();
    m->chain_next = nullptr;
    m->name_text = macro_string_save(name, length);
    m->name_length = int16_t(length);
    m->macro_kind = macro_new;
    m->param_count = -1;
    m->watch = 0;
    int bucket = macro_bucket(name, length);
    macro*& tail = macros.chain_tails[size_t(bucket)];
    (tail ? tail->chain_next : macros.macro_table[bucket]) = m;
    macros.before_tails[size_t(bucket)] = tail;
    macros.before_tail_known[size_t(bucket)] = 1;
    tail = m;
    index_insert(&macros.by_name, m, hash);
    pool_stats.macros++;
    return m;
}

void delete_macro(macro* m) {
    macro_table_init();
    int bucket = macro_bucket(m->name_text, m->name_length);
    size_t k = size_t(bucket);
    macro** link = &macros.macro_table[bucket];
    macro* before = nullptr;
    if (m == macros.chain_tails[k] && macros.before_tail_known[k]) {
        // The last record, whose predecessor is known: a chain holds one
        // record per name, so it is the one the walk would find.
        before = macros.before_tails[k];
        if (before) link = &before->chain_next;
    } else {
        while (*link && !same_name(*link, m->name_text, m->name_length)) {
            before = *link;
            link = &(*link)->chain_next;
        }
    }
    if (!*link) diag_internal("delete_macro: can't find parent");
    macro* found = *link;
    *link = found->chain_next;
    if (macros.chain_tails[k] == found) {
        macros.chain_tails[k] = before;
        macros.before_tail_known[k] = before == nullptr;  // the chain is empty then
        macros.before_tails[k] = nullptr;
    } else if (macros.before_tail_known[k] && macros.before_tails[k] == found) {
        macros.before_tails[k] = before;
    }
    note_macro_use(found);
    index_remove(&macros.by_name, found, macro_name_hash(found->name_text, found->name_length));
    found->chain_next = static_cast<macro*>(macros.macro_free_chain);
    macros.macro_free_chain = found;
    macros.deletions++;
    pool_stats.macros--;
}

namespace {

// A macro the main file defines is watched for a use, for the extended
// check; -D and the headers' macros are not.
void watch_macro(macro* m, int name_length, const char* name) {
    if (!warn_on(sw_umc) || src.include_depth != 0 || macros.watched.size() >= 32767) return;
    macros.watched.push_back({std::string(name, size_t(name_length)), src.line_count, false});
    m->watch = int16_t(macros.watched.size());
}

}  // namespace

int16_t define_macro(char* text) {
    if (conds.skipping) return 0;
    if (!*text) {
        report(msg::missing_define_name);
        return 0;
    }
    int name_length = 0;
    while (is_name_char(text[name_length])) name_length++;
    if (!is_name_start(text[0])) {
        report(msg::invalid_define_name, name_length, text);
        return 0;
    }
    const char* p = text + name_length;
    std::vector<param_span> params;
    macro fresh{};
    fresh.param_count = -1;
    bool variadic = false;
    if (*p == '(') {
        p = parse_params(p, params, variadic);
        if (!p) return 0;
        fresh.param_count = int16_t(params.size());
    }
    if (is_blank(*p)) p++;
    fresh.param_names = joined_param_names(params, variadic);
    bool body_ok = parse_body(p, params.data(), fresh.param_count, &fresh);
    if (!body_ok) {
        free_pieces(fresh.pieces);
        return 0;
    }
    macro* m = macro_lookup(text, name_length, true);
    if (m->macro_kind == macro_user || m->macro_kind == macro_disabled) {
        if (!same_definition(fresh, *m))
            report(msg::macro_redefinition_differs, name_length, text);
        free_pieces(m->pieces);
    } else {
        m->macro_kind = macro_user;
        watch_macro(m, name_length, text);
    }
    m->param_count = fresh.param_count;
    m->body_length = fresh.body_length;
    m->body = fresh.body;
    m->pieces = fresh.pieces;
    m->param_names = fresh.param_names;
    return 0;
}

int16_t undef_directive(char* text) {
    if (!check_name_argument(text, "undef") || conds.skipping) return 0;
    macro* m = macro_lookup(text, int(std::strlen(text)), false);
    if (!m) return 0;
    if (m->macro_kind == macro_user) delete_macro(m);
    else report(msg::undef_not_a_macro, text);
    return 0;
}

void define_option(const char* text) {
    for_each_item(text, [](std::string def) {
        size_t equals = def.find('=');
        if (equals != std::string::npos) def[equals] = ' ';
        else def += " 1";
        define_macro(def.data());
    });
}

void undefine_option(const char* text) {
    for_each_item(text, [](std::string name) { undef_directive(name.data()); });
}

void report_unused_macros() {
    for (const macro_table_state::watched_macro& w : macros.watched)
        if (!w.used) report_at(w.line, msg::macro_never_used, w.name.c_str());
}

}  // namespace pass1
