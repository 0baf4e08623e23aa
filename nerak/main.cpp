// nerak: checks a whole C program with pass1 (once per file, in parallel)
// and pass2 (once), and writes the findings as text, GNU lines or SARIF.
#include "nerak/run.h"
#include "nerak/run_end.h"

int main(int argc, char** argv) {
    try {
        return nerak::run_nerak(argc, argv);
    } catch (const nerak::run_end& end) {
        return end.code;
    }
}
