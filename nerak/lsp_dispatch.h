// nerak --lsp: the language server.  It reads the protocol's messages on
// standard input and writes its answers and the diagnostics of the files on
// standard output, until the editor says exit or closes its end.
#pragma once

#include "nerak/command_line.h"

namespace nerak {

// The server's run; its exit status (0 after a shutdown request, else 1).
int run_language_server(const command_options& opts, const char* argv0);

}  // namespace nerak
