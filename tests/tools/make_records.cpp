// make_records: writes a record file from plain text, through the scrambler
// that pass1 and pass2 share, so that pass2's cases can be written as
// readable records.
//
//     make_records IN.txt OUT.rec
//
// Every line of IN.txt becomes one record line, scrambled as pass1's record
// writer scrambles it (all but its LF, the mask position running on).  An
// empty line becomes the end-of-module line "\r\n", written as it is, after
// which the mask position starts again at 0 (as it does for each pass1 run).
// A last line without LF is scrambled whole and written without a line end,
// as a file cut short would end.
#include <cstdio>
#include <string>

#include "common/scramble.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_records IN.txt OUT.rec\n");
        return 2;
    }
    FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    std::string text;
    for (int c; (c = std::fgetc(in)) != EOF;) text.push_back(char(c));
    std::fclose(in);

    int position = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            std::string last = text.substr(start);
            scramble_bytes(last.data(), last.size(), &position);
            std::fwrite(last.data(), 1, last.size(), out);
            break;
        }
        std::string line = text.substr(start, end + 1 - start);
        start = end + 1;
        if (line == "\n") {
            std::fputs("\r\n", out);
            position = 0;
            continue;
        }
        scramble_line(line.data(), &position);
        std::fwrite(line.data(), 1, line.size(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
