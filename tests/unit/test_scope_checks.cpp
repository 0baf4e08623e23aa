// End of unit: file-scope statics that nothing read are reported at their line.
#include <gtest/gtest.h>

#include "pass1/decl/scope_checks.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "diag_capture.h"

using namespace pass1;

namespace {

// Value-initialised first, so fields not set here are zero or null; the int arguments are narrowed
// to the widths of kind and flags.
symbol make_symbol(const char* name, int kind, int flags, int line) {
    symbol s{};
    s.name = name;
    s.kind = static_cast<uint8_t>(kind);
    s.flags = static_cast<uint16_t>(flags);
    s.line = line;
    return s;
}

class FinalStaticChecks : public ReportedTest {
protected:
    FinalStaticChecks() : ReportedTest(99) {}
    // Builds a new table on each call, so a second check in one test meets unchanged symbols. Four
    // statics cover the combinations of the two flags: sf_used alone is enough for silence, and
    // sf_assigned only changes the wording. The last two are not kind_static.
    std::string check_all() {
        symbol table[] = {
            make_symbol("quiet", kind_static, 0, 3),
            make_symbol("stored", kind_static, sf_assigned, 4),
            make_symbol("read", kind_static, sf_used, 5),
            make_symbol("both", kind_static, sf_used | sf_assigned, 6),
            make_symbol("global", kind_external, 0, 7),
            make_symbol("outside", kind_extern, sf_assigned, 8),
        };
        for (symbol& s : table) final_static_checks(&s);
        return capture.written();
    }
};

TEST_F(FinalStaticChecks, UnreadStaticsAreReportedAtTheirLine) {
    EXPECT_EQ(check_all(),
              "  Warning t.c(3): static 'quiet' declared but not used\r\n"
              "  Warning t.c(4): static 'stored' assigned to but not used\r\n");
}

TEST_F(FinalStaticChecks, SwitchAndQuietModeSilenceThem) {
    warning_option("-nus", "pass1");
    EXPECT_EQ(check_all(), "");
    // Given again without the minus, so that the next empty result tests report_mode by itself.
    warning_option("nus", "pass1");
    settings.report_mode = 1;
    EXPECT_EQ(check_all(), "");
    EXPECT_EQ(diag.report_count, 0);
}

}  // namespace
