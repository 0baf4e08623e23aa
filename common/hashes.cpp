// String hashes.
//
// name_hash is the hash of the name tables that compare names on a bounded
// number of characters (the typedef naming tables): h = (h << 4) + c, and a
// top nibble that becomes non-zero is folded back into the low bits.  All
// arithmetic is 16-bit, so the value is the same on every host.
#include "common/hashes.h"

// A negative max_length hashes the whole text.
uint16_t name_hash(const char* text, int max_length) {
    uint16_t h = 0;
    if (!text) return 0;
    for (int i = 0; text[i] != '\0' && (max_length < 0 || i < max_length); i++) {
        h = uint16_t((h << 4) + static_cast<unsigned char>(text[i]));
        uint16_t g = h & 0xF000;
        if (g) h = uint16_t(h ^ (g >> 12) ^ g);
    }
    return h;
}
