// What a pass run's end means, the pass1 options that carry over to a run
// in another working directory, and the arguments of a pass2 run: shared
// by the checking run and the language server.
#pragma once
#include <string>
#include <vector>

namespace nerak {

// pass1 codes after which the record file is complete: the run ended
// normally, or at a limit, which closes the module first.
bool records_complete(int code);

// A waitpid status as words: "exit code 1 (a fatal error)", "killed by
// signal 9 (Killed)".
std::string exit_text(int status);

// A command-line -I directory for a run in another working directory.
std::string anchored(const std::string& flag);

// Whether pass1's flags set its error limit (letter 'e': -eN) or its
// warning limit ('w': -w followed by digits).
bool limit_given(const std::vector<std::string>& pass1_flags, char letter);

// The arguments of pass2 over record_file with the configuration config,
// writing its channel to channel_path: the user's pass2 flags after them,
// and -T when static_check asks for it and the flags have none.
std::vector<std::string> pass2_args(const std::string& config, const std::string& record_file,
                                    const std::string& channel_path, const std::vector<std::string>& pass2_flags,
                                    bool static_check);

}  // namespace nerak
