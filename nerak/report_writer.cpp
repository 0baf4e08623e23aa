// The findings in each output format.  pass1 names files as it opened them,
// relative to its working directory, so for the gnu and sarif formats the
// names of a unit checked in another directory (a compile_commands entry,
// a file found below a directory) are joined to that directory; in the text
// format absolute names below nerak's directory are made relative to it.
#include "nerak/report_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "nerak/message_rules.h"
#include "nerak/output_sink.h"
#include "nerak/exit_status.h"
#include "pass2/report.h"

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

// Colour on standard output: asked for, or automatic on a terminal that
// can show it.
bool colour_wanted(colour_mode mode) {
    if (mode != colour_mode::automatic) return mode == colour_mode::always;
    const char* no_colour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    if (no_colour && *no_colour) return false;
    if (!term || std::strcmp(term, "dumb") == 0) return false;
    return isatty(1) == 1;
}

const char* const bold = "\033[1m";
const char* const warning_colour = "\033[1;35m";
const char* const error_colour = "\033[1;31m";
const char* const plain = "\033[0m";

std::string counted(int n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

report_writer::report_writer(const command_options& opts, progress& bar)
    : format_(opts.format), crlf_(opts.crlf), bar_(bar), selection_(selection_of(opts)),
      colour_(colour_wanted(opts.colour)) {}

// Whether the finding is shown; one left out is counted apart.
bool report_writer::shows(const diag_line& d, const message_rule& rule) {
    if (d.type != line_type::diagnostic || shown(selection_, rule)) return true;
    hidden_++;
    return false;
}

// The kind word at the start of a pass's line, in its colour.
std::string report_writer::coloured_text_line(const std::string& line, const diag_line& d) const {
    if (!colour_ || d.type != line_type::diagnostic) return line;
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return line;
    size_t end = line.find_first_of(" :", start);
    if (d.internal) end = line.find(':', start);
    if (end == std::string::npos) return line;
    return line.substr(0, start) + (d.level == severity::warning ? warning_colour : error_colour) +
           line.substr(start, end - start) + plain + line.substr(end);
}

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
                                    const std::string& off_option) const {
    std::string place = file;
    if (line > 0) {
        place += ':';
        place += std::to_string(line);
    }
    place += ":";
    std::string kind = d.level == severity::warning ? "warning:" : "error:";
    std::string out = escape_controls(d.message);
    if (d.internal) out = "internal error: " + out;
    if (!off_option.empty()) out += " [" + off_option + "]";
    if (!colour_) return escape_controls(place) + " " + kind + " " + out + "\n";
    return bold + escape_controls(place) + plain + " "
    "" + (d.level == severity::warning ? warning_colour : error_colour) +
           kind + plain + " " + out + "\n";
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
        message_rule rule;
        if (d.type == line_type::diagnostic) rule = pass1_rule(d.message, d.internal);
        if (!shows(d, rule)) return;
        std::string path, file, fingerprint;
        verdict v = verdict::report;
        if (d.type == line_type::diagnostic) {
            path = path_from(unit.dir, slashed(d.file.empty() ? unit.path : d.file));
            file = shown_path(path);
            v = judged(rule, file, path, d.line, &fingerprint);
            if (v == verdict::report && d.suppressed_in_source) v = verdict::suppressed_in_source;
            if (v == verdict::disabled || v == verdict::in_baseline) return;
            if ((v == verdict::suppressed || v == verdict::suppressed_in_source) && format_ != output_format::sarif)
                return;
        }
        if (v == verdict::report) count(d);
        if (format_ == output_format::text) {
            (from_err ? errors : text) +=
                coloured_text_line(escape_controls(relative_names(named_from(unit, d))), d) + line_end();
            return;
        }
        if (d.type == line_type::header) return;
        if (d.type == line_type::other) {  // not a finding: kept off the findings' stream
            if (!d.text.empty()) errors += escape_controls(d.text) + "\n";
            return;
        }
        if (format_ == output_format::gnu) {
            text += gnu_line(file, d.line, d, rule.switch_name.empty() ? "" : "-w-" + rule.switch_name);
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
        pass2_finding f;
        if (d.type == line_type::diagnostic) f = pass2_rule(d.message);
        if (!shows(d, f.rule)) continue;
        verdict v = verdict::report;
        std::string file, fingerprint;
        if (d.type == line_type::diagnostic) {
            file = f.file.empty() ? "" : pass2_file(f.file);
            v = judged(f.rule, file, file, f.line, &fingerprint);
            if (v == verdict::disabled || v == verdict::in_baseline) continue;
            if (v == verdict::suppressed && format_ != output_format::sarif) continue;
        }
        if (v == verdict::report) count(d);
        if (format_ == output_format::text) {
            text += coloured_text_line(escape_controls(relative_names(d.text)), d) + line_end();
            continue;
        }
        if (d.type != line_type::diagnostic) {
            if (!d.text.empty()) errors += escape_controls(d.text) + "\n";
            continue;
        }
        bool static_finding = f.rule.id == "P2-" + std::to_string(pass2::msg_should_be_static + 1);
        if (format_ == output_format::gnu) {
            text += gnu_line(file.empty() ? "pass2" : file, f.line, d, static_finding ? "--no-static-check" : "");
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

void report_writer::finish(int files) {
    bar_.clear();
    if (format_ == output_format::sarif) write_out(sarif_.text());
    if (isatty(2) != 1) return;
    std::string line = counted(errors_, "error") + ", " + counted(warnings_, "warning") + " in " +
                       counted(files, "file");
    if (hidden_) line += " (" + counted(hidden_, "style finding") + " not shown: --style shows them)";
    write_err(line + "\n");
}

int report_writer::status() const {
    if (failed_) return exit_failed;
    if (errors_) return exit_errors;
    return warnings_ ? exit_warnings : exit_clean;
}

}  // namespace nerak
