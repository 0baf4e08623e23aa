// The passes' finding channel read back: the JSON Lines a pass run appends
// to its -J file (its findings, the files it read, its end).  A run that
// wrote no line (a stand-in for a pass, a crash before its first finding)
// has none; its text is then read back instead.
#pragma once
#include <string>
#include <vector>

namespace nerak {

struct channel_finding {
    int pass = 1;
    int msg = 0;
    std::string kind;        // "warning", "error", "fatal", "internal"
    std::string switch_name;
    std::string file;
    int line = 0, col = 0;
    std::string function;    // empty when none
    std::string text;
    bool printed = true, suppressed = false, header_guarded = false;
    // The message as the text line has it: the text and its function.
    std::string message() const { return function.empty() ? text : text + " in function " + function; }
};

struct channel_file {
    std::string file, includer;  // includer empty for the main file
    bool guarded = false;
};

struct channel_record {
    bool present = false;  // at least one line was read
    bool ended = false;
    int exit = 0;
    std::vector<channel_finding> findings;
    std::vector<channel_file> files;
};

// Lines that are not JSON objects of a known type are passed over.
channel_record read_channel(const std::string& bytes);

}  // namespace nerak
