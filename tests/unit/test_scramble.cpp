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

TEST(Scramble, MasksComeFromTheKeyAndTheLastIsTheNul) {
    for (int j = 0; j < scramble_key_length; j++)
        EXPECT_EQ(scramble_mask(j), ((uint8_t(scramble_key[j]) & 0x3F) | 0x80)) << j;
    EXPECT_EQ(scramble_mask(29), 0x80);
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
    EXPECT_EQ(uint8_t(line[0]), uint8_t('#' ^ scramble_mask(0)));
    EXPECT_EQ(uint8_t(line[12]), uint8_t(';' ^ scramble_mask(12)));

    char empty[] = "";
    scramble_line(empty, &position);
    EXPECT_EQ(position, 13);
}
