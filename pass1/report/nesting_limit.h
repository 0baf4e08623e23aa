// The one bound on how deeply any reader or walker of pass1 may recurse or
// nest: parenthesised and chained expressions, nested declarators, struct
// and union bodies inside one another, initializer levels, member chains
// walked by simplify, nested statements.  Real code nests a few dozen deep
// even through macros; input past this bound is hostile or generated, and
// the reader reports "expression too complex" or "type is too complicated"
// instead of exhausting the stack.  The bound holds with an 8 MiB stack in
// the sanitizer build, whose frames are several times larger.
#pragma once

namespace pass1 {

constexpr int nesting_limit = 1000;

}  // namespace pass1
