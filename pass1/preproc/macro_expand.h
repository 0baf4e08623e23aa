// Macro expansion.
//
// process_line meets a macro name and calls expand_macro, which replaces the
// call (the name and, for a macro with parameters, the argument list, which
// may run over several physical lines) by its expansion in place.  Each
// argument is expanded once on its own; the substituted text is rescanned
// once with the macro itself disabled.
#pragma once
#include <cstdint>
#include <vector>

namespace pass1 {

struct arg_entry;
struct line_buffer;
struct macro;

constexpr int arg_stack_size = 128;
constexpr int16_t macro_depth_limit = 49;

// The arguments and depth of the expansions in progress.
struct expansion_state {
    arg_entry* arg_stack;                 // allocated at the first expansion
    int16_t arg_stack_used;
    int16_t macro_depth;                  // expansions of user macros in progress
    // Expansions of user macros under one outermost call.  A few macros that
    // each call the next one twice expand 2^depth times without ever growing
    // a buffer; expansions_per_call_limit ends such a run instead of letting
    // it spin for hours.
    int32_t expansions_in_call;
    // The macros whose argument count was reported under the current
    // outermost call: such a run reports each of them once, not once per
    // expansion.
    std::vector<const macro*> miscounted;
    // The last expansion ends in a name that may never expand (see
    // scan_tail_painted).
    bool tail_painted;
};
extern expansion_state expansion;

// Expands m in b.  b->mark is on the first character of the name; b->cursor
// is behind the name (macros without parameter list and the special macros)
// or on the '(' (macros with parameters).  On return the call is replaced:
// its expansion ends the finished text of b (b->mark on its first byte,
// b->gap_start behind it), b->end moved and b->cursor stands on the text
// that followed the call, behind the gap (see line_buffer).  For a macro
// with parameters process_line calls it only when a '(' follows the name;
// line breaks of a comment between the two go ahead of the name (the name
// moves behind them), so that a name without '(' stays intact.
//
// The expansion is rescanned together with the text that follows it: when
// it ends in the name of a function-like macro that may still expand, the
// caller's scan takes that name up again, so the '(' after the call can
// start its argument list; expansion.tail_painted tells it when the name
// may not expand.
void expand_macro(macro* m, line_buffer* b);

// Forgets the argument stack, the depth and the time of __DATE__/__TIME__.
void reset_macro_expansion();

// The two fatal ends of macro expansion.  Both first write out the -E text
// processed so far.
//
// Error 128 "end of file in macro call"; the record file gets its
// end-of-module line and the run ends with exit code 12.
[[noreturn]] void end_of_file_in_macro_call();
// Error 129 "macro calls nested too deep"; the run ends with exit code 1.
[[noreturn]] void macro_calls_too_deep();

}  // namespace pass1
