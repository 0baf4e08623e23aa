// make_checks_doc FILE: writes the checks document (every rule of both
// passes with its class, switch, default, example and fix) from the rule
// data, as docs/checks.md holds it.
#include <cstdio>
#include <string>

#include "nerak/rule_listing.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_checks_doc FILE\n");
        return 2;
    }
    std::string text = nerak::checks_document();
    std::FILE* f = std::fopen(argv[1], "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
