// In-source suppressions: the pragma events of the unit in reading order
// (kept per target), and per file the marks that say how many of them
// apply from which line on, and the lines that ignore comments cover.  A
// lookup halves its way to the records of its line, so a unit full of
// pragmas and comments costs little more than one with a few; a run with
// no pragma and no ignore comment answers at once.
#include "pass1/report/suppressions.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdint>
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

int32_t target_key(const suppress_target& t) { return t.sw >= 0 ? t.sw : 1000 + t.message; }

file_record& current_record() {
    const char* name = report_hooks().file_name();
    return suppressions.files[name ? name : ""];
}

// The number of pragma events that apply at line of a file: the last mark
// at or before the line.  Found by halving, which needs the lines of a
// reading in order (a #line that goes back makes the answer approximate,
// never the search slow).
uint32_t step_at(const file_record& f, int line) {
    size_t lo = 0, hi = f.marks.size();  // marks[0, lo) are at or before line
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (f.marks[mid].line <= line) lo = mid + 1;
        else hi = mid;
    }
    return lo == 0 ? 0 : f.marks[lo - 1].step;
}

// The last event of a target before event number step, or null.
const suppressions_state::target_event* latest(const suppress_target& t, uint32_t step) {
    auto it = suppressions.events.find(target_key(t));
    if (it == suppressions.events.end()) return nullptr;
    const auto& list = it->second;
    size_t lo = 0, hi = list.size();  // list[0, lo) come before step
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (list[mid].step < step) lo = mid + 1;
        else hi = mid;
    }
    return lo > 0 ? &list[lo - 1] : nullptr;
}

// Of the events that may concern a finding (its switch's, its message's),
// the later one decides.
bool pragma_suppressed(const file_record* f, int msg_number, int sw, int line) {
    uint32_t step = f && !f->marks.empty() ? step_at(*f, line) : suppressions.steps;
    const auto* by_switch = sw >= 0 ? latest({int16_t(sw), 0}, step) : nullptr;
    const auto* by_message = msg_number > 0 ? latest({-1, int16_t(msg_number)}, step) : nullptr;
    if (by_switch && by_message) return by_switch->step > by_message->step ? by_switch->off : by_message->off;
    if (by_switch) return by_switch->off;
    return by_message && by_message->off;
}

void sort_comments(file_record& f) {
    auto& c = f.comments;
    std::stable_sort(c.begin(), c.end(), [](const auto& a, const auto& b) {
        return a.first_line != b.first_line ? a.first_line < b.first_line : a.last_line < b.last_line;
    });
    // A file read again leaves the same comments again.
    auto same = [](const auto& a, const auto& b) {
        if (a.first_line != b.first_line || a.last_line != b.last_line || a.targets.size() != b.targets.size())
            return false;
        for (size_t i = 0; i < a.targets.size(); i++)
            if (a.targets[i].sw != b.targets[i].sw || a.targets[i].message != b.targets[i].message) return false;
        return true;
    };
    c.erase(std::unique(c.begin(), c.end(), same), c.end());
    f.reach.resize(c.size());
    int32_t reach = INT32_MIN;
    for (size_t i = 0; i < c.size(); i++) f.reach[i] = reach = std::max(reach, c[i].last_line);
    f.sorted = true;
}

// The comments that start at or before the line, latest first, until none
// before can reach it.
bool comment_suppressed(file_record& f, int msg_number, int sw, int line) {
    if (f.comments.empty()) return false;
    if (!f.sorted) sort_comments(f);
    size_t lo = 0, hi = f.comments.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (f.comments[mid].first_line <= line) lo = mid + 1;
        else hi = mid;
    }
    for (size_t i = lo; i-- > 0 && f.reach[i] >= line;) {
        const auto& c = f.comments[i];
        if (c.last_line < line) continue;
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

// A new reading of a file: the marks of an earlier one are of no more use.
void note_file_entered() {
    file_record& f = current_record();
    f.marks.clear();
    f.marks.push_back({0, suppressions.steps});
}

void note_file_resumed(int line) {
    current_record().marks.push_back({line + 1, suppressions.steps});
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
            suppressions.events[target_key(t)].push_back({suppressions.steps++, *w == '-'});
            any = true;
        }
    }
    if (any) current_record().marks.push_back({line + 1, suppressions.steps});
}

void note_ignore_comment(int first_line, int last_line, bool alone, std::vector<suppress_target> targets) {
    file_record& f = current_record();
    f.comments.push_back({first_line, last_line + (alone ? 1 : 0), std::move(targets)});
    f.sorted = false;
}

bool finding_suppressed(int msg_number, int sw, const char* file, int line) {
    if (suppressions.files.empty() && suppressions.events.empty()) return false;
    auto it = suppressions.files.find(file ? file : "");
    file_record* f = it == suppressions.files.end() ? nullptr : &it->second;
    if (f && comment_suppressed(*f, msg_number, sw, line)) return true;
    return !suppressions.events.empty() && pragma_suppressed(f, msg_number, sw, line);
}

}  // namespace pass1
