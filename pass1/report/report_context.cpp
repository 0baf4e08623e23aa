// The hooks of report_context and their neutral answers.
#include "pass1/report/report_context.h"

namespace pass1 {

namespace {

int no_line() { return 0; }
const char* no_name() { return nullptr; }
int no_mode() { return 0; }
void nothing() {}

// Filled by position, so the order must follow the struct's members; the last no_line answers
// token_column, where 0 means not known.
constexpr report_context neutral = {no_line, no_name, no_mode, no_mode, no_name, nothing, no_line};

report_context hooks = neutral;

}  // namespace

const report_context& report_hooks() { return hooks; }

// Replaces the whole set: a null member goes back to its neutral answer, not to the hook installed
// before, so an empty report_context undoes an installation.
void set_report_context(const report_context& given) {
    hooks.token_line = given.token_line ? given.token_line : neutral.token_line;
    hooks.file_name = given.file_name ? given.file_name : neutral.file_name;
    hooks.file_kind = given.file_kind ? given.file_kind : neutral.file_kind;
    hooks.if_mode = given.if_mode ? given.if_mode : neutral.if_mode;
    hooks.function_name = given.function_name ? given.function_name : neutral.function_name;
    hooks.before_fatal_exit = given.before_fatal_exit ? given.before_fatal_exit : neutral.before_fatal_exit;
    hooks.token_column = given.token_column ? given.token_column : neutral.token_column;
}

}  // namespace pass1
