// The mutable state of the statement parser and the control-flow checks, in
// one place.  The loop and switch context is saved and restored around each
// construct that changes it, so nesting works; the per-function part is
// cleared when a function body starts.  reset_stmt_state() puts everything
// back to the start of a run.
#pragma once
#include <cstdint>

namespace pass1 {

struct node;

// The leading blanks and tabs of a source line as written, for the
// indentation checks; known false when the line's text was changed there
// (a comment, an expansion) or is longer than the room kept.
struct line_indent {
    bool known = false;
    bool first = false;   // the token it was taken at begins the line's text
    uint8_t length = 0;
    char text[30] = {};
};

// What the statement after a body must not look like: for sem, a loop's
// empty body (guard: the loop's line), for ind, an unbraced body (guard:
// the body's line).  Valid for the token taken right after the body.
struct indent_expectation {
    bool stray_semicolon;
    const char* word;     // the keyword: "for", "while", "if", "else"
    line_indent guard;
    int32_t line;         // the loop's line, where sem reports
};
constexpr int indent_expectation_room = 4;

struct stmt_state {
    // Context of the statement being read.
    bool in_loop = false;          // inside a while, do or for body
    bool in_switch = false;        // inside a switch body
    bool default_seen = false;     // the current switch has its default
    bool break_seen = false;       // a reachable break left the current loop or switch
    bool continue_seen = false;    // a reachable continue went to the current loop's test
    node* case_first = nullptr;    // case and default nodes of the current switch,
    node* case_last = nullptr;     // chained through Ntr3
    bool in_branch = false;        // a branch just read is being walked
    // Reachability (reachable itself is shared with #pragma notreached).
    bool unreach_warned = false;   // the current unreachable run was reported
    // Per function.
    bool plain_return_seen = false;
    bool value_return_seen = false;
    int16_t label_counter = 0;     // label numbers: labels, cases, switch targets
    int32_t continues = 0;         // metrics
    int32_t loops = 0;
    int32_t gotos = 0;
    int32_t depth = 0;             // statements being read inside one another
    // For the fall-through check: the places in the text (token_position)
    // of the first token of the statement read last and of the last case
    // or default label.
    int64_t statement_place = 0;
    int64_t label_place = 0;
    // The indentation checks: expectations for the statement whose first
    // token is taken when tokens_taken() is expectation_mark + 1.
    indent_expectation expectations[indent_expectation_room] = {};
    int expectation_count = 0;
    int64_t expectation_mark = -1;
};
extern stmt_state stmt;

// The context fields that a loop or switch saves and restores.
struct stmt_context {
    bool in_loop, in_switch, default_seen, break_seen, continue_seen;
    node* case_first;
    node* case_last;
};
inline stmt_context save_context() {
    return {stmt.in_loop,       stmt.in_switch,  stmt.default_seen, stmt.break_seen,
            stmt.continue_seen, stmt.case_first, stmt.case_last};
}
inline void restore_context(const stmt_context& c) {
    stmt.in_loop = c.in_loop;
    stmt.in_switch = c.in_switch;
    stmt.default_seen = c.default_seen;
    stmt.break_seen = c.break_seen;
    stmt.continue_seen = c.continue_seen;
    stmt.case_first = c.case_first;
    stmt.case_last = c.case_last;
}

// A function body starts: the return flags, the label numbers and the
// statement counters of the metrics are cleared.
void start_function_statements();

void reset_stmt_state();

}  // namespace pass1
