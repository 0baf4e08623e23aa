// Run settings of pass1: one global per option, written only while the
// configuration file and the command line are read, read everywhere else.
// reset_settings() puts every one back to its default (tests use it).
#pragma once
#include <cstdint>

namespace pass1 {

struct name_entry;

extern const char* config_file_name;
// program_name (base name of argument 0) is kept by the option scanner in common/options.h.
extern int16_t module_number;
extern uint8_t report_mode;        // 0 all, 1 nothing printed, 2 errors only
extern int16_t error_limit;        // 0: no limit
extern int16_t warning_limit;      // 0: no limit
extern uint8_t no_wrap;            // -Z
extern uint8_t extern_register;    // -Y
extern int16_t memory_report;      // -X
extern int16_t preprocess_handle;  // -E: handle of the preprocessed text
extern int16_t make_deps;          // -M 1, -M1 2
extern int16_t deps_handle;        // 0 means handle 1
extern int16_t proto_mode;         // -P
extern int16_t proto_dollar;       // -P$
extern int16_t metrics_on;         // -R
extern double metrics_threshold;   // -R<n>: n * 1000.0
extern int16_t body_length_limit;  // -wlfb<n>
extern int16_t sig_plus;           // -wsig+
extern char typedef_style;         // -wtys<c>
extern const char* type_names[13]; // -S<n><name>
extern int16_t diag_handle;        // 2 (1 with -Z), or the -o/-a file
extern int16_t record_handle;      // -s file, 0 when none
extern volatile uint8_t interrupted;

void reset_settings();

}  // namespace pass1
