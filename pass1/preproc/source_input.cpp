// Source input: the include stack, block reads, physical lines and the
// position state that every diagnostic reports.
//
// Each open file has a 2048-byte read buffer on the include stack.  read_line
// copies bytes from it into a line_buffer: carriage returns are dropped,
// trigraphs replaced, a backslash before a line end joins the next physical
// line (CR LF or a bare LF: Linux sources end their lines in LF alone), and
// NUL bytes are dropped with a warning.  At the end of an included file the
// including file goes on; a last line without a line feed still ends at the
// end of its own file.  This file also keeps the growable buffers, the
// macro_strings pool and the name lists.
#include "pass1/preproc/source_input.h"

#include <unistd.h>

#include <cstring>

#include "common/heap.h"
#include "common/pools.h"
#include "pass1/report/diagnostics.h"
#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"

namespace pass1 {

line_buffer main_buffer;
source_file* include_stack;
int16_t include_depth = -1;

name_entry* current_file;
int16_t line_count;
int16_t token_line;
int16_t file_kind;
uint8_t end_of_input;
uint8_t resync_pending;
uint8_t input_end_in_line;
int opened_handle = -1;

name_entry* included_files;
name_entry* include_dirs;
name_entry* config_include_dirs;
std::string path_buffer;
std::string main_source_name;

namespace {

// Sizes of the records in their DOS layout, for the -X statistics.
constexpr int32_t dos_source_file_bytes = 36;
constexpr int32_t dos_name_entry_bytes = 8;
constexpr int32_t macro_block_bytes = 2048;
// Read buffer: one block, room for up to two bytes kept from the previous
// block while a trigraph or a line splice is looked at, and the NUL.
constexpr uint32_t read_buffer_bytes = read_block_size + 8;

char* macro_block_next;
int32_t macro_block_left;

void start_macro_block() {
    macro_block_next = static_cast<char*>(heap_alloc(macro_block_bytes));
    macro_block_left = macro_block_bytes;
    pool_stats.macro_string_blocks++;
}

// Bytes read_line must look at; every other byte is copied as it is.
struct read_specials {
    bool table[256];
    constexpr read_specials() : table() {
        table[0] = table['\r'] = table['\n'] = table['?'] = table['\\'] = true;
    }
};
constexpr read_specials read_special;

// The nine trigraphs: the third character and what the sequence stands for.
constexpr char trigraph_from[] = "=/'()!<>-";
constexpr char trigraph_to[] = "#\\^[]|{}~";

void grow_buffer(line_buffer* b, int32_t needed) {
    int32_t capacity = b->capacity;
    while (needed >= capacity - 4) {
        if (capacity & buffer_size_limit) {
            flush_preprocessed();
            diag_internal("working buffer too big");
        }
        capacity *= 2;
    }
    char* old = b->base;
    char* fresh = static_cast<char*>(heap_realloc(old, uint32_t(capacity)));
    b->base = fresh;
    b->line_start = fresh + (b->line_start - old);
    b->mark = fresh + (b->mark - old);
    b->cursor = fresh + (b->cursor - old);
    b->end = fresh + (b->end - old);
    b->capacity = int16_t(capacity);
}

// Room for n more bytes at offset w of b's allocation.
inline void room_at(line_buffer* b, int32_t w, int32_t n) {
    if (w + n >= b->capacity - 4) grow_buffer(b, w + n);
}

// Reads the next block of sf.  The bytes not yet consumed move to the start
// of the buffer first, so a caller may look ahead across the block border.
// False at the end of the file (or after a read error, which reports 116).
bool read_block(source_file* sf) {
    int32_t keep = int32_t(sf->data_end - sf->read_pos);
    if (keep > 0) std::memmove(sf->base, sf->read_pos, size_t(keep));
    char* data = sf->base + keep;
    ssize_t count = read(sf->handle, data, size_t(sf->read_size));
    if (count < 0) {
        report_at(line_count, msg::read_error);
        count = 0;
    }
    char* end = data + count;
    if (count < sf->read_size)
        while (end > data && end[-1] == 0x1A) end--;
    sf->read_pos = sf->base;
    sf->data_end = end;
    *end = 0;
    return count > 0;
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
    if (result == 1) input_end_in_line = 1;
    return result;
}

}  // namespace

// ---- growable buffers ------------------------------------------------------

void buffer_open(line_buffer* b, int16_t capacity) {
    b->base = static_cast<char*>(heap_calloc(uint16_t(capacity), 1));
    b->capacity = capacity;
    b->line_start = b->mark = b->cursor = b->end = b->base;
}

void buffer_open_text(line_buffer* b, const char* text, int32_t length, int16_t capacity) {
    int32_t size = capacity;
    while (length >= size - 4) {
        if (size & buffer_size_limit) {
            flush_preprocessed();
            diag_internal("working buffer too big");
        }
        size *= 2;
    }
    buffer_open(b, int16_t(size));
    std::memcpy(b->base, text, size_t(length));
    b->end = b->base + length;
    *b->end = 0;
}

void buffer_close(line_buffer* b) {
    heap_free_if(b->base);
    b->base = b->line_start = b->mark = b->cursor = b->end = nullptr;
    b->capacity = 0;
}

void buffer_reserve(line_buffer* b, int32_t more) {
    room_at(b, int32_t(b->end - b->base), more);
}

int32_t buffer_replace(line_buffer* b, int32_t from, int32_t to, const char* text, int32_t length) {
    int32_t tail = int32_t(b->end - b->base) - to;  // bytes behind the replaced span
    int32_t growth = length - (to - from);
    if (growth > 0) buffer_reserve(b, growth);
    char* base = b->base;
    std::memmove(base + from + length, base + to, size_t(tail) + 1);  // with the NUL
    if (length) std::memcpy(base + from, text, size_t(length));
    b->end = base + from + length + tail;
    return from + length;
}

// ---- macro_strings and name lists -----------------------------------------

char* macro_string_save(const char* text, int32_t length) {
    int32_t need = length + 1;
    pool_stats.macro_string_bytes += need;
    char* s;
    if (need > macro_block_bytes) {
        // Longer than a block: a block of its own, the current one stays.
        pool_stats.macro_string_blocks += int16_t((need + macro_block_bytes - 1) / macro_block_bytes);
        s = static_cast<char*>(heap_alloc(uint32_t(need)));
    } else {
        if (macro_block_left < need) start_macro_block();
        s = macro_block_next;
        macro_block_next += need;
        macro_block_left -= need;
    }
    size_t copied = text ? strnlen(text, size_t(length)) : 0;
    if (copied) std::memcpy(s, text, copied);
    std::memset(s + copied, 0, size_t(need) - copied);
    return s;
}

name_entry* add_name(name_entry** list, const char* text) {
    while (*list) {
        if (std::strcmp((*list)->text, text) == 0) return *list;
        list = &(*list)->next_entry;
    }
    name_entry* e = static_cast<name_entry*>(heap_alloc(sizeof(name_entry)));
    heap_extra_bytes += dos_name_entry_bytes;
    e->next_entry = nullptr;
    e->text = macro_string_save(text, int32_t(std::strlen(text)));
    *list = e;
    return e;
}

void source_input_init() {
    reset_source_input();
    include_stack = static_cast<source_file*>(heap_calloc(include_stack_size, sizeof(source_file)));
    heap_extra_bytes += include_stack_size * dos_source_file_bytes;
    macro_table_init();
    start_macro_block();
    buffer_open(&main_buffer, 2048);
    conditionals_reset();
    preprocessed_output_reset();
}

void reset_source_input() {
    if (include_stack)
        for (int16_t k = include_depth; k >= 0; k--)
            if (include_stack[k].handle >= 0) close(include_stack[k].handle);
    if (opened_handle >= 0) close(opened_handle);
    opened_handle = -1;
    include_stack = nullptr;
    include_depth = -1;
    main_buffer = line_buffer{};
    current_file = nullptr;
    line_count = token_line = file_kind = 0;
    end_of_input = resync_pending = input_end_in_line = 0;
    included_files = include_dirs = config_include_dirs = nullptr;
    path_buffer.clear();
    main_source_name.clear();
    macro_block_next = nullptr;
    macro_block_left = 0;
}

// ---- the include stack -----------------------------------------------------

void push_source(int handle, name_entry* entry, int kind) {
    if (include_depth >= 0) include_stack[include_depth].saved_line = line_count;
    if (include_depth + 1 >= include_stack_size) {
        // Closed before the report, which may end the run at the error limit.
        close(handle);
        opened_handle = -1;
        report_at(line_count, msg::include_nested_too_deep);
        preprocess_fatal_exit(1);
    }
    if (include_depth < 0 && main_source_name.empty()) main_source_name = entry->text;
    include_depth++;
    source_file* sf = &include_stack[include_depth];
    // The handle is on the stack before anything can end the run, so that
    // reset_source_input finds every file still open.
    sf->handle = handle;
    opened_handle = -1;
    sf->base = static_cast<char*>(heap_alloc(read_buffer_bytes));
    sf->unused_start = sf->unused_mark = sf->read_pos = sf->data_end = sf->base;
    *sf->base = 0;
    sf->read_size = read_block_size;
    sf->file_entry = entry;
    sf->conditionals = nullptr;
    sf->saved_line = 0;
    sf->kind = int16_t(kind);
    current_file = entry;
    file_kind = int16_t(kind);
    line_count = 0;
    active_cond = nullptr;
    if (!read_block(sf)) {
        // An empty file: back to the including one at once.  An empty main
        // source file is a unit with nothing in it: the input ends here.
        pop_source();
        return;
    }
    emit_line_marker();
}

int16_t pop_source() {
    source_file* sf = &include_stack[include_depth];
    close(sf->handle);
    sf->handle = -1;  // a limit exit below must not leave it to be closed again
    active_cond = nullptr;
    while (cond_record* c = sf->conditionals) {
        report_at(line_count, msg::unterminated_conditional, int(c->start_line));
        sf->conditionals = c->outer;
        heap_free(c);
    }
    heap_free(sf->base);
    sf->base = sf->read_pos = sf->data_end = nullptr;
    if (include_depth-- == 0) {
        end_of_input = 1;
        return 0;
    }
    sf = &include_stack[include_depth];
    current_file = sf->file_entry;
    line_count = sf->saved_line;
    token_line = int16_t(line_count + 1);
    file_kind = sf->kind;
    active_cond = sf->conditionals;
    resync_pending = 1;  // -E: a marker for the including file's next line
    return 1;
}

bool file_ends_here() {
    if (include_depth < 0) return true;
    return peek_byte(&include_stack[include_depth], 0) < 0;
}

// ---- physical lines --------------------------------------------------------

int16_t read_line(line_buffer* b, char* where) {
    if (!where) where = b->line_start;
    int32_t start = int32_t(where - b->base);
    int32_t w = start;
    for (;;) {
        if (include_depth < 0) return finish_read(b, start, w, 1);
        source_file* sf = &include_stack[include_depth];

        // Copy the run of ordinary bytes in one go.
        char* p = sf->read_pos;
        char* q = p;
        while (!read_special.table[static_cast<unsigned char>(*q)]) q++;
        if (q != p) {
            room_at(b, w, int32_t(q - p));
            std::memcpy(b->base + w, p, size_t(q - p));
            w += int32_t(q - p);
            sf->read_pos = q;
        }

        int c = static_cast<unsigned char>(*q);
        if (c == '\n') {
            sf->read_pos++;
            line_count++;
            return finish_read(b, start, w, 0);
        }
        if (c == '\r') {
            sf->read_pos++;
            continue;
        }
        if (c == 0) {
            if (q < sf->data_end) {
                // A NUL inside the data; %c of code 0 would end the text.
                diag_warning_text_at(line_count + 1, "illegal character '' [0x%x]", 0);
                sf->read_pos++;
                continue;
            }
            if (read_block(sf)) continue;
            if (w == start && include_depth > 0 && start != int32_t(b->line_start - b->base)) {
                // A construct going on over lines (a comment, a macro
                // call) found only CRs, NULs or a splice left in an
                // included file: it ends with that file, not in the
                // including one.
                return finish_read(b, start, w, 0);
            }
            if (w > start) {
                // A last line without a line feed ends with its own file.
                line_count++;
                if (include_depth == 0) {
                    input_end_in_line = 1;  // -E writes no CR LF for it
                    resync_pending = 0;     // and no marker follows it
                }
                return finish_read(b, start, w, 0);
            }
            if (!pop_source()) return finish_read(b, start, w, 1);
            if (b == &main_buffer && start == int32_t(b->line_start - b->base)) {
                emit_line_marker();
                start = w = int32_t(b->line_start - b->base);
            }
            continue;
        }
        if (c == '?') {
            int third = peek_byte(sf, 1) == '?' ? peek_byte(sf, 2) : -1;
            const char* t = third > 0 ? std::strchr(trigraph_from, third) : nullptr;
            if (!t) {
                room_at(b, w, 1);
                b->base[w++] = '?';
                sf->read_pos++;
                continue;
            }
            report_at(line_count + 1, msg::trigraph, third);
            sf->read_pos += 3;
            c = trigraph_to[t - trigraph_from];
            if (c != '\\') {
                room_at(b, w, 1);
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
            room_at(b, w, 1);
            b->base[w++] = '\\';
            if (next == '\r') sf->read_pos++;
            continue;
        }
        line_count++;
        resync_pending = 1;
    }
}

}  // namespace pass1
