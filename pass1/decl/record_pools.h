// Typed record pools: expression nodes, symbols and strct records are cut
// from heap chunks (256, 256 and 64 records) and handed out zeroed.  Nodes and
// symbols go back on their pool's free chain when released; strct records
// live for the run.  The counters are those of pool_stats (common/pools.h).
#pragma once

namespace pass1 {

struct node;
struct symbol;
struct strct;

constexpr int nodes_per_chunk = 256;
constexpr int symbols_per_chunk = 256;
constexpr int strcts_per_chunk = 64;

node* node_new();              // line = token_line
void node_release(node* p);    // null and already-free records are ignored
symbol* symbol_new();          // line = token_line, file = current file's name
void symbol_release(symbol* p);
strct* strct_new();

void reset_record_pools();     // forgets the free chains and counters (tests)

}  // namespace pass1
