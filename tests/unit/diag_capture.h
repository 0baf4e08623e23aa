// Diagnostics captured in a temporary file, so that a test can compare what
// was reported, with a current source file "t.c" at a chosen line.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include "pass1/driver/report_wiring.h"
#include "pass1/preproc/lexer.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/settings.h"
#include "pass1/preproc/source_input.h"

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
