// Writing the findings of a run in the chosen format, in module order, and
// counting them for the exit status.
//   text   the passes' own lines, LF-terminated (CR LF with --crlf)
//   gnu    "file:line: warning: message [-w-switch]" for editors and CI logs
// Findings the rule selection leaves out (style, unless asked for) are
// neither written nor counted.  On a terminal the kind words are coloured
// (not with NO_COLOR or TERM=dumb), and a summary line ends the run on
// standard error when that is a terminal.
//   sarif  one SARIF 2.1.0 log, written when the run is over
//   html   the pages of html_report.h, written when the run is over (also
//          beside another format with --html)
#pragma once
#include <map>
#include <string>
#include <vector>

#include "nerak/channel_lines.h"

#include "nerak/command_line.h"
#include "nerak/diag_lines.h"
#include "nerak/finding_filter.h"
#include "nerak/fingerprints.h"
#include "nerak/html_report.h"
#include "nerak/progress.h"
#include "nerak/rule_selection.h"
#include "nerak/sarif_log.h"
#include "nerak/source_units.h"

namespace nerak {

class report_writer {
public:
    report_writer(const command_options& opts, progress& bar);

    // One pass1 run's standard output and error, and its finding channel
    // (read instead of the text where the run wrote one).
    void unit_output(const source_unit& unit, const std::string& out, const std::string& err,
                     const channel_record& channel);
    // pass2's.
    void pass2_output(const std::string& out, const std::string& err, const channel_record& channel);
    // A pass that failed, or an input that could not be checked: reported
    // on standard error now, and in the SARIF log.
    void failure(const std::string& text);
    // A pass that stopped at a limit the user set: said, but not a failure.
    void note(const std::string& text);
    // The SARIF log, and the summary line over files checked.
    void finish(int files);
    // The bundled headers' directories: a pass2 finding at a library
    // record's header is named by its path there.
    void header_dirs(std::vector<std::string> dirs) { header_dirs_ = std::move(dirs); }
    // The SARIF log's project root, unless --source-root named one.
    void default_source_root(const std::string& dir) {
        if (!root_given_) sarif_.set_root(dir);
    }

    // The command line the HTML report shows.
    void command_line(std::string text) { command_line_ = std::move(text); }

    // exit_clean, exit_warnings or exit_errors by what was reported, or
    // exit_failed after a failure.
    int status() const;

    // What is left out (filled before the first unit's output).
    finding_filter& filter() { return filter_; }

private:
    enum class channel_verdict { show, in_source, dropped };
    // Whether a finding of the channel is reported: a "multiply included"
    // of a header inside its defined guard is not (unless -winc was asked
    // for), nor a finding an earlier unit reported (unless --per-unit),
    // (a fatal or internal error excepted), and one silenced in the source
    // goes only to the SARIF log.
    channel_verdict judge(const channel_finding& f, const std::string& file);
    // The channel's findings that text lines were matched to.
    struct matched_findings {
        std::vector<bool> flags;
        size_t first_free;  // none before it is unmatched
    };
    void text_from_channel(const source_unit& unit, const std::vector<diag_line>& lines,
                           const channel_record& channel, std::string* to, matched_findings* taken);
    void findings_from_channel(const source_unit& unit, const channel_record& channel, std::string* text);
    // The filter's verdict on a finding of rule at line of file (the name
    // nerak shows; path is where nerak reads it), and its fingerprint.
    verdict judged(const message_rule& rule, const std::string& file, const std::string& path, int line,
                   std::string* fingerprint);
    bool reported_somewhere(verdict v) const;
    void mark_suppression(verdict v, sarif_result* r) const;
    std::string line_end() const { return crlf_ ? "\r\n" : "\n"; }
    void pass_errors(const std::string& err);
    void count(const diag_line& d);
    // A finding reported, kept for the HTML report when there is one.
    void keep_for_html(int pass, const message_rule& rule, const diag_line& d, const std::string& file,
                       const std::string& path, int line, int col);
    void keep_includes(const source_unit& unit, const channel_record& channel);
    bool shows(const diag_line& d, const message_rule& rule);
    std::string coloured_text_line(const std::string& line, const diag_line& d) const;
    // off_option: the option that turns the finding off, shown in brackets.
    std::string gnu_line(const std::string& file, int line, const diag_line& d, const std::string& off_option,
                         int col = 0) const;
    std::string pass2_file(const std::string& name) const;
    std::string with_header_paths(const std::string& line, const std::string& message) const;

    output_format format_;
    bool crlf_;
    progress& bar_;
    sarif_log sarif_;
    finding_filter filter_;
    source_lines sources_;
    rule_selection selection_;
    bool colour_;
    int warnings_ = 0, errors_ = 0, hidden_ = 0;
    bool failed_ = false;
    bool per_unit_, keep_guarded_, root_given_;
    int unit_number_ = 0;                  // the unit whose output is read, from 1
    std::map<std::string, int> seen_;
    std::vector<std::string> header_dirs_;      // finding key: the unit that reported it first
    std::string html_dir_, command_line_;
    html_report html_;
};

}  // namespace nerak
