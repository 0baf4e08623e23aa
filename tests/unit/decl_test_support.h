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

// The types the expression, call and format tests build their operands of.
inline const type_desc t_int = make_type(bt_int);
inline const type_desc t_unsigned = make_type(bt_unsigned);
inline const type_desc t_char = make_type(bt_char);
inline const type_desc t_short = make_type(bt_short);
inline const type_desc t_ushort = make_type(bt_ushort);
inline const type_desc t_long = make_type(bt_long);
inline const type_desc t_ulong = make_type(bt_ulong);
inline const type_desc t_const_long = make_type(bt_long | tq_const);
inline const type_desc t_float = make_type(bt_float);
inline const type_desc t_double = make_type(bt_double);
inline const type_desc t_ldouble = make_type(bt_long_double);
inline const type_desc t_struct = make_type(bt_struct);
inline const type_desc t_enum = make_type(bt_enum);
inline const type_desc t_char_ptr = make_type(bt_char, {d_pointer});
inline const type_desc t_uchar_ptr = make_type(bt_uchar, {d_pointer});
inline const type_desc t_far_char_ptr = make_type(bt_char, {d_pointer | dist_far});
inline const type_desc t_const_char_ptr = make_type(bt_char | tq_const, {d_pointer});
inline const type_desc t_int_ptr = make_type(bt_int, {d_pointer});
inline const type_desc t_unsigned_ptr = make_type(bt_unsigned, {d_pointer});
inline const type_desc t_short_ptr = make_type(bt_short, {d_pointer});
inline const type_desc t_long_ptr = make_type(bt_long, {d_pointer});
inline const type_desc t_float_ptr = make_type(bt_float, {d_pointer});
inline const type_desc t_double_ptr = make_type(bt_double, {d_pointer});
inline const type_desc t_ldouble_ptr = make_type(bt_long_double, {d_pointer});
inline const type_desc t_enum_ptr = make_type(bt_enum, {d_pointer});
inline const type_desc t_void_ptr_ptr = make_type(bt_void, {d_pointer, d_pointer});
inline const type_desc t_int_ptr_ptr = make_type(bt_int, {d_pointer, d_pointer});
