// Text of the predefined macros and of the `defined` operator.
#pragma once
#include <string>

namespace pass1 {

struct line_buffer;
struct macro;

// The expansion of a special macro (kinds 13 to 17, and 21 for `defined`,
// which consumes its operand from b->cursor on).
std::string special_text(macro* m, line_buffer* b);
void reset_special_time();
// Enters __LINE__, __DATE__, __FILE__ and __TIME__.
void define_special_macros();
// What a C99 reading predefines: __func__ (the name of the function being
// defined, as a string), the _Pragma operator and, under -A99,
// __STDC_VERSION__.
void define_c99_macros();

}  // namespace pass1
