// The findings in each output format.  pass1 names files as it opened them,
// relative to its working directory, so for the gnu and sarif formats the
// names of a unit checked in another directory (a compile_commands entry,
// a file found below a directory) are joined to that directory; in the text
// format absolute names below nerak's directory are made relative to it.
#include "nerak/report_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "nerak/message_rules.h"
#include "nerak/output_sink.h"
#include "nerak/exit_status.h"

namespace nerak {

namespace {

// pass1 joins include directories and names with a DOS backslash; an
// editor on this system wants the slash.
std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// A pass's line in the text format with the names below nerak's working
// directory made relative to it, as the user names them: a unit checked
// in its own directory is given to the passes by its absolute path.
std::string relative_names(const std::string& text) {
    static const std::string here = [] {
        std::error_code ec;
        std::string d = std::filesystem::current_path(ec).string();
        return ec || d == "/" ? std::string() : d + "/";
    }();
    if (here.empty() || text.find(here) == std::string::npos) return text;
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = text.find(here, at)) != std::string::npos; at = hit + here.size()) {
        // Only at the start of a name: the line's start, after a blank,
        // a quote or an opening parenthesis.
        bool starts_name = hit == 0 || std::strchr(" \t'\"(", text[hit - 1]) != nullptr;
        out.append(text, at, hit - at);
        if (!starts_name) out += here;
    }
    return out + text.substr(at);
}

// A pass1 line of a unit checked in another directory, with the file it
// names (relative to that directory) joined to it.
std::string named_from(const source_unit& unit, const diag_line& d) {
    if (unit.dir.empty() || d.file.empty() || d.file[0] == '/') return d.text;
    size_t at = d.text.find(d.file);
    if (at == std::string::npos) return d.text;
    std::string joined = path_from(unit.dir, slashed(d.file));
    return d.text.substr(0, at) + joined + d.text.substr(at + d.file.size());
}

}  // namespace

report_writer::report_writer(const command_options& opts, progress& bar)
    : format_(opts.format), crlf_(opts.crlf), bar_(bar) {}

verdict report_writer::judged(const message_rule& rule, const std::string& file, const std::string& path, int line,
                              std::string* fingerprint) {
    if (format_ == output_format::sarif || filter_.has_baseline())
        *fingerprint = line_fingerprint(rule.id, file, sources_.line(path, line));
    return filter_.judge(rule, file, *fingerprint);
}

void report_writer::count(const diag_line& d) {
    if (d.type != line_type::diagnostic) return;
    (d.level == severity::warning ? warnings_ : errors_)++;
}

std::string report_writer::gnu_line(const std::string& file, int line, const diag_line& d,
                                    const std::string& sw) const {
    std::string out = file;
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
    }
    out += ": ";
    out += d.level == severity::warning ? "warning: " : "error: ";
    if (d.internal) out += "internal error: ";
    out += d.message;
    if (!sw.empty()) {
        out += " [";
        out += sw;
        out += ']';
    }
    return escape_controls(out) + "\n";
}

// A pass's standard error goes to nerak's, line ends as in the text format.
void report_writer::pass_errors(const std::string& err) {
    if (err.empty()) return;
    std::string text;
    for (auto& l : joined_lines(err)) text += escape_controls(l) + line_end();
    bar_.before_output(true);
    write_err(text);
}

// pass1's diagnostics are on its standard output, except those raised
// before its output is chosen (a bad -D), which are on its standard error:
// those count too, and in the gnu and sarif formats join the others.
void report_writer::unit_output(const source_unit& unit, const std::string& out, const std::string& err) {
    std::string text, errors;
    auto take = [&](const diag_line& d, bool from_err) {
        bool finding = d.type == line_type::diagnostic;
        bool judge = finding && (format_ != output_format::text || filter_.active() || d.suppressed_in_source);
        std::string path, file, fingerprint;
        message_rule rule;
        verdict v = verdict::report;
        if (judge) {
            path = path_from(unit.dir, slashed(d.file.empty() ? unit.path : d.file));
            file = shown_path(path);
            rule = pass1_rule(d.message, d.internal);
            v = judged(rule, file, path, d.line, &fingerprint);
            if (v == verdict::report && d.suppressed_in_source) v = verdict::suppressed_in_source;
            if (v == verdict::disabled || v == verdict::in_baseline) return;
            if ((v == verdict::suppressed || v == verdict::suppressed_in_source) && format_ != output_format::sarif)
                return;
        }
        if (v == verdict::report) count(d);
        if (format_ == output_format::text) {
            (from_err ? errors : text) += escape_controls(relative_names(named_from(unit, d))) + line_end();
            return;
        }
        if (d.type == line_type::header) return;
        if (d.type == line_type::other) {  // not a finding: kept off the findings' stream
            if (!d.text.empty()) errors += escape_controls(d.text) + "\n";
            return;
        }
        if (format_ == output_format::gnu) {
            text += gnu_line(file, d.line, d, rule.switch_name);
            return;
        }
        sarif_result r{rule, d.level, d.message, file, d.line, "", 0, fingerprint, "", ""};
        if (v == verdict::suppressed) {
            r.suppression_kind = "external";
            r.suppression_justification = filter_.suppressed_by();
        } else if (v == verdict::suppressed_in_source) {
            r.suppression_kind = "inSource";
        }
        sarif_.add(std::move(r));
    };
    for (auto& d : read_pass1_lines(out)) take(d, false);
    for (auto& d : read_pass1_lines(err)) take(d, true);
    if (!text.empty()) bar_.before_output(false), write_out(text);
    if (!errors.empty()) bar_.before_output(true), write_err(errors);
}

std::string report_writer::pass2_file(const std::string& name) const { return shown_path(slashed(name)); }

void report_writer::pass2_output(const std::string& out, const std::string& err) {
    std::string text, errors;
    for (auto& d : read_pass2_lines(out)) {
        d.message = relative_names(d.message);
        verdict v = verdict::report;
        pass2_finding f;
        std::string file, fingerprint;
        if (d.type == line_type::diagnostic && (format_ != output_format::text || filter_.active())) {
            f = pass2_rule(d.message);
            file = f.file.empty() ? "" : pass2_file(f.file);
            v = judged(f.rule, file, file, f.line, &fingerprint);
            if (v == verdict::disabled || v == verdict::in_baseline) continue;
            if (v == verdict::suppressed && format_ != output_format::sarif) continue;
        }
        if (v == verdict::report) count(d);
        if (format_ == output_format::text) {
            text += escape_controls(relative_names(d.text)) + line_end();
            continue;
        }
        if (d.type != line_type::diagnostic) {
            if (!d.text.empty()) errors += escape_controls(d.text) + "\n";
            continue;
        }
        if (format_ == output_format::gnu) {
            text += gnu_line(file.empty() ? "pass2" : file, f.line, d, "");
            continue;
        }
        sarif_result r{f.rule, d.level, d.message, file, f.line,
                       f.related_file.empty() ? "" : pass2_file(f.related_file), f.related_line, fingerprint, "", ""};
        if (v == verdict::suppressed) {
            r.suppression_kind = "external";
            r.suppression_justification = filter_.suppressed_by();
        }
        sarif_.add(std::move(r));
    }
    if (!text.empty()) bar_.before_output(false), write_out(text);
    if (!errors.empty()) bar_.before_output(true), write_err(errors);
    pass_errors(err);
}

void report_writer::failure(const std::string& text) {
    failed_ = true;
    bar_.clear();
    complain("%s", text.c_str());
    sarif_.add_failure(text);
}

void report_writer::note(const std::string& text) {
    bar_.clear();
    complain("%s", text.c_str());
}

void report_writer::finish() {
    bar_.clear();
    if (format_ == output_format::sarif) write_out(sarif_.text());
}

int report_writer::status() const {
    if (failed_) return exit_failed;
    if (errors_) return exit_errors;
    return warnings_ ? exit_warnings : exit_clean;
}

}  // namespace nerak
