// The rule data of both passes: every message a pass reports has a rule
// whose texts are filled in, and each example, checked by the built pass,
// draws the message it illustrates.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "nerak/diag_lines.h"
#include "nerak/message_rules.h"
#include "pass1/report/message_catalogue.h"
#include "pass1/report/message_rules_data.h"
#include "pass2/report.h"
#include "pass2/rule_data.h"

namespace {

// The messages without an example: limits of the checker's tables,
// failures of the file system, and 182, whose tag without a list the
// declaration parser always gives a list record first.
const std::set<int> pass1_without_example = {53, 103, 116, 129, 182, 191, 194, 200, 225};

std::string bin_dir() { return NERAK_BIN_DIR; }

std::string scratch_dir() {
    char name[] = "/tmp/nerak-rules-XXXXXX";
    const char* dir = mkdtemp(name);
    return dir ? dir : "";
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs command in dir with a clean environment; returns its standard output
// and error, and the diagnostics file out.txt that an example's -o names.
std::string run_in(const std::string& dir, const std::string& command) {
    std::string line = "cd '" + dir + "' && env -u HOME -u NERAK " + command + " >run.out 2>run.err";
    int status = std::system(line.c_str());
    (void)status;
    return read_file(dir + "/run.out") + read_file(dir + "/run.err") + read_file(dir + "/out.txt");
}

void check_texts(const nerak_rules::rule_info& r, const std::string& id) {
    std::string d = r.description, f = r.fix;
    EXPECT_FALSE(d.empty()) << id;
    EXPECT_EQ(d.find('\n'), std::string::npos) << id << ": the description is one line";
    EXPECT_TRUE(!d.empty() && d.back() == '.') << id << ": " << d;
    EXPECT_FALSE(f.empty()) << id;
}

}  // namespace

TEST(RuleData, EveryReportedPass1MessageHasARuleAndNoOtherEntryHasOne) {
    for (int n = 0; n < pass1::message_count; n++) {
        pass1::message_kind kind = pass1::message_catalogue[n].kind;
        bool reported = n > 0 && kind != pass1::msg_word && kind != pass1::msg_unused;
        const nerak_rules::rule_info* r = pass1::rule_info(n);
        ASSERT_EQ(r != nullptr, reported) << "P1-" << n;
        if (!r) continue;
        check_texts(*r, "P1-" + std::to_string(n));
        EXPECT_EQ(std::string(r->example).empty(), pass1_without_example.count(n) == 1) << "P1-" << n;
    }
    EXPECT_EQ(pass1::rule_info(pass1::message_count), nullptr);
    EXPECT_EQ(pass1::rule_info(-1), nullptr);
}

TEST(RuleData, EachPass1ExampleDrawsItsMessage) {
    std::string pass1 = bin_dir() + "/pass1/pass1";
    for (int n = 1; n < pass1::message_count; n++) {
        const nerak_rules::rule_info* r = pass1::rule_info(n);
        if (!r || !*r->example) continue;
        std::string dir = scratch_dir();
        ASSERT_FALSE(dir.empty());
        write_file(dir + "/t.c", r->example);
        std::string out = run_in(dir, "'" + pass1 + "' '~conf~' 1 t.c -Z -e0 -w0 " + r->options);
        char want[16];
        std::snprintf(want, sizeof want, "P1-%03d", n);
        std::set<std::string> found;
        for (const nerak::diag_line& d : nerak::read_pass1_lines(out))
            if (d.type == nerak::line_type::diagnostic)
                found.insert(nerak::pass1_rule(d.message, d.internal).id);
        EXPECT_TRUE(found.count(want)) << want << " from:\n" << r->example << "gave:\n" << out;
        std::filesystem::remove_all(dir);
    }
}

TEST(RuleData, EachPass2ExampleDrawsItsMessage) {
    std::string nerak = bin_dir() + "/nerak/nerak";
    for (int n = 1; n <= pass2::p2_message_count; n++) {
        const nerak_rules::rule_info* r = pass2::rule_info(n);
        ASSERT_NE(r, nullptr);
        check_texts(*r, "P2-" + std::to_string(n));
        std::string dir = scratch_dir();
        ASSERT_FALSE(dir.empty());
        // The files of the example, each after its "/* NAME */" line.
        std::istringstream in(r->example);
        std::string line, files, name;
        std::ofstream file;
        while (std::getline(in, line)) {
            if (line.size() > 6 && line.compare(0, 3, "/* ") == 0 && line.compare(line.size() - 3, 3, " "
            "*/") == 0) {
                name = line.substr(3, line.size() - 6);
                file = std::ofstream(dir + "/" + name, std::ios::binary);
                files += " " + name;
                continue;
            }
            file << line << "\n";
        }
        file.close();
        ASSERT_FALSE(files.empty()) << "P2-" << n;
        std::string out = run_in(dir, "'" + nerak + "' --style --format=sarif " + r->options + files);
        std::set<std::string> found;
        auto log = nlohmann::json::parse(read_file(dir + "/run.out"), nullptr, false);
        if (log.is_object())
            for (auto& res : log["runs"][0]["results"]) found.insert(res["ruleId"].get<std::string>());
        EXPECT_TRUE(found.count("P2-" + std::to_string(n))) << "P2-" << n << " gave:\n" << out;
        std::filesystem::remove_all(dir);
    }
}
