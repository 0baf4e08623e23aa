// Types, strct records and the symbol table.
#pragma once

struct symbol;
constexpr int symbol_buckets = 1021;
extern symbol* symbol_table[symbol_buckets];
symbol* next_in_bucket(const symbol* s);  // the record's hash_next
