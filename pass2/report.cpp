// Report lines of pass2 and the table of its messages.
#include "pass2/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "pass2/finding_channel.h"
#include "pass2/output.h"
#include "pass2/settings.h"

namespace pass2 {

// Indexed by p2_message, so the entries must keep the enum's order, and each format's conversions
// must match the arguments its callers pass to p2_report.
const p2_message_entry p2_messages[p2_message_count] = {
    {"  Warning", "'%s' definition in %s(%d) hides a library symbol in \"%s\""},
    {"Error", "'%s' defined in %s(%d) has a duplicate definition in %s(%d)"},
    {"Error", "'%s' declared in %s(%d) has a different declaration in %s(%d)"},
    {"  Warning", "'%s' defined in %s(%d) is assigned to but never used"},
    {"  Warning", "'%s' defined in %s(%d) should be static"},
    {"  Warning", "'%s' defined in %s(%d) is never used"},
    {"Error", "'%s' is used but never defined"},
    {"Nerak", "can't find library '%s'"},
};

constexpr int message_size = 256;
constexpr int wrap_column = 79;

// A control character in a name or file name of the records (a #line name
// with an escape sequence in it) is left out, as pass1 leaves it out of its
// lines, so that nothing reaches the terminal as a command; a tab stays.
void drop_control_bytes(char* text) {
    char* kept = text;
    for (char* p = text; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if ((c < 0x20 && c != '\t') || c == 0x7f) continue;
        *kept++ = *p;
    }
    *kept = '\0';
}

namespace {

// The report line of message (its control bytes already left out).
void write_report(const char* kind, const char* message) {
    // Kind, ": ", message, newline, the TAB of a break and the NUL.
    char line[16 + message_size + 4];
    int n = std::snprintf(line, sizeof line, "%.15s: %s\n", kind, message);
    if (n < 0) return;
    if (!no_wrap && n > wrap_column) {
        int i = wrap_column;
        while (i > 0 && line[i] != ' ') i--;
        line[i] = '\n';
        std::memmove(line + i + 2, line + i + 1, size_t(n - i));  // with the NUL
        line[i + 1] = '\t';
        n++;
    }
    out_text(diag_stream, line, size_t(n));
}

bool printed_kind(const char* kind) { return proto_stream < 0 || std::strcmp(kind, "Error") == 0; }

}  // namespace

void p2_report(const char* kind, const char* format, ...) {
    if (!printed_kind(kind)) return;
    char message[message_size];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    drop_control_bytes(message);
    write_report(kind, message);
}

void p2_report_finding(p2_message m, const char* file, int line, ...) {
    const p2_message_entry& entry = p2_messages[m];
    char message[message_size];
    va_list args;
    va_start(args, line);
    std::vsnprintf(message, sizeof message, entry.format, args);
    va_end(args);
    drop_control_bytes(message);
    bool printed = printed_kind(entry.kind);
    if (printed) write_report(entry.kind, message);
    channel_finding(int(m) + 1, entry.kind, file, line, message, printed);
}

}  // namespace pass2
