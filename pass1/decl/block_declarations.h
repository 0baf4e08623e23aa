// The declarations C99 allows where C89 has statements: in the middle of a
// block and as the first clause of a for statement.
#pragma once
#include <cstdint>

namespace pass1 {

struct node;

// Whether the next token begins a declaration: a type, storage-class or
// qualifier keyword, or a typedef name that is not a label.
bool declaration_ahead();

// A declaration met among a block's statements: read, its initializations
// appended to the block's chain, when the dialect reads C99.
bool late_declaration(node** head, node** tail);

// The scope of a for statement whose first clause declares: opened in
// front of the declaration, closed after the body.  The saved list is the
// enclosing block's.
struct for_scope {
    bool open = false;
    struct symbol* saved_list = nullptr;
    int32_t saved_frame = 0;
};
// for ( declaration: the declaration read into a scope of its own; its
// initializations go to head/tail.  False (nothing read) when the clause is
// an expression.
bool for_declaration(for_scope& scope, node** head, node** tail);
void close_for_scope(for_scope& scope);

}  // namespace pass1
