// The SARIF 2.1.0 log of a run: one run of the tool "nerak", a rule for
// each message that was reported (its catalogue number, text and warning
// switch), a result for each diagnostic, and the failures of the passes as
// tool execution notifications.
#pragma once
#include <string>
#include <vector>

#include "nerak/diag_lines.h"
#include "nerak/message_rules.h"

namespace nerak {

struct sarif_result {
    message_rule rule;
    severity level;
    std::string message;
    std::string file;  // empty: no place
    int line = 0;
    std::string related_file;
    int related_line = 0;
    int col = 0;              // 0: not known
    std::string fingerprint;  // partialFingerprints[line_fingerprint_key]
    // A result silenced but kept in the log: "external" (--suppress, with
    // the option as justification) or "inSource"; empty when it is not.
    std::string suppression_kind, suppression_justification;
};

class sarif_log {
public:
    // The project root that file URIs are relative to (uriBaseId SRCROOT);
    // empty: the current directory.
    void set_root(const std::string& dir) { root_ = dir; }
    void add(sarif_result r) { results_.push_back(std::move(r)); }
    void add_failure(const std::string& text) { failures_.push_back(text); }
    std::string text() const;  // the whole log, ending in a line feed

private:
    std::string root_;
    std::vector<sarif_result> results_;
    std::vector<std::string> failures_;
};

// A file name as a URI reference: relative names stay relative, absolute
// ones become file:// URIs; bytes outside the unreserved set are %-encoded.
std::string file_uri(const std::string& name);

}  // namespace nerak
