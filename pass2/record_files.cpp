// Record files: descrambling, line kinds and symbol-record fields.
//
// A record file is a sequence of modules.  Every line of a module is
// scrambled (common/scramble.h) except its last one, the empty end-of-module
// line, at which the mask position starts again from 0.  A descrambled line
// that begins with '#' is a module header ("#/* file */") or a prototype
// ("#int f(void);"); any other line is a symbol record
// "file,line:name,flags,type1,type2,type3".
//
// A file cut short (its last module without the end-of-module line, or its
// last line without a line end) is a format error: reading on would report
// every symbol of the lost part as used but never defined.  File names keep
// their case: on this system Main.c and main.c are two files.
//
// Lines are read in batches: a batch is read, descrambled and its symbol
// records' fields found first, the memory their names' lookups will read
// is asked for, and then the lines are taken in turn.  A fault found while
// reading a batch is raised only when its line's turn comes, so what the
// lines before it report comes first, as line by line.
#include "pass2/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "common/paths.h"
#include "common/scramble.h"
#include "pass2/global_table.h"
#include "pass2/name_index.h"
#include "pass2/output.h"
#include "pass2/run.h"
#include "pass2/settings.h"
#include "pass2/text_lines.h"

namespace pass2 {

namespace {

constexpr int batch_lines = 32;

// A line of a batch, descrambled.  For a symbol record: its seven fields,
// cut apart, and the name's hash; fields[0] null when a separator is
// missing.
struct batch_line {
    text_line text;
    bool bad;  // overlong or without its line end
    char* fields[7];
    uint32_t hash;
};

int descramble_position;
batch_line batch[batch_lines];
const char* current_file;  // as written, saved

bool begins_static(const char* text) { return std::strncmp(text, "static", 6) == 0; }

// A header or prototype line's text after the '#' (empty for the end of a module).
void hash_line(const char* text, uint16_t library_mark) {
    if (library_mark || proto_stream < 0) return;
    if (proto_select == proto_non_static && begins_static(text)) return;
    if (proto_select == proto_static_only && !begins_static(text)) return;
    out_string(proto_stream, text);
    out_string(proto_stream, "\n");
}

// Signed decimal as the record writer prints it; 32-bit wrapping, no digits 0.
int32_t decimal(const char* text) {
    while (*text == ' ' || *text == '\t') text++;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') text++;
    uint32_t v = 0;
    for (; *text >= '0' && *text <= '9'; text++) v = v * 10 + uint32_t(*text - '0');
    return int32_t(negative ? 0u - v : v);
}

// Cuts a symbol record "file,line:name,flags,type1,type2,type3" into its
// fields, each cut at the first separator of what follows the one before;
// false when one is missing.
bool cut_fields(char* text, char* fields[7]) {
    static constexpr char separators[6] = {',', ':', ',', ',', ',', ','};
    fields[0] = text;
    for (int k = 0; k < 6; k++) {
        char* p = std::strchr(fields[k], separators[k]);
        if (!p) return false;
        *p = '\0';
        fields[k + 1] = p + 1;
    }
    return true;
}

void symbol_record(const batch_line& b, uint16_t library_mark) {
    if (!b.fields[0]) file_format_error();
    global_symbol* s = enter_global(b.fields[2], b.hash);
    const char* file = b.fields[0];
    if (std::strcmp(file, current_file) != 0) current_file = intern_file_name(file);
    record_fields r;
    r.name = s->name;
    r.file = current_file;
    r.line = decimal(b.fields[1]);
    r.flags = uint16_t(uint16_t(decimal(b.fields[3])) | library_mark);
    r.type[0] = decimal(b.fields[4]);
    r.type[1] = decimal(b.fields[5]);
    r.type[2] = decimal(b.fields[6]);
    merge_record(s, r);
}

// Reads up to batch_lines lines into the batch; returns how many, and sets
// *more when the input may hold more.  A batch takes no line that would
// wait for the input (a pipe, a terminal): the lines it has are taken
// first, and a break is seen before the run waits again.
int read_batch(text_reader* reader, bool* more) {
    int n = 0;
    *more = false;
    while (n < batch_lines) {
        if (n > 0 && !reader_has_bytes(reader)) break;
        batch_line& b = batch[n];
        if (!read_text_line(reader, &b.text)) return n;
        n++;
        b.bad = b.text.overlong || !b.text.ended;
        if (b.bad) return n;
        b.fields[0] = nullptr;
        if (b.text.length == 0) {
            descramble_position = 0;
            continue;
        }
        scramble_bytes(b.text.text, b.text.length, &descramble_position);
        if (b.text.text[0] == '#') continue;
        if (!cut_fields(b.text.text, b.fields)) b.fields[0] = nullptr;
        else b.hash = index_hash(b.fields[2]);
    }
    *more = true;
    return n;
}

// Asks for the index slots of the batch's names, then for their records.
void prefetch_batch(int n) {
    for (int i = 0; i < n; i++)
        if (batch[i].fields[0]) prefetch_global_slot(batch[i].hash);
    for (int i = 0; i < n; i++)
        if (batch[i].fields[0]) prefetch_global_record(batch[i].hash);
}

}  // namespace

void reset_record_files() {
    for (batch_line& b : batch) b = batch_line{};
    descramble_position = 0;
    current_file = "";
}

int open_input(const char* name) { return dos_open(name, O_RDONLY); }

// A symbol record with its share of the module's other lines takes 100
// bytes or more; reserving for one name per 128 bytes of the file leaves
// the name index one size to grow to at most, and reserves no more than
// it would grow to for a file that defines a name per record.
constexpr off_t record_bytes_per_name = 128;

void read_records(int handle, uint16_t library_mark, const char* file_name) {
    struct stat st;
    if (fstat(handle, &st) == 0 && S_ISREG(st.st_mode)) expect_globals(uint64_t(st.st_size / record_bytes_per_name));
    text_reader reader;
    reader_open(&reader, handle);
    descramble_position = 0;
    // The starting current name is the file's own.
    current_file = intern_file_name(file_name);
    bool module_open = false;
    for (bool more = true; more;) {
        int n = read_batch(&reader, &more);
        prefetch_batch(n);
        for (int i = 0; i < n; i++) {
            if (interrupted) pass2_exit(exit_interrupted);
            const batch_line& b = batch[i];
            if (b.bad) file_format_error();
            if (b.text.length == 0) {
                module_count++;
                module_open = false;
                hash_line("", library_mark);
                continue;
            }
            module_open = true;
            if (b.text.text[0] == '#')
                hash_line(b.text.text + 1, library_mark);
            else
                symbol_record(b, library_mark);
        }
    }
    if (module_open || reader.failed) file_format_error();
}

}  // namespace pass2
