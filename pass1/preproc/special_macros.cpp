// The predefined macros __LINE__, __DATE__, __FILE__ and __TIME__, and the
// `defined` operator of #if, whose text is produced when they are expanded
// rather than taken from a body.  The date and time are read once, at the
// first use of either, so that every use in a run agrees.
#include "pass1/preproc/special_macros.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/char_classes.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/line_buffer.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/report_context.h"

namespace pass1 {

namespace {

// The moment __DATE__ and __TIME__ give, read once per run.
struct run_time_state {
    bool time_read;
    std::tm run_time;
};
run_time_state moment;

const std::tm& time_of_run() {
    if (!moment.time_read) {
        std::time_t now = std::time(nullptr);
        std::tm* local = std::localtime(&now);
        if (local) moment.run_time = *local;
        moment.time_read = true;
    }
    return moment.run_time;
}

const char* const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string date_text() {
    const std::tm& t = time_of_run();
    char text[40];
    int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    std::snprintf(text, sizeof text, "\"%s %2d %4d\"", month_names[month], t.tm_mday,
                  t.tm_year + 1900);
    return text;
}

std::string clock_text() {
    const std::tm& t = time_of_run();
    char text[40];
    std::snprintf(text, sizeof text, "\"%02d:%02d:%02d\"", t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string file_text() {
    const char* name = src.current_file && src.current_file->text ? src.current_file->text : "";
    return std::string("\"") + name + "\"";
}

// __func__ stands for a string that holds the name of the function it is
// in; the text of a C99 reading gives it as that string.
std::string function_name_text() {
    accept_c99("'__func__'");
    const char* (*name)() = report_hooks().function_name;
    const char* function = name ? name() : nullptr;
    return std::string("\"") + (function ? function : "") + "\"";
}

// _Pragma ( "text" ): the text, its \" and \\ undone, is a #pragma's; the
// operator itself leaves a blank.  The operand is consumed from b->cursor
// on; without a string in parentheses it is an error, and a `#pragma`
// of it is not done.
std::string pragma_operator_text(line_buffer* b) {
    accept_c99("the '_Pragma' operator");
    const char* p = b->cursor;
    while (is_blank(*p)) p++;
    std::string text;
    bool well_formed = *p == '(';
    if (well_formed) {
        p++;
        while (is_blank(*p)) p++;
        well_formed = *p == '"';
    }
    if (well_formed) {
        p++;
        while (*p && *p != '"') {
            if (*p == '\\' && (p[1] == '"' || p[1] == '\\')) p++;
            text += *p++;
        }
        well_formed = *p == '"';
        if (well_formed) p++;
        while (is_blank(*p)) p++;
        well_formed = well_formed && *p == ')';
        if (well_formed) p++;
    }
    b->cursor = const_cast<char*>(p);
    if (!well_formed) {
        report(msg::expression_syntax);
        return " ";
    }
    size_t from = text.find_first_not_of(" \t");
    text.erase(0, from == std::string::npos ? text.size() : from);
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    pragma_directive(text.data());
    return " ";
}

// `defined NAME` or `defined ( NAME )` from b->cursor on; the cursor is left
// behind what was consumed.
std::string defined_text(line_buffer* b) {
    const char* p = b->cursor;
    while (is_blank(*p)) p++;
    bool parenthesised = *p == '(';
    if (parenthesised) {
        p++;
        while (is_blank(*p)) p++;
    }
    const char* name = p;
    if (is_name_start(*p))
        while (is_name_char(*p)) p++;
    int length = int(p - name);
    bool well_formed = length > 0;
    bool is_defined = false;
    if (length > 0) {
        macro* m = macro_lookup(name, length, false);
        if (m) note_macro_use(m);
        is_defined = m && (m->macro_kind == macro_user || m->macro_kind == macro_disabled);
        while (is_blank(*p)) p++;
        if (parenthesised) {
            if (*p == ')') p++;
            else well_formed = false;
        }
    }
    if (!well_formed) diag_error_text("'defined' must be followed by ident or (ident)");
    b->cursor = const_cast<char*>(p);
    return is_defined ? " 1 " : " 0 ";
}

}  // namespace

std::string special_text(macro* m, line_buffer* b) {
    switch (m->macro_kind) {
    case macro_line: return std::to_string(src.line_count);
    case macro_date: return date_text();
    case macro_file: return file_text();
    case macro_time: return clock_text();
    case macro_func: return function_name_text();
    case macro_pragma: return pragma_operator_text(b);
    case macro_defined: return defined_text(b);
    default: diag_internal("invalid special hash type");
    }
}

void reset_special_time() { moment = run_time_state{}; }

void define_special_macros() {
    static const struct {
        const char* name;
        int16_t kind;
    } specials[] = {{"__LINE__", macro_line}, {"__DATE__", macro_date},
                    {"__FILE__", macro_file}, {"__TIME__", macro_time}};
    for (const auto& s : specials)
        macro_lookup(s.name, int(std::strlen(s.name)), true)->macro_kind = s.kind;
}

void define_c99_macros() {
    macro_lookup("__func__", 8, true)->macro_kind = macro_func;
    macro_lookup("_Pragma", 7, true)->macro_kind = macro_pragma;
    if (settings.c99_input) define_option("__STDC_VERSION__=199901L");
}

}  // namespace pass1
