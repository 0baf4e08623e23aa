// External definitions: one call reads one external declaration.
#pragma once

namespace pass1 {

void external_declaration();

// Discards tokens from `token` on until end of input, ';', '{' or '}'
// (string literals read whole) and pushes that token back.
void skip_to_separator(int token);

}  // namespace pass1
