// The report layer cannot include the parts above it, so the driver, which
// sees all of them, hands it one small function per fact a diagnostic line
// needs.
#include "pass1/driver/report_wiring.h"

#include "pass1/decl/function_def.h"
#include "pass1/preproc/if_conditions.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/report_context.h"

namespace pass1 {

namespace {

int line_of_token() { return lexer.token_line; }
const char* name_of_file() { return src.current_file ? src.current_file->text : nullptr; }
int kind_of_file() { return src.file_kind; }
int mode_of_condition() { return if_eval.if_mode; }
// The column of the token last cut, when it lies on the line's first
// physical line and nothing before it in the line was changed.
int column_of_token() {
    if (if_eval.if_mode != 0) return 0;
    const line_buffer& b = src.main_buffer;
    if (!b.base || !b.line_start || lexer.token_offset < 0 || lexer.token_offset >= int32_t(b.end - b.base))
        return 0;
    const char* token = b.base + lexer.token_offset;
    // A token after a line end inside the logical line (a comment over
    // several lines) is on a later physical line than the line's start.
    for (const char* p = b.line_start; p < token; p++)
        if (*p == '\n') return 0;
    return source_column(token);
}

}  // namespace

void connect_report_context() {
    set_report_context({line_of_token, name_of_file, kind_of_file, mode_of_condition,
                        current_function_name, flush_preprocessed, column_of_token});
}

}  // namespace pass1
