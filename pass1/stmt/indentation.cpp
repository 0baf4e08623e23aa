// The indentation checks: the leading blanks of the lines where statements
// begin, compared as bytes.  A for or while whose body is a ';' on the
// line of its ')' and whose next statement is indented deeper than the
// loop's line (sem); an unbraced body of if, else, while or for on a line
// of its own, deeper than the keyword's, and a next statement at the very
// same indentation (ind).  Expectations live only until the next token is
// taken: a '}' or an else between the body and the next statement ends
// them.
#include "pass1/stmt/indentation.h"

#include <cstring>

#include "pass1/preproc/lexer.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

bool same_indent(const line_indent& a, const line_indent& b) {
    return a.known && b.known && a.length == b.length && std::memcmp(a.text, b.text, a.length) == 0;
}

bool deeper_indent(const line_indent& outer, const line_indent& inner) {
    return outer.known && inner.known && inner.length > outer.length &&
           std::memcmp(outer.text, inner.text, outer.length) == 0;
}

}  // namespace

line_indent current_indent() {
    line_indent in;
    if (lexer.token_offset < 0) return in;
    const char* p = src.main_buffer.base + lexer.token_offset;
    int length = 0;
    int first = line_indentation(p, &length);
    if (first < 0 || length > int(sizeof in.text)) return in;
    in.known = true;
    in.first = first == 1;
    in.length = uint8_t(length);
    std::memcpy(in.text, src.main_buffer.line_start, size_t(length));
    return in;
}

line_indent body_indent(const line_indent& keyword) {
    int t = peek_token();
    if (!keyword.known || t == tk_lbrace || t == tk_semi) return {};
    line_indent in = current_indent();
    return in.first && deeper_indent(keyword, in) ? in : line_indent{};
}

void expect_after_body(bool stray_semicolon, const char* word, const line_indent& guard, int32_t line) {
    if (!guard.known || !warn_on(stray_semicolon ? sw_sem : sw_ind)) return;
    int64_t mark = tokens_taken();
    if (mark != stmt.expectation_mark) {
        stmt.expectation_mark = mark;
        stmt.expectation_count = 0;
    }
    if (stmt.expectation_count < indent_expectation_room)
        stmt.expectations[stmt.expectation_count++] = {stray_semicolon, word, guard, line};
}

void indentation_check() {
    if (stmt.expectation_count == 0) return;
    bool next = tokens_taken() == stmt.expectation_mark + 1;
    int count = stmt.expectation_count;
    stmt.expectation_count = 0;
    if (!next) return;
    line_indent here = current_indent();
    if (!here.known || !here.first) return;
    for (int i = 0; i < count; i++) {
        const indent_expectation& e = stmt.expectations[i];
        if (e.stray_semicolon && deeper_indent(e.guard, here)) {
            report_at(e.line, msg::stray_semicolon, e.word);
            return;
        }
        if (!e.stray_semicolon && same_indent(e.guard, here)) {
            report(msg::misleading_indentation, e.word);
            return;
        }
    }
}

}  // namespace pass1
