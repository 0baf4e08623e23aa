// What the path checks keep of the function being read: the tracked
// variables, the expressions translated from the parser's trees, the
// control-flow graph of blocks and edges, and the builder's stack of open
// loops, switches and if statements.  Everything lives in one struct that
// start_flow_function assigns afresh and end_flow_function releases, so
// memory is held for one function at a time.  The trees of the expression
// parser are released as their statements are walked; the flow keeps its
// own compact copy of what the checks need.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pass1 {

struct node;
struct symbol;

// Kinds of value a variable or expression holds.
enum flow_value_kind : uint8_t { fv_other, fv_int, fv_pointer };

// A tracked variable: a parameter or automatic object of the function.
struct flow_var {
    std::string name;
    uint8_t kind = fv_other;
    uint8_t size = 2;           // bytes of an integer
    bool is_unsigned = false;
    bool local = false;         // declared in the body (starts unset)
    bool dropped = false;       // address taken or volatile: nothing is known of it
    int32_t elements = -1;      // array: element count, else -1
    int32_t element_size = 0;   // array: element size; pointer: target size
    int32_t line = 0;           // declaration line
};

// A translated expression node.  Operators keep the expression parser's
// codes; a call keeps its callee's name and its arguments in `args`.
struct flow_expr {
    uint8_t op = 0;
    uint8_t kind = fv_other;    // kind of the result
    uint8_t size = 2;           // integer result: bytes
    bool is_unsigned = false;
    int16_t var = -1;           // a name leaf of a tracked variable
    int32_t line = 0;
    int32_t a = -1, b = -1, c = -1;  // operands (expression numbers)
    int64_t value = 0;          // constant; offset scale; call: first argument slot
    int32_t target_size = 0;    // pointer result: size of what it points to
    int32_t count = 0;          // call: arguments; string literal: its size
    int32_t site = -1;          // call of an allocator: its heap block number
    bool text_unset = false;    // name leaf read that the text-order check reports
    bool from_macro = false;    // read out of a macro expansion
    bool initialiser = false;   // the assignment of a declaration's initialiser
    bool explicit_cast = false; // conversion: a cast wrote it
    const char* callee = nullptr;  // call: the function's name (string pool)
    bool no_return = false;     // call of a function of this file that never returns
    const struct flow_library_entry* library = nullptr;  // call: what the library table says
};

enum flow_item_kind : uint8_t { fi_eval, fi_declare, fi_return };

struct flow_item {
    uint8_t kind;
    int32_t expr;   // expression, or the variable of fi_declare
    int32_t line;
};

// An edge; a conditional one carries the condition and the sense taken, a
// case edge the switch expression and the case value.
enum flow_edge_kind : uint8_t { fe_plain, fe_true, fe_false, fe_case, fe_default };

struct flow_edge {
    int32_t to;
    uint8_t kind = fe_plain;
    int32_t cond = -1;
    int32_t line = 0;      // line of the branch
    int64_t value = 0;     // case value
};

// A short list kept in place: most blocks have one or two items and
// edges, and a function has many blocks.  Past N elements it moves to the
// heap.  Elements are plain data.
template <class T, size_t N>
class flow_short_list {
public:
    void push_back(const T& v) {
        if (count_ < N) {
            fixed_[count_++] = v;
            return;
        }
        if (count_ == N) more_.assign(fixed_, fixed_ + N);
        more_.push_back(v);
        count_++;
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T* begin() { return count_ > N ? more_.data() : fixed_; }
    T* end() { return begin() + count_; }
    const T* begin() const { return count_ > N ? more_.data() : fixed_; }
    const T* end() const { return begin() + count_; }
    T& operator[](size_t i) { return begin()[i]; }
    const T& operator[](size_t i) const { return begin()[i]; }

private:
    T fixed_[N] = {};
    size_t count_ = 0;
    std::vector<T> more_;
};

struct flow_block {
    flow_short_list<flow_item, 2> items;
    flow_short_list<flow_edge, 2> out;
    bool stops = false;   // ends in a call that does not return: no way out of the function
};

// An open construct of the builder.
enum flow_open_kind : uint8_t { fo_if, fo_loop, fo_do, fo_for, fo_switch };

struct flow_open {
    uint8_t kind;
    int32_t a = -1;        // if: the else block; loop: the continue target
    int32_t b = -1;        // if: the join; loop, switch: the break target
    int32_t c = -1;        // switch: the block that tests; for: the step expression
    int32_t line = 0;
    int32_t opened = 0;    // how many blocks there were when it opened
    int32_t cond = -1;     // switch: the expression
    bool has_default = false;
    std::vector<int64_t> cases;
};

struct flow_function_state {
    bool active = false;          // a function body is being recorded
    bool given_up = false;        // something the checks cannot follow
    std::vector<flow_var> vars;
    std::vector<flow_expr> exprs;
    std::vector<int32_t> args;    // call arguments, by slot
    std::vector<const node*> call_nodes;  // the translator's stacks of a call's arguments
    std::vector<int32_t> call_ids;
    std::vector<const node*> explicit_casts;  // conversions casts wrote, until their expression is translated
    std::vector<flow_block> blocks;
    std::vector<flow_open> open;
    std::unordered_map<const symbol*, int16_t> var_of;   // live records only
    std::unordered_map<const symbol*, int32_t> label_block;
    std::unordered_set<const symbol*> loop_labels;        // labels inside a loop body
    std::unordered_map<const symbol*, int32_t> first_goto; // blocks there were at a label's first goto
    int32_t current = -1;         // block being filled; -1 where unreachable
    int32_t pending_cond = -1;    // condition read for the statement to come
    int32_t heap_sites = 0;
    int32_t for_parts[3] = {-1, -1, -1};
    int64_t work = 0;             // translation steps (a bound for huge bodies)
    std::vector<int32_t> reported_lines;  // lines of the function's other diagnostics
};
extern flow_function_state flow;

// What the path checks keep across the functions of a file: the names of
// the functions defined so far that never return (their every path ends in
// exit or the like), so that a call of one ends its path too.
struct flow_unit_state {
    std::unordered_set<std::string> no_return;
};
extern flow_unit_state flow_unit;

void reset_flow_state();  // the function's part
void reset_flow();        // all of it, for a new run

}  // namespace pass1
