// The record-file scrambler: one fixed key, a 30-position mask stream.
// Both passes link this one copy, so writer and reader cannot drift apart.
#include "common/scramble.h"

#include <cstring>

const char scramble_key[scramble_key_length + 1] = "Nerak checks C across modules";

uint8_t scramble_mask(int position) {
    return static_cast<uint8_t>((static_cast<uint8_t>(scramble_key[position]) & 0x3F) | 0x80);
}

void scramble_bytes(char* bytes, size_t count, int* position) {
    int p = *position;
    for (size_t i = 0; i < count; i++) {
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ scramble_mask(p));
        p = p + 1 == scramble_positions ? 0 : p + 1;
    }
    *position = p;
}

void scramble_line(char* line, int* position) {
    size_t n = std::strlen(line);
    if (n > 0) scramble_bytes(line, n - 1, position);
}
