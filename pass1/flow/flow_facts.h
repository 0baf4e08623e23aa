// The facts the path checks keep at a point of a function: for each
// tracked variable whether it is set, its value (an interval for an
// integer; for a pointer whether it may be null and what it points to:
// a heap block with its size, a local array with a byte offset, a string
// literal, a local object), and for each heap block whether it is live,
// freed or has escaped.  Facts from two paths are joined where they meet;
// a loop head widens an interval that keeps growing to the type's range.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <type_traits>
#include <vector>

namespace pass1 {

// Whether a pointer may be null.
enum flow_null : uint8_t {
    fn_unknown,   // nothing known
    fn_nonnull,
    fn_null,
    fn_maybe,     // null on some path: a test or an assignment showed it
    fn_unchecked, // straight from an allocator, not tested yet
};

// What a pointer points into.
enum flow_origin : uint8_t { fo_unknown, fo_heap, fo_array, fo_local, fo_string };

// A value: an integer interval, or a pointer's facts.
struct flow_value {
    int64_t lo = INT32_MIN, hi = INT32_MAX;  // integers (and pointer byte offsets)
    bool lo_wide = true, hi_wide = true;     // the bound is a type's limit, not a value seen
    uint8_t null = fn_unknown;
    uint8_t origin = fo_unknown;
    int32_t null_line = 0;    // the test or assignment behind fn_maybe, the allocation of fn_unchecked
    int32_t object = -1;      // fo_heap: the block; fo_array: the variable
    int16_t var = -1;         // the value read from this variable, unchanged
    bool null_guarded = false; // fn_maybe: a test came between: it may be what decides
    uint8_t unused = 0;       // fills the last byte: two values are equal when their bytes are
};

// Whether a variable is set.
enum flow_set : uint8_t { fs_unset, fs_set, fs_maybe };

struct flow_fact {
    flow_value value;
    int32_t via = 0;          // fs_maybe: the branch of the path that leaves it unset
    uint8_t set = fs_set;
    bool guarded = false;     // fs_maybe: a test came between: it may be what decides
    uint8_t unused[2] = {0, 0};
};
// No padding: the join compares facts byte for byte.
static_assert(std::has_unique_object_representations_v<flow_fact>);

// A heap block's state: a set of these bits, one per way it may be.
enum flow_block_bits : uint8_t { fb_none = 1, fb_live = 2, fb_freed = 4, fb_escaped = 8 };

struct flow_heap {
    uint8_t state = fb_none;
    int32_t line = 0;         // allocation
    int32_t freed_line = 0;
    int64_t size = -1;        // bytes, -1 unknown
};

// The facts of a point.  Their arrays come from a memory resource: the
// solver keeps each block's facts in one region of the function, given
// back at once when the function ends; a copy assigned into them stays in
// that region.
struct flow_facts {
    flow_facts() = default;
    explicit flow_facts(std::pmr::memory_resource* region) : vars(region), heap(region) {}
    bool reached = false;
    int32_t branch = 0;       // line of the last branch taken on the path
    std::pmr::vector<flow_fact> vars;
    std::pmr::vector<flow_heap> heap;
};

// The heap block a pointer value points into, or null.
inline flow_heap* heap_block_of(const flow_value& v, flow_facts& st) {
    if (v.origin != fo_heap || v.object < 0 || size_t(v.object) >= st.heap.size()) return nullptr;
    return &st.heap[size_t(v.object)];
}

// The full range of an integer of `size` bytes (inline: the walk asks for
// it at every integer it meets).
inline int64_t range_low(int size, bool is_unsigned) {
    if (is_unsigned) return 0;
    return size == 1 ? -128 : size == 2 ? -32768 : INT32_MIN;
}

inline int64_t range_high(int size, bool is_unsigned) {
    if (is_unsigned) return size == 1 ? 255 : size == 2 ? 65535 : int64_t(UINT32_MAX);
    return size == 1 ? 127 : size == 2 ? 32767 : INT32_MAX;
}

// into = into joined with from; true when into changed.  widen: a bound
// that moved goes to the given variable's type range.
bool join_facts(flow_facts& into, const flow_facts& from, bool widen);

}  // namespace pass1
