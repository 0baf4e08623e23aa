// The meaning of the passes' exit codes, for the message about a failed run,
// and the arguments that a checking run and the language server give alike.
#include "nerak/pass_status.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace nerak {

namespace {

const struct {
    int code;
    const char* meaning;
} pass_exit_meanings[] = {
    {1, "a fatal error"},
    {166, "an internal error"},
    {169, "bad arguments"},
    {170, "out of memory"},
    {255, "interrupted"},
};

}  // namespace

bool records_complete(int code) { return code == 0 || code == 12 || code == 167 || code == 168; }

std::string exit_text(int status) {
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        const char* name = strsignal(sig);
        return "killed by signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
    }
    int code = WEXITSTATUS(status);
    std::string text = "exit code " + std::to_string(code);
    for (auto& m : pass_exit_meanings)
        if (m.code == code) text += std::string(" (") + m.meaning + ")";
    return text;
}

std::string anchored(const std::string& flag) {
    if (flag.size() < 3 || flag.compare(0, 2, "-I") != 0 || flag[2] == '/' || flag[2] == '-') return flag;
    std::error_code ec;
    auto abs = std::filesystem::absolute(flag.substr(2), ec);
    return ec ? flag : "-I" + abs.lexically_normal().string();
}

bool limit_given(const std::vector<std::string>& pass1_flags, char letter) {
    for (const std::string& f : pass1_flags)
        if (f.size() > 2 && f[0] == '-' && f[1] == letter && (letter == 'e' || std::isdigit((unsigned char)f[2])))
            return true;
    return false;
}

std::vector<std::string> pass2_args(const std::string& config, const std::string& record_file,
                                    const std::string& channel_path, const std::vector<std::string>& pass2_flags,
                                    bool static_check) {
    std::vector<std::string> args{"~conf~" + config, record_file, "-Z", "-J" + channel_path};
    args.insert(args.end(), pass2_flags.begin(), pass2_flags.end());
    // What could be static is a finding of nerak's defaults (its class
    // decides whether it is shown).
    if (static_check && std::find(pass2_flags.begin(), pass2_flags.end(), "-T") == pass2_flags.end())
        args.push_back("-T");
    return args;
}

}  // namespace nerak
