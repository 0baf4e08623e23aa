// The report core of pass1.  Every diagnostic reaches diag_emit, which counts
// it, filters it by report_mode, composes one line (kind word, file, line
// number, message, the #if or function it occurs in, CR LF), wraps it once for
// an 80-column screen, writes it to diag_handle and ends the run when the
// error or the warning limit is reached.
//
// The line is composed in a 256-byte buffer; a message too long for it is cut
// so that the line still ends in CR LF.
#include "pass1/report/diagnostics.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "common/handle_io.h"
#include "common/process_exit.h"
#include "pass1/report/finding_channel.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/report_context.h"
#include "pass1/report/settings.h"

namespace pass1 {

const char kind_warning[] = "  Warning";
const char kind_error[] = "Error";
const char kind_internal[] = "Internal error: ";

diagnostics_state diag;

void reset_diagnostics() { diag = diagnostics_state{}; }

int current_report_mode() { return diag.forced_mode >= 0 ? diag.forced_mode : settings.report_mode; }

void silence_reports() { diag.forced_mode = 1; }

namespace {

constexpr int line_room = 256;  // composed line: 255 characters and its NUL
constexpr int wrap_column = 79;

// The composed line, filled piece by piece but never past line_room - 3
// characters, so that CR LF and the NUL always fit; a piece that does not
// fit is cut.
struct composed_line {
    char text[line_room + 2];  // room for the wrap's two extra characters
    int len = 0;

    int room() const { return line_room - 3 - len; }
    void add(const char* piece, size_t n) {
        if (n > size_t(room())) n = size_t(room());
        std::memcpy(text + len, piece, n);
        len += int(n);
    }
    void add(const char* piece) { add(piece, std::strlen(piece)); }
    template <size_t N>
    void add_literal(const char (&piece)[N]) { add(piece, N - 1); }
    // "(number)"
    void add_line_number(int number) {
        char digits[16];
        digits[0] = '(';
        char* end = std::to_chars(digits + 1, digits + sizeof digits - 1, number).ptr;
        *end++ = ')';
        add(digits, size_t(end - digits));
    }
};

// What vsnprintf(to, limit + 1, format, args) writes when every conversion
// of format is a plain %s, %d or %% (most messages, and the ones drawn
// thousands of times in a run): the same bytes, cut at the same place, but
// with no NUL behind them.  Returns the length, or -1 at the first other
// conversion, leaving args to be dropped.
int format_plain(char* to, size_t limit, const char* format, va_list args) {
    size_t n = 0;
    auto put = [&](const char* text, size_t length) {
        size_t take = std::min(length, limit - n);
        std::memcpy(to + n, text, take);
        n += take;
    };
    for (const char* p = format; *p;) {
        const char* percent = std::strchr(p, '%');
        if (!percent) {
            put(p, std::strlen(p));
            break;
        }
        put(p, size_t(percent - p));
        if (percent[1] == 's') {
            const char* text = va_arg(args, const char*);
            if (!text) text = "(null)";
            put(text, std::strlen(text));
        } else if (percent[1] == 'd') {
            char digits[16];
            char* end = std::to_chars(digits, digits + sizeof digits, va_arg(args, int)).ptr;
            put(digits, size_t(end - digits));
        } else if (percent[1] == '%') {
            put("%", 1);
        } else {
            return -1;
        }
        p = percent + 2;
    }
    return int(n);
}

// One break for an 80-column screen: from index 79 back to a blank, which
// becomes CR; LF and TAB follow it.
int wrap_line(char* line, int len) {
    if (len <= wrap_column) return len;
    int i = wrap_column;
    while (i > 0 && line[i] != ' ') i--;
    std::memmove(line + i + 3, line + i + 1, len - i);  // includes the NUL
    line[i] = '\r';
    line[i + 1] = '\n';
    line[i + 2] = '\t';
    return len + 2;
}

[[noreturn]] void limit_exit(int code) { end_records_and_exit(code); }

// The channel's kind word of a diagnostic.
const char* channel_kind(const char* kind) {
    if (kind == kind_internal) return "internal";
    if (kind == kind_warning) return "warning";
    return diag.fatal_report ? "fatal" : "error";
}

// The finding's facts, taken by the diagnostic that uses them.
void clear_finding() {
    diag.finding_msg = 0;
    diag.finding_sw = sw_none;
    diag.finding_col = 0;
}

bool warning_passes_file_kind() {
    int kind = report_hooks().file_kind();
    if (kind == 1) return warn_on(sw_hdr);
    if (kind == 2) return warn_on(sw_shd);
    return true;
}

}  // namespace

// Control characters of the source (in a character, a name, an #error text,
// a file name of #include or #line) are left out, as a NUL is, so that a
// file cannot send escape sequences to the terminal; a tab stays.
int drop_control_bytes(char* text, int len) {
    auto control = [](char ch) {
        unsigned char c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t') || c == 0x7f;
    };
    // A line almost never holds one: find the first before moving bytes,
    // eight at a time while no byte of a word is below 0x20 (a tab is, and
    // is then looked at alone) or 0x7F.
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    int i = 0;
    for (; i + 8 <= len; i += 8) {
        uint64_t x;
        std::memcpy(&x, text + i, 8);
        uint64_t del = x ^ (0x7f * ones);
        if ((((x - 0x20 * ones) & ~x) | ((del - ones) & ~del)) & highs) break;
    }
    while (i < len && !control(text[i])) i++;
    int kept = i;
    for (; i < len; i++)
        if (!control(text[i])) text[kept++] = text[i];
    return kept;
}

void end_records_and_exit(int code) {
    // The -E text processed so far is written first; a write error there
    // reports and ends the run itself, so this is entered only once.
    if (!diag.ending) {
        diag.ending = true;
        report_hooks().before_fatal_exit();
    }
    end_record_file();
    process_exit(code);
}

void end_after_write_error(int handle) {
    if (outputs.preprocessed != 0 && handle == outputs.preprocessed)
        report_fatal(msg::write_error);
    else
        report_write_error(handle);
    end_record_file();
    process_exit(1);
}

void diag_emit(int line_number, const char* kind, const char* format, va_list args) {
    diag.report_count++;
    if (diag.line_log) diag.line_log->push_back(line_number);
    // A condition that drew an error counts as false whether or not the
    // error is printed, so the value of #if never depends on -P, -M or -L.
    // A warning leaves the value alone: the condition still means what it
    // says, and whether a warning is reported at all depends on switches.
    int if_mode = report_hooks().if_mode();
    if (if_mode != 0 && kind != kind_warning) diag.cond_diag_seen = 1;
    int mode = current_report_mode();
    bool silenced = mode == 1 || (mode == 2 && kind == kind_warning);
    int finding_msg = diag.finding_msg, finding_sw = diag.finding_sw, finding_col = diag.finding_col;
    clear_finding();
    bool channel = channel_open();
    if (silenced && !diag.fatal_report && !channel) return;
    // A fatal report that the mode would not print goes to standard error,
    // and so does one in a -M run, whose diagnostics handle may be the
    // list's (-Z; its first line is read before the run is silenced).
    bool to_stderr = diag.fatal_report && (silenced || settings.make_deps);

    composed_line line;
    line.add(kind);
    line.add_literal(" ");
    const char* file = diag.file_override ? diag.file_override : report_hooks().file_name();
    if (file && file[0]) line.add(file);
    if (line_number != 0) line.add_line_number(line_number);
    line.add_literal(": ");
    // The message is written in place.  Cut where the line is full, it is
    // what a message formatted apart and then appended leaves: the line has
    // less room than a formatted message may take.
    int message_from = line.len;
    va_list again;
    va_copy(again, args);
    int message_length = format_plain(line.text + line.len, size_t(line.room()), format, again);
    va_end(again);
    if (message_length >= 0) {
        line.len += message_length;
    } else {
        char message[line_room];
        std::vsnprintf(message, sizeof message, format, args);
        line.add(message);
    }
    if (if_mode != 0) {
        if (if_mode == 5) line.add_literal(" in #if");
        else line.add_literal(" in #elif");
    }
    int message_to = line.len;
    const char* function = if_mode != 0 ? nullptr : report_hooks().function_name();
    if (function) {
        line.add_literal(" in function ");
        line.add(function);
    }
    // The channel's text: the message as the line has it, control bytes
    // left out as they are below.
    char message_text[line_room];
    int message_length_kept = 0;
    if (channel) {
        message_length_kept = message_to - message_from;
        std::memcpy(message_text, line.text + message_from, size_t(message_length_kept));
        message_length_kept = drop_control_bytes(message_text, message_length_kept);
    }
    auto to_channel = [&](bool printed) {
        if (!channel) return;
        write_channel_finding({finding_msg, channel_kind(kind), finding_sw, file, line_number, finding_col,
                               function, message_text, message_length_kept, printed, diag.header_guarded});
    };
    if (silenced && !diag.fatal_report) {
        to_channel(false);
        return;
    }
    int len = drop_control_bytes(line.text, line.len);
    line.text[len++] = '\r';
    line.text[len++] = '\n';
    line.text[len] = 0;
    if (!settings.no_wrap) len = wrap_line(line.text, len);
    // Before the output handles are chosen (a bad -D), diagnostics go to
    // standard error: handle 0 may be read-only on Linux.
    hwrite(outputs.diagnostics && !to_stderr ? outputs.diagnostics : 2, line.text, len);
    to_channel(true);
    if (silenced) return;

    if (settings.error_limit != 0 && diag.error_count >= settings.error_limit) limit_exit(167);
    if (settings.warning_limit != 0 && diag.report_count - diag.error_count >= settings.warning_limit) limit_exit(168);
}

namespace {

void emit(int line_number, const char* kind, const char* format, va_list args) {
    diag_emit(line_number, kind, format, args);
}

void warning_va(int line_number, const char* format, va_list args) {
    diag.attempts++;
    if (!warning_passes_file_kind()) return;
    emit(line_number, kind_warning, format, args);
}

void error_va(int line_number, const char* format, va_list args) {
    diag.attempts++;
    diag.error_count++;
    emit(line_number, kind_error, format, args);
}

}  // namespace

namespace {

// The facts of a text outside the catalogue, at the current token or not.
void text_finding(bool at_token) {
    diag.finding_msg = 0;
    diag.finding_sw = sw_none;
    diag.finding_col = at_token && channel_open() ? report_hooks().token_column() : 0;
}

// Only the finding channel carries columns: without it none is worked out.
void at_token() { diag.finding_col = channel_open() ? report_hooks().token_column() : 0; }
void at_line() { diag.finding_col = 0; }

}  // namespace

void diag_warning_text(const char* format, ...) {
    text_finding(true);
    va_list args;
    va_start(args, format);
    warning_va(report_hooks().token_line(), format, args);
    va_end(args);
}

void diag_warning_text_at(int line_number, const char* format, ...) {
    text_finding(false);
    va_list args;
    va_start(args, format);
    warning_va(line_number, format, args);
    va_end(args);
}

void diag_error_text(const char* format, ...) {
    text_finding(true);
    va_list args;
    va_start(args, format);
    error_va(report_hooks().token_line(), format, args);
    va_end(args);
}

void diag_error_text_at(int line_number, const char* format, ...) {
    text_finding(false);
    va_list args;
    va_start(args, format);
    error_va(line_number, format, args);
    va_end(args);
}

void diag_internal(const char* format, ...) {
    text_finding(true);
    diag.fatal_report = true;  // internal errors are always printed
    diag.attempts++;
    va_list args;
    va_start(args, format);
    emit(report_hooks().token_line(), kind_internal, format, args);
    va_end(args);
    end_records_and_exit(166);
}

namespace {

// One catalogue entry as the given kind; a warning under a switch that is
// off reports nothing.  The extended checks say nothing once the run has
// reported an error: what the parser rebuilt after it (an operator put in,
// a name of unknown type) is no code anyone wrote.
void report_va(int line_number, message_kind kind, int sw, msg m, va_list args) {
    diag.attempts++;
    diag.finding_msg = int16_t(m);
    diag.finding_sw = int8_t(sw >= 0 ? sw : sw_none);
    const char* text = message_entry_of(m).text;
    if (kind == msg_error) {
        error_va(line_number, text, args);
        return;
    }
    if (sw >= 0 && !warn_on(sw)) return;
    if (judges_the_tree(sw) && diag.error_count > 0) return;
    warning_va(line_number, text, args);
}

const message_entry& entry_of(msg m) { return message_entry_of(m); }

// Reports through report_va as the fatal report; the flag stays set when
// the report itself ends the run at a limit.
void fatal_va(int line_number, msg m, va_list args) {
    diag.fatal_report = true;
    report_va(line_number, entry_of(m).kind, entry_of(m).guard, m, args);
    diag.fatal_report = false;
}

}  // namespace

void report_fatal(msg m, ...) {
    at_token();
    va_list args;
    va_start(args, m);
    fatal_va(report_hooks().token_line(), m, args);
    va_end(args);
}

void report_fatal_at(int line_number, msg m, ...) {
    at_line();
    va_list args;
    va_start(args, m);
    fatal_va(line_number, m, args);
    va_end(args);
}

void diag_fatal_text(const char* format, ...) {
    text_finding(true);
    va_list args;
    va_start(args, format);
    diag.fatal_report = true;
    error_va(report_hooks().token_line(), format, args);
    diag.fatal_report = false;
    va_end(args);
}

void report(msg m, ...) {
    at_token();
    va_list args;
    va_start(args, m);
    report_va(report_hooks().token_line(), entry_of(m).kind, entry_of(m).guard, m, args);
    va_end(args);
}

void report_at(int line_number, msg m, ...) {
    at_line();
    va_list args;
    va_start(args, m);
    report_va(line_number, entry_of(m).kind, entry_of(m).guard, m, args);
    va_end(args);
}

void report_in_file_at(const char* file, int line_number, msg m, ...) {
    at_line();
    va_list args;
    va_start(args, m);
    const char* outer = diag.file_override;
    diag.file_override = file && file[0] ? file : nullptr;
    report_va(line_number, entry_of(m).kind, entry_of(m).guard, m, args);
    diag.file_override = outer;
    va_end(args);
}

void report_switched(int sw, msg m, ...) {
    at_token();
    va_list args;
    va_start(args, m);
    report_va(report_hooks().token_line(), msg_warning, sw, m, args);
    va_end(args);
}

void report_switched_at(int line_number, int sw, msg m, ...) {
    at_line();
    va_list args;
    va_start(args, m);
    report_va(line_number, msg_warning, sw, m, args);
    va_end(args);
}

void report_as(message_kind kind, msg m, ...) {
    at_token();
    va_list args;
    va_start(args, m);
    report_va(report_hooks().token_line(), kind, sw_none, m, args);
    va_end(args);
}

void report_as_at(int line_number, message_kind kind, msg m, ...) {
    at_line();
    va_list args;
    va_start(args, m);
    report_va(line_number, kind, sw_none, m, args);
    va_end(args);
}

}  // namespace pass1
