// Dead stores: a value put into a local that no path reads before the
// local is assigned again or the function ends.  A backward pass of live
// variables over the function's control-flow graph finds them.
#pragma once
#include <vector>

namespace pass1 {

// reached[b]: block b lies on some path from the function's entry.
void check_dead_stores(const std::vector<bool>& reached);

}  // namespace pass1
