// The findings in each output format.  pass1 names files as it opened them,
// relative to its working directory, so for the gnu and sarif formats the
// names of a unit checked in another directory (a compile_commands entry,
// a file found below a directory) are joined to that directory; in the text
// format absolute names below nerak's directory are made relative to it.
#include "nerak/report_writer.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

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

// -winc asked for on the command line: every "multiply included" is wanted.
bool include_warnings_asked(const command_options& opts) {
    for (const std::string& f : opts.pass1_flags)
        if (f.size() >= 5 && f[0] == '-' && f[1] == 'w' && strncasecmp(f.c_str() + 2, "inc", 3) == 0 &&
            (f.size() == 5 || f[5] == '+'))
            return true;
    return false;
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

// The option that turns a pass1 finding off, for the gnu format's bracket.
std::string off_option_of(const message_rule& rule) {
    return rule.switch_name.empty() ? "" : "-w-" + rule.switch_name;
}

// And of a pass2 finding: only the should-be-static one has an option.
std::string pass2_off_option(const message_rule& rule) {
    return rule.id == "P2-" + std::to_string(pass2::msg_should_be_static + 1) ? "--no-static-check" : "";
}

diag_line as_diag_line(const channel_finding& f) {
    diag_line d;
    d.type = line_type::diagnostic;
    d.level = f.kind == "warning" ? severity::warning : severity::error;
    d.internal = f.kind == "internal";
    d.file = f.file;
    d.line = f.line;
    d.message = f.message();
    return d;
}

}  // namespace

report_writer::report_writer(const command_options& opts, progress& bar)
    : format_(opts.format), crlf_(opts.crlf), bar_(bar), selection_(selection_of(opts)),
      colour_(colour_wanted(opts.colour)), per_unit_(opts.per_unit),
      keep_guarded_(include_warnings_asked(opts)), root_given_(!opts.source_root.empty()), html_dir_(opts.html_dir) {
    sarif_.set_root(opts.source_root);
}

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

report_writer::channel_verdict report_writer::judge(const channel_finding& f, const std::string& file) {
    if (f.pass == 1 && f.msg == 130 && f.header_guarded && !keep_guarded_) return channel_verdict::dropped;
    // A run's fatal or internal error is about that run: never a repeat.
    bool about_the_run = f.kind == "fatal" || f.kind == "internal";
    if (!per_unit_ && !about_the_run) {
        std::string key = std::to_string(f.pass) + '\n' + std::to_string(f.msg) + '\n' + file + '\n' +
                          std::to_string(f.line) + '\n' + f.message();
        auto [at, fresh] = seen_.emplace(key, unit_number_);
        if (!fresh && at->second != unit_number_) return channel_verdict::dropped;
    }
    return f.suppressed ? channel_verdict::in_source : channel_verdict::show;
}

// The text lines of a unit, each diagnostic matched to the channel's
// finding that printed it (the next unmatched one of the same place and
// message); a line whose finding is not reported is left out.
void report_writer::text_from_channel(const source_unit& unit, const std::vector<diag_line>& lines,
                                      const channel_record& channel, std::string* to, matched_findings* taken) {
    for (const diag_line& d : lines) {
        if (d.type == line_type::diagnostic) {
            // The search starts at the first finding not yet matched: the
            // lines come in the order the findings were composed.
            const channel_finding* match = nullptr;
            size_t& first = taken->first_free;
            while (first < channel.findings.size() && taken->flags[first]) first++;
            for (size_t k = first; k < channel.findings.size() && !match; k++) {
                const channel_finding& f = channel.findings[k];
                if (taken->flags[k] || !f.printed || f.line != d.line || f.file != d.file || f.message() != d.message)
                    continue;
                taken->flags[k] = true;
                match = &f;
            }
            std::string path = path_from(unit.dir, slashed(d.file.empty() ? unit.path : d.file));
            std::string file = shown_path(path);
            message_rule rule = match ? pass1_rule_of(match->msg, match->switch_name, d.internal)
                                      : pass1_rule(d.message, d.internal);
            if (match && judge(*match, file) != channel_verdict::show) continue;
            if (!shows(d, rule)) continue;
            // Left out of the text when disabled, suppressed or in the baseline.
            std::string fingerprint;
            if (judged(rule, file, path, d.line, &fingerprint) != verdict::report) continue;
            // The channel's finding where there is one, as --format=html has it.
            if (match) {
                std::string channel_path = path_from(unit.dir, slashed(match->file.empty() ? unit.path : match->file));
                keep_for_html(1, rule, as_diag_line(*match), shown_path(channel_path), channel_path, match->line,
                              match->col);
            } else {
                keep_for_html(1, rule, d, file, path, d.line, 0);
            }
        }
        count(d);
        *to += coloured_text_line(escape_controls(relative_names(named_from(unit, d))), d) + line_end();
    }
}

// The gnu and sarif findings of a unit from its channel.
void report_writer::findings_from_channel(const source_unit& unit, const channel_record& channel,
                                          std::string* text) {
    for (const channel_finding& f : channel.findings) {
        if (!f.printed) continue;
        std::string path = path_from(unit.dir, slashed(f.file.empty() ? unit.path : f.file));
        std::string file = shown_path(path);
        channel_verdict cv = judge(f, file);
        if (cv == channel_verdict::dropped) continue;
        diag_line d = as_diag_line(f);
        message_rule rule = pass1_rule_of(f.msg, f.switch_name, d.internal);
        if (!shows(d, rule)) continue;
        std::string fingerprint;
        verdict v = judged(rule, file, path, f.line, &fingerprint);
        if (v == verdict::report && cv == channel_verdict::in_source) v = verdict::suppressed_in_source;
        if (!reported_somewhere(v)) continue;
        if (v == verdict::report) count(d), keep_for_html(1, rule, d, file, path, f.line, f.col);
        if (format_ == output_format::gnu) {
            *text += gnu_line(file, f.line, d, off_option_of(rule), f.col);
            continue;
        }
        sarif_result r{rule, d.level, d.message, file, f.line, "", 0, f.col, fingerprint, "", ""};
        mark_suppression(v, &r);
        sarif_.add(std::move(r));
    }
}

verdict report_writer::judged(const message_rule& rule, const std::string& file, const std::string& path, int line,
                              std::string* fingerprint) {
    if (format_ == output_format::sarif || filter_.has_baseline())
        *fingerprint = line_fingerprint(rule.id, file, sources_.line(path, line));
    return filter_.judge(rule, file, *fingerprint);
}

// Whether a finding with this verdict appears in the output: in the text
// and gnu formats only one that is reported; in SARIF also one suppressed
// by --suppress or in the source, as a suppressed result.
bool report_writer::reported_somewhere(verdict v) const {
    if (v == verdict::report) return true;
    return format_ == output_format::sarif && (v == verdict::suppressed || v == verdict::suppressed_in_source);
}

void report_writer::mark_suppression(verdict v, sarif_result* r) const {
    if (v == verdict::suppressed) {
        r->suppression_kind = "external";
        r->suppression_justification = filter_.suppressed_by();
    } else if (v == verdict::suppressed_in_source) {
        r->suppression_kind = "inSource";
    }
}

void report_writer::keep_for_html(int pass, const message_rule& rule, const diag_line& d, const std::string& file,
                                  const std::string& path, int line, int col) {
    if (html_dir_.empty()) return;
    html_.add({pass, rule, d.level, d.message, file, path, line, col});
}

// The headers a unit read, for their pages' lists of the files that read them.
void report_writer::keep_includes(const source_unit& unit, const channel_record& channel) {
    if (html_dir_.empty()) return;
    // The main file by the channel's name, as the findings name it.
    std::string main = unit.path;
    for (const channel_file& f : channel.files)
        if (f.includer.empty()) main = f.file;
    main = shown_path(path_from(unit.dir, slashed(main)));
    for (const channel_file& f : channel.files)
        if (!f.includer.empty()) html_.add_include(shown_path(path_from(unit.dir, slashed(f.file))), main);
}

void report_writer::count(const diag_line& d) {
    if (d.type != line_type::diagnostic) return;
    (d.level == severity::warning ? warnings_ : errors_)++;
}

std::string report_writer::gnu_line(const std::string& file, int line, const diag_line& d,
                                    const std::string& off_option, int col) const {
    std::string place = file;
    if (line > 0) {
        place += ':';
        place += std::to_string(line);
        if (col > 0) {
            place += ':';
            place += std::to_string(col);
        }
    }
    place += ":";
    std::string kind = d.level == severity::warning ? "warning:" : "error:";
    std::string out = escape_controls(d.message);
    if (d.internal) out = "internal error: " + out;
    if (!off_option.empty()) out += " [" + off_option + "]";
    if (!colour_) return escape_controls(place) + " " + kind + " " + out + "\n";
    return bold + escape_controls(place) + plain + " " + (d.level == severity::warning ? warning_colour : error_colour) +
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
void report_writer::unit_output(const source_unit& unit, const std::string& out, const std::string& err,
                                const channel_record& channel) {
    unit_number_++;
    keep_includes(unit, channel);
    std::string text, errors;
    if (channel.present) {
        std::vector<diag_line> out_lines = read_pass1_lines(out), err_lines = read_pass1_lines(err);
        if (format_ == output_format::text) {
            matched_findings taken{std::vector<bool>(channel.findings.size()), 0};
            text_from_channel(unit, out_lines, channel, &text, &taken);
            text_from_channel(unit, err_lines, channel, &errors, &taken);
        } else {
            // Lines that are no findings stay off the findings' stream.
            for (auto* lines : {&out_lines, &err_lines})
                for (const diag_line& d : *lines)
                    if (d.type == line_type::other && !d.text.empty()) errors += escape_controls(d.text) + "\n";
            findings_from_channel(unit, channel, &text);
        }
        if (!text.empty()) bar_.before_output(false), write_out(text);
        if (!errors.empty()) bar_.before_output(true), write_err(errors);
        return;
    }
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
        if (v == verdict::report && d.type == line_type::diagnostic) keep_for_html(1, rule, d, file, path, d.line, 0);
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
            text += gnu_line(file, d.line, d, off_option_of(rule));
            return;
        }
        sarif_result r{rule, d.level, d.message, file, d.line, "", 0, 0, fingerprint, "", ""};
        mark_suppression(v, &r);
        sarif_.add(std::move(r));
    };
    for (auto& d : read_pass1_lines(out)) take(d, false);
    for (auto& d : read_pass1_lines(err)) take(d, true);
    if (!text.empty()) bar_.before_output(false), write_out(text);
    if (!errors.empty()) bar_.before_output(true), write_err(errors);
}

// A bare header name of a library record (no directory, not a file here)
// is the bundled header of that name.
std::string report_writer::pass2_file(const std::string& name) const {
    std::string file = slashed(name);
    if (!file.empty() && file.find('/') == std::string::npos && !std::filesystem::exists(file))
        for (const std::string& dir : header_dirs_)
            if (std::filesystem::is_regular_file(dir + "/" + file)) return shown_path(dir + "/" + file);
    return shown_path(file);
}

// A pass2 line with each place at a library record's header ("in
// string.h(34)") named by the bundled header's path.
std::string report_writer::with_header_paths(const std::string& line, const std::string& message) const {
    pass2_finding f = pass2_rule(message);
    std::string out = line;
    for (auto [file, number] : {std::pair{f.file, f.line}, std::pair{f.related_file, f.related_line}}) {
        if (file.empty()) continue;
        std::string path = pass2_file(file);
        if (path == shown_path(slashed(file))) continue;
        std::string place = "in " + file + "(" + std::to_string(number) + ")";
        size_t at = out.rfind(place);
        if (at != std::string::npos) out.replace(at + 3, file.size(), path);
    }
    return out;
}

void report_writer::pass2_output(const std::string& out, const std::string& err, const channel_record& channel) {
    std::string text, errors;
    if (channel.present && format_ != output_format::text) {
        for (auto& d : read_pass2_lines(out))
            if (d.type != line_type::diagnostic && !d.text.empty()) errors += escape_controls(d.text) + "\n";
        std::set<std::string> reported;
        for (const channel_finding& f : channel.findings) {
            // pass2 repeats a finding for each library module that has the
            // name: one report of it is enough.
            if (!f.printed || (!per_unit_ && !reported.insert(std::to_string(f.msg) + '\n' + f.text).second))
                continue;
            diag_line d;
            d.type = line_type::diagnostic;
            d.level = f.kind == "warning" ? severity::warning : severity::error;
            d.message = relative_names(f.text);
            message_rule rule = pass2_rule_of(f.msg);
            if (!shows(d, rule)) continue;
            std::string file = f.file.empty() ? "" : pass2_file(f.file);
            std::string fingerprint;
            verdict v = judged(rule, file, file, f.line, &fingerprint);
            if (!reported_somewhere(v)) continue;
            if (v == verdict::report) count(d), keep_for_html(2, rule, d, file, file, f.line, 0);
            // The related place is the text's other one (a duplicate's first definition).
            pass2_finding places = pass2_rule(f.text);
            if (format_ == output_format::gnu) {
                text += gnu_line(file.empty() ? "pass2" : file, f.line, d, pass2_off_option(rule));
                continue;
            }
            sarif_result r{rule, d.level, d.message, file, f.line,
                           places.related_file.empty() ? "" : pass2_file(places.related_file), places.related_line,
                           0, fingerprint, "", ""};
            mark_suppression(v, &r);
            sarif_.add(std::move(r));
        }
        if (!text.empty()) bar_.before_output(false), write_out(text);
        if (!errors.empty()) bar_.before_output(true), write_err(errors);
        pass_errors(err);
        return;
    }
    std::set<std::string> reported;
    for (auto& d : read_pass2_lines(out)) {
        if (channel.present && !per_unit_ && d.type == line_type::diagnostic && !reported.insert(d.text).second)
            continue;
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
        if (v == verdict::report && d.type == line_type::diagnostic) keep_for_html(2, f.rule, d, file, file, f.line, 0);
        if (format_ == output_format::text) {
            std::string line = relative_names(d.text);
            if (d.type == line_type::diagnostic) line = with_header_paths(line, d.message);
            text += coloured_text_line(escape_controls(line), d) + line_end();
            continue;
        }
        if (d.type != line_type::diagnostic) {
            if (!d.text.empty()) errors += escape_controls(d.text) + "\n";
            continue;
        }
        if (format_ == output_format::gnu) {
            text += gnu_line(file.empty() ? "pass2" : file, f.line, d, pass2_off_option(f.rule));
            continue;
        }
        sarif_result r{f.rule, d.level, d.message, file, f.line,
                       f.related_file.empty() ? "" : pass2_file(f.related_file), f.related_line, 0, fingerprint, "", ""};
        mark_suppression(v, &r);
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
    html_.add_failure(text);
}

void report_writer::note(const std::string& text) {
    bar_.clear();
    complain("%s", text.c_str());
}

void report_writer::finish(int files) {
    bar_.clear();
    if (format_ == output_format::sarif) write_out(sarif_.text());
    if (!html_dir_.empty()) html_.write(html_dir_, command_line_, files);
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
