// Directive lines: the directive table and its dispatch, the preparation of
// a directive's argument, the name check shared by #ifdef, #ifndef and
// #undef, and the simple directives #line, #error, #pragma and #ident.
#pragma once
#include <cstdint>

namespace pass1 {

struct line_buffer;

using directive_handler = int16_t (*)(char* argument);

struct directive_entry {
    int16_t name_length;  // -1 ends the table
    directive_handler handler;
    const char* name;
    int16_t code;
};
extern const directive_entry directive_table[];

// Handler results.
constexpr int16_t directive_removed = 0;   // the line becomes an empty line
constexpr int16_t directive_new_file = 2;  // an #include opened a file
constexpr int16_t directive_kept = 23;     // kept as it is in -E output, no tokens

// Runs the directive named by `length` bytes at `name` (inside b's text) on
// the rest of b's line.  An unknown name reports 117 (in skipped groups too)
// and gives directive_removed.
int16_t dispatch_directive(line_buffer* b, char* name, int length);

// Cuts comments out of the argument that runs from b's cursor to its end
// (unless raw), trims blanks and ends it with a NUL at b->end.  Returns the
// argument's first character.
char* prepare_argument(line_buffer* b, bool raw);

// #ifdef, #ifndef, #undef: cuts the argument at its first space (else tab)
// with warning 122, then reports an empty name (124) or one starting with a
// digit (125).  True when a valid name is left in `argument`.
bool check_name_argument(char* argument, const char* directive);

// What #pragma asks of the parsers.
struct pragma_state {
    uint8_t argsused_pending;             // #pragma argsused: the next function's parameters count as used
    uint8_t reachable;                    // statement reachability; #pragma notreached sets 255
};
extern pragma_state pragmas;

void reset_directives();  // the #pragma state

int16_t line_directive(char* argument);
int16_t error_directive(char* argument);
int16_t pragma_directive(char* argument);
int16_t ident_directive(char* argument);

}  // namespace pass1
