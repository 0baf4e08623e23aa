// The printf format check: the conversions of a literal format string
// against the types of the arguments they consume.
#pragma once

namespace pass1 {

struct node;

// name: the called function; args: the arguments from the format on (the
// format first); count: how many (below 1 when the call has no argument in
// the format position).  Reports under switch prn.
void check_format(const char* name, node* const* args, int count);

// The text of a format argument that is a string literal (an array decayed
// to the address of the literal), else null.
const char* format_literal_text(const node* format);

// Arithmetic rank of a type word: 0 char, 1 short, 2 int (also void and
// enum), 3 long, 4 struct, union and derived types, 5 float, 6 double,
// 7 long double.
int format_rank(unsigned type_word);

}  // namespace pass1
