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

#include <cctype>
#include <cstring>
#include <string>

#include "common/char_classes.h"
#include "common/paths.h"
#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

// Searches for the file an #include names, enters it in included_files
// with its kind and pushes it; 2 when it was opened.
int16_t open_include(const char* name, bool quoted) {
    int handle = -1;
    bool through_config = false;
    if (quoted) {
        handle = dos_open_as(name, O_RDONLY, 0, &src.path_buffer);
        if (handle < 0 && is_absolute_path(name)) {
            report_at(src.line_count, msg::cant_find_file, name);
            return 0;
        }
    }
    if (handle < 0) handle = find_in_dirs(name, src.include_dirs);
    if (handle < 0) {
        handle = find_in_dirs(name, src.config_include_dirs);
        through_config = handle >= 0;
    }
    if (handle < 0) {
        report_at(src.line_count, msg::cant_find_file, name);
        return 0;
    }
    src.opened_handle = handle;  // until push_source stacks it: warning 130 may hit the limit
    int kind = 0;
    name_entry* entry = src.included_files;
    while (entry && std::strcmp(entry->text, src.path_buffer.c_str()) != 0) entry = entry->next_entry;
    if (entry) {
        report_at(src.line_count, msg::multiply_included, src.path_buffer.c_str());
    } else {
        entry = add_name(&src.included_files, src.path_buffer.c_str());
        const char* dot = std::strrchr(src.path_buffer.c_str(), '.');
        if (dot && std::strcmp(dot, ".h") == 0) kind = through_config ? 2 : 1;
    }
    push_source(handle, entry, kind);
    return 2;
}

}  // namespace

int find_in_dirs(const char* name, name_entry* list) {
    std::string opened;
    if (is_absolute_path(name)) {
        int handle = dos_open_as(name, O_RDONLY, 0, &opened);
        if (handle >= 0) src.path_buffer = opened;
        return handle;
    }
    for (name_entry* d = list; d; d = d->next_entry) {
        std::string path = merge_path(d->text, name, nullptr);
        int handle = dos_open_as(path.c_str(), O_RDONLY, 0, &opened);
        if (handle >= 0) {
            src.path_buffer = opened;
            return handle;
        }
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
