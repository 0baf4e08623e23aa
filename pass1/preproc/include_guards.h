// Headers whose whole text sits inside an include guard.
//
// A header included again while its guard macro is defined is read to no
// effect: every line is skipped.  The first such reading of a header is
// watched; when it asked for no diagnostic, fed the lexer no text and did
// nothing to the heap but take its read buffer and its conditional records,
// what it did is kept (the -E text, the order in which the conditional
// records came and went), and every later inclusion while the guard is
// still defined repeats exactly that instead of opening and reading the
// file again.
#pragma once
#include <string>

namespace pass1 {

struct name_entry;

void reset_include_guards();

// Around a reading of an included file that was included before (entry is
// its included_files entry); watch_end goes at its pop_source.
void guard_watch_begin(name_entry* entry);
void guard_watch_started();  // after push_source: its -E text is watched from here
void guard_watch_end();
// Events of the file being watched.
void guard_note_directive(int code);           // before a directive's handler runs
void guard_note_directive_done(int code, const char* argument);  // after it
void guard_note_conditional(bool opened, const void* record);
void guard_note_text();                         // a non-empty line went to the lexer

// The bytes of included files, kept from their first reading so that the
// watched one reads them without opening the file again.  Kept until a
// reading of the file has qualified for the skip, within a bound on the
// bytes kept for the run.
// They are known by the path the file was opened under (an entry's text
// may change through #line).
void keep_header_text(const std::string& path, std::string&& text);
const std::string* kept_header_text(const std::string& path);  // null when none

// The include guard of an included file's text (guard_shape.h), noted at
// the end of its first reading, and whether its whole text now lies inside
// that guard, defined: reading it again would be read to no effect.
void note_header_guard(const name_entry* entry, const std::string& text);
bool header_inside_defined_guard(const name_entry* entry);

// What a skipped reading of entry did, once one qualified (it stays valid
// for the run), else null.
struct skipped_reading;
skipped_reading* guard_skipped_reading(const name_entry* entry);
// True when an inclusion now would be that reading: its guard is defined.
bool guard_can_replay(skipped_reading* reading);
// Repeats the reading (heap, -E text, position); the #include is then done.
void guard_replay(name_entry* entry, skipped_reading* reading);

}  // namespace pass1
