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
// A line that ends in CR LF keeps that line end (the CR is not scrambled),
// as a text-mode writer would leave it; "\r\n" alone is an end-of-module
// line too.  A last line without LF is scrambled whole and written without a
// line end, as a file cut short would end.  A 0x1A byte (the DOS end of
// file) and everything after it are copied unchanged.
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
    std::string tail;
    if (size_t eof = text.find('\x1a'); eof != std::string::npos) {
        tail = text.substr(eof);
        text.resize(eof);
    }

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
        std::string line = text.substr(start, end - start);
        start = end + 1;
        bool crlf = !line.empty() && line.back() == '\r';
        if (crlf) line.pop_back();
        if (line.empty()) {
            std::fputs("\r\n", out);
            position = 0;
            continue;
        }
        scramble_bytes(line.data(), line.size(), &position);
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputs(crlf ? "\r\n" : "\n", out);
    }
    std::fwrite(tail.data(), 1, tail.size(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
