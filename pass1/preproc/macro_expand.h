// Macro expansion and the predefined macros.
//
// process_line meets a macro name and calls expand_macro, which replaces the
// call (the name and, for a macro with parameters, the argument list, which
// may run over several physical lines) by its expansion in place.  Each
// argument is expanded once on its own; the substituted text is rescanned
// once with the macro itself disabled.
#pragma once
#include <cstdint>

namespace pass1 {

struct line_buffer;
struct macro;

// One collected argument.
struct arg_entry {
    char* raw_text;       // as written: comments replaced, line breaks kept as CR LF
    char* expanded_text;  // after macro expansion
    int16_t raw_length;
    int16_t expanded_length;
    int32_t stringified_length;  // upper bound of the length after `#`
    char* raw_allocation;        // freed when the call is finished
    char* expanded_allocation;
};

constexpr int arg_stack_size = 128;
constexpr int16_t macro_depth_limit = 49;
struct expansion_state {
    arg_entry* arg_stack;                 // allocated at the first expansion
    int16_t arg_stack_used;
    int16_t macro_depth;                  // expansions of user macros in progress
    // Expansions of user macros under one outermost call.  A few macros that
    // each call the next one twice expand 2^depth times without ever growing
    // a buffer; expansions_per_call_limit ends such a run instead of letting
    // it spin for hours.
    int32_t expansions_in_call;
};
extern expansion_state expansion;

// Expands m in b.  b->mark is on the first character of the name; b->cursor
// is behind the name (macros without parameter list and the special macros)
// or on the '(' (macros with parameters).  On return the call is replaced,
// b->end moved and b->cursor stands behind the inserted text.  For a macro
// with parameters process_line calls it only when a '(' follows the name;
// line breaks of a comment between the two go ahead of the name (the name
// moves behind them), so that a name without '(' stays intact.
void expand_macro(macro* m, line_buffer* b);

// Collects one argument from b->cursor (behind the '(' or ',') up to the ','
// or ')' that ends it, reading further physical lines into b when the call
// goes on; b->cursor is left on that ',' or ')'.  With an entry the argument
// is recorded (raw copy, expanded text, stringified bound), else dropped.
void collect_argument(line_buffer* b, arg_entry* entry);

// Enters __LINE__, __DATE__, __FILE__ and __TIME__.
void define_special_macros();

// Forgets the argument stack, the depth and the time of __DATE__/__TIME__.
void reset_macro_expansion();

// The stringized form of an argument and the bound collect_argument records
// for it: stringize never writes more than stringized_bound characters.
int32_t stringized_bound(const char* raw, int32_t length);
void stringize(const char* raw, int32_t length, line_buffer* out);

}  // namespace pass1
