// make_manpages DIR: writes the manual pages nerak.1, pass1.1, pass2.1 and
// msgfilter.1 into DIR, in roff, from the same tables that the programs'
// usage texts come from.
#include <cstdio>
#include <string>

#include "common/manual.h"
#include "msgfilter/manual.h"
#include "nerak/manual.h"
#include "nerak/version.h"
#include "pass1/driver/manual.h"
#include "pass2/manual.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manpages DIR\n");
        return 2;
    }
    const nerak_manual::page* pages[] = {&nerak::nerak_manual_page, &pass1::pass1_manual,
                                         &pass2::pass2_manual, &msgfilter_manual};
    for (const nerak_manual::page* p : pages) {
        std::string path = std::string(argv[1]) + "/" + p->name + ".1";
        std::string text = nerak_manual::roff_page(*p, nerak::nerak_release_date, nerak::nerak_version);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (f && std::fclose(f) != 0) ok = false;
        if (!ok) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
