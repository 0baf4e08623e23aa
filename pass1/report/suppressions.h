// In-source suppressions of findings (#pragma warn, "nerak: ignore"
// comments), as the finding channel reports them.
#pragma once

namespace pass1 {

// Whether an in-source suppression covers a finding of message msg_number
// (0 for a text outside the catalogue) under switch sw (sw_none when none)
// at line of file; false when nothing was recorded.
bool finding_suppressed(int msg_number, int sw, const char* file, int line);

}  // namespace pass1
