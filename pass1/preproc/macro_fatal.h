// The two fatal ends of macro expansion.  Both first write out the -E text
// processed so far.
#pragma once

namespace pass1 {

// Error 128 "end of file in macro call"; the record file gets its
// end-of-module line and the run ends with exit code 12.
[[noreturn]] void end_of_file_in_macro_call();
// Error 129 "macro calls nested too deep"; the run ends with exit code 1.
[[noreturn]] void macro_calls_too_deep();

}  // namespace pass1
