// The `#` operator: an argument as a string literal.
#pragma once
#include <cstdint>

namespace pass1 {

struct line_buffer;

// The stringized form of an argument and the bound collect_argument records
// for it: stringize never writes more than stringized_bound characters.
int32_t stringized_bound(const char* raw, int32_t length);
void stringize(const char* raw, int32_t length, line_buffer* out);

}  // namespace pass1
