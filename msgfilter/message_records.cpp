// Turns one diagnostics line into message-stream records.  Two line forms
// carry a position:
//
//   pass1:  "  Warning a.c(12): text"      kind, blank, file(line), colon, text
//   pass2:  "Error: 'f' defined in a.c(12) has ..."   kind, colon, text that
//           may name a file(line) somewhere inside it
//
// A pass1 line becomes a new-line record at that file and line (preceded by
// a new-file record when the file changes).  A pass2 line is placed at the
// first file(line) its text mentions, if any.  Every other line -- headers,
// summaries, the continuation of a wrapped line -- becomes a message of kind
// other in the file with the empty name at line 1.  Malformed input is never
// rejected: all searches stop at the end of the line, and a warning or error
// line in the pass1 form that lacks its '(' or the ':' after it is passed on
// as a line of kind other.
#include "msgfilter/msgfilter.h"

#include <cstring>

file_state filter_files;

namespace {

// Line kinds recognised by their first characters, with the text that
// starts their message.
struct kind_prefix {
    const char* line_prefix;
    size_t length;
    const char* text_prefix;
};
const kind_prefix kind_prefixes[] = {
    {"  Warning", 9, "Warning: "},
    {"Error", 5, "Error: "},
};

const kind_prefix* line_kind(const char* line, size_t length) {
    for (const kind_prefix& k : kind_prefixes)
        if (length >= k.length && memcmp(line, k.line_prefix, k.length) == 0) return &k;
    return nullptr;  // kind other
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

const char* skip_blanks(const char* p, const char* end) {
    while (p < end && is_blank(*p)) p++;
    return p;
}

// First c in [from, end), or nullptr.
const char* find_char(const char* from, const char* end, char c) {
    if (from >= end) return nullptr;
    return static_cast<const char*>(memchr(from, c, static_cast<size_t>(end - from)));
}

// Decimal digits from p (stopping at end or the first non-digit), in 16 bits
// with wrapping: the record field is 16 bits wide.
uint16_t read_line_number(const char* p, const char* end) {
    uint16_t value = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
        p++;
    }
    return value;
}

bool is_last_file(const char* name, size_t length) {
    return length == filter_files.last_file_length &&
           memcmp(name, filter_files.last_file, length) == 0;
}

void send_new_file(const char* name, size_t length) {
    out_byte(record_new_file);
    out_bytes(name, length);
    out_byte(0);
    memcpy(filter_files.last_file, name, length);  // length <= line_limit
    filter_files.last_file_length = length;
    filter_files.file_sent = true;
}

void send_new_line(uint16_t line, const char* prefix, const char* text, const char* end) {
    out_byte(record_new_line);
    out_byte(static_cast<uint8_t>(line & 0xFF));
    out_byte(static_cast<uint8_t>(line >> 8));
    out_byte(1);  // column, always 1
    out_byte(0);
    out_bytes(prefix, strlen(prefix));
    out_bytes(text, static_cast<size_t>(end - text));
    out_byte(0);
}

// A file name and line found in a line's text; line 0 means none was found.
struct position {
    const char* name;
    size_t name_length;
    uint16_t line;
};

// Writes a message that is not in the pass1 form: placed at pos when it
// holds a line, otherwise in the unnamed file at line 1.  prefix is empty
// for lines of kind other.
void send_message(const char* prefix, const char* text, const char* end, position pos) {
    bool placed = pos.line != 0;
    if (placed && !is_last_file(pos.name, pos.name_length))
        send_new_file(pos.name, pos.name_length);
    if (!filter_files.file_sent || (!placed && filter_files.last_file_length != 0))
        send_new_file("", 0);
    send_new_line(placed ? pos.line : 1, prefix, text, end);
}

void send_other(const char* line, const char* end) {
    send_message("", skip_blanks(line, end), end, position{nullptr, 0, 0});
}

// The pass2 form; rest starts at the ':' after the kind word.  The position
// is the word just before the first '(' (when a ')' follows it) and the
// number right after that '('.
void send_pass2_form(const kind_prefix& kind, const char* rest, const char* end) {
    const char* text = rest + 1;
    position pos{nullptr, 0, 0};
    const char* open = find_char(text, end, '(');
    if (open && find_char(open + 1, end, ')')) {
        const char* start = open;
        while (start > text && !is_blank(start[-1])) start--;
        pos = position{start, static_cast<size_t>(open - start), read_line_number(open + 1, end)};
    }
    send_message(kind.text_prefix, skip_blanks(text, end), end, pos);
}

// The pass1 form; rest follows the kind word.  False when the line lacks
// the '(' or the ':' after it, so that nothing was written.
bool send_pass1_form(const kind_prefix& kind, const char* rest, const char* end) {
    const char* name = skip_blanks(rest, end);
    const char* open = find_char(name, end, '(');
    if (!open) return false;
    const char* colon = find_char(open + 1, end, ':');
    if (!colon) return false;
    size_t name_length = static_cast<size_t>(open - name);
    // The first record of the stream must name a file, even an empty one,
    // or the message would belong to no file at all.
    if (!filter_files.file_sent || !is_last_file(name, name_length))
        send_new_file(name, name_length);
    uint16_t line = read_line_number(skip_blanks(open + 1, colon), colon);
    send_new_line(line, kind.text_prefix, skip_blanks(colon + 1, end), end);
    return true;
}

}  // namespace

void reset_filter_files() {
    filter_files.last_file_length = 0;
    filter_files.file_sent = false;
}

void process_line(const char* line, size_t length) {
    const char* end = line + length;
    const kind_prefix* kind = line_kind(line, length);
    if (kind) {
        const char* rest = line + kind->length;
        if (rest < end && *rest == ':') {
            send_pass2_form(*kind, rest, end);
            return;
        }
        if (send_pass1_form(*kind, rest, end)) return;
    }
    send_other(line, end);
}
