// The indentation checks (-wext): a loop's empty body followed by an
// indented statement (sem), and a statement indented as if an unbraced
// body went on (ind).  Both compare the leading blanks of source lines as
// written, byte for byte: one indentation is deeper than another when it
// begins with it and goes on, so tabs and blanks mixed in different ways
// are never compared.  Tokens out of a macro expansion, or after a
// comment on their line, have no known indentation and stay silent.
#pragma once
#include "pass1/report/warning_switches.h"
#include "pass1/stmt/stmt_state.h"

namespace pass1 {

// The indentation of the line of the token just cut (or peeked).
line_indent current_indent();

// Whether either check is on: the statement readers look at nothing else
// when both are off.
inline bool indentation_checks_on() { return warn_on(sw_sem) || warn_on(sw_ind); }

// The indentation of a body whose first token was just peeked, when it is
// no block or ';', begins its line and lies deeper than the keyword's
// line; else unknown.
line_indent body_indent(const line_indent& keyword);

// After a body: what the next statement's first token is held against.
void expect_after_body(bool stray_semicolon, const char* word, const line_indent& guard, int32_t line);

// At the first token of a statement, just taken.
void indentation_check();

}  // namespace pass1
