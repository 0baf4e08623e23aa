// Connects the report layer to the parts that know where the run stands.
#pragma once

namespace pass1 {

// Installs the report_context hooks: the lexer's token line, the source
// input's current file and file kind, the #if mode, the function being
// defined and the -E flush.  reset_pass1_state calls it.
void connect_report_context();

}  // namespace pass1
