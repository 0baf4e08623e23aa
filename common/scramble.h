// The record-file scrambler shared by pass1 (which writes records) and pass2
// (which reads them).  Every byte of a record line but its line end is XORed
// with a mask taken from a fixed 29-character key; each mask has bit 7 set,
// so a scrambled line of 7-bit text never holds CR, LF, NUL or 0x1A and the
// file stays readable line by line.  The mask position runs on from line to
// line and wraps after 30 positions (the key's characters and its NUL).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int scramble_key_length = 29;
constexpr int scramble_positions = scramble_key_length + 1;
extern const char scramble_key[scramble_key_length + 1];

// Mask at position 0..29: (key character AND 0x3F) OR 0x80; position 29 is 0x80.
uint8_t scramble_mask(int position);

// XORs count bytes in place, advancing *position (wrapping after 29 to 0).
// Scrambling and descrambling are the same operation.
void scramble_bytes(char* bytes, size_t count, int* position);

// A NUL-terminated line as pass1 writes it: every byte but the last (its LF)
// is scrambled.  An empty line is left alone.
void scramble_line(char* line, int* position);
