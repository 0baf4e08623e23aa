// Source input: the include stack, logical lines in main_buffer, the list of
// files read, and the position (file, line, file kind) that diagnostics report.
//
// The preprocessor works on text: a physical line is read into a growable
// line_buffer, joined with its continuations, and then scanned once in place
// (comments cut out, directives dispatched, macro calls replaced by their
// expansions).  The lexer then reads the finished text from main_buffer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/pools.h"
#include "pass1/preproc/line_buffer.h"

namespace pass1 {

struct name_entry {
    name_entry* next_entry;
    char* text;  // in macro_strings (or the string pool after #line)
};

// One open file of the include stack.
struct cond_record;
struct source_file {
    char* base;          // read buffer block: 2048 data bytes and a NUL (the blocks are read in place, see read_ahead)
    char* unused_start;  // set to base on opening (line_buffer layout)
    char* unused_mark;
    char* read_pos;      // next byte to consume (in the bytes read ahead)
    char* data_end;      // end of valid data; a NUL is stored there
    int16_t read_size;   // 2048
    name_entry* file_entry;
    int handle;
    cond_record* conditionals;  // top of this file's open conditionals
    int32_t saved_line;         // line_count when left for an include; #line sets it
    int16_t kind;               // file_kind of this file
};

constexpr int include_stack_size = 10;
// Bytes read from a file by one system call: the blocks are then handed to
// read_block from memory, one at a time as if each had been read alone.
constexpr uint32_t read_ahead_bytes = 128u << 10;

// Bytes in front of those read ahead, for the pending bytes of the block
// before (a trigraph or a splice being looked at).
constexpr uint32_t read_ahead_room = 8;

// A file's bytes read ahead of its blocks; the blocks are read in place.
struct read_ahead {
    // read_ahead_room, then read_ahead_bytes (or the whole text given to
    // push_source_text) and a NUL, once the file is opened
    // Left uninitialised: a small file touches only the pages it is read
    // into, not all 128 KB of them.
    std::unique_ptr<char[]> data;
    size_t data_size = 0;
    uint32_t pos = 0;        // next byte to hand out, from data + read_ahead_room
    uint32_t end = 0;        // end of the bytes read
    char* covered_at = nullptr;  // the byte the block's NUL replaced, null when none
    char covered = 0;
    bool whole_text = false;  // data holds the whole file, given by push_source_text
    // A header (a regular file: include_directive sees to it) whose last
    // read came out short: its end is reached without another read.
    bool short_read = false;
    // An included file's bytes as read, kept for a later reading of it
    // without the file, while they are the whole file so far and fit in
    // one read-ahead; cleared otherwise.
    bool keeping = false;
    std::string kept;
    std::string kept_path;  // the path the file was opened under
};
constexpr int16_t read_block_size = 2048;
// A file's read buffer: one block, room for up to two bytes kept from the
// previous block while a trigraph or a line splice is looked at, and the NUL.
constexpr uint32_t read_buffer_bytes = read_block_size + 8;

// The state of source input: the include stack, the position diagnostics
// report, the name lists.  reset_source_input closes what is open and then
// assigns a fresh one.
struct source_state {
    line_buffer main_buffer;              // the one global line buffer, 2048 bytes at start
    source_file* include_stack;           // include_stack_size entries
    read_ahead ahead[include_stack_size];  // beside the stack entries, by the same index
    int16_t include_depth = -1;           // index of the current entry, -1 before the main file
    name_entry* current_file;             // file being read; null or empty text before one is open
    // Offset in main_buffer from which read_line changed the line's bytes
    // (a trigraph, a splice, a dropped CR or NUL); INT32_MAX when it did not.
    int32_t line_altered_at = INT32_MAX;
    int32_t line_count;                   // physical lines read so far from the current file
    int16_t file_kind;                    // 0 main / other, 1 .h found locally or by -I, 2 .h by config -I
    uint8_t end_of_input;                 // the main file has been read to its end
    uint8_t resync_pending;               // lines were joined: -E writes a line marker next
    // Set when the current logical line met the end of the input (or is the
    // main file's last line without a line feed): -E then ends it without CR LF.
    uint8_t input_end_in_line;
    // A file opened for the include stack but not yet pushed on it, -1 when
    // none: a diagnostic in between may end the run, and reset_source_input
    // must still find the handle to close it.
    int opened_handle = -1;
    name_entry* included_files;           // every file opened, main source first
    // included_files by text, for the entries up to indexed_tail; no
    // longer used once #line has renamed an entry.
    std::unordered_map<std::string, name_entry*> included_index;
    name_entry* indexed_tail;
    bool file_renamed;
    name_entry* include_dirs;             // -I on the command line
    name_entry* config_include_dirs;      // -I from the configuration file
    name_entry* forced_includes;          // -H: read before the source's first line
    std::string path_buffer;              // the path an #include file was opened under
    std::string main_source_name;         // the source path as the driver gave it
    bump_block macro_block;               // macro_strings: the block being cut
};
extern source_state src;

// The line after line n: line numbers are 32 bits and wrap (#line may set
// any of them), so the step is taken in unsigned arithmetic.
inline int32_t line_after(int32_t n) { return int32_t(uint32_t(n) + 1u); }

// macro_strings: NUL-terminated strings kept for the run, cut from 2048-byte
// blocks.  Stores `length` bytes of text (zero-padded where text is shorter,
// text may be null) and a NUL; counted in pool_stats.macro_string_*.
char* macro_string_save(const char* text, int32_t length);

void source_input_init();  // include stack, macro hash table, first macro string block
// Closes the files still open on the include stack and forgets the stack,
// main_buffer, the name lists, the position and the macro_strings block
// (a fresh run in the same process; the heap is emptied separately).
void reset_source_input();
name_entry* add_name(name_entry** list, const char* text);
// add_name for a text known not to be on the list, whose last entry is
// tail (null when the list is empty): no walk of the list.
name_entry* append_name(name_entry** list, name_entry* tail, const char* text);

void push_source(int handle, name_entry* entry, int kind);
// push_source for a file whose bytes are known (kept from a reading of it
// before): it is read from text, block for block as from the file.
void push_source_text(const std::string& text, name_entry* entry, int kind);
int16_t pop_source();  // 1: an including file is current again, 0: the main file ended
// Reads the next physical line into b at `where` (b->line_start when null).
// 0: a line feed ended it, 1: the input ended.  cursor = start, end behind.
int16_t read_line(line_buffer* b, char* where);
// True when the current file has no byte left: a construct that would go on
// in the next physical line stops at the end of an included file instead.
bool file_ends_here();
// The files still being read when a run ends early, innermost first, as
// file lines of the finding channel (a finished file has written its own).
void channel_files_still_open();

}  // namespace pass1
