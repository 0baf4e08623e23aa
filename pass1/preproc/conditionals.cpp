// Conditional groups.  Each file keeps the top of its own stack of open
// conditionals in its include-stack entry, so a conditional never crosses a
// file boundary; pop_source reports those still open when a file ends.
// Structure errors (#else after #else, #endif without #if) are reported and
// leave the state as it was, except that "after #else" still acts.
#include "pass1/preproc/conditionals.h"

#include <cstring>

#include "common/heap.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/if_conditions.h"
#include "pass1/preproc/include_guards.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

conditional_state conds;

namespace {

constexpr int16_t stage_if = 5;
constexpr int16_t stage_elif = 8;
constexpr int16_t stage_else = 6;

cond_record*& file_conditionals() { return src.include_stack[src.include_depth].conditionals; }

void open_conditional(int16_t skip) {
    cond_record* c = static_cast<cond_record*>(heap_alloc(sizeof(cond_record)));
    c->start_line = src.line_count;
    c->stage = stage_if;
    c->skip = skip;
    c->taken = 0;
    c->outer = file_conditionals();
    file_conditionals() = c;
    guard_note_conditional(true, c);
    if (conds.skipping) return;
    conds.active_cond = c;
    conds.skipping = skip;
    if (skip == 0) c->taken = 1;
}

// A user macro (kind 19) of that name exists; the predefined ones do not count.
bool name_is_defined(char* argument, const char* directive) {
    if (!check_name_argument(argument, directive)) return false;
    macro* m = macro_lookup(argument, int(std::strlen(argument)), false);
    if (m) note_macro_use(m);
    return m && m->macro_kind == macro_user;
}

void check_text_after(const char* argument, const char* directive) {
    if (argument[0]) report_at(src.line_count, msg::text_after_directive, directive);
}

}  // namespace

void conditionals_reset() { conds = conditional_state{}; }

int16_t if_directive(char* argument) {
    open_conditional(conds.skipping ? 0 : eval_condition(argument, 5));
    return 0;
}

int16_t ifdef_directive(char* argument) {
    open_conditional(name_is_defined(argument, "ifdef") ? 0 : 1);
    return 0;
}

int16_t ifndef_directive(char* argument) {
    open_conditional(name_is_defined(argument, "ifndef") ? 1 : 0);
    return 0;
}

int16_t elif_directive(char* argument) {
    if (!conds.active_cond) {
        diag_error_text_at(src.line_count, "#elif not within a conditional");
        return 0;
    }
    cond_record* c = file_conditionals();
    if (c->stage != stage_if && c->stage != stage_elif)
        diag_error_text_at(src.line_count, "#elif after #else (matches %d)", int(c->start_line));
    c->stage = stage_elif;
    if (c != conds.active_cond) return 0;
    if (c->taken) {
        c->skip = 1;
    } else {
        conds.skipping = 0;
        c->skip = eval_condition(argument, 8);
    }
    conds.skipping = c->skip;
    if (conds.skipping == 0) c->taken = 1;
    return 0;
}

int16_t else_directive(char* argument) {
    check_text_after(argument, "else");
    if (!conds.active_cond) {
        diag_error_text_at(src.line_count, "#else not within a conditional");
        return 0;
    }
    cond_record* c = file_conditionals();
    if (c->stage != stage_if && c->stage != stage_elif)
        diag_error_text_at(src.line_count, "#else after #else (matches %d)", int(c->start_line));
    c->stage = stage_else;
    if (c != conds.active_cond) return 0;
    c->skip = c->taken;
    conds.skipping = c->skip;
    if (conds.skipping == 0) c->taken = 1;
    return 0;
}

int16_t endif_directive(char* argument) {
    check_text_after(argument, "endif");
    if (!conds.active_cond) {
        diag_error_text_at(src.line_count, "#endif not in conditional");
        return 0;
    }
    cond_record* c = file_conditionals();
    if (!c) return 0;
    file_conditionals() = c->outer;
    if (c == conds.active_cond) {
        conds.active_cond = c->outer;
        conds.skipping = 0;
    }
    guard_note_conditional(false, c);
    heap_free(c);
    return 0;
}

}  // namespace pass1
