// Run settings of pass1: one struct of what the fixed arguments, the
// configuration file and the options ask for, written only while those are
// read and read everywhere else.  What a run derives from them as it goes
// lives with its owner (the output handles in output_handles.h, the
// effective report mode in diagnostics.h).  reset_settings() puts every
// field back to its default.
#pragma once
#include <cstdint>

namespace pass1 {

// program_name (base name of argument 0) is kept by the option scanner in common/options.h.
struct run_settings {
    const char* config_file_name = "";
    int16_t module_number = 0;
    uint8_t report_mode = 0;              // 0 all, 1 nothing printed, 2 errors only
    int16_t error_limit = 15;             // 0: no limit
    int16_t warning_limit = 60;           // 0: no limit
    uint8_t no_wrap = 0;                  // -Z
    uint8_t extern_register = 0;          // -Y
    int16_t memory_report = 0;            // -X
    int16_t preprocess_handle = 0;        // -E: 1 (the handle is chosen in outputs.preprocessed)
    int16_t make_deps = 0;                // -M 1, -M1 2
    int16_t proto_mode = 0;               // -P
    int16_t proto_dollar = 0;             // -P$
    int16_t metrics_on = 0;               // -R
    double metrics_threshold = 0.0;       // -R<n>: n * 1000.0
    int16_t body_length_limit = 120;      // -wlfb<n>
    int16_t sig_plus = 0;                 // -wsig+
    char typedef_style = 0;               // -wtys<c>
    uint8_t c99_input = 0;                // -A99: the source is C99 (-A89, the default: C89)
    uint8_t c99_reading = 0;              // C99 constructs are read: -A99, or -A89 with -wc99 (set once the options are read)
    // -S<n><name>; entries 11 and 12 have defaults.
    const char* type_names[13] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, "void",  "P"};
};
extern run_settings settings;

void reset_settings();

}  // namespace pass1
