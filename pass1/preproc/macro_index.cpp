// The name index of the macro table.  Linear probing over a power-of-two
// array of slots that doubles when half full; a removal shifts the entries
// behind it back, so no tombstones are left and a probe ends at the first
// empty slot.  The slots hold the full hash, so that most probes that do
// not match are told apart without comparing names.
#include "pass1/preproc/macro_index.h"

#include <cstring>

#include "pass1/preproc/macros.h"

namespace pass1 {

namespace {

constexpr uint32_t first_capacity = 1024;

bool same_name(const macro* m, const char* name, int length) {
    return m->name_length == length && std::memcmp(m->name_text, name, size_t(length)) == 0;
}

void place(std::vector<macro_index::slot>& slots, macro* m, uint32_t hash) {
    uint32_t mask = uint32_t(slots.size()) - 1;
    uint32_t k = hash & mask;
    while (slots[k].record) k = (k + 1) & mask;
    slots[k] = {m, hash};
}

void grow(macro_index* index) {
    std::vector<macro_index::slot> fresh(index->slots.empty() ? first_capacity : index->slots.size() * 2);
    for (const macro_index::slot& s : index->slots)
        if (s.record) place(fresh, s.record, s.hash);
    index->slots.swap(fresh);
}

}  // namespace

macro* index_find(const macro_index* index, const char* name, int length, uint32_t hash) {
    if (index_surely_absent(index, hash) || index->slots.empty()) return nullptr;
    uint32_t mask = uint32_t(index->slots.size()) - 1;
    for (uint32_t k = hash & mask;; k = (k + 1) & mask) {
        const macro_index::slot& s = index->slots[k];
        if (!s.record) return nullptr;
        if (s.hash == hash && same_name(s.record, name, length)) return s.record;
    }
}

void index_insert(macro_index* index, macro* m, uint32_t hash) {
    if (2 * (index->count + 1) > index->slots.size()) grow(index);
    place(index->slots, m, hash);
    index->count++;
    index->seen[(hash >> 6) & 1023] |= uint64_t(1) << (hash & 63);
    uint32_t shape = macro_name_shape(m->name_text, int(std::strlen(m->name_text)));
    index->shapes[shape >> 6] |= uint64_t(1) << (shape & 63);
}

void index_remove(macro_index* index, const macro* m, uint32_t hash) {
    if (index->slots.empty()) return;
    std::vector<macro_index::slot>& slots = index->slots;
    uint32_t mask = uint32_t(slots.size()) - 1;
    uint32_t k = hash & mask;
    while (slots[k].record != m) {
        if (!slots[k].record) return;
        k = (k + 1) & mask;
    }
    // Backward shift: every entry after the hole whose home slot does not
    // lie between the hole and itself moves into the hole.
    uint32_t hole = k;
    for (uint32_t j = (hole + 1) & mask; slots[j].record; j = (j + 1) & mask) {
        uint32_t home = slots[j].hash & mask;
        bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!stays) {
            slots[hole] = slots[j];
            hole = j;
        }
    }
    slots[hole] = {nullptr, 0};
    index->count--;
}

}  // namespace pass1
