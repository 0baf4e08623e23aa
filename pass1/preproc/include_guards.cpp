// Skipped re-inclusions of guarded headers, done without the file.
//
// A header written as "#ifndef G / #define G ... #endif" is read to no
// effect once G is defined, yet every further #include of it would open,
// read and skip all of it.  The first inclusion of a header that was
// included before is watched from push_source to pop_source: it qualifies
// when its first directive is an #ifndef that starts skipping, when every
// line up to the #endif closing that conditional is skipped and nothing but
// empty lines follows it, when no diagnostic was asked for (also none a
// switch filters out), and when the heap saw nothing but the read buffer
// and the conditional records.  What it did is kept: the -E text behind
// the file's opening marker and the order in which conditional records
// were taken and released.  guard_replay repeats exactly that while the
// guard is a defined user macro, so every output byte, every heap figure
// and the position after the file are those of a real reading.
//
// So that the watched reading needs no second open, the first reading of
// every included file keeps its bytes (see read_ahead), and the watched
// one reads them from memory; they are dropped once the file qualified.
#include "pass1/preproc/include_guards.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "common/heap.h"
#include "common/paths.h"
#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/guard_shape.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

// What a skipped reading of a header did.
struct skipped_reading {
    std::string guard;     // the macro whose definition makes the reading skip
    std::string sequence;  // '+' a conditional record taken, '-' one released
    std::string text;      // -E text after the file's opening marker
    // The opening marker once composed, for the file name text it was
    // composed for (a name text stays unchanged while the run lasts).
    std::string marker;
    const char* marker_name = nullptr;
    // The guard was found defined while macros.deletions had this value
    // (none_seen: not yet), so it still is while that holds.
    uint32_t defined_at = none_seen;
    static constexpr uint32_t none_seen = 0xFFFFFFFFu;
};

namespace {

constexpr int16_t ifndef_code = 4;

enum watch_phase { before_guard, inside_guard, after_guard };

// Bytes of header text kept at most, for all headers of a run together.
constexpr size_t kept_text_bound = 8u << 20;

// The reading being watched and what is known so far.
struct guard_state {
    name_entry* entry = nullptr;  // file watched, null when none
    int16_t depth = 0;            // its include_depth
    uint32_t attempts = 0;        // diag.attempts when it began
    uint32_t heap_ops = 0;        // heap_operations() when it began
    watch_phase phase = before_guard;
    bool spoiled = false;         // the reading did something a replay cannot repeat
    const void* guard_record = nullptr;
    skipped_reading reading;
    std::unordered_map<const name_entry*, skipped_reading> known;
    std::unordered_map<std::string, std::string> texts;  // by path, see keep_header_text
    std::unordered_map<const name_entry*, std::string> guard_names;  // see note_header_guard
    size_t text_bytes = 0;  // in texts
    std::vector<void*> replay_records;  // guard_replay's conditional records, reused
    unsigned text_generation = 0;  // open_lookups_generation() the texts belong to
    // The last replay left the heap as it found it (quiet_shape) after
    // quiet_sequence, and the heap had done quiet_after operations then.
    bool quiet_valid = false;
    uint32_t quiet_after = 0;
    std::string quiet_sequence;
    heap_shape quiet_shape{};
};
guard_state guards;

bool watching() { return guards.entry && src.include_depth == guards.depth; }

}  // namespace

void reset_include_guards() { guards = guard_state{}; }

void guard_watch_begin(name_entry* entry) {
    if (guards.entry) return;
    guards.entry = entry;
    guards.depth = int16_t(src.include_depth + 1);
    guards.attempts = diag.attempts;
    guards.heap_ops = heap_operations();
    guards.phase = before_guard;
    guards.spoiled = false;
    guards.guard_record = nullptr;
    guards.reading = skipped_reading{};
}

void guard_watch_started() {
    if (watching()) capture_output_begin();
}

void guard_watch_end() {
    if (!watching()) return;
    std::string text = capture_output_end();
    bool ok = !guards.spoiled && guards.phase == after_guard && !conds.skipping &&
              diag.attempts == guards.attempts &&
              heap_operations() - guards.heap_ops == 2 + guards.reading.sequence.size();
    if (ok) {
        guards.reading.text = std::move(text);
        guards.known[guards.entry] = std::move(guards.reading);
        // Replays need no bytes of the file.
        auto kept = guards.texts.find(guards.entry->text);
        if (kept != guards.texts.end()) {
            guards.text_bytes -= kept->second.size();
            guards.texts.erase(kept);
        }
    }
    guards.entry = nullptr;
}

// The texts hold while the open lookups stand: a file that the run may
// have written is read from the disk again.
static void drop_stale_texts() {
    if (guards.text_generation == open_lookups_generation()) return;
    guards.texts.clear();
    guards.text_bytes = 0;
    guards.text_generation = open_lookups_generation();
}

void keep_header_text(const std::string& path, std::string&& text) {
    drop_stale_texts();
    if (guards.texts.count(path) || guards.text_bytes + text.size() > kept_text_bound) return;
    guards.text_bytes += text.size();
    guards.texts.emplace(path, std::move(text));
}

const std::string* kept_header_text(const std::string& path) {
    drop_stale_texts();
    auto found = guards.texts.find(path);
    return found == guards.texts.end() ? nullptr : &found->second;
}

void guard_note_directive(int code) {
    if (!watching()) return;
    if ((guards.phase == before_guard && code != ifndef_code) || guards.phase == after_guard)
        guards.spoiled = true;
}

void guard_note_directive_done(int code, const char* argument) {
    if (!watching() || guards.spoiled || guards.phase != before_guard || code != ifndef_code) return;
    cond_record* top = src.include_stack[src.include_depth].conditionals;
    if (!conds.skipping || !top || top != conds.active_cond) {
        guards.spoiled = true;
        return;
    }
    guards.reading.guard = argument;
    guards.guard_record = top;
    guards.phase = inside_guard;
}

void guard_note_conditional(bool opened, const void* record) {
    if (!watching()) return;
    guards.reading.sequence += opened ? '+' : '-';
    if (!opened && record == guards.guard_record && guards.phase == inside_guard) guards.phase = after_guard;
}

void guard_note_text() {
    if (guards.entry) guards.spoiled = true;
}

void note_header_guard(const name_entry* entry, const std::string& text) {
    if (guards.guard_names.count(entry)) return;
    guards.guard_names.emplace(entry, guard_macro_of(text));
}

bool header_inside_defined_guard(const name_entry* entry) {
    auto found = guards.guard_names.find(entry);
    if (found == guards.guard_names.end() || found->second.empty()) return false;
    const std::string& guard = found->second;
    macro* m = macro_lookup(guard.c_str(), int(guard.size()), false);
    return m && m->macro_kind == macro_user;
}

skipped_reading* guard_skipped_reading(const name_entry* entry) {
    auto found = guards.known.find(entry);
    return found == guards.known.end() ? nullptr : &found->second;
}

bool guard_can_replay(skipped_reading* reading) {
    if (src.include_depth < 0 || src.include_depth + 1 >= include_stack_size) return false;
    // A user macro stays one until it is deleted.
    if (reading->defined_at == macros.deletions) return true;
    const std::string& guard = reading->guard;
    macro* m = macro_lookup(guard.c_str(), int(guard.size()), false);
    bool defined = m && m->macro_kind == macro_user;
    reading->defined_at = defined ? macros.deletions : skipped_reading::none_seen;
    return defined;
}

// The heap sees what the reading did: its read buffer, and the
// conditional records in the order they came and went.  Taken and released
// in nested order, they mostly leave the heap as they found it; when the
// last replay did so and nothing touched the heap since, the same sequence
// would again, and is only counted.
static void replay_heap_operations(const std::string& sequence) {
    uint32_t operations = uint32_t(2 + sequence.size());
    if (guards.quiet_valid && heap_operations() == guards.quiet_after && sequence == guards.quiet_sequence &&
        heap_current_shape() == guards.quiet_shape) {
        heap_count_operations(operations);
        guards.quiet_after = heap_operations();
        return;
    }
    heap_shape before = heap_current_shape();
    void* buffer = heap_alloc(read_buffer_bytes);
    std::vector<void*>& records = guards.replay_records;
    for (char step : sequence) {
        if (step == '+') {
            records.push_back(heap_alloc(sizeof(cond_record)));
        } else {
            heap_free(records.back());
            records.pop_back();
        }
    }
    heap_free(buffer);
    guards.quiet_valid = records.empty() && heap_current_shape() == before;
    if (!guards.quiet_valid) return;
    guards.quiet_after = heap_operations();
    guards.quiet_sequence = sequence;
    guards.quiet_shape = before;
}

void guard_replay(name_entry* entry, skipped_reading* reading) {
    skipped_reading& r = *reading;

    source_file* includer = &src.include_stack[src.include_depth];
    includer->saved_line = src.line_count;
    replay_heap_operations(r.sequence);
    // The -E text: the file's opening marker, then what its lines left.
    name_entry* file = src.current_file;
    auto line = src.line_count;
    const char* name = entry->text ? entry->text : "";
    if (r.marker.empty() || r.marker_name != name) {
        src.current_file = entry;
        src.line_count = 0;
        r.marker = line_marker_text();
        r.marker_name = name;
        src.current_file = file;
        src.line_count = line;
    }
    output_marker_and_text(r.marker, r.text);
    // Back in the including file, as pop_source leaves it.
    lexer.token_line = line_after(src.line_count);
    conds.active_cond = includer->conditionals;
    src.resync_pending = 1;
}

}  // namespace pass1
