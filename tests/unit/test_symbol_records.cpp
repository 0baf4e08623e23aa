// pass1's record writer: which symbols get a record, the record's text, and
// the scrambling of the lines it writes.  Symbols are made by hand; the
// record file is a temporary file read back and descrambled.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/handle_io.h"
#include "common/scramble.h"
#include "pass1/decl/symbols.h"
#include "pass1/driver/symbol_records.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/settings.h"

using namespace pass1;

namespace {

// Points outputs.records at the descriptor of a temporary file, so the record writer runs
// unchanged and the test reads back what it wrote. SetUp also resets the mask position, because
// descrambled() starts from 0.
class SymbolRecords : public ::testing::Test {
protected:
    FILE* file = nullptr;

    void SetUp() override {
        reset_settings();
        reset_record_position();
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        outputs.records = int16_t(fileno(file));
    }
    void TearDown() override {
        // Cleared before the close, so that no later write can go to a closed descriptor.
        outputs.records = 0;
        std::fclose(file);
    }

    std::string written() {
        std::string bytes;
        // Reads through the descriptor, not the FILE, since the writer uses the descriptor too.
        // Reading to the end leaves the shared offset there, so a later write appends.
        lseek(fileno(file), 0, SEEK_SET);
        char buffer[512];
        for (ssize_t n; (n = read(fileno(file), buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, size_t(n));
        return bytes;
    }

    // The lines written, descrambled from position 0 as pass2 reads them.
    std::string descrambled() {
        std::string bytes = written();
        int position = 0;
        size_t start = 0;
        while (start < bytes.size()) {
            // Scrambled 7-bit text has the top bit set in each byte, so a '\n' found here is a
            // real line end. The LF is kept out of the scrambling and takes no mask position.
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            // A line holding just "\r" ends the module: it is stored unscrambled and the masks
            // begin again at 0 after it.
            if (bytes.compare(start, end - start, "\r") == 0)
                position = 0;
            else
                scramble_bytes(bytes.data() + start, end - start, &position);
            start = end + 1;
        }
        return bytes;
    }

    // Stores the type word low byte first and leaves the other type bytes zero. 0x0300 becomes the
    // bytes 00 03 and shows in the record as 768, followed by two zeros.
    static symbol make(uint8_t kind, uint16_t flags, uint16_t type_word_value) {
        symbol s{};
        s.kind = kind;
        s.flags = flags;
        s.type.bytes[0] = uint8_t(type_word_value);
        s.type.bytes[1] = uint8_t(type_word_value >> 8);
        s.name = "sym";
        s.file = "src\\a.c";
        s.line = 12;
        return s;
    }
};

// The symbol comes in with no flags and leaves with sf_defined, the 32 in the record; the 6 is its
// type word.
TEST_F(SymbolRecords, FileScopeObjectCountsAsDefined) {
    symbol s = make(kind_external, 0, 0x0006);
    record_symbol(&s);
    EXPECT_EQ(s.flags, sf_defined);
    EXPECT_EQ(descrambled(), "src\\a.c,12:sym,32,6,0,0\n");
}

TEST_F(SymbolRecords, ThousandsOfRecordsDescrambleInOrderWithTheLinesBetween) {
    // The mask position runs on across every line of the module, header,
    // symbol records and a prototype line among them, up to its end.
    std::vector<std::string> names;
    for (int i = 0; i < 5000; i++) {
        names.emplace_back("name");
        names.back() += std::to_string(i);  // appended: g++ 12 misreads "literal" + string
    }
    std::string expected;
    char header[] = "#/* a.c */\n";
    record_write(header);
    expected += "#/* a.c */\n";
    for (size_t i = 0; i < names.size(); i++) {
        symbol s = make(kind_external, sf_used, 0x0006);
        s.name = names[i].c_str();
        record_symbol(&s);
        expected += "src\\a.c,12:";
        expected += names[i];
        // 160 is 128 for sf_used plus 32 for sf_defined, which record_symbol adds to this object.
        expected += ",160,6,0,0\n";
        if (i == 2500) {
            char direct[] = "#int f(void);\n";
            record_write(direct);
            expected += "#int f(void);\n";
        }
    }
    // The duplicate shares the file offset, and the fixture's own descriptor stays open for
    // reading back.
    outputs.records = int16_t(dup(fileno(file)));  // end_record_file closes it
    end_record_file();
    EXPECT_EQ(outputs.records, 0);
    EXPECT_EQ(descrambled(), expected + "\r\n");
}

// Type word 0x0300 keeps sf_defined from being added, unlike the 0x0006 object above. Once used,
// the symbol is recorded with flags 128, not 160.
TEST_F(SymbolRecords, FunctionWithoutBodyIsNotDefinedAndGetsNoRecordUnlessUsed) {
    symbol s = make(kind_external, 0, 0x0300);
    record_symbol(&s);
    EXPECT_EQ(s.flags, 0);
    EXPECT_EQ(written(), "");
    s.flags = sf_used;
    record_symbol(&s);
    EXPECT_EQ(descrambled(), "src\\a.c,12:sym,128,768,0,0\n");
}

TEST_F(SymbolRecords, WhichStorageCodesAndFlagsGetARecord) {
    struct row {
        uint8_t kind;
        uint16_t flags;
        bool record;
    };
    // For the two extern kinds one of used, assigned or defined brings a record, while sf_label
    // alone does not. The other kinds get none even when used.
    const row rows[] = {
        {kind_extern, sf_used, true},        {kind_extern, sf_assigned, true},
        {kind_extern, sf_defined, true},     {kind_extern, 0, false},
        {kind_extern, sf_label, false},      {kind_extern_register, sf_used, true},
        {kind_extern_register, 0, false},    {kind_static, sf_defined | sf_used, false},
        {kind_block_static, sf_used, false}, {kind_auto, sf_used, false},
        {kind_typedef, sf_used, false},      {kind_enum_const, sf_used, false},
        {kind_register, sf_used, false},     {kind_none, sf_used, false},
    };
    for (const row& r : rows) {
        ASSERT_EQ(ftruncate(fileno(file), 0), 0);
        // Truncating does not move the offset; without the seek the next record would land behind
        // a gap of zero bytes.
        lseek(fileno(file), 0, SEEK_SET);
        reset_record_position();
        symbol s = make(r.kind, r.flags, 0x0300);
        record_symbol(&s);
        EXPECT_EQ(!written().empty(), r.record) << int(r.kind) << " " << r.flags;
        EXPECT_EQ(s.flags, r.flags) << int(r.kind);  // only storage code 20 gains 0x20
    }
}

TEST_F(SymbolRecords, NumbersAreSignedAndTypeWordsLittleEndian) {
    // The flags make 0x9080, which is 36992 unsigned and is written as the signed 16-bit value
    // -28544.
    symbol s = make(kind_extern, uint16_t(0x8000 | sf_used | sf_library_extern), 0);
    // 03 03 reads as 771, the four FF bytes as -1, and 00 00 00 80 as -2147483648.
    const uint8_t bytes[12] = {0x03, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80};
    std::memcpy(s.type.bytes, bytes, 12);
    s.line = -5;
    record_symbol(&s);
    EXPECT_EQ(descrambled(), "src\\a.c,-5:sym,-28544,771,-1,-2147483648\n");
}

TEST_F(SymbolRecords, LineNumbersAreWrittenWhole) {
    // All three exceed the signed 16-bit range: cut to 16 bits, 40002 would show as -25534 and
    // 1000000 as 16960.
    for (int32_t line : {32768, 40002, 1000000}) {
        ASSERT_EQ(ftruncate(fileno(file), 0), 0);
        lseek(fileno(file), 0, SEEK_SET);
        // Needed because descrambled() starts each emptied file at position 0.
        reset_record_position();
        symbol s = make(kind_external, sf_defined, 0);
        s.line = line;
        record_symbol(&s);
        EXPECT_EQ(descrambled(), "src\\a.c," + std::to_string(line) + ":sym,32,0,0,0\n");
    }
}

// The header takes positions 0 to 9, so the 's' of the record meets mask 10: 0x73 ^ 0xAB = 0xD8.
// After 20 bytes of the record the masks wrap, and its next '0' gives 0x30 ^ 0x8E = 0xBE.
TEST_F(SymbolRecords, LinesAreScrambledOnOneRunningPosition) {
    char header[] = "#/* a.c */\n";
    record_write(header);
    symbol s = make(kind_external, sf_defined, 0);
    record_symbol(&s);
    // "#/* a.c */\nsrc\\a.c,12:sym,32,0,0,0\n" as the file holds it: the
    // masks run on across the line end, which stays as it is.  Fixed bytes,
    // so that any change to the key or the mask rule shows.
    const char expected[] =
        "\xAD\x8A\x98\x81\xCA\x8E\xC0\x88\x8F\x8C\n"
        "\xD8\xC1\xC3\xDF\xC1\x8F\xC0\x9E\x9E\x81\x89\xD3\xD4\xC2\x88\x86\x9E\x89\x83"
        "\xAC\xBE\x89\x82\n";
    EXPECT_EQ(written(), std::string(expected, sizeof expected - 1));
}

TEST_F(SymbolRecords, EndOfModuleLineIsWrittenAsItIsAndRestartsTheMasks) {
    char first[] = "#/* a.c */\n";
    char end[] = "\r\n";
    // A separate array with the same text, so the comparison holds whatever record_write does to
    // the buffer it is given.
    char second[] = "#/* a.c */\n";
    record_write(first);
    record_write(end);
    record_write(second);
    std::string bytes = written();
    EXPECT_EQ(bytes.substr(11, 2), "\r\n");
    // Both headers must match byte for byte. Had the masks run on, the second would start at
    // position 10 and its '#' would be 0x88 instead of 0xAD.
    EXPECT_EQ(bytes.substr(0, 11), bytes.substr(13, 11));
}

TEST_F(SymbolRecords, NothingIsWrittenWithoutARecordFile) {
    int16_t handle = outputs.records;
    outputs.records = 0;
    // A used external object would otherwise get a record, so the empty file comes from the zero
    // handle alone.
    symbol s = make(kind_external, sf_used, 0);
    record_symbol(&s);
    outputs.records = handle;
    EXPECT_EQ(written(), "");
}

// The end of the record file: its end-of-module line marks the module
// whole, so after any failed write of the run it is left out.
TEST_F(SymbolRecords, ClosingEndsTheModuleUnlessAWriteFailed) {
    for (bool failed : {false, true}) {
        on_write_error(nullptr);
        ASSERT_EQ(ftruncate(fileno(file), 0), 0);
        lseek(fileno(file), 0, SEEK_SET);
        outputs.records = int16_t(dup(fileno(file)));  // end_record_file closes it
        char header[] = "#/* a.c */\n";
        record_write(header);
        if (failed) {
            // Writes to /dev/full fail for lack of space. The failure is on another descriptor
            // than the record file, yet it must still suppress the end-of-module line.
            int full = open("/dev/full", O_WRONLY);
            ASSERT_GE(full, 0);
            EXPECT_EQ(hwrite(full, "x", 1), 0);
            close(full);
        }
        end_record_file();
        EXPECT_EQ(outputs.records, 0);
        std::string bytes = written();
        // The header is 10 bytes and its LF, 11 in all; the end-of-module "\r\n" makes 13. Byte 10
        // is that LF, where the next check starts.
        EXPECT_EQ(bytes.size(), failed ? 11u : 13u) << failed;
        EXPECT_EQ(bytes.substr(10), failed ? "\n" : "\n\r\n") << failed;
        reset_record_position();
    }
    on_write_error(nullptr);
}

}  // namespace
