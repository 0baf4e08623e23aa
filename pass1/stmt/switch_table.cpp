// The case table of a switch, built when the switch has been read.  Every
// case gets a label number and goes into one table of 512 entries that all
// switches share; its value is checked against the range of the switch
// expression's type (a char switch cannot reach case 300, an unsigned one
// no negative case), then the table is sorted by value so that equal
// values meet and are reported.
#include "pass1/stmt/switch_table.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/heap.h"
#include "common/pools.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/conversions.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/node.h"
#include "pass1/report/diagnostics.h"
#include "pass1/stmt/stmt_state.h"
#include "pass1/stmt/stmt_walk.h"

namespace pass1 {

namespace {

struct case_entry {
    int32_t value;
    int32_t label;
};

case_entry* switch_table;  // switch_table_room entries, taken on first use

case_entry* table() {
    if (!switch_table) {
        uint32_t bytes = uint32_t(sizeof(case_entry) * switch_table_room);
        switch_table = static_cast<case_entry*>(heap_alloc(bytes));
        heap_extra_bytes += int32_t(bytes);
    }
    return switch_table;
}

// The range a switch expression of class k can take.
void range_check(int32_t v, int k, bool is_unsigned_switch) {
    long value = long(v);
    if (k == tc_char) {
        bool out = is_unsigned_switch ? (v < 0 || v > 255) : (v < -128 || v > 127);
        if (out) report(msg::case_unreachable, value);
    } else if (v < -32768 || v > 65535) {
        report(msg::case_unreachable, value);
    } else if (is_unsigned_switch && v < 0) {
        report(msg::negative_case_unsigned_switch);
    }
}

// Exchange sort, each pass from the first entry to the last, until a pass
// exchanges nothing; two equal values end it with one report.
void sort_and_find_duplicate(case_entry* t, int count) {
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = 0; i + 1 < count; i++) {
            if (t[i].value == t[i + 1].value) {
                report(msg::duplicate_case, int(t[i].value));
                return;
            }
            if (t[i].value > t[i + 1].value) {
                case_entry e = t[i];
                t[i] = t[i + 1];
                t[i + 1] = e;
                exchanged = true;
            }
        }
    }
}

bool is_enum_type(const type_desc& t) { return (type_word(t) & 0xFF0F) == bt_enum; }

// The extended check of a switch on an enum value without a default: the
// first enumerator whose value no case has (t holds the case values).
void enum_coverage_check(const node* e, const case_entry* t, int count) {
    if (!warn_on(sw_esw) || !is_enum_type(e->type) || !e->strct || !e->strct->members) return;
    std::vector<int32_t> values(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) values[size_t(i)] = t[i].value;
    std::sort(values.begin(), values.end());
    for (symbol** m = e->strct->members; *m; m++) {
        if (*m == gap_marker || std::binary_search(values.begin(), values.end(), int32_t((*m)->value))) continue;
        // An enum without a tag has an invented one, which says nothing.
        const symbol* tag = e->strct->tag;
        std::string type = "enum";
        if (tag && tag->name && tag->name[0] != '%') type += std::string(" ") + tag->name;
        report(msg::enum_case_missing, type.c_str(), (*m)->name ? (*m)->name : "");
        return;
    }
}

}  // namespace

void walk_switch(node* n) {
    int16_t default_label = ++stmt.label_counter;
    ++stmt.label_counter;  // the switch's exit
    node* e = n->Ntr1.tn;
    int k = tc_int;
    bool unsigned_switch = false;
    if (e) {
        eval_check(e);
        k = type_class(e->type);
        unsigned_switch = is_unsigned(e->type);
    }
    case_entry* t = table();
    int count = 0;
    bool has_default = false;
    for (node* c = n->Ntr3.tn; c; c = c->Ntr3.tn) {
        if (c->op == st_default) {
            has_default = true;
            set_type_low32(c->type, uint32_t(uint16_t(default_label)));
            continue;
        }
        if (count == switch_table_room) diag_internal("switch table overflow");
        int32_t v = int32_t(type_low32(c->type));
        t[count].value = v;
        if (e) range_check(v, k, unsigned_switch);
        int16_t label = ++stmt.label_counter;
        t[count].label = label;
        set_type_low32(c->type, uint32_t(uint16_t(label)));
        count++;
    }
    if (count >= 2) sort_and_find_duplicate(t, count);
    if (e && !has_default) enum_coverage_check(e, t, count);
    node_release(e);
    walk_stmts(n->Ntr2.tn);
    // The case and default nodes were kept for the table; they go now.
    for (node* c = n->Ntr3.tn; c;) {
        node* next = c->Ntr3.tn;
        node_release(c);
        c = next;
    }
    node_release(n);
}

void reset_switch_table() { switch_table = nullptr; }

}  // namespace pass1
