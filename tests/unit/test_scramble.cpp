// The record scrambler shared by pass1 and pass2: the mask stream, the
// wrap after 30 positions, and the line rule (the LF stays as it is).
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "common/scramble.h"

TEST(Scramble, KeyHasTwentyNineCharacters) {
    EXPECT_EQ(std::strlen(scramble_key), size_t(scramble_key_length));
    EXPECT_EQ(scramble_positions, 30);
}

// The mask stream as record files written so far hold it: a change of the
// key or of the mask rule would make every existing record file unreadable.
TEST(Scramble, MaskStreamIsFixed) {
    const uint8_t masks[scramble_positions] = {
        0x8E, 0xA5, 0xB2, 0xA1, 0xAB, 0xA0, 0xA3, 0xA8, 0xA5, 0xA3, 0xAB, 0xB3, 0xA0, 0x83, 0xA0,
        0xA1, 0xA3, 0xB2, 0xAF, 0xB3, 0xB3, 0xA0, 0xAD, 0xAF, 0xA4, 0xB5, 0xAC, 0xA5, 0xB3, 0x80,
    };
    for (int j = 0; j < scramble_positions; j++) EXPECT_EQ(scramble_mask(j), masks[j]) << j;
}

// A record line of 34 bytes, past the wrap after 30 positions.
TEST(Scramble, KnownAnswerAcrossTheWrap) {
    std::string line = "a.c,3:main,32,768,0,0,0,1234567890";
    const char expected[] =
        "\xEF\x8B\xD1\x8D\x98\x9A\xCE\xC9\xCC\xCD\x87\x80\x92\xAF\x97\x97\x9B"
        "\x9E\x9F\x9F\x83\x8C\x9D\x83\x95\x87\x9F\x91\x86\xB6\xB9\x9D\x8B\x91";
    int position = 0;
    scramble_bytes(line.data(), line.size(), &position);
    EXPECT_EQ(line, std::string(expected, sizeof expected - 1));
    EXPECT_EQ(position, 4);
}

TEST(Scramble, SevenBitTextNeverBecomesALineEndNulOrEndOfFile) {
    for (int p = 0; p < scramble_positions; p++)
        for (int c = 0; c < 0x80; c++) {
            char byte = char(c);
            int position = p;
            scramble_bytes(&byte, 1, &position);
            EXPECT_GE(uint8_t(byte), 0x80) << p << " " << c;
        }
}

TEST(Scramble, PositionRunsOnAcrossCallsAndWrapsAfterThirty) {
    std::string text(61, 'a');
    std::string once = text;
    int position = 0;
    scramble_bytes(once.data(), 61, &position);
    EXPECT_EQ(position, 1);  // 61 = 2 * 30 + 1
    EXPECT_EQ(once[30], once[0]);  // the 31st byte uses the 1st byte's mask
    EXPECT_EQ(once[60], once[0]);
    EXPECT_NE(once[29], once[0]);

    // The same bytes in two pieces give the same result.
    std::string pieces = text;
    position = 0;
    scramble_bytes(pieces.data(), 17, &position);
    scramble_bytes(pieces.data() + 17, 44, &position);
    EXPECT_EQ(pieces, once);
}

TEST(Scramble, DescramblingIsTheSameOperation) {
    std::string text = "a.c,3:main,32,768,0,0";
    std::string s = text;
    int position = 5;
    scramble_bytes(s.data(), s.size(), &position);
    EXPECT_NE(s, text);
    position = 5;
    scramble_bytes(s.data(), s.size(), &position);
    EXPECT_EQ(s, text);
}

TEST(Scramble, LineKeepsItsLastByte) {
    char line[] = "#int f(void);\n";
    int position = 0;
    scramble_line(line, &position);
    EXPECT_EQ(position, 13);
    EXPECT_EQ(line[13], '\n');
    EXPECT_EQ(uint8_t(line[0]), 0xAD);   // '#' ^ 0x8E
    EXPECT_EQ(uint8_t(line[12]), 0x9B);  // ';' ^ 0xA0

    char empty[] = "";
    scramble_line(empty, &position);
    EXPECT_EQ(position, 13);
}
