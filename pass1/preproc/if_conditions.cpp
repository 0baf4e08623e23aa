// #if and #elif conditions.
//
// The condition text is copied with a terminating "; ", macro-expanded with
// the special macro `defined` entered for the time being, and every name
// left over becomes 0, except sizeof and the keywords of a type name.  The
// expression parser then reads it as a C constant expression: the lexer is
// pointed at the text, and if_mode tells the parser to refuse what a
// condition may not hold (floating constants, strings) and the diagnostics
// to say "in #if".  sizeof and casts are evaluated with the target's sizes,
// as the DOS compilers did, with one portability warning.  A condition that
// drew an error counts as false; a warning leaves its value alone.
#include "pass1/preproc/if_conditions.h"

#include <cstring>

#include "common/char_classes.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/preproc/codes.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/line_buffer.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/source_input.h"
#include "pass1/preproc/macros.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/warning_switches.h"


namespace pass1 {

if_condition_state if_eval;

namespace {


// The keywords a condition keeps: the words of a type name without a tag,
// for sizeof and casts, which the DOS compilers evaluated with their sizes.
bool kept_keyword(const char* word) {
    switch (keyword_code(word)) {
    case kw_int: case kw_unsigned: case kw_char: case kw_short: case kw_long:
    case kw_float: case kw_double: case kw_void: case kw_signed: case kw_const:
    case kw_volatile: case kw_near: case kw_far: case kw_huge:
        return true;
    default:
        return false;
    }
}

bool is_typedef_name(const char* word) {
    symbol* s = find_symbol(word, ns_ordinary);
    return s && s->kind == kind_typedef;
}

bool is_declared_name(const char* word) {
    symbol* s = find_symbol(word, ns_ordinary);
    return s && s->kind != kind_none;
}

// The name at p (at most 32 characters) as a C string in word; false when
// it is longer.
bool name_at(const char* p, size_t length, char (&word)[33]) {
    if (length >= sizeof word) return false;
    std::memcpy(word, p, length);
    word[length] = 0;
    return true;
}

size_t name_length(const char* p) {
    size_t n = 0;
    while (is_name_char(p[n])) n++;
    return n;
}

const char* after_blanks(const char* p) {
    while (*p == ' ' || *p == '\t') p++;
    return p;
}

// Whether the parser can look up the name at p: a keyword, a declared
// name, a tag after struct, union or enum; *tag_next tells whether a tag
// follows this one.
bool known_name(const char* p, size_t n, bool tag, bool* tag_next) {
    char word[33];
    *tag_next = false;
    if (!name_at(p, n, word)) return false;
    int code = keyword_code(word);
    if (code >= 0) {
        *tag_next = code == kw_struct || code == kw_union || code == kw_enum;
        return true;
    }
    if (tag) return find_symbol(word, ns_tag) != nullptr;
    return is_declared_name(word);
}

// The end of sizeof's operand at p: behind the matching ')' of a '(' or
// behind a name; null when it is neither.  *unknown is set to the first
// name in it the parser could not look up (a member name after '.' or
// "->" always can), or stays null.  A literal in it is left to the parser,
// which refuses it.
const char* sizeof_operand_end(const char* p, const char** unknown) {
    *unknown = nullptr;
    p = after_blanks(p);
    bool tag = false;
    if (is_name_start(*p)) {
        size_t n = name_length(p);
        if (!known_name(p, n, false, &tag)) *unknown = p;
        return p + n;
    }
    if (*p != '(') return nullptr;
    int depth = 0;
    char previous = 0;
    for (; *p; p++) {
        if (is_digit(*p)) {
            while (is_name_char(p[1]) || p[1] == '.') p++;
        } else if (is_name_start(*p)) {
            size_t n = name_length(p);
            bool is_tag = tag;
            if (previous != '.' && !known_name(p, n, is_tag, &tag) && !*unknown) *unknown = p;
            if (previous == '.' || is_tag) tag = false;
            p += n - 1;
        } else if (*p == '(') {
            depth++;
        } else if (*p == ')' && --depth == 0) {
            return p + 1;
        }
        if (*p == '>' && p[-1] == '-') previous = '.';  // "->" names a member too
        else if (*p != ' ' && *p != '\t') previous = *p;
    }
    return nullptr;
}

// sizeof at name, its operand behind p: the operand stays as it is when
// the parser can look up all its names (the checking run knows the file's
// declarations); else the whole sizeof becomes 0 and the first such name
// is kept for an error, as its size is not known.  Where to go on.
char* sizeof_in_condition(char* name, char* p) {
    const char* unknown;
    char* end = const_cast<char*>(sizeof_operand_end(p, &unknown));
    if (!end) return p;  // sizeof 1L: the parser reads it
    if (!unknown) return end;
    if (if_eval.unknown_in_sizeof.empty()) if_eval.unknown_in_sizeof.assign(unknown, name_length(unknown));
    std::memset(name, ' ', size_t(end - name));
    *name = '0';
    return end;
}

// The name at p, after '(' or not: kept, or made "0" and blanks.  Where
// to go on.
char* name_in_condition(char* p, bool after_paren) {
    char* name = p;
    size_t length = name_length(p);
    p += length;
    char word[33];
    if (name_at(name, length, word)) {
        if (keyword_code(word) == kw_sizeof) return sizeof_in_condition(name, p);
        if (kept_keyword(word) || (after_paren && is_typedef_name(word))) return p;
    }
    if (warn_on(sw_ifu) && src.include_depth == 0) if_eval.zeroed_names.emplace_back(name, length);
    *name = '0';
    std::memset(name + 1, ' ', length - 1);
    return p;
}

// The names the condition as written tests with `defined`, as in
// `defined(X) && X > 2`, where X counting as 0 is what the test is for.
std::unordered_set<std::string> names_tested_by_defined(const char* text) {
    std::unordered_set<std::string> names;
    for (const char* d = std::strstr(text, "defined"); d; d = std::strstr(d + 7, "defined")) {
        const char* p = after_blanks(d + 7);
        if (*p == '(') p = after_blanks(p + 1);
        names.emplace(p, name_length(p));
    }
    return names;
}

// The extended check of a condition's names that are no macros and count
// as 0: each reported once in the run, in the main file only.
void report_zeroed_names(const char* text) {
    std::unordered_set<std::string> tested = names_tested_by_defined(text);
    for (const std::string& name : if_eval.zeroed_names) {
        if (tested.count(name) || !if_eval.zeroed_reported.insert(name).second) continue;
        report(msg::undefined_in_condition, name.c_str());
    }
    if_eval.zeroed_names.clear();
}

// Every name outside a number, a character constant or a string literal
// becomes "0" and blanks, except the keywords above, a typedef name right
// after '(' (a cast or sizeof's type name) and the operands of sizeof.
void zero_names(char* p) {
    char previous = 0;  // the last character that is not a blank
    while (*p) {
        if (*p == '\'' || *p == '"') {
            char quote = *p++;
            while (*p && *p != quote && *p != '\n') {
                if (*p == '\\' && p[1]) p++;
                p++;
            }
            if (*p == quote) p++;
            previous = quote;
        } else if (is_digit(*p)) {
            p++;
            while (is_name_char(*p) || *p == '.' ||
                   ((*p == '+' || *p == '-') && (p[-1] == 'e' || p[-1] == 'E')))
                p++;
            previous = '0';
        } else if (is_name_start(*p)) {
            p = name_in_condition(p, previous == '(');
            previous = 'a';
        } else {
            if (*p != ' ' && *p != '\t') previous = *p;
            p++;
        }
    }
}

}  // namespace

int16_t eval_condition(const char* text, int16_t code) {
    macro* defined = macro_lookup("defined", 7, true);
    defined->macro_kind = macro_defined;

    int32_t length = int32_t(std::strlen(text));
    line_buffer expression;
    buffer_open_text(&expression, text, length, 128);
    buffer_replace(&expression, length, length, "; ", 2);
    process_line(&expression, 0, 0);
    if_eval.unknown_in_sizeof.clear();
    if_eval.zeroed_names.clear();
    zero_names(expression.base);

    char* saved_cursor = src.main_buffer.cursor;
    char* saved_end = src.main_buffer.end;
    int16_t saved_pushback = lexer.pushback;
    src.main_buffer.cursor = expression.base;
    src.main_buffer.end = expression.end;
    lexer.pushback = -1;
    if_eval.if_mode = code;
    if_eval.sizeof_or_cast_seen = false;
    diag.cond_diag_seen = 0;
    if (!if_eval.unknown_in_sizeof.empty()) {
        note_sizeof_or_cast();
        report(msg::undefined_name, if_eval.unknown_in_sizeof.c_str());
    }
    if (!if_eval.zeroed_names.empty()) report_zeroed_names(text);
    int32_t value = const_expr();
    // The expression must take the whole condition: a stray ')' or a
    // second expression after a ',' is no part of it.
    int rest = get_token();
    if (rest != tk_semi && rest != tk_eof) report(msg::expression_syntax);
    if (diag.cond_diag_seen) value = 0;
    if_eval.if_mode = 0;
    src.main_buffer.cursor = saved_cursor;
    src.main_buffer.end = saved_end;
    lexer.pushback = saved_pushback;

    buffer_close(&expression);
    delete_macro(defined);
    return value == 0 ? 1 : 0;
}

void note_sizeof_or_cast() {
    if (if_eval.sizeof_or_cast_seen) return;
    if_eval.sizeof_or_cast_seen = true;
    report(msg::sizeof_or_cast_in_condition);
}

void reset_if_conditions() { if_eval = if_condition_state{}; }

}  // namespace pass1
