// A program's manual as data: the usage text that --help (or a bare call)
// prints and the manual page the build writes are both made from it, so
// they never disagree.
#pragma once
#include <string>

namespace nerak_manual {

struct entry {
    const char* term;  // an option, an argument or an exit status
    const char* text;  // what it means: one sentence or a few
};

struct section {
    const char* heading;       // "OPTIONS", "EXIT STATUS", ...
    const char* paragraph;     // text before the entries, or nullptr
    const entry* entries;      // ends with {nullptr, nullptr}; may be nullptr
    bool in_usage;             // also printed in the usage text
};

struct page {
    const char* name;          // "pass1"
    const char* summary;       // the one line after the name in NAME
    const char* synopsis;      // lines separated by '\n'
    const char* description;   // paragraphs separated by "\n\n"
    const section* sections;   // ends with a section whose heading is nullptr
};

// The usage text: synopsis, summary, and the sections marked for it, as
// plain text lines of at most 79 characters.
std::string usage_text(const page& p);

// The manual page in roff (man macros), section 1.
std::string roff_page(const page& p, const char* date, const char* version);

}  // namespace nerak_manual
