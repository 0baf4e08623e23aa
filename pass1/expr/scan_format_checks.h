// The scanf format check: the conversions of a literal format string
// against the pointers they store through.
#pragma once

namespace pass1 {

struct node;

// Arguments as for check_format; reports under switch prn.
void check_scan_format(const char* name, node* const* args, int count);
// The same for the extended check of scanf, fscanf and sscanf, whose
// format is the call's argument format_position: an argument that is no
// pointer at all is reported as such, whatever the format.
void check_scan_arguments(const char* name, node* const* args, int count, int format_position);

}  // namespace pass1
