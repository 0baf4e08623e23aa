// In-source suppressions: the pragma events of the unit in reading order,
// and per file the marks that say which of them apply from which line on,
// and the lines that ignore comments cover.  A lookup walks the few
// records of the finding's file; a run with no pragma and no ignore
// comment answers at once.
#include "pass1/report/suppressions.h"

#include <strings.h>

#include <cstring>

#include "pass1/report/dos_warning_names.h"
#include "pass1/report/message_catalogue.h"
#include "pass1/report/report_context.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

suppressions_state suppressions;

void reset_suppressions() { suppressions = suppressions_state{}; }

void start_suppression_recording() { suppressions.recording = true; }

namespace {

using file_record = suppressions_state::file_record;

bool separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// A rule id of pass1: P1- and the catalogue number (P1-7, P1-007).
int rule_id_message(const char* w, int n) {
    if (n < 4 || n > 6 || (w[0] != 'P' && w[0] != 'p') || w[1] != '1' || w[2] != '-') return 0;
    int number = 0;
    for (int i = 3; i < n; i++) {
        if (w[i] < '0' || w[i] > '9') return 0;
        number = number * 10 + (w[i] - '0');
    }
    return number > 0 && number < message_count ? number : 0;
}

void add_targets_of(const char* w, int n, std::vector<suppress_target>* out) {
    if (n == 3) {
        for (int i = 0; i < warning_switch_count; i++) {
            if (strncasecmp(w, warning_switches[i].name, 3) == 0) {
                out->push_back({int16_t(i), 0});
                return;
            }
        }
        if (const dos_warning_name* d = find_dos_warning_name(w, n)) {
            if (d->sw >= 0) out->push_back({d->sw, 0});
            for (int16_t message : d->messages)
                if (message) out->push_back({-1, message});
        }
        return;
    }
    if (int message = rule_id_message(w, n)) out->push_back({-1, int16_t(message)});
}

bool covers(const suppress_target& t, int msg_number, int sw) {
    return (t.sw >= 0 && t.sw == sw) || (t.message != 0 && t.message == msg_number);
}

file_record& current_record() {
    const char* name = report_hooks().file_name();
    return suppressions.files[name ? name : ""];
}

uint32_t current_step() { return uint32_t(suppressions.events.size()); }

// The number of pragma events that apply at line of a file: the last mark
// of the file's last reading at or before the line.
uint32_t step_at(const file_record& f, int line) {
    size_t from = 0;
    uint32_t step = 0;
    for (size_t i = f.marks.size(); i-- > 0;)
        if (f.marks[i].reading_start) {
            step = f.marks[i].step;
            from = i + 1;
            break;
        }
    for (size_t i = from; i < f.marks.size() && f.marks[i].line <= line; i++) step = f.marks[i].step;
    return step;
}

bool pragma_suppressed(const file_record* f, int msg_number, int sw, int line) {
    uint32_t step = f && !f->marks.empty() ? step_at(*f, line) : current_step();
    bool off = false;
    for (uint32_t i = 0; i < step; i++) {
        const auto& e = suppressions.events[i];
        if (covers(e.target, msg_number, sw)) off = e.off;
    }
    return off;
}

bool comment_suppressed(const file_record& f, int msg_number, int sw, int line) {
    for (const auto& c : f.comments) {
        if (line < c.first_line || line > c.last_line) continue;
        if (c.targets.empty()) return true;
        for (const suppress_target& t : c.targets)
            if (covers(t, msg_number, sw)) return true;
    }
    return false;
}

}  // namespace

std::vector<suppress_target> suppress_targets(const char* text, const char* end) {
    std::vector<suppress_target> out;
    const char* p = text;
    while (p < end) {
        while (p < end && separator(*p)) p++;
        const char* w = p;
        while (p < end && !separator(*p)) p++;
        if (p > w) add_targets_of(w, int(p - w), &out);
    }
    return out;
}

bool read_ignore_comment(const char* text, const char* end, std::vector<suppress_target>* targets) {
    const char* p = text;
    while (p < end && (*p == ' ' || *p == '\t')) p++;
    static const char word[] = "nerak:";
    size_t n = sizeof word - 1;
    if (size_t(end - p) < n || std::memcmp(p, word, n) != 0) return false;
    p += n;
    while (p < end && (*p == ' ' || *p == '\t')) p++;
    if (size_t(end - p) < 6 || std::memcmp(p, "ignore", 6) != 0) return false;
    p += 6;
    // The names end where the comment does.
    const char* stop = p;
    while (stop < end && !(stop[0] == '*' && stop + 1 < end && stop[1] == '/')) stop++;
    if (p < stop && !separator(*p)) return false;  // "ignores", "ignore:"
    *targets = suppress_targets(p, stop);
    // Names were given but none is known: the comment covers nothing.
    const char* q = p;
    while (q < stop && separator(*q)) q++;
    return q == stop || !targets->empty();
}

void note_file_entered() {
    current_record().marks.push_back({0, current_step(), true});
}

void note_file_resumed(int line) {
    current_record().marks.push_back({line + 1, current_step(), false});
}

// `warn` as a whole word, then items such as -amb, +amb and .amb.
void note_pragma(int line, const char* argument) {
    if (std::strncmp(argument, "warn", 4) != 0 || (argument[4] != 0 && argument[4] != ' ' && argument[4] != '\t'))
        return;
    const char* p = argument + 4;
    const char* end = p + std::strlen(p);
    bool any = false;
    while (p < end) {
        while (p < end && separator(*p)) p++;
        const char* w = p;
        while (p < end && !separator(*p)) p++;
        if (p - w < 2 || !std::strchr("+-.", *w)) continue;
        for (const suppress_target& t : suppress_targets(w + 1, p)) {
            suppressions.events.push_back({t, *w == '-'});
            any = true;
        }
    }
    if (any) current_record().marks.push_back({line + 1, current_step(), false});
}

void note_ignore_comment(int first_line, int last_line, bool alone, std::vector<suppress_target> targets) {
    current_record().comments.push_back({first_line, last_line + (alone ? 1 : 0), std::move(targets)});
}

bool finding_suppressed(int msg_number, int sw, const char* file, int line) {
    if (suppressions.files.empty() && suppressions.events.empty()) return false;
    auto it = suppressions.files.find(file ? file : "");
    const file_record* f = it == suppressions.files.end() ? nullptr : &it->second;
    if (f && comment_suppressed(*f, msg_number, sw, line)) return true;
    return !suppressions.events.empty() && pragma_suppressed(f, msg_number, sw, line);
}

}  // namespace pass1
