// Dead stores: a value put into a local that no path reads before the
// local is assigned again or the function ends.  A backward pass of live
// variables over the function's control-flow graph finds them.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace pass1 {

// reached[b]: block b lies on some path from the function's entry.
// order: the blocks the entry leads to, in reverse postorder (read
// backwards, a block comes before those that lead to it but along a
// loop's way back, so the live sets settle in few rounds).
void check_dead_stores(const std::vector<bool>& reached, std::span<const size_t> order);

}  // namespace pass1
