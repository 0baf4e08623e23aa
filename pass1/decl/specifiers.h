// Declaration specifiers: storage class, type keywords, qualifiers, a struct,
// union or enum specifier or a typedef name, read into a specifier record.
#pragma once
#include <cstdint>

namespace pass1 {

struct symbol;

// Context codes of read_specifiers (in) besides the storage-class kinds it
// returns (out).
constexpr int ctx_ordinary = 0;
constexpr int ctx_member = 10;
constexpr int ctx_enumerator = 13;
constexpr int ctx_old_style_args = 16;
constexpr int ctx_file_params = 17;
constexpr int ctx_register_param = 18;
constexpr int ctx_type_name = 20;
constexpr int ctx_union_member = 21;
constexpr int ctx_proto_params = 47;

// The variadic marker: the parameter named "..." (never in the pool).
extern symbol ellipsis_marker;

// Reads the specifiers of a declaration into spec (a zeroed scratch symbol:
// its deriv, type and strct are set).  context: in, what is being declared;
// out, the storage-class code.  1 when a specifier was read, else 0 (context
// and spec untouched).  The token that ends the specifiers is pushed back.
int read_specifiers(int16_t& context, symbol* spec);

}  // namespace pass1
