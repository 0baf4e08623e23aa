// Shared set-up for the tests of the symbol table, the types, the nodes and
// the lexer: fresh pools and tables, and the diagnostics captured in a
// temporary file so that a test can compare what was reported.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

#include "common/pools.h"
#include "pass1/decl/decl_reset.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/types.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"
#include "diag_capture.h"

using namespace pass1;

class DeclTest : public ReportedTest {
protected:
    void SetUp() override {
        pools_reset();
        reset_declarations();
        reset_lexer();
        ReportedTest::SetUp();
        src.file_kind = 0;
    }
    void TearDown() override {
        ReportedTest::TearDown();
        src.end_of_input = 0;
        src.main_buffer = line_buffer{};
        // Leave no records or counters behind for the tests that follow.
        reset_lexer();
        reset_declarations();
        pools_reset();
    }
    // Everything reported so far.
    std::string reported() { return capture.written(); }
};

// A type descriptor from a base byte and derivation bytes, object outwards.
inline type_desc make_type(uint8_t base, std::initializer_list<uint8_t> chain = {}) {
    type_desc t{};
    t.bytes[0] = base;
    int i = 1;
    for (uint8_t b : chain)
        if (i < type_bytes) t.bytes[i++] = b;
    return t;
}
