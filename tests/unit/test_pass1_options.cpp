// The option handler of pass1: what each option letter writes into the run
// settings.  Most of these settings are read by checks far from the command
// line (metrics, prototypes, the type-name table), so their values are
// tested here directly.
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "pass1/driver/options.h"
#include "pass1/report/settings.h"
#include "tests/unit/fresh_heap.h"

using namespace pass1;

namespace {

int run_option(const char* text) {
    std::string copy = text;
    char* args[2] = {copy.data(), nullptr};
    return pass1_option(1, args, copy[1], "pass1");
}

struct settings_view {
    int report_mode, metrics_on;
    double threshold;
    int proto_mode, proto_dollar, make_deps, error_limit, memory_report, extern_register, no_wrap,
        preprocess_handle;
    bool operator==(const settings_view&) const = default;
};

std::ostream& operator<<(std::ostream& os, const settings_view& v) {
    return os << "report_mode " << v.report_mode << " metrics_on " << v.metrics_on << " threshold "
              << v.threshold << " proto " << v.proto_mode << v.proto_dollar << " make_deps " << v.make_deps
              << " error_limit " << v.error_limit << " X " << v.memory_report << " Y " << v.extern_register
              << " Z " << v.no_wrap << " E " << v.preprocess_handle;
}

settings_view current() {
    const run_settings& s = settings;
    return {s.report_mode, s.metrics_on, s.metrics_threshold, s.proto_mode, s.proto_dollar, s.make_deps,
            s.error_limit, s.memory_report, s.extern_register, s.no_wrap, s.preprocess_handle};
}

}  // namespace

TEST(Pass1Options, EachLetterSetsItsSettings) {
    // Defaults, with a threshold already set so that "unchanged" shows.
    const settings_view base = {0, 0, 7.0, 0, 0, 0, 15, 0, 0, 0, 0};
    struct {
        const char* text;
        settings_view want;
    } cases[] = {
        {"-R", {0, 1, 7.0, 0, 0, 0, 15, 0, 0, 0, 0}},
        {"-R5", {0, 1, 5000.0, 0, 0, 0, 15, 0, 0, 0, 0}},
        {"-R0", {0, 1, 7.0, 0, 0, 0, 15, 0, 0, 0, 0}},
        {"-Rw12", {1, 1, 12000.0, 0, 0, 0, 15, 0, 0, 0, 0}},
        {"-rw", {1, 1, 7.0, 0, 0, 0, 15, 0, 0, 0, 0}},
        {"-R3w", {0, 1, 3000.0, 0, 0, 0, 15, 0, 0, 0, 0}},  // 'w' only right after the letter
        {"-P", {1, 0, 7.0, 1, 0, 0, 15, 0, 0, 0, 0}},
        {"-P$", {1, 0, 7.0, 1, 1, 0, 15, 0, 0, 0, 0}},
        {"-M", {0, 0, 7.0, 0, 0, 1, 15, 0, 0, 0, 0}},
        {"-m1", {0, 0, 7.0, 0, 0, 2, 15, 0, 0, 0, 0}},
        {"-M2", {0, 0, 7.0, 0, 0, 1, 15, 0, 0, 0, 0}},
        {"-L", {2, 0, 7.0, 0, 0, 0, 15, 0, 0, 0, 0}},
        {"-e7", {0, 0, 7.0, 0, 0, 0, 7, 0, 0, 0, 0}},
        {"-e0", {0, 0, 7.0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"-ex", {0, 0, 7.0, 0, 0, 0, 15, 0, 0, 0, 0}},
        {"-X", {0, 0, 7.0, 0, 0, 0, 15, 1, 0, 0, 0}},
        {"-Y", {0, 0, 7.0, 0, 0, 0, 15, 0, 1, 0, 0}},
        {"-Z", {0, 0, 7.0, 0, 0, 0, 15, 0, 0, 1, 0}},
        {"-E", {0, 0, 7.0, 0, 0, 0, 15, 0, 0, 0, 1}},
    };
    in_fresh_heap(1 << 20, [&] {
        for (auto& c : cases) {
            reset_settings();
            settings.metrics_threshold = base.threshold;
            EXPECT_EQ(run_option(c.text), 1) << c.text;
            settings_view got = current();
            EXPECT_EQ(got, c.want) << c.text;
        }
    });
}

TEST(Pass1Options, TypeNameTableEntries) {
    in_fresh_heap(1 << 20, [] {
        reset_settings();
        run_option("-S3word");
        run_option("-Sint");     // no digits: entry 0
        run_option("-S12Ptr");
        run_option("-S5");       // no name: nothing
        run_option("-S011x9");   // the digits are one index, the rest the name
        EXPECT_STREQ(settings.type_names[3], "word");
        EXPECT_STREQ(settings.type_names[0], "int");
        EXPECT_STREQ(settings.type_names[12], "Ptr");
        EXPECT_EQ(settings.type_names[5], nullptr);
        EXPECT_STREQ(settings.type_names[11], "x9");
        // The entry is a copy, not the argument itself.
        std::string arg = "-S7abc";
        char* args[2] = {arg.data(), nullptr};
        pass1_option(1, args, 'S', "pass1");
        arg[3] = 'z';
        EXPECT_STREQ(settings.type_names[7], "abc");
    });
}
