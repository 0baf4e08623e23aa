// msgfilter: standard input to the message stream on standard output;
// `msgfilter --help` prints the usage text instead.
#include <unistd.h>

#include <cstring>
#include <string>

#include "msgfilter/manual.h"
#include "msgfilter/msgfilter.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::string usage = nerak_manual::usage_text(msgfilter_manual);
        return ::write(STDOUT_FILENO, usage.data(), usage.size()) == ssize_t(usage.size()) ? 0 : 3;
    }
    return msgfilter_run(STDIN_FILENO, STDOUT_FILENO);
}
