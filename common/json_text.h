// JSON text for the passes' finding channel: a string value escaped as
// JSON wants it, from bytes that may not be UTF-8.  A byte that does not
// start or continue a valid UTF-8 sequence is taken as its Latin-1 value
// and written as \u00XX, so that every line is valid JSON and UTF-8.
#pragma once
#include <string>

// Appends the quoted, escaped form of text[0..n) to out.
void append_json_string(std::string& out, const char* text, size_t n);
// The same for a NUL-terminated text; a null text is written as null.
void append_json_string(std::string& out, const char* text);
