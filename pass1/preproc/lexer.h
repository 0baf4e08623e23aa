// Tokens and the lexer.
#pragma once

extern char* lexer_text;  // 2048-byte text buffer, allocated by the driver
void enter_keywords();    // keyword table and pseudo-registers into the symbol table
int next_token();
// True once next_token has returned end of input (the driver loops
// external_declaration until then).
bool end_of_unit();
