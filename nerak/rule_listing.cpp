// Listing the rules.  pass1's rules are its catalogue entries that a check
// reports, in catalogue order, then pass2's in the order of its table.
#include "nerak/rule_listing.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "nerak/command_line.h"
#include "pass1/report/message_catalogue.h"
#include "pass2/report.h"

namespace nerak {

std::vector<listed_rule> all_rules() {
    // The switch names joined below come from the table this call sets up, so it comes first. It
    // also puts the switches back to their defaults; a rule_selection made earlier keeps its own
    // copy and does not change.
    pass1::reset_warning_switches();
    std::vector<listed_rule> rules;
    // The number is the index into the catalogue here, and entry 0 is not a rule: n = 7 reads
    // message_catalogue[7] and becomes P1-007.
    for (int n = 1; n < pass1::message_count; n++) {
        const nerak_rules::rule_info* info = rule_info(1, n);
        if (!info) continue;
        char id[16];
        std::snprintf(id, sizeof id, "P1-%03d", n);
        std::string sw;
        // The names are joined by bare commas; switch_text and default_text split them there
        // again.
        for (int s : switches_of(n))
            sw += (sw.empty() ? "" : ",") + std::string(pass1::warning_switches[size_t(s)].name);
        rules.push_back({1, n, id, pass1::message_catalogue[n].text, sw, info});
    }
    // pass2's numbers start at 1 but its table at 0, so message 1 reads p2_messages[0], and
    // msg_should_be_static, an index, needs the + 1. The listings use info without testing it, so
    // each pass2 message needs rule data.
    for (int n = 1; n <= pass2::p2_message_count; n++)
        rules.push_back({2, n, "P2-" + std::to_string(n), pass2::p2_messages[n - 1].format,
                         n == pass2::msg_should_be_static + 1 ? "-T" : "", rule_info(2, n)});
    return rules;
}

namespace {

std::string padded(const std::string& s, size_t width) {
    // A text that fills its column still gets one space, so that two columns never run together:
    // at width 8, six characters get two spaces and eight get one.
    return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

// A table cell: '|' would end it.
std::string cell(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// How the document names what turns a rule off.
std::string switch_text(const listed_rule& r) {
    if (r.switches.empty()) return "none";
    // Of pass2's rules only the one with -T gets past the test above, since all_rules leaves the
    // switches of the others empty.
    if (r.pass == 2) return "pass2 `-T`, on in nerak unless `--no-static-check`";
    std::string out;
    size_t at = 0;
    // The last name has no comma after it, so the end of the text stands in for one. With
    // "abc,de", at goes 0, 4, 7; 7 is past the size 6 and ends the loop.
    while (at <= r.switches.size()) {
        size_t comma = r.switches.find(',', at);
        if (comma == std::string::npos) comma = r.switches.size();
        std::string name = r.switches.substr(at, comma - at);
        out += (out.empty() ? "" : ", ") + ("`" + name + "`");
        at = comma + 1;
    }
    return out;
}

// The anchor of a heading.
std::string lower(std::string s) {
    // The cast is needed because tolower is undefined for a negative char.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whether nerak reports the rule by default, and if not what turns it on.
std::string default_text(const listed_rule& r, const rule_selection& defaults) {
    if (rule_on(defaults, r.pass, r.number)) return "On by default.";
    // What is left is off for one of two reasons: every switch of the rule is off, or pass1
    // reports it and nerak hides it as style. One switch that is on rules out the first.
    bool switched_off = r.pass == 1 && !r.switches.empty();
    // The pass is tested inside the loop because switches_of takes pass1 numbers; what it finds
    // for a pass2 number must not count.
    for (int sw : switches_of(r.number))
        if (r.pass == 1 && defaults.switch_on[size_t(sw)]) switched_off = false;
    if (switched_off) {
        // One switch is enough, so the first is named; without a comma, substr takes the whole
        // text.
        std::string name = r.switches.substr(0, r.switches.find(','));
        return "Off by default: pass1 reports it with `-w" + name + "`, which also shows it.";
    }
    return "Not shown by default: `--style` shows it.";
}

}  // namespace

std::string list_checks(const rule_selection& sel) {
    std::string out = padded("RULE", 8) + padded("SWITCH", 16) + padded("CLASS", 13) + padded("ON", 5) +
                      "DESCRIPTION\n";
    // The selection decides only the ON column; rules that are off are listed too.
    for (const listed_rule& r : all_rules()) {
        out += padded(r.id, 8) + padded(r.switches.empty() ? "-" : r.switches, 16) +
               padded(nerak_rules::class_name(r.info->cls), 13) +
               padded(rule_on(sel, r.pass, r.number) ? "on" : "off", 5) + r.info->description + "\n";
    }
    return out;
}

std::string rule_status_text(const listed_rule& r) {
    // Empty options, not the user's, so that the text tells what nerak does when given no options.
    rule_selection defaults = selection_of(command_options{});
    return std::string("Class: ") + nerak_rules::class_name(r.info->cls) + ". Switch: " + switch_text(r) + ". " +
           default_text(r, defaults);
}

std::string checks_document() {
    rule_selection defaults = selection_of(command_options{});
    std::vector<listed_rule> rules = all_rules();
    std::string out =
        "# Checks\n\n"
        "Every finding of pass1 and pass2 is a rule: `P1-NNN` is entry NNN of pass1's message catalogue, "
        "`P2-N` message N of pass2. Each rule has a class:\n\n"
        "- **bug**: code that is wrong, or very likely not what was meant;\n"
        "- **portability**: code whose meaning depends on the compiler or the machine;\n"
        "- **style**: matters of form, naming and unused code.\n\n"
        "`nerak` shows bug and portability findings by default; `--style` adds the style findings, and "
        "turning a switch on by name (`-wfbr`) shows that switch's findings whatever their class. "
        "A switch turns its findings off with `-w-NAME`; `nerak --list-checks` prints this list with what "
        "the other options given select.\n\n"
        "This file is generated from the rule data by the build (`make_checks_doc`); a test checks that "
        "it is up to date.\n\n"
        "| Rule | Switch | Class | Default | Description |\n|---|---|---|---|---|\n";
    // The link target is the id in lower case, to match the anchor of the rule's heading further
    // down.
    for (const listed_rule& r : rules)
        out += "| [" + r.id + "](#" + lower(r.id) + ") | " + (r.switches.empty() ? "" : r.switches) + " | " +
               nerak_rules::class_name(r.info->cls) + " | " +
               (rule_on(defaults, r.pass, r.number) ? "on" : "off") + " | "
               "" + cell(r.info->description) + " |\n";
    for (const listed_rule& r : rules) {
        out += "\n## " + r.id + "\n\n`" + r.message + "`\n\n";
        out += rule_status_text(r) + "\n\n";
        out += std::string(r.info->description) + "\n\n";
        // Options are shown only along with an example. The closing fence follows the example
        // directly, so the example's text must end with a line end.
        if (*r.info->example) {
            out += "```c\n" + std::string(r.info->example) + "```\n\n";
            if (*r.info->options)
                out += std::string("With ") + (r.pass == 1 ? "pass1's" : "pass2's") + " `" + r.info->options +
                       "`.\n\n";
        }
        out += std::string("Fix: ") + r.info->fix + "\n";
    }
    return out;
}

}  // namespace nerak
