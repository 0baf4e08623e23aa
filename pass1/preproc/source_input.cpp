// Source input: the include stack, block reads, physical lines and the
// position state that every diagnostic reports.
//
// Each open file is read 128 KB per system call and handed out in blocks of
// 2048 bytes, which are read where they lie (the 2048-byte read buffer on
// the include stack is still taken from the heap, for the figures, but no
// block is copied into it).  read_line copies bytes from a block into a
// line_buffer: carriage returns are dropped,
// trigraphs replaced, a backslash before a line end joins the next physical
// line (CR LF or a bare LF: Linux sources end their lines in LF alone), and
// NUL bytes are dropped with a warning.  At the end of an included file the
// including file goes on; a last line without a line feed still ends at the
// end of its own file.  This file also keeps the macro_strings pool and the
// name lists.
#include "pass1/preproc/source_input.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "common/heap.h"
#include "common/pools.h"
#include "pass1/preproc/byte_scan.h"
#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/include_guards.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/finding_channel.h"
#include "pass1/report/suppressions.h"

namespace pass1 {

source_state src;

namespace {

// Sizes of the records in their DOS layout, for the -X statistics.
constexpr int32_t dos_source_file_bytes = 36;
constexpr int32_t dos_name_entry_bytes = 8;
constexpr int32_t macro_block_bytes = 2048;

void start_macro_block() {
    bump_new_block(&src.macro_block, macro_block_bytes, false, &pool_stats.macro_string_blocks);
}

// Bytes read_line must look at; every other byte is copied as it is.
struct read_specials {
    bool table[256];
    constexpr read_specials() : table() {
        table[0] = table['\r'] = table['\n'] = table['?'] = table['\\'] = true;
    }
};
constexpr read_specials read_special;

// The first byte of [p, end] that read_line must look at (the NUL stored at
// end is one): sixteen bytes at a time, the tail byte by byte.
inline char* next_special(char* p, const char* end) {
    if constexpr (byte_vectors_usable) {
        while (end - p >= 16) {
            byte_vector v = load_bytes(p);
            int k = first_lane((v == 0) | (v == '\r') | (v == '\n') | (v == '?') | (v == '\\'));
            if (k < 16) return p + k;
            p += 16;
        }
    }
    while (!read_special.table[static_cast<unsigned char>(*p)]) p++;
    return p;
}

// The nine trigraphs: the third character and what the sequence stands for.
constexpr char trigraph_from[] = "=/'()!<>-";
constexpr char trigraph_to[] = "#\\^[]|{}~";

// Adds what one read gave (at `fresh`) to the bytes kept of the file: a
// failed read, or a file longer than one read-ahead, keeps nothing.
void keep_bytes(read_ahead& a, const char* fresh, ssize_t count) {
    if (count < 0 || a.kept.size() + size_t(count) > read_ahead_bytes) {
        a.keeping = false;
        a.kept.clear();
        a.kept.shrink_to_fit();
        return;
    }
    a.kept.append(fresh, size_t(count));
}

// Room for at least size bytes in a's data.  Called only when no bytes of
// it are pending, so a new allocation need not keep the old contents.
void reserve_ahead(read_ahead& a, size_t size) {
    if (a.data_size >= size) return;
    a.data.reset(new char[size]);
    a.data_size = size;
}

// Reads the next block of sf: up to read_size bytes of the bytes read
// ahead, which one system call refills when they are used up.  A block
// comes out short only where a read came out short (at the end of a file),
// so the blocks are the ones reading read_size bytes at a time would give,
// and a short block loses the 0x1A bytes it ends in.
//
// The block is not copied: read_pos and data_end point into the bytes read
// ahead, where the block follows the bytes of the previous one that are not
// consumed yet, so a caller may look ahead across the border.  (When the
// bytes are refilled, those few bytes move in front of the fresh ones.)  The
// NUL stored at data_end covers the first byte of the next block, which is
// put back before the block after is taken.  False at the end of the file
// (or after a read error, which reports 116).
bool read_block(source_file* sf) {
    read_ahead& a = src.ahead[sf - src.include_stack];
    if (a.covered_at) *a.covered_at = a.covered;
    a.covered_at = nullptr;
    char* block;
    if (a.pos == a.end) {
        reserve_ahead(a, read_ahead_room + read_ahead_bytes + 1);
        char* fresh = a.data.get() + read_ahead_room;
        // At most the two bytes of a trigraph or a splice are pending.
        size_t keep = std::min(size_t(sf->data_end - sf->read_pos), size_t(read_ahead_room));
        std::memmove(fresh - keep, sf->read_pos, keep);
        sf->read_pos = fresh - keep;
        if (a.whole_text || a.short_read) {
            // The whole file was in memory, or a header's read came out
            // short: its end.
            a.pos = a.end = 0;
        } else {
            ssize_t count = read(sf->handle, fresh, read_ahead_bytes);
            a.short_read = count >= 0 && size_t(count) < read_ahead_bytes && sf != src.include_stack;
            if (count < 0) report_at(src.line_count, msg::read_error);
            a.pos = 0;
            a.end = count > 0 ? uint32_t(count) : 0;
            if (a.keeping) keep_bytes(a, fresh, count);
        }
        block = fresh;
    } else {
        block = a.data.get() + read_ahead_room + a.pos;
        if (sf->data_end != block) {
            // The first block of a text given whole: nothing pending in
            // front of it.
            size_t keep = std::min(size_t(sf->data_end - sf->read_pos), size_t(read_ahead_room));
            std::memmove(block - keep, sf->read_pos, keep);
            sf->read_pos = block - keep;
        }
    }
    uint32_t n = std::min(a.end - a.pos, uint32_t(sf->read_size));
    a.pos += n;
    char* end = block + n;
    if (n < uint32_t(sf->read_size))
        while (end > block && end[-1] == 0x1A) end--;
    a.covered = *end;
    a.covered_at = end;
    *end = 0;
    sf->data_end = end;
    return n > 0;
}

// The byte k places after read_pos, reading on as needed; -1 at end of file.
int peek_byte(source_file* sf, int k) {
    while (sf->read_pos + k >= sf->data_end)
        if (!read_block(sf)) return -1;
    return static_cast<unsigned char>(sf->read_pos[k]);
}

int16_t finish_read(line_buffer* b, int32_t start, int32_t w, int16_t result) {
    b->cursor = b->base + start;
    b->end = b->base + w;
    *b->end = 0;
    if (result == 1) src.input_end_in_line = 1;
    return result;
}

}  // namespace


// ---- macro_strings and name lists -----------------------------------------

char* macro_string_save(const char* text, int32_t length) {
    int32_t need = length + 1;
    pool_stats.macro_string_bytes += need;
    char* s;
    if (need > macro_block_bytes) {
        // Longer than a block: a block of its own, the current one stays.
        pool_stats.macro_string_blocks += int32_t((need + macro_block_bytes - 1) / macro_block_bytes);
        s = static_cast<char*>(heap_alloc_large(uint32_t(need)));
    } else {
        s = bump_take(&src.macro_block, need, macro_block_bytes, false, &pool_stats.macro_string_blocks);
    }
    size_t copied = text ? strnlen(text, size_t(length)) : 0;
    if (copied) std::memcpy(s, text, copied);
    std::memset(s + copied, 0, size_t(need) - copied);
    return s;
}

name_entry* add_name(name_entry** list, const char* text) {
    name_entry* tail = nullptr;
    for (name_entry* e = *list; e; e = e->next_entry) {
        if (std::strcmp(e->text, text) == 0) return e;
        tail = e;
    }
    return append_name(list, tail, text);
}

name_entry* append_name(name_entry** list, name_entry* tail, const char* text) {
    name_entry* e = static_cast<name_entry*>(heap_alloc(sizeof(name_entry)));
    heap_extra_bytes += dos_name_entry_bytes;
    e->next_entry = nullptr;
    e->text = macro_string_save(text, int32_t(std::strlen(text)));
    *(tail ? &tail->next_entry : list) = e;
    return e;
}

void source_input_init() {
    reset_source_input();
    src.include_stack = static_cast<source_file*>(heap_calloc(include_stack_size, sizeof(source_file)));
    heap_extra_bytes += include_stack_size * dos_source_file_bytes;
    macro_table_init();
    start_macro_block();
    buffer_open(&src.main_buffer, 2048);
    conditionals_reset();
    preprocessed_output_reset();
}

void reset_source_input() {
    if (src.include_stack)
        for (int16_t k = src.include_depth; k >= 0; k--)
            if (src.include_stack[k].handle >= 0) close(src.include_stack[k].handle);
    if (src.opened_handle >= 0) close(src.opened_handle);
    src = source_state{};
}

// ---- the include stack -----------------------------------------------------

namespace {

// push_source with the bytes read ahead set up: from the file at handle,
// or (handle -1) the whole of text.
void push_file(int handle, const std::string* text, name_entry* entry, int kind) {
    if (src.include_depth >= 0) src.include_stack[src.include_depth].saved_line = src.line_count;
    if (src.include_depth + 1 >= include_stack_size) {
        // Closed before the report, which may end the run at the error limit.
        if (handle >= 0) close(handle);
        src.opened_handle = -1;
        report_fatal_at(src.line_count, msg::include_nested_too_deep);
        preprocess_fatal_exit(1);
    }
    if (src.include_depth < 0 && src.main_source_name.empty()) src.main_source_name = entry->text;
    src.include_depth++;
    source_file* sf = &src.include_stack[src.include_depth];
    // The handle is on the stack before anything can end the run, so that
    // reset_source_input finds every file still open.
    sf->handle = handle;
    src.opened_handle = -1;
    read_ahead& a = src.ahead[src.include_depth];
    a.pos = a.end = 0;
    a.covered_at = nullptr;
    a.whole_text = text != nullptr;
    a.short_read = false;
    a.kept.clear();
    // An included file's bytes are kept as they are read (see pop_source).
    a.keeping = !text && src.include_depth > 0;
    if (a.keeping) a.kept_path = entry->text;
    if (text) {
        size_t room = read_ahead_room + std::max<size_t>(read_ahead_bytes, text->size()) + 1;
        reserve_ahead(a, room);
        std::memcpy(a.data.get() + read_ahead_room, text->data(), text->size());
        a.end = uint32_t(text->size());
    }
    sf->base = static_cast<char*>(heap_alloc(read_buffer_bytes));
    sf->unused_start = sf->unused_mark = sf->read_pos = sf->data_end = sf->base;
    *sf->base = 0;
    sf->read_size = read_block_size;
    sf->file_entry = entry;
    sf->conditionals = nullptr;
    sf->saved_line = 0;
    sf->kind = int16_t(kind);
    src.current_file = entry;
    src.file_kind = int16_t(kind);
    src.line_count = 0;
    conds.active_cond = nullptr;
    if (suppression_recording()) note_file_entered();
    if (!read_block(sf)) {
        // An empty file: back to the including one at once.  An empty main
        // source file is a unit with nothing in it: the input ends here.
        pop_source();
        return;
    }
    emit_line_marker();
}

}  // namespace

void push_source(int handle, name_entry* entry, int kind) { push_file(handle, nullptr, entry, kind); }

void push_source_text(const std::string& text, name_entry* entry, int kind) {
    push_file(-1, &text, entry, kind);
}

namespace {

// The file line of the include stack's entry at depth; whether the file
// lies inside its guard is known once it has been read to its end.
void channel_file_line(int depth, bool read_whole) {
    const source_file* sf = &src.include_stack[depth];
    const source_file* outer = depth > 0 ? &src.include_stack[depth - 1] : nullptr;
    write_channel_file(sf->file_entry ? sf->file_entry->text : "",
                       outer && outer->file_entry ? outer->file_entry->text : nullptr,
                       read_whole && outer && header_inside_defined_guard(sf->file_entry));
}

}  // namespace

void channel_files_still_open() {
    if (!channel_open() || !src.include_stack) return;
    for (int depth = src.include_depth; depth >= 0; depth--) channel_file_line(depth, false);
}

int16_t pop_source() {
    source_file* sf = &src.include_stack[src.include_depth];
    if (sf->handle >= 0) close(sf->handle);
    sf->handle = -1;  // a limit exit below must not leave it to be closed again
    // The whole file was read: its bytes may serve a later inclusion.
    read_ahead& a = src.ahead[src.include_depth];
    if (a.keeping && channel_open()) note_header_guard(sf->file_entry, a.kept);
    if (a.keeping) keep_header_text(a.kept_path, std::move(a.kept));
    a.keeping = false;
    a.kept.clear();
    conds.active_cond = nullptr;
    while (cond_record* c = sf->conditionals) {
        report_at(src.line_count, msg::unterminated_conditional, int(c->start_line));
        sf->conditionals = c->outer;
        heap_free(c);
    }
    heap_free(sf->base);
    sf->base = sf->read_pos = sf->data_end = nullptr;
    if (channel_open()) channel_file_line(src.include_depth, true);
    guard_watch_end();
    if (src.include_depth-- == 0) {
        src.end_of_input = 1;
        return 0;
    }
    sf = &src.include_stack[src.include_depth];
    src.current_file = sf->file_entry;
    src.line_count = sf->saved_line;
    lexer.token_line = line_after(src.line_count);
    src.file_kind = sf->kind;
    conds.active_cond = sf->conditionals;
    src.resync_pending = 1;  // -E: a marker for the including file's next line
    if (suppression_recording()) note_file_resumed(src.line_count);
    return 1;
}

bool file_ends_here() {
    if (src.include_depth < 0) return true;
    return peek_byte(&src.include_stack[src.include_depth], 0) < 0;
}

// ---- physical lines --------------------------------------------------------

namespace {

// The bytes of main_buffer from offset w on are no longer the source line
// as written: no column is given there.
void note_altered(const line_buffer* b, int32_t w) {
    if (b == &src.main_buffer && w < src.line_altered_at) src.line_altered_at = w;
}

}  // namespace

int16_t read_line(line_buffer* b, char* where) {
    if (!where) where = b->line_start;
    int32_t start = int32_t(where - b->base);
    int32_t w = start;
    for (;;) {
        if (src.include_depth < 0) return finish_read(b, start, w, 1);
        source_file* sf = &src.include_stack[src.include_depth];

        // Copy the run of ordinary bytes in one go.
        char* p = sf->read_pos;
        char* q = next_special(p, sf->data_end);
        if (q != p) {
            buffer_reserve_at(b, w, int32_t(q - p));
            std::memcpy(b->base + w, p, size_t(q - p));
            w += int32_t(q - p);
            sf->read_pos = q;
        }

        int c = static_cast<unsigned char>(*q);
        if (c == '\n') {
            sf->read_pos++;
            src.line_count = line_after(src.line_count);
            return finish_read(b, start, w, 0);
        }
        if (c == '\r') {
            sf->read_pos++;
            note_altered(b, w);
            continue;
        }
        if (c == 0) {
            if (q < sf->data_end) {
                // A NUL inside the data; %c of code 0 would end the text.
                diag_warning_text_at(line_after(src.line_count), "illegal character '' [0x%x]", 0);
                sf->read_pos++;
                note_altered(b, w);
                continue;
            }
            if (read_block(sf)) continue;
            if (w == start && src.include_depth > 0 && start != int32_t(b->line_start - b->base)) {
                // A construct going on over lines (a comment, a macro
                // call) found only CRs, NULs or a splice left in an
                // included file: it ends with that file, not in the
                // including one.
                return finish_read(b, start, w, 0);
            }
            if (w > start) {
                // A last line without a line feed ends with its own file.
                src.line_count = line_after(src.line_count);
                if (src.include_depth == 0) {
                    src.input_end_in_line = 1;  // -E writes no CR LF for it
                    src.resync_pending = 0;     // and no marker follows it
                }
                return finish_read(b, start, w, 0);
            }
            if (!pop_source()) return finish_read(b, start, w, 1);
            if (b == &src.main_buffer && start == int32_t(b->line_start - b->base)) {
                emit_line_marker();
                start = w = int32_t(b->line_start - b->base);
            }
            continue;
        }
        if (c == '?') {
            int third = peek_byte(sf, 1) == '?' ? peek_byte(sf, 2) : -1;
            const char* t = third > 0 ? std::strchr(trigraph_from, third) : nullptr;
            if (!t) {
                buffer_reserve_at(b, w, 1);
                b->base[w++] = '?';
                sf->read_pos++;
                continue;
            }
            report_at(line_after(src.line_count), msg::trigraph, third);
            sf->read_pos += 3;
            note_altered(b, w);
            c = trigraph_to[t - trigraph_from];
            if (c != '\\') {
                buffer_reserve_at(b, w, 1);
                b->base[w++] = char(c);
                continue;
            }
        } else {
            sf->read_pos++;  // the backslash
        }
        // A backslash (or ??/): before a line end it joins the next line.
        int next = peek_byte(sf, 0);
        if (next == '\r' && peek_byte(sf, 1) == '\n') {
            sf->read_pos += 2;
        } else if (next == '\n') {
            sf->read_pos += 1;
        } else {
            buffer_reserve_at(b, w, 1);
            b->base[w++] = '\\';
            if (next == '\r') sf->read_pos++;
            continue;
        }
        note_altered(b, w);
        src.line_count = line_after(src.line_count);
        src.resync_pending = 1;
    }
}

}  // namespace pass1
