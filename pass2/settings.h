// Run settings and run-wide state of pass2: one global per option, written
// while the configuration file and the command line are read, and the
// counters the record reader keeps.  reset_settings() puts everything back.
#pragma once
#include <csignal>
#include <cstdint>

namespace pass2 {

// A list of names, each held once, in the order first given.
struct name_item {
    name_item* next;
    const char* text;
};
struct name_list {
    name_item* head;
    name_item* tail;
};
void add_name(name_list* list, const char* text);  // no-op when already present
void clear_names(name_list* list);

enum proto_selection : uint8_t {
    proto_non_static = 0,  // lines not beginning "static"
    proto_static_only = 1, // -p-
    proto_all = 2,         // -p+
};

extern const char* config_file_name;
extern int diag_stream;          // handle of the report lines
extern int diag_file;            // -o/-a file, -1 when none
extern const char* diag_file_name;
extern uint8_t diag_file_truncate; // -o: emptied once the record file is known to be another file
extern uint8_t no_wrap;          // -Z
extern int proto_stream;         // -p output handle, -1 when none
extern const char* proto_file;   // -p file name ("" standard output), null without -p
extern uint8_t proto_select;     // proto_selection
extern uint8_t hide_warning_off; // -W
extern uint8_t usage_checks_off; // -u
extern uint8_t static_check_on;  // -T
extern name_list lib_names;      // -l on the command line
extern name_list lib_files;      // -l in the configuration file
extern int32_t module_count;
extern int input_handle;         // the record or configuration file being read, -1 none
extern volatile sig_atomic_t interrupted;

void reset_settings();

}  // namespace pass2
