// Writing the HTML report.  Each page is one string built from small
// pieces and written whole.  Every text that comes from the checked program
// or the passes goes through html_text; links are made only of the
// report's own names (file numbers, rule ids).  Each page's
// Content-Security-Policy allows no fetch at all, its style by hash and,
// on the index, its one script by hash, so a script that escaped the
// escaping still could not run.
#include "nerak/html_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "common/rule_info.h"
#include "nerak/exit_status.h"
#include "nerak/file_text.h"
#include "nerak/html_escape.h"
#include "nerak/rule_listing.h"
#include "nerak/sha256.h"
#include "nerak/version.h"

namespace nerak {

namespace {

// Collects the passes' findings and writes them as a directory of linked pages: an index, one page
// per file with findings and one per rule. html_report::add and add_include run first and gather
// findings and includes, bringing file names to the form the disk has. write then has sorted_data
// build one report_data, from which the page functions make their text without changing it. That
// structure points into the report's own list of findings, so the list must stay as it is until
// the last page is written. Links depend on the page numbers and "L" anchors being made the same
// way everywhere.
const char page_style[] =
    "body{font:14px/1.45 sans-serif;margin:1em 2em;color:#222;background:#fff}\n"
    "h1{font-size:1.4em}h2{font-size:1.15em;margin-top:1.6em}a{color:#15c}\n"
    "table{border-collapse:collapse}td,th{padding:2px 10px;border-bottom:1px solid #ddd;text-align:left}\n"
    "td.c,th.c{text-align:right}th[data-key]{cursor:pointer;user-select:none}\n"
    "th[aria-sort=ascending]::after{content:\" \\25B2\"}th[aria-sort=descending]::after{content:\" \\25BC\"}\n"
    ".error{color:#b00}.warning{color:#875300}.meta{color:#555}code,pre{font-family:monospace}\n"
    ".src{font:13px/1.4 monospace;border-top:1px solid #ddd}.part{content-visibility:auto;"
    "contain-intrinsic-size:auto 9000px}\n"
    ".l{white-space:pre;tab-size:8}.n{display:inline-block;width:7ch;margin-right:1.5ch;text-align:right;"
    "color:#999;text-decoration:none;user-select:none}\n"
    ".f{font:13px/1.4 sans-serif;margin:2px 0 5px 8.5ch;padding:2px 8px;border-left:3px solid;"
    "background:#fdf0ee}.f.warning{background:#fdf8e4}.f .r{font-family:monospace}\n"
    ".x{background:#fdd;color:#900}svg text{font:12px monospace;fill:#222}.bar.error{fill:#c33}"
    ".bar.warning{fill:#d9a000}\n";

// Sorts the files table by the key of #sort=KEY (ascending) or #sort=-KEY
// (descending); a click on a heading sets the fragment.  Rows carry their
// values as data attributes, and their place in name order breaks ties.
const char sort_script[] =
    "(function () {\n"
    "  var table = document.getElementById('files');\n"
    "  if (!table) return;\n"
    "  var body = table.tBodies[0], heads = table.tHead.rows[0].cells;\n"
    "  function sortBy(key, down) {\n"
    "    var rows = Array.prototype.slice.call(body.rows);\n"
    "    rows.sort(function (a, b) {\n"
    "      var d = Number(a.dataset[key]) - Number(b.dataset[key]);\n"
    "      return (down ? -d : d) || Number(a.dataset.name) - Number(b.dataset.name);\n"
    "    });\n"
    "    rows.forEach(function (r) { body.appendChild(r); });\n"
    "    table.dataset.sorted = (down ? '-' : '') + key;\n"
    "    for (var i = 0; i < heads.length; i++)\n"
    "      heads[i].setAttribute('aria-sort',\n"
    "                             heads[i].dataset.key !== key ? 'none' : down ? 'descending' : 'ascending');\n"
    "  }\n"
    "  function fromFragment() {\n"
    "    var m = /^#sort=(-?)(name|errors|warnings|total)$/.exec(location.hash);\n"
    "    if (m) sortBy(m[2], m[1] === '-');\n"
    "  }\n"
    "  for (var i = 0; i < heads.length; i++)\n"
    "    heads[i].addEventListener('click', function () {\n"
    "      var key = this.dataset.key, now = table.dataset.sorted;\n"
    "      var down = now === key ? true : now === '-' + key ? false : key !== 'name';\n"
    "      location.hash = 'sort=' + (down ? '-' : '') + key;\n"
    "    });\n"
    "  window.addEventListener('hashchange', fromFragment);\n"
    "  fromFragment();\n"
    "})();\n";

// A long file's lines go in parts that the browser lays out only when
// they come into view.
constexpr int lines_per_part = 500;
constexpr size_t source_limit = 64 * mib;

const char* kind_word(severity s) { return s == severity::warning ? "Warning" : "Error"; }
// These words are also the class selectors in page_style, for rows, boxes and chart bars, so a
// change here needs the same change there.
const char* kind_class(severity s) { return s == severity::warning ? "warning" : "error"; }

// The title goes in as it is, so callers escape it first. with_script must have the same value as
// in the page_end call of the same page, or the policy forbids the script that the page carries.
std::string page_head(const std::string& title, bool with_script) {
    // The hashes cover the exact bytes between the opening and closing tags. Even a newline added
    // around page_style or sort_script where they are written out would make the browser refuse
    // them.
    std::string policy = "default-src 'none'; style-src 'sha256-" + sha256_base64(page_style) + "'; script-src " +
                         (with_script ? "'sha256-" + sha256_base64(sort_script) + "'" : std::string("'none'")) +
                         "; base-uri 'none'; form-action 'none'";
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">\n"
           "<meta name=\"viewport\" content=\"width=device-width\">\n<title>" + title + "</title>\n<style>" +
           page_style + "</style>\n</head>\n<body>\n";
}

std::string page_end(bool with_script) {
    // The script stands at the end of the body because it looks up the files table as soon as it
    // runs, and the table must exist by then.
    return std::string(with_script ? std::string("<script>") + sort_script + "</script>\n" : "") + "</body>\n</html>\n";
}

void write_page(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    // Closing before the test flushes the buffer, so a write that fails only then, as on a full
    // disk, is still noticed. A stream need not set errno, hence EIO when it is zero.
    out.close();
    if (!out) fail("cannot write '%s': %s", file.c_str(), std::strerror(errno ? errno : EIO));
}

// Only a count of 1 takes the singular: "0 files", "1 file", "2 files".
std::string counted(size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// The passes' finding channel carries a byte of a name that is not UTF-8
// as the code point of its Latin-1 value; the file has the byte.  Those
// code points made bytes again.
std::string latin1_bytes(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); i++) {
        // A lead byte at the very end of the name gets 0 as its follower, which fails the
        // continuation test, so it is copied unchanged.
        unsigned char c = static_cast<unsigned char>(name[i]), t = i + 1 < name.size() ? name[i + 1] : 0;
        // Only 0xc2 and 0xc3 lead the code points U+0080 to U+00FF. The bytes c3 a9 give (3 << 6)
        // | 0x29 = 0xe9, one byte for two; other bytes, longer sequences included, are copied.
        if ((c == 0xc2 || c == 0xc3) && (t & 0xc0) == 0x80) {
            out += char((c & 3) << 6 | (t & 0x3f));
            i++;
        } else {
            out += char(c);
        }
    }
    return out;
}

// File and then line must stay the leading keys, since source_listing walks a file's findings once
// in line order. The pass comes before the column, so on one line pass1's findings precede
// pass2's. Level and path are not compared: findings that differ only there count as the same.
bool finding_before(const html_finding* a, const html_finding* b) {
    return std::tie(a->file, a->line, a->pass, a->col, a->rule.order, a->rule.id, a->message) <
           std::tie(b->file, b->line, b->pass, b->col, b->rule.order, b->rule.id, b->message);
}

// Equality is taken from the order itself, so findings that are the same are always neighbours
// after sorting, which std::unique needs.
bool same_finding(const html_finding* a, const html_finding* b) {
    return !finding_before(a, b) && !finding_before(b, a);
}

// There is one for each distinct shown name. The path is the one that the first finding in sorted
// order gave.
struct file_page {
    std::string name, path;  // the name the findings give; where it is read
    int number = 0;  // files/N.html, from 1 in name order
    std::vector<const html_finding*> findings;
    size_t errors = 0, warnings = 0;
};

struct rule_page {
    message_rule rule;
    // The level of the rule's first finding in sorted order; it colours the bar in the chart.
    severity level = severity::error;
    std::vector<const html_finding*> findings;
};

// The report's contents, sorted once.
struct report_data {
    std::vector<const html_finding*> findings;  // by file, line, column, rule
    std::map<std::string, file_page> files;     // by name
    std::vector<rule_page> rules;               // by rule order
    std::map<std::string, listed_rule> listed;  // the rule data by id
};

// The result holds pointers to the elements of all, so that vector must outlive it and must not
// grow or be reordered meanwhile.
report_data sorted_data(const std::vector<html_finding>& all) {
    report_data d;
    for (const html_finding& f : all) d.findings.push_back(&f);
    std::sort(d.findings.begin(), d.findings.end(), finding_before);
    // Duplicates go before anything is counted, so the totals, the chart and the pages agree on
    // the same set of findings.
    d.findings.erase(std::unique(d.findings.begin(), d.findings.end(), same_finding), d.findings.end());
    // The order number as first key makes the later walk come out in rule order; the id keeps
    // apart rules that share a number.
    std::map<std::pair<int, std::string>, rule_page> rules;
    for (const html_finding* f : d.findings) {
        rule_page& r = rules[{f->rule.order, f->rule.id}];
        // An empty list of findings marks an entry that operator[] has just made, so this must run
        // before the push_back.
        if (r.findings.empty()) r.rule = f->rule, r.level = f->level;
        r.findings.push_back(f);
        // A finding without a file still counts in the totals and on its rule's page, but gets no
        // file page.
        if (f->file.empty()) continue;
        file_page& p = d.files[f->file];
        if (p.findings.empty()) p.name = f->file, p.path = f->path;
        p.findings.push_back(f);
        (f->level == severity::warning ? p.warnings : p.errors)++;
    }
    int number = 0;
    // Numbering waits until all names are in the map, which iterates in name order. The number
    // thus serves both as page name and as the sort key for names in the files table.
    for (auto& [name, page] : d.files) page.number = ++number;
    for (auto& [key, page] : rules) d.rules.push_back(std::move(page));
    for (listed_rule& r : all_rules()) d.listed.emplace(r.id, std::move(r));
    return d;
}

std::string file_href(const report_data& d, const std::string& file, int line, const std::string& up) {
    auto it = d.files.find(file);
    if (it == d.files.end()) return "";
    std::string href = up + "files/" + std::to_string(it->second.number) + ".html";
    return line > 0 ? href + "#L" + std::to_string(line) : href;
}

std::string rule_href(const message_rule& r, const std::string& up) {
    // write names the page by the unescaped id, so the browser gets back that very name once it
    // has resolved the references.
    return up + "rules/" + html_text(r.id) + ".html";
}

// "file(12)" linked to its line.
std::string place_link(const report_data& d, const html_finding& f, const std::string& up) {
    if (f.file.empty()) return "";
    std::string text = html_text(f.file) + (f.line > 0 ? "(" + std::to_string(f.line) + ")" : "");
    std::string href = file_href(d, f.file, f.line, up);
    return href.empty() ? text : "<a href=\"" + href + "\">" + text + "</a>";
}

// ---- the index ----

std::string totals_section(const report_data& d, int files_checked) {
    // Place 0 counts errors and 1 warnings. by_class is indexed by the value of rule_class, so
    // those values must stay within 0 to 2 unless the array grows.
    size_t by_level[2] = {0, 0}, by_class[3] = {0, 0, 0};
    for (const html_finding* f : d.findings) {
        by_level[f->level == severity::warning ? 1 : 0]++;
        by_class[size_t(f->rule.cls)]++;
    }
    std::string out = "<p class=\"meta\" id=\"checked\">" + counted(size_t(files_checked), "file") + " checked, " +
                      counted(d.files.size(), "file") + " with findings, " + counted(d.findings.size(), "finding") +
                      ".</p>\n<table id=\"totals\">\n<tr><th>Severity</th><th class=\"c\">Findings</th></tr>\n";
    out += "<tr class=\"error\"><td>error</td><td class=\"c\" id=\"total-error\">" + std::to_string(by_level[0]) +
           "</td></tr>\n<tr class=\"warning\"><td>warning</td><td class=\"c\" id=\"total-warning\">" +
           std::to_string(by_level[1]) + "</td></tr>\n<tr><th>Class</th><th></th></tr>\n";
    using nerak_rules::rule_class;
    // This list fixes the order of the rows; a class added to rule_class shows up only when it is
    // added here too.
    for (auto c : {rule_class::bug, rule_class::portability, rule_class::style}) {
        std::string name = nerak_rules::class_name(c);
        out += "<tr><td>" + name + "</td><td class=\"c\" id=\"total-" + name + "\">" +
               std::to_string(by_class[size_t(c)]) + "</td></tr>\n";
    }
    return out + "</table>\n";
}

// One bar per rule, the most frequent first, each linked to its page.
std::string rule_chart(const report_data& d) {
    if (d.rules.empty()) return "";
    std::vector<const rule_page*> bars;
    for (const rule_page& r : d.rules) bars.push_back(&r);
    // The sort is stable, so rules with equally many findings keep their rule order and the chart
    // comes out the same in each run.
    std::stable_sort(bars.begin(), bars.end(),
                     [](const rule_page* a, const rule_page* b) { return a->findings.size() > b->findings.size(); });
    // Sizes in SVG units: the height of a row, the column for rule ids and the longest bar. The 60
    // added to the width below leaves room for the count after that bar.
    const int row = 20, label = 100, span = 420;
    // At least 1, because sorted_data makes a rule page only along with a finding; the division
    // below relies on it.
    size_t most = bars.front()->findings.size();
    int height = int(bars.size()) * row + 4;
    std::string out = "<h2>Findings by rule</h2>\n<svg id=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(label + span + 60) + "\" height=\"" + std::to_string(height) +
                      "\" role=\"img\" aria-label=\"findings by rule\">\n";
    for (size_t i = 0; i < bars.size(); i++) {
        const rule_page& r = *bars[i];
        size_t n = r.findings.size();
        // Scaled to the largest count and rounded: with most = 40, a count of 3 gives 31.5 + 0.5 =
        // 32. With most = 1000, a count of 1 would round to 0, so the minimum of 1 keeps its bar
        // visible.
        int width = std::max(1, int(double(n) * span / double(most) + 0.5));
        std::string y = std::to_string(int(i) * row + 2), text_y = std::to_string(int(i) * row + 16);
        out += "<a href=\"" + rule_href(r.rule, "") + "\"><title>" + html_text(r.rule.id) + ": " +
               counted(n, "finding") + "</title><text x=\"0\" y=\"" + text_y + "\">" + html_text(r.rule.id) +
               "</text><rect class=\"bar " + kind_class(r.level) + "\" x=\"" + std::to_string(label) + "\" y=\"" + y +
               "\" width=\"" + std::to_string(width) + "\" height=\"16\"/><text x=\"" +
               std::to_string(label + width + 6) + "\" y=\"" + text_y + "\">" + std::to_string(n) + "</text></a>\n";
    }
    return out + "</svg>\n";
}

std::string files_table(const report_data& d) {
    if (d.files.empty()) return "";
    std::string out =
        "<h2>Files</h2>\n<table id=\"files\">\n<thead><tr><th data-key=\"name\" aria-sort=\"ascending\">File</th>"
        "<th class=\"c\" data-key=\"errors\" aria-sort=\"none\">Errors</th>"
        "<th class=\"c\" data-key=\"warnings\" aria-sort=\"none\">Warnings</th>"
        "<th class=\"c\" data-key=\"total\" aria-sort=\"none\">Total</th></tr></thead>\n<tbody>\n";
    // The rows start in name order, which matches the aria-sort in the heading even if the script
    // never runs. The data attributes must carry the names that the headings' data-key and the
    // script's pattern use, and hold numbers, because the script compares them as such.
    for (const auto& [name, p] : d.files) {
        std::string e = std::to_string(p.errors), w = std::to_string(p.warnings),
                    t = std::to_string(p.errors + p.warnings);
        out += "<tr data-name=\"" + std::to_string(p.number) + "\" data-errors=\"" + e + "\" data-warnings=\"" + w +
               "\" data-total=\"" + t + "\"><td><a href=\"" + file_href(d, name, 0, "") + "\">" + html_text(p.name) +
               "</a></td><td class=\"c\">" + e + "</td><td class=\"c\">" + w + "</td><td class=\"c\">" + t +
               "</td></tr>\n";
    }
    return out + "</tbody>\n</table>\n";
}

// Its links have no "../", so a row fits only on a page in the report's root.
std::string finding_row(const report_data& d, const html_finding& f) {
    return std::string("<tr class=\"") + kind_class(f.level) + "\"><td>" + kind_word(f.level) + "</td><td><a href=\"" +
           rule_href(f.rule, "") + "\">" + html_text(f.rule.id) + "</a></td><td>" + place_link(d, f, "") +
           "</td><td>" + html_text(f.message) + "</td></tr>\n";
}

std::string program_section(const report_data& d) {
    std::string rows;
    size_t n = 0;
    for (const html_finding* f : d.findings)
        if (f->pass == 2) rows += finding_row(d, *f), n++;
    std::string out = "<h2>Across modules</h2>\n<p class=\"meta\">" + counted(n, "finding") +
                      " of pass2, which checks the program's modules together.</p>\n";
    // Without findings the heading and the count of 0 remain and just the table is left out.
    if (n) out += "<table id=\"program\">\n<tr><th>Kind</th><th>Rule</th><th>Place</th><th>Message</th></tr>\n" + rows +
                  "</table>\n";
    return out;
}

std::string failures_section(const std::vector<std::string>& failures) {
    if (failures.empty()) return "";
    std::string out = "<h2>Failures</h2>\n<ul id=\"failures\">\n";
    for (const std::string& f : failures) out += "<li class=\"error\">" + html_text(f) + "</li>\n";
    return out + "</ul>\n";
}

std::string run_section(const std::string& command_line) {
    return "<h2>Run</h2>\n<p class=\"meta\">Command: <code id=\"command\">" + html_text(command_line) +
           "</code><br>\nnerak <span id=\"version\">" + nerak_version + "</span>, <span id=\"date\">" +
           report_date() + "</span></p>\n";
}

// ---- a file's page ----

std::string finding_box(const html_finding& f) {
    // The links assume a page one directory below the root, as the file pages are.
    std::string out = std::string("<div class=\"f ") + kind_class(f.level) + "\"><b>" + kind_word(f.level) +
                      "</b> <a class=\"r\" href=\"" + rule_href(f.rule, "../") + "\">" + html_text(f.rule.id) + "</a>";
    if (!f.rule.switch_name.empty()) out += " <span class=\"s\">[" + html_text(f.rule.switch_name) + "]</span>";
    if (f.pass == 2) out += " <span class=\"meta\">(across modules)</span>";
    return out + " <span class=\"m\">" + html_text(f.message) + "</span></div>\n";
}

// The lines are views into text, which must outlive them and stay unchanged. A final newline
// starts no further line: "a\nb\n" gives two lines, "a\n\nb" three, an empty text none. A carriage
// return before the newline is dropped, as html_text would show it as "\x0D".
std::vector<std::string_view> split_lines(const std::string& text) {
    std::vector<std::string_view> lines;
    std::string_view all(text);
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

std::string source_listing(const file_page& p) {
    std::string text, why, out;
    bool readable = read_file_text(p.path, source_limit, &text, &why);
    std::vector<std::string_view> lines = split_lines(text);
    // Moves only forward through the findings while the lines are written, which works because
    // they are sorted by line.
    auto next = p.findings.begin();
    // Findings of no line, or of one past the text, come first.
    std::string loose;
    // With no lines at all, each finding of the file lands here, so none is lost when there is no
    // source to show.
    for (const html_finding* f : p.findings)
        if (f->line <= 0 || size_t(f->line) > lines.size()) loose += finding_box(*f);
    if (!readable) out += "<p class=\"meta\">The source cannot be shown: " + html_text(why) + ".</p>\n";
    if (!loose.empty()) out += "<div class=\"src\" id=\"L0\">\n" + loose + "</div>\n";
    out.reserve(out.size() + text.size() * 2);
    out += "<div class=\"src\">\n";
    for (size_t i = 0; i < lines.size(); i++) {
        std::string n = std::to_string(i + 1);
        if (i % lines_per_part == 0) out += i ? "</div>\n<div class=\"part\">\n" : "<div class=\"part\">\n";
        out += "<div class=\"l\" id=\"L" + n + "\"><a class=\"n\" href=\"#L" + n + "\">" + n + "</a>" +
               html_text(lines[i], true) + "</div>\n";
        for (; next != p.findings.end() && (*next)->line <= int(i + 1); ++next)
            if ((*next)->line == int(i + 1)) out += finding_box(**next);
    }
    if (!lines.empty()) out += "</div>\n";
    return out + "</div>\n";
}

// units is null when no include of this file was recorded. A unit is linked only if it has
// findings of its own, since other files have no page.
std::string includers_list(const std::set<std::string>* units, const report_data& d) {
    if (!units || units->empty()) return "";
    std::string out =
        "<p class=\"meta\">Read by " + counted(units->size(), "file") + " checked:</p>\n<ul id=\"includers\">\n";
    for (const std::string& u : *units) {
        std::string href = file_href(d, u, 0, "../");
        out += "<li>" + (href.empty() ? html_text(u) : "<a href=\"" + href + "\">" + html_text(u) + "</a>") +
               "</li>\n";
    }
    return out + "</ul>\n";
}

// The name is escaped before it goes to page_head, which does not do so itself.
std::string file_page_text(const file_page& p, const report_data& d, const std::set<std::string>* units) {
    return page_head(html_text(p.name) + " - Nerak report", false) +
           "<p><a href=\"../index.html\">Report</a></p>\n<h1>" +
           html_text(p.name) + "</h1>\n<p class=\"meta\" id=\"counts\">" + counted(p.errors, "error") + ", " +
           counted(p.warnings, "warning") + "</p>\n" + includers_list(units, d) + source_listing(p) + page_end(false);
}

// ---- a rule's page ----

// A text of several lines, each escaped.
std::string html_lines(std::string_view text) {
    // Splitting comes first because html_text treats a newline as a control byte and would write
    // it as "\x0A".
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        out += html_text(text.substr(at, end - at));
        if (end < text.size()) out += '\n';
        at = end + 1;
    }
    return out;
}

std::string rule_data_text(const message_rule& rule, const listed_rule* listed) {
    std::string out = "<p><code id=\"message\">" + html_text(rule.text) + "</code></p>\n";
    // An id without rule data still gets a page, with just its message and class.
    if (!listed) return out + "<p>Class: " + nerak_rules::class_name(rule.cls) + ".</p>\n";
    const nerak_rules::rule_info& info = *listed->info;
    out += "<p id=\"status\">" + html_with_code(rule_status_text(*listed)) + "</p>\n<p>" +
           html_with_code(info.description) + "</p>\n";
    // The strings are tested by their first character, so they must be non-null, and empty means
    // absent. Options appear only below an example, since they say how to get that example
    // reported.
    if (*info.example) {
        out += "<pre class=\"example\">" + html_lines(info.example) + "</pre>\n";
        if (*info.options)
            out += std::string("<p>With ") + (listed->pass == 1 ? "pass1's" : "pass2's") + " <code>" +
                   html_text(info.options) + "</code>.</p>\n";
    }
    return out + "<p>Fix: " + html_with_code(info.fix) + "</p>\n";
}

std::string rule_page_text(const rule_page& r, const report_data& d) {
    auto it = d.listed.find(r.rule.id);
    std::string out = page_head(html_text(r.rule.id) + " - Nerak report", false) +
                      "<p><a href=\"../index.html\">Report</a></p>\n<h1>" + html_text(r.rule.id) + "</h1>\n" +
                      rule_data_text(r.rule, it == d.listed.end() ? nullptr : &it->second) + "<h2>" +
                      counted(r.findings.size(), "finding") + "</h2>\n<ul id=\"findings\">\n";
    for (const html_finding* f : r.findings) {
        // Empty for a finding without a file, in which case the colon is left out too.
        std::string place = place_link(d, *f, "../");
        out += "<li>" + (place.empty() ? "" : place + ": ") + html_text(f->message) + "</li>\n";
    }
    return out + "</ul>\n" + page_end(false);
}

}  // namespace

// Gives the time in UTC, or an empty string if it cannot be converted. SOURCE_DATE_EPOCH replaces
// the clock so that repeated runs can write identical reports.
std::string report_date() {
    std::time_t t = std::time(nullptr);
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    // Only digits are taken, at most 15 of them, which always fit a long long, so strtoll cannot
    // overflow. With "0" the date is 1970-01-01 00:00:00 UTC; a sign, a blank or an empty value
    // leaves the clock's time.
    if (epoch && *epoch && std::strlen(epoch) < 16 && std::strspn(epoch, "0123456789") == std::strlen(epoch))
        t = std::time_t(std::strtoll(epoch, nullptr, 10));
    std::tm tm{};
    char text[40];
    if (!gmtime_r(&t, &tm) || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm)) return "";
    return text;
}

// Writes the arguments so that a POSIX shell would split them the same way again. The program's
// own path is replaced by a fixed word.
std::string command_line_text(int argc, char** argv) {
    std::string out = "nerak";
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        out += ' ';
        static const char plain[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=:,+@%";
        // An empty argument must be quoted as well, or it would vanish from the line.
        if (!arg.empty() && arg.find_first_not_of(plain) == std::string::npos) {
            out += arg;
            continue;
        }
        out += '\'';
        // A single quote cannot stand inside single quotes, so it closes them, adds an escaped
        // quote and opens them again: it's becomes 'it'\''s'.
        for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += '\'';
    }
    return out;
}

void html_report::add(html_finding f) {
    std::string path = on_disk(f.path);
    // The shown name is converted only when the path was, so that the two keep naming the same
    // file.
    if (path != f.path) f.path = path, f.file = latin1_bytes(f.file);
    findings_.push_back(std::move(f));
}

void html_report::add_include(const std::string& header, const std::string& unit) {
    // Both names go through on_disk, as the findings' paths do, so one file is not listed under
    // two spellings. The set takes a repeated unit once.
    includers_[on_disk(header)].insert(on_disk(unit));
}

std::string html_report::on_disk(const std::string& name) {
    // Each name is first entered as its own answer. If it was there already, the earlier answer
    // stands, so the file system is asked about a name only once.
    auto [at, fresh] = disk_names_.emplace(name, name);
    if (!fresh) return at->second;
    std::error_code ec;
    std::string bytes = latin1_bytes(name);
    // The converted name wins only if the given one does not exist and the converted one does. A
    // file whose name really is UTF-8 therefore keeps it, and so does a name found in neither
    // form.
    if (bytes != name && !std::filesystem::exists(name, ec) && std::filesystem::exists(bytes, ec)) at->second = bytes;
    return at->second;
}

void html_report::write(const std::string& dir, const std::string& command_line, int files_checked) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // create_directories returns false for a directory that already exists, so the error code is
    // tested, not the result. The directories must be there before write_page, which only opens
    // files.
    for (const char* sub : {"files", "rules"})
        if (fs::create_directories(fs::path(dir) / sub, ec), ec)
            fail("cannot make the report directory '%s': %s", (fs::path(dir) / sub).c_str(), ec.message().c_str());
    report_data d = sorted_data(findings_);
    write_page(fs::path(dir) / "index.html",
               page_head("Nerak report", true) + "<h1>Nerak report</h1>\n" + totals_section(d, files_checked) +
                   rule_chart(d) + files_table(d) + program_section(d) + failures_section(failures_) +
                   run_section(command_line) + page_end(true));
    for (const auto& [name, page] : d.files) {
        // The lookup is by the page's shown name, so the list appears only where that equals the
        // header's name as on_disk gave it.
        auto units = includers_.find(name);
        write_page(fs::path(dir) / "files" / (std::to_string(page.number) + ".html"),
                   file_page_text(page, d, units == includers_.end() ? nullptr : &units->second));
    }
    for (const rule_page& r : d.rules)
        write_page(fs::path(dir) / "rules" / (r.rule.id + ".html"), rule_page_text(r, d));
}

}  // namespace nerak
