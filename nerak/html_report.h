// The HTML report of a run: a directory of static pages to read in a
// browser, with no server and nothing fetched.
//   index.html       totals by severity and class, a bar chart of the
//                    findings by rule, the files with findings in a table
//                    that sorts (by a click, or by #sort=KEY / #sort=-KEY
//                    in the address: name, errors, warnings, total), the
//                    cross-module findings, the failures, the command
//                    line, version and date of the run
//   files/N.html     a file's source with line numbers and its findings
//                    under their lines (N: the file's place in name order);
//                    for a header, the files checked that read it
//   rules/ID.html    a rule found: its data, as --list-checks has it, and
//                    its findings
// Everything is sorted when the report is written, so the pages are the
// same whatever order the findings came in; the date is the run's, or
// SOURCE_DATE_EPOCH's when that is set.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "nerak/diag_lines.h"
#include "nerak/message_rules.h"

namespace nerak {

struct html_finding {
    int pass = 1;
    message_rule rule;
    severity level = severity::error;
    std::string message;
    std::string file;  // as nerak shows it; empty: no place
    std::string path;  // where nerak reads it
    int line = 0, col = 0;
};

class html_report {
public:
    // The passes' finding channel carries a byte of a name that is not
    // UTF-8 as its Latin-1 character; where only the name with those bytes
    // is a file, the report names the file by it.
    void add(html_finding f);
    // A header that a checked file read (both by the names nerak shows).
    void add_include(const std::string& header, const std::string& unit);
    void add_failure(const std::string& text) { failures_.push_back(text); }
    // Writes the pages into dir (made when missing); a write that fails
    // ends the run.
    void write(const std::string& dir, const std::string& command_line, int files_checked) const;

private:
    std::string on_disk(const std::string& name);
    std::map<std::string, std::string> disk_names_;
    std::vector<html_finding> findings_;
    std::map<std::string, std::set<std::string>> includers_;
    std::vector<std::string> failures_;
};

// The date shown: SOURCE_DATE_EPOCH (seconds) when set to a number, else
// now; "2027-01-04 09:30:00 UTC".
std::string report_date();

// The command line as a shell would take it back, from "nerak" (whatever
// path ran it) on: each argument in single
// quotes where it holds more than letters, digits and -_./=:,+@%.
std::string command_line_text(int argc, char** argv);

}  // namespace nerak
