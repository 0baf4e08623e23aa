// End-of-scope usage checks: closing a scope restores shadowed names, moves
// names that outlive it outwards, reports unused ones and removes the rest.
#pragma once

namespace pass1 {

struct symbol;

// End of unit: unused file-scope statics.
void final_static_checks(symbol* s);

// Records moved out of the closing scope (through scope_next); the caller
// primes it with the enclosing scope's list and takes it over afterwards.
extern symbol* carry_out;

// Lowers scope_level and examines every record on scope_list; with
// keep_file_level a close that reaches level 0 does nothing more.
// scope_list is empty afterwards.
void close_scope(bool without_warnings, bool keep_file_level);

void end_of_scope(symbol* r, bool without_warnings);

// An extern declared in a block against the name's outer external
// declaration: "conflicting use of external" at its line when the types
// differ.
void check_inner_extern(const symbol* r);

// The extended check shw: an automatic, register or static object, or a
// typedef, declared in a block (code: its storage class) that hides a
// parameter, a local of an enclosing block or a file-scope name that the
// library's headers did not declare (they declare too many to count).
void check_hidden_name(const symbol* r, int code);

}  // namespace pass1
