// The statement parser: one C statement at a time, with its sub-statements,
// and the statement-level checks (missing punctuation, misplaced keywords,
// constant conditions, missing braces, empty bodies, statements without
// effect, labels and goto).
#pragma once

namespace pass1 {

struct node;

// Reads one statement.  The result is a statement node, a chain of nodes
// (a block, or labels in front of their statement) or null (an empty
// statement, an error, or a construct already walked).
node* parse_stmt();

// ( expression ) of if, while and switch; `word` names the statement in
// the messages.  With promote, a char-valued arithmetic result becomes int
// (switch).  Null when the parentheses were wrong and tokens were skipped.
node* parse_cond(bool promote, const char* word);

// Where a ';' must end a statement: "missing ';'" and the token goes back.
void require_semicolon();

// Reads a compound statement after its '{'.
node* compound_statement();

}  // namespace pass1
