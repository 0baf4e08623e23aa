// Declaration binding: one declarator bound to its symbol record, with the
// redeclaration checks against what the record already holds.
#pragma once
#include <cstdint>

namespace pass1 {

struct node;
struct symbol;

// Reads one declarator and binds it by the storage-class code `code` (a
// kind, 10 member, 13 enumerator, 20 also for type names).  spec: the
// specifier record; offset: the running member offset or enumerator value;
// abstract_target: the record an unnamed declarator declares (type names,
// prototype parameters), else null; head/tail: where automatic
// initialisations go; prototype_param: set for parameters.  Returns a
// member's size plus the bytes skipped before it, an enumerator's step to
// the next value, else 0.
int16_t declare(int code, symbol* spec, int32_t offset, symbol* abstract_target, node** head,
                node** tail, int prototype_param);

}  // namespace pass1
