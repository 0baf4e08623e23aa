// Storage and defaults of the run settings.
#include "pass1/report/settings.h"

namespace pass1 {

const char* config_file_name;
int16_t module_number;
uint8_t report_mode;
int16_t error_limit;
int16_t warning_limit;
uint8_t no_wrap;
uint8_t extern_register;
int16_t memory_report;
int16_t preprocess_handle;
int16_t make_deps;
int16_t deps_handle;
int16_t proto_mode;
int16_t proto_dollar;
int16_t metrics_on;
double metrics_threshold;
int16_t body_length_limit;
int16_t sig_plus;
char typedef_style;
const char* type_names[13];
int16_t diag_handle;
int16_t record_handle;
volatile uint8_t interrupted;

void reset_settings() {
    config_file_name = "";
    module_number = 0;
    report_mode = 0;
    error_limit = 15;
    warning_limit = 60;
    no_wrap = 0;
    extern_register = 0;
    memory_report = 0;
    preprocess_handle = 0;
    make_deps = 0;
    deps_handle = 0;
    proto_mode = 0;
    proto_dollar = 0;
    metrics_on = 0;
    metrics_threshold = 0.0;
    body_length_limit = 120;
    sig_plus = 0;
    typedef_style = 0;
    for (auto& t : type_names) t = nullptr;
    type_names[11] = "void";
    type_names[12] = "P";
    diag_handle = 0;
    record_handle = 0;
    interrupted = 0;
}

}  // namespace pass1
