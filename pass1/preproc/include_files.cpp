// #include: the file name (quoted, in angle brackets, or computed by macro
// expansion), the search through the current directory and the two
// include-directory lists, the kind of the file found (which decides whether
// its warnings are shown) and the push onto the include stack.
//
// Names keep their case and their separators as written; a file is known
// by the name it was opened under (a '\' read as '/', the case found on
// disk), so that the diagnostics, the #line markers of -E and the -M list
// name a file that an editor or a compiler opens, and one file reached
// through two spellings is one file.
#include "pass1/preproc/include_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/char_classes.h"
#include "common/paths.h"
#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/include_guards.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/finding_channel.h"
#include "pass1/report/output_handles.h"

namespace pass1 {

namespace {

// What the run found for the names #include asked for, while the open
// lookups it came from stand: a header included from many places is
// searched for once, and its included_files entry found once.
struct known_include {
    std::string path;              // the path the name opens
    name_entry* entry = nullptr;   // its included_files entry, once there is one
    skipped_reading* reading = nullptr;  // the entry's guard_skipped_reading
};
struct name_hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using known_includes = std::unordered_map<std::string, known_include, name_hash, std::equal_to<>>;
struct include_state {
    known_includes by_name[2];  // names in angle brackets, quoted names
    unsigned generation = 0;
};
include_state incl;

// A FIFO opens without waiting for a writer, and is then refused with the
// other files that are not regular (open_include).
constexpr int header_open_flags = O_RDONLY | O_NONBLOCK;

// The path an #include of name opens, when the run already knows how each
// step of the search ends (every name before it failed to open, it opened):
// empty when some step was never tried.
std::string search_known_path(const char* name, bool quoted) {
    std::string opened;
    if (quoted) {
        int known = dos_open_known(name, &opened);
        if (known == 1) return opened;
        if (known < 0 || is_absolute_path(name)) return {};
    }
    if (is_absolute_path(name)) return dos_open_known(name, &opened) == 1 ? opened : std::string();
    for (name_entry* list : {src.include_dirs, src.config_include_dirs}) {
        for (name_entry* d = list; d; d = d->next_entry) {
            std::string path = merge_path(d->text, name, nullptr);
            int known = dos_open_known(path.c_str(), &opened);
            if (known == 1) return opened;
            if (known < 0) return {};
        }
    }
    return {};
}

// search_known_path through what was found before: the search depends
// only on the name, the include directories (fixed for the run) and what
// the opens found.  Null while some step of the search was never tried.
known_include* known_include_path(const char* name, bool quoted) {
    if (incl.generation != open_lookups_generation()) {
        for (known_includes& names : incl.by_name) names.clear();
        incl.generation = open_lookups_generation();
    }
    known_includes& names = incl.by_name[quoted];
    auto found = names.find(std::string_view(name));
    if (found != names.end()) return &found->second;
    std::string path = search_known_path(name, quoted);
    if (path.empty()) return nullptr;
    return &names.emplace(name, known_include{std::move(path), nullptr}).first->second;
}

// The entry of included_files with the text path, or null.
name_entry* included_entry(const char* path) {
    if (src.file_renamed) {
        name_entry* entry = src.included_files;
        while (entry && std::strcmp(entry->text, path) != 0) entry = entry->next_entry;
        return entry;
    }
    // Entries added since the last lookup join the index first; the first
    // of equal texts is the one the list walk would find.
    name_entry* e = src.indexed_tail ? src.indexed_tail->next_entry : src.included_files;
    for (; e; e = e->next_entry) {
        src.included_index.emplace(e->text, e);
        src.indexed_tail = e;
    }
    auto found = src.included_index.find(path);
    return found == src.included_index.end() ? nullptr : found->second;
}

// An open that failed for a name that is there or may be (EMFILE, EACCES,
// ...), rather than for one that is not (or cannot be, being too long):
// the search stops at it.
bool open_trouble(int error) { return error != ENOENT && error != ENOTDIR && error != ENAMETOOLONG; }

// find_in_dirs after an open of path failed: -1 when the name is not
// there, else -2 with the path in path_buffer and errno kept.
int unopened(const std::string& path) {
    if (!open_trouble(errno)) return -1;
    int error = errno;
    src.path_buffer = path;
    errno = error;
    return -2;
}

// The path an open failed on for a reason other than absence, with the
// reason: "can't open file", never "can't find file", for a file that exists.
void report_cant_open(const std::string& path, int error) {
    report_at(src.line_count, msg::cant_open_file, path.c_str(), std::strerror(error));
}

// "multiply included" for the file in path_buffer, and whether that file
// lies inside its defined include guard, for the finding channel.
void report_multiply_included(bool guarded) {
    diag.header_guarded = guarded;
    report_at(src.line_count, msg::multiply_included, src.path_buffer.c_str());
    diag.header_guarded = false;
}

// Searches for the file an #include names, enters it in included_files
// with its kind and pushes it; 2 when it was opened.
int16_t open_include(const char* name, bool quoted) {
    if (known_include* known = known_include_path(name, quoted)) {
        // An entry's text changes only through #line.
        if (!known->entry || src.file_renamed) {
            known->entry = included_entry(known->path.c_str());
            known->reading = nullptr;
        }
        if (name_entry* entry = known->entry) {
            src.path_buffer = known->path;
            // A guarded header included again while its guard is defined:
            // its skipped reading is repeated without the file.
            if (!known->reading) known->reading = guard_skipped_reading(entry);
            if (known->reading && guard_can_replay(known->reading)) {
                report_multiply_included(true);
                write_channel_file(entry->text, src.current_file ? src.current_file->text : nullptr, true);
                guard_replay(entry, known->reading);
                return 2;
            }
            // Its bytes are known from its first reading: it is read again
            // from them.
            if (const std::string* text = kept_header_text(known->path)) {
                report_multiply_included(header_inside_defined_guard(entry));
                guard_watch_begin(entry);
                push_source_text(*text, entry, 0);
                guard_watch_started();
                return 2;
            }
        }
    }
    int handle = -1;
    bool through_config = false;
    if (quoted) {
        handle = dos_open_as(name, header_open_flags, 0, &src.path_buffer);
        if (handle < 0 && open_trouble(errno)) {
            report_cant_open(src.path_buffer, errno);
            return 0;
        }
        if (handle < 0 && is_absolute_path(name)) {
            report_at(src.line_count, msg::cant_find_file, name);
            return 0;
        }
    }
    if (handle == -1) handle = find_in_dirs(name, src.include_dirs);
    if (handle == -1) {
        handle = find_in_dirs(name, src.config_include_dirs);
        through_config = handle >= 0;
    }
    if (handle == -2) {
        report_cant_open(src.path_buffer, errno);
        return 0;
    }
    if (handle < 0) {
        report_at(src.line_count, msg::cant_find_file, name);
        return 0;
    }
    src.opened_handle = handle;  // until push_source stacks it: warning 130 may hit the limit
    // A header that is this run's own output would be read while it is
    // written (and an -o file was emptied when the run began).
    if (is_open_output(handle)) {
        close(handle);
        src.opened_handle = -1;
        report_fatal_at(src.line_count, msg::include_is_output, src.path_buffer.c_str());
        preprocess_fatal_exit(1);
    }
    // A device or a FIFO could be read for ever (and a header's bytes are
    // kept); the null device is an empty file.
    if (bounded_file_problem(handle, ~0ul)) {
        close(handle);
        src.opened_handle = -1;
        report_at(src.line_count, msg::include_not_regular, src.path_buffer.c_str());
        return 0;
    }
    int kind = 0;
    name_entry* entry = included_entry(src.path_buffer.c_str());
    if (entry) {
        report_multiply_included(header_inside_defined_guard(entry));
        guard_watch_begin(entry);
    } else {
        // included_entry has just indexed the whole list: its tail is known.
        if (src.file_renamed) entry = add_name(&src.included_files, src.path_buffer.c_str());
        else entry = append_name(&src.included_files, src.indexed_tail, src.path_buffer.c_str());
        const char* dot = std::strrchr(src.path_buffer.c_str(), '.');
        if (dot && std::strcmp(dot, ".h") == 0) kind = through_config ? 2 : 1;
    }
    push_source(handle, entry, kind);
    guard_watch_started();
    return 2;
}

}  // namespace

void reset_include_files() { incl = include_state{}; }

int find_in_dirs(const char* name, name_entry* list) {
    std::string opened;
    if (is_absolute_path(name)) {
        int handle = dos_open_as(name, header_open_flags, 0, &opened);
        if (handle >= 0) src.path_buffer = opened;
        return handle >= 0 ? handle : unopened(opened);
    }
    for (name_entry* d = list; d; d = d->next_entry) {
        std::string path = merge_path(d->text, name, nullptr);
        int handle = dos_open_as(path.c_str(), header_open_flags, 0, &opened);
        if (handle >= 0) {
            src.path_buffer = opened;
            return handle;
        }
        if (open_trouble(errno)) return unopened(opened);
    }
    return -1;
}

int16_t include_directive(char* argument) {
    if (conds.skipping) return 0;
    char open = argument[0];
    if (open == '"' || open == '<') {
        char close = open == '"' ? '"' : '>';
        char* name = argument + 1;
        char* stop = std::strchr(name, close);
        if (!stop) {
            report_at(src.line_count, msg::mismatched_include_quotes);
            stop = name + std::strlen(name);
        } else if (stop[1] && stop[1] != '\r' && stop[1] != '\n') {
            report_at(src.line_count, msg::text_after_include_filename);
        }
        // The name is ended in place (the directive's text is dropped afterwards).
        *stop = 0;
        return open_include(name, open == '"');
    }
    // A computed name: macro-expand the argument, then it must be quoted.
    line_buffer text;
    buffer_open_text(&text, argument, int32_t(std::strlen(argument)), 128);
    process_line(&text, 0, 0);
    char* s = text.base;
    char* e = text.end;
    while (s < e && is_blank(*s)) s++;
    while (e > s && is_blank(e[-1])) e--;
    *e = 0;
    int16_t result = 0;
    if (*s == '"' || *s == '<') result = include_directive(s);
    else report_at(src.line_count, msg::include_not_quoted);
    buffer_close(&text);
    return result;
}

}  // namespace pass1
