// The scanf format check: the conversions of a literal format string
// against the pointers they store through.
#pragma once

namespace pass1 {

struct node;

// Arguments as for check_format; reports under switch prn.
void check_scan_format(const char* name, node* const* args, int count);

}  // namespace pass1
