// Diagnostics captured in a temporary file, so that a test can compare what
// was reported, with a current source file "t.c" at a chosen line; and
// ReportedTest, the fixture every test of reporting code starts from.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "pass1/driver/report_wiring.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/report_reset.h"
#include "pass1/report/settings.h"

using namespace pass1;

struct diag_capture {
    FILE* out = nullptr;
    char file_name[4] = "t.c";
    name_entry file = {nullptr, file_name};

    void start(int line) {
        connect_report_context();
        out = std::tmpfile();
        outputs.diagnostics = static_cast<int16_t>(fileno(out));
        src.current_file = &file;
        lexer.token_line = line;
    }
    void stop() {
        outputs.diagnostics = 0;
        std::fclose(out);
        out = nullptr;
        src.current_file = nullptr;
        lexer.token_line = 0;
    }
    // Everything reported so far.
    std::string written() {
        std::string s;
        std::fflush(out);
        lseek(fileno(out), 0, SEEK_SET);
        char buf[512];
        ssize_t n;
        while ((n = read(fileno(out), buf, sizeof buf)) > 0) s.append(buf, size_t(n));
        return s;
    }
    void clear() {
        EXPECT_EQ(ftruncate(fileno(out), 0), 0);
        lseek(fileno(out), 0, SEEK_SET);
    }
};

// The report layer at its defaults (settings, switches, counters, output
// handles) with its hooks installed: what every test of reporting code
// starts from and leaves behind.
inline void reset_report_state() {
    reset_report_layer();
    connect_report_context();
}

// A test whose diagnostics are captured, from a report layer at its
// defaults, with the current line `start_line` of "t.c".
class ReportedTest : public ::testing::Test {
protected:
    explicit ReportedTest(int start_line = 7) : start_line(start_line) {}
    void SetUp() override {
        reset_report_state();
        capture.start(start_line);
    }
    void TearDown() override {
        capture.stop();
        reset_report_state();
    }
    std::string written() { return capture.written(); }

    diag_capture capture;
    int start_line;
};
