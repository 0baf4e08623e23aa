// Evaluation-order check and expression release.
//
// A table of up to ten variables (simplified leaves, told apart by symbol,
// offset and displacement, so a[0] and a[1] differ) records how often each
// appears and whether it is modified: the target of a postfix ++ or --, of
// `=` or of a compound assignment.  The first appearance of a variable as
// an assignment target is not a modification, so i = i + 1 is clean.  The
// sequence operators (&&, ||, ?:, comma) check each operand on its own.
// The operand of c++ on a char (or short) is the widened c: the increment's
// code passes through the conversion, so c++ + c is reported as i++ + i is.
//
// The check and the release walk first operands by recursion up to
// nesting_limit levels and a longer left-nested chain in a loop; second
// operands by recursion, as make_node bounds their nesting.
#include "pass1/expr/eval_order.h"

#include <cstdint>

#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/nesting_limit.h"
#include "pass1/expr/expr_state.h"
#include "pass1/expr/simplify.h"

namespace pass1 {

namespace {

constexpr int table_size = 10;

struct variable_entry {
    uintptr_t key;  // 0: free
    int16_t offset;
    int16_t displacement;
    int16_t modified;
    int16_t count;
};
// The entries fill in order and are never removed, so the first `used`
// are the variables seen so far.  `seen` has one bit per key hash: a key
// whose bit is clear is in no entry, and most variables of an expression
// appear once.
struct variable_table {
    variable_entry entries[table_size];
    int used;
    uint64_t seen;
};

uint64_t key_bit(uintptr_t key) { return uint64_t(1) << ((key ^ (key >> 6)) & 63); }

// The symbol of a simplified leaf, or the serial number of a block static
// or string literal.
uintptr_t leaf_key(const node* n) {
    if ((n->sub & leaf_class_mask) == leaf_block_static)
        return n->Ntr3.ival ? uintptr_t(uint32_t(n->Ntr3.ival)) : 0;
    return reinterpret_cast<uintptr_t>(n->Ntr3.sym);
}

bool is_assignment_code(int op) { return op == op_assign || (op >= 70 && op <= 79); }

// The parent code node n passes to its first operand: its own, except that
// an arithmetic conversion under a postfix ++ or -- passes that on, as the
// variable below it is what the increment modifies.
int parent_for_operand(const node* n, int parent) {
    bool conversion = n->op >= op_conv_first && n->op <= op_conv_last;
    return conversion && (parent == op_post_inc || parent == op_post_dec) ? parent : n->op;
}

void visit(node* n, int parent, variable_table& table);

void check_alone(node* n) {
    if (!n) return;
    eval_check(n);
    node_release(n);
}

[[gnu::always_inline]] inline void visit_leaf(node* n, int parent, variable_table& table) {
    if (n->op == op_icon || n->op == op_string || n->op == op_fcon || n->op == op_lcon)
        expr.counts.distinct_operands++;
    expr.counts.operands++;
    if (n->op != op_simple_leaf) return;
    uintptr_t key = leaf_key(n);
    if (key == 0) return;  // untracked (register variables)
    variable_entry* entry = nullptr;
    uint64_t bit = key_bit(key);
    for (int i = (table.seen & bit) ? 0 : table.used; i < table.used; i++) {
        variable_entry& e = table.entries[i];
        if (e.key == key && int32_t(e.offset) == n->Ntr1.ival &&
            int32_t(e.displacement) == n->Ntr2.ival) {
            e.count++;
            entry = &e;
            break;
        }
    }
    if (!entry) {
        if (table.used == table_size) return;
        entry = &table.entries[table.used++];
        table.seen |= bit;
        *entry = variable_entry{key, int16_t(n->Ntr1.ival), int16_t(n->Ntr2.ival), 0, 1};
        if (is_assignment_code(parent)) parent = 0;
    }
    if (parent == op_post_inc || parent == op_post_dec || is_assignment_code(parent))
        entry->modified = 1;
}

bool is_sequence_code(int op) {
    return op == op_colon || op == op_andand || op == op_oror || op == op_comma ||
           op == op_question;
}

void count_operator(const node* n) {
    if (n->op < op_attr_count) expr.counts.per_operator[n->op]++;
    expr.counts.operators++;
}

// The operand of a node that walks as its second one, or null.
node* second_operand(const node* n) {
    bool binary = n->op < op_attr_count && (op_attr[n->op] & oa_binary);
    // The second operand of a bit-field extract is the field's place, not
    // a node.
    return binary && n->op != op_bit_extract ? n->Ntr2.tn : nullptr;
}

// A chain of sequence or alternative operators nested in first operands
// (a, b, c ...) met past the depth the walk recurses to, its top already
// counted: each operand is checked on its own, the chain gone down in a
// loop.
[[gnu::noinline]] void check_sequence_chain(node* n) {
    walk_spine chain;
    chain.push(n);
    node* first = n->Ntr1.tn;
    while (first && first->op < op_attr_count && is_sequence_code(first->op)) {
        count_operator(first);
        chain.push(first);
        first = first->Ntr1.tn;
    }
    check_alone(first);
    while (!chain.empty()) {
        node* m = chain.pop();
        check_alone(second_operand(m));
        if (m != n) node_release(m);
    }
}

// A left-nested chain met past the depth the walk recurses to: down the
// chain of first operands in a loop, each node's operator as the parent
// of the next; back up, each node's second operand by recursion.
[[gnu::noinline]] void visit_chain(node* n, int parent, variable_table& table) {
    walk_spine chain;
    for (; n; n = n->Ntr1.tn) {
        if (n->op == op_type_name) {
            // Only a broken tree holds a type name; its record goes with it.
            symbol_release(n->Ntr1.sym);
            n->Ntr1.sym = nullptr;
            break;
        }
        if (n->op < op_attr_count && (op_attr[n->op] & oa_leaf)) {
            visit_leaf(n, parent, table);
            break;
        }
        count_operator(n);
        if (is_sequence_code(n->op)) {
            check_sequence_chain(n);
            break;
        }
        chain.push(n);
        parent = parent_for_operand(n, parent);
    }
    while (!chain.empty()) {
        node* m = chain.pop();
        node_release(m->Ntr1.tn);
        if (node* second = second_operand(m)) {
            visit(second, 0, table);
            node_release(second);
        }
    }
}

// The first operand by recursion, as for nearly every tree, with this
// node's operator as its parent; then the second with parent 0.  Operand
// records are released after their visit; the sequence operators check
// each operand on its own.
void visit(node* n, int parent, variable_table& table) {
    if (!n) return;
    if (n->op == op_type_name) {
        // Only a broken tree holds a type name; its record goes with it.
        symbol_release(n->Ntr1.sym);
        n->Ntr1.sym = nullptr;
        return;
    }
    if (n->op < op_attr_count && (op_attr[n->op] & oa_leaf)) {
        visit_leaf(n, parent, table);
        return;
    }
    if (expr.walk_depth >= nesting_limit) {
        visit_chain(n, parent, table);
        return;
    }
    count_operator(n);
    node* first = n->Ntr1.tn;
    node* second = second_operand(n);
    expr.walk_depth++;
    if (is_sequence_code(n->op)) {
        check_alone(first);
        expr.walk_depth--;
        check_alone(second);
        return;
    }
    int first_parent = parent_for_operand(n, parent);
    if (first && first->op < op_attr_count && (op_attr[first->op] & oa_leaf))
        visit_leaf(first, first_parent, table);
    else
        visit(first, first_parent, table);
    expr.walk_depth--;
    node_release(first);
    if (second) {
        visit(second, 0, table);
        node_release(second);
    }
}


// A left-nested chain met past the depth the walk recurses to: down the
// chain of first operands in a loop, back up releasing each node's second
// operand (by recursion) and the node.
[[gnu::noinline]] void release_chain(node* root) {
    walk_spine chain;
    for (; root; root = root->Ntr1.tn) {
        if (root->op == op_type_name) {
            symbol_release(root->Ntr1.sym);
            node_release(root);
            break;
        }
        if (root->op < op_attr_count && (op_attr[root->op] & oa_leaf)) {
            node_release(root);
            break;
        }
        chain.push(root);
    }
    while (!chain.empty()) {
        node* m = chain.pop();
        release_tree(second_operand(m));
        node_release(m);
    }
}

}  // namespace

void release_tree(node* root) {
    if (!root) return;
    if (root->op == op_type_name) {
        symbol_release(root->Ntr1.sym);
        node_release(root);
        return;
    }
    if (!(root->op < op_attr_count && (op_attr[root->op] & oa_leaf))) {
        if (expr.walk_depth >= nesting_limit) {
            release_chain(root);
            return;
        }
        expr.walk_depth++;
        release_tree(root->Ntr1.tn);
        expr.walk_depth--;
        release_tree(second_operand(root));
    }
    node_release(root);
}

void eval_check(node* root) {
    if (!root) return;
    variable_table table;
    table.used = 0;
    table.seen = 0;
    visit(root, 0, table);
    for (int i = 0; i < table.used; i++)
        if (const variable_entry& e = table.entries[i]; e.modified == 1 && e.count > 1)
            report_at(root->line, msg::evaluation_order_undefined);
}

}  // namespace pass1
