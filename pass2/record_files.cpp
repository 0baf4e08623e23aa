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
#include "pass2/record_files.h"

#include <fcntl.h>

#include <cstring>

#include "common/paths.h"
#include "common/scramble.h"
#include "pass2/global_table.h"
#include "pass2/output.h"
#include "pass2/run.h"
#include "pass2/settings.h"
#include "pass2/text_lines.h"

namespace pass2 {

namespace {

int descramble_position;
text_line record_line;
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

// Cuts the text at the first separator and returns what follows it.
char* cut_at(char* text, char separator) {
    char* p = std::strchr(text, separator);
    if (!p) file_format_error();
    *p = '\0';
    return p + 1;
}

void symbol_record(char* text, uint16_t library_mark) {
    char* file = text;
    char* line = cut_at(file, ',');
    char* name = cut_at(line, ':');
    char* flags = cut_at(name, ',');
    char* type1 = cut_at(flags, ',');
    char* type2 = cut_at(type1, ',');
    char* type3 = cut_at(type2, ',');
    global_symbol* s = enter_global(name);

    if (std::strcmp(file, current_file) != 0) current_file = intern_file_name(file);
    record_fields r;
    r.name = s->name;
    r.file = current_file;
    r.line = decimal(line);
    r.flags = uint16_t(uint16_t(decimal(flags)) | library_mark);
    r.type[0] = decimal(type1);
    r.type[1] = decimal(type2);
    r.type[2] = decimal(type3);
    merge_record(s, r);
}

}  // namespace

void reset_record_files() {
    record_line = text_line{};
    descramble_position = 0;
    current_file = "";
}

int open_input(const char* name) { return dos_open(name, O_RDONLY); }

void read_records(int handle, uint16_t library_mark, const char* file_name) {
    text_reader reader;
    reader_open(&reader, handle);
    descramble_position = 0;
    // The starting current name is the file's own.
    current_file = intern_file_name(file_name);
    bool module_open = false;
    for (;;) {
        if (interrupted) pass2_exit(exit_interrupted);
        if (!read_text_line(&reader, &record_line)) break;
        if (record_line.overlong || !record_line.ended) file_format_error();
        if (record_line.length == 0) {
            descramble_position = 0;
            module_count++;
            module_open = false;
            hash_line("", library_mark);
            continue;
        }
        module_open = true;
        scramble_bytes(record_line.text, record_line.length, &descramble_position);
        char* text = record_line.text;
        if (text[0] == '#')
            hash_line(text + 1, library_mark);
        else
            symbol_record(text, library_mark);
    }
    if (module_open || reader.failed) file_format_error();
}

}  // namespace pass2
