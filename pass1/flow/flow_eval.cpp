// Walking a translated expression over the facts of a point.  Integers get
// interval arithmetic in 64 bits, brought back into the result's type (a
// result that leaves it is the whole type unless both operands were known,
// which is an overflow); pointers carry whether they may be null and what
// they point into.  Reads check that a variable is set, dereferences that a
// pointer is not null, not freed and inside its object; calls of the known
// library functions allocate, free and check lengths, and any other call
// lets the heap blocks passed to it escape.  && || and ?: split the facts
// and join them again.
#include "pass1/flow/flow_eval.h"

#include "pass1/flow/flow_library.h"
#include "pass1/flow/flow_reports.h"
#include "pass1/flow/flow_state.h"
#include "pass1/preproc/codes.h"

namespace pass1 {

// Shared state of the walk. The facts are worked out in the same way whether or not reporting is
// set, which mainly decides if messages come out. spare and spare_used form a stack of fact copies
// for conditions.
flow_eval_context flow_eval;

namespace {

const flow_expr& ex(int x) { return flow.exprs[size_t(x)]; }

flow_value int_range(int size, bool uns) {
    flow_value v;
    v.lo = range_low(size, uns);
    v.hi = range_high(size, uns);
    return v;
}

// The value when nothing is known: the whole range of an integer type, or for a pointer a byte
// offset of 0 with no object behind it. For pointers lo and hi hold offsets, not addresses.
flow_value unknown_of(const flow_expr& e) {
    if (e.kind == fv_int) return int_range(e.size, e.is_unsigned);
    flow_value v;
    if (e.kind == fv_pointer) v.lo = v.hi = 0;
    return v;
}

flow_value exact(int64_t n) {
    flow_value v;
    v.lo = v.hi = n;
    v.lo_wide = v.hi_wide = false;
    return v;
}

// A wide bound is one that reports must not rest on, so equal bounds alone do not make a value
// known.
bool is_exact(const flow_value& v) { return v.lo == v.hi && !v.lo_wide && !v.hi_wide; }

// Sizes are those of the checked program's types, where int has 2 bytes. A size other than 1 or 2
// is named as a long.
const char* int_type_name(int size, bool uns) {
    if (size == 1) return uns ? "unsigned char" : "char";
    if (size == 2) return uns ? "unsigned int" : "int";
    return uns ? "unsigned long" : "long";
}

// An expression of constants alone, which the folding checks see.
bool is_constant_expr(int x, int depth = 0) {
    // An absent operand counts as not constant. eval_incdec relies on that when it passes -1 for
    // the right operand, so an increment that overflows is still reported. Nesting deeper than 64
    // is also given up as not constant.
    if (x < 0 || depth > 64) return false;
    const flow_expr& e = ex(x);
    if (e.op == op_icon || e.op == op_lcon) return true;
    bool unary = e.op == op_neg || e.op == op_compl || e.op == op_not ||
                 (e.op >= op_conv_first && e.op <= op_conv_last);
    if (unary) return is_constant_expr(e.a, depth + 1);
    // Both tests are ranges over the operator codes, so an operator added between op_add and
    // op_xor, or between op_eq and op_ugt, is taken for a foldable binary one.
    bool binary = (e.op >= op_add && e.op <= op_xor) || (e.op >= op_eq && e.op <= op_ugt);
    return binary && is_constant_expr(e.a, depth + 1) && is_constant_expr(e.b, depth + 1);
}

// A name of a variable whose value is followed: a live record that is no
// array.
bool names_tracked(const flow_expr& e) {
    return (e.op == op_name || e.op == op_reg_name || e.op == op_released_name) && e.var >= 0 &&
           !flow.vars[size_t(e.var)].dropped && flow.vars[size_t(e.var)].elements < 0;
}

// The tracked variable an expression names, looked through conversions.
int named_var(int x) {
    while (x >= 0 && ex(x).op >= op_conv_first && ex(x).op <= op_conv_last) x = ex(x).a;
    if (x < 0) return -1;
    const flow_expr& e = ex(x);
    // A plain assignment stands for its target, so a test such as (p = malloc(n)) != 0 refines p.
    // Callers that must not see through an assignment test for op_assign themselves.
    if (e.op == op_assign && e.a >= 0) return named_var(e.a);
    if (names_tracked(e)) return e.var;
    return -1;
}

const char* var_name(int v) { return v >= 0 ? flow.vars[size_t(v)].name.c_str() : ""; }

// Brings an interval into an integer type; `line` reports a known result
// that does not fit in a signed type.
flow_value fit(flow_value v, int size, bool uns, bool known_operands, int line, bool check) {
    // A value inside the type's range comes back whole, with its origin and variable. Otherwise
    // only a single known value is wrapped and the rest becomes the whole type. For a 2-byte
    // signed type 40000 gives (40000 + 32768) % 65536 = 7232, and -32768 + 7232 = -25536.
    int64_t lo = range_low(size, uns), hi = range_high(size, uns);
    if (v.lo >= lo && v.hi <= hi) return v;
    if (v.lo == v.hi && known_operands) {
        if (check && !uns && flow_eval.reporting) report_overflow(line, v.lo, int_type_name(size, uns));
        uint64_t span = uint64_t(hi - lo) + 1;
        uint64_t m = uint64_t(v.lo - lo) % span;
        return exact(lo + int64_t(m));
    }
    return int_range(size, uns);
}

// Block states are sets of bits joined over paths. The comparison is for equality, so a block that
// is freed, escaped or not made on some path does not count as surely live.
bool heap_only_live(const flow_facts& st, int b) {
    return b >= 0 && size_t(b) < st.heap.size() && st.heap[size_t(b)].state == fb_live;
}

// An escaped block may be freed or kept by someone else, so exit_leaks leaves it out. A value that
// points into no followed block changes nothing.
void escape(const flow_value& v, flow_facts& st) {
    if (flow_heap* h = heap_block_of(v, st)) h->state = fb_escaped;
}

// Whether a variable other than `except` still holds block b.
bool block_held_elsewhere(const flow_facts& st, int b, int except) {
    for (size_t i = 0; i < st.vars.size(); i++) {
        if (int(i) == except) continue;
        const flow_value& v = st.vars[i].value;
        if (v.origin == fo_heap && v.object == b) return true;
    }
    return false;
}

void write_var(int v, flow_value val, int line, flow_facts& st) {
    flow_fact& f = st.vars[size_t(v)];
    const flow_var& var = flow.vars[size_t(v)];
    // Overwriting a pointer loses its block only if the block is surely live, the pointer is not
    // known null, no other variable holds the block, and the new value does not point into it too.
    // The last test keeps p = p + 1 from being taken for a leak.
    if (f.value.origin == fo_heap && heap_only_live(st, f.value.object) && f.value.null != fn_null &&
        !block_held_elsewhere(st, f.value.object, v) &&
        !(val.origin == fo_heap && val.object == f.value.object)) {
        if (flow_eval.reporting)
            report_leak_overwritten(line, st.heap[size_t(f.value.object)].line, var_name(v));
        // Lost: nothing more is said of it.
        st.heap[size_t(f.value.object)].state = fb_escaped;
    }
    // Passing false for known operands makes a value that does not fit become the whole type, with
    // no wrapping and no message. Overflow and narrowing are reported where the value is computed
    // or converted.
    if (var.kind == fv_int) val = fit(val, var.size, var.is_unsigned, false, line, false);
    // Stored values carry no variable. read_var puts the tag on at each read, so a value copied
    // from q into p is later reported under the name p.
    val.var = -1;
    f.set = fs_set;
    f.value = val;
}

// A dereference of pointer value p for `size` bytes at `line`.
void check_access(const flow_value& p, int64_t size, int line, flow_facts& st) {
    // The checks below change no facts, so they can be skipped as a whole when nothing is to be
    // reported.
    if (!flow_eval.reporting) return;
    // Null messages need a variable to name. A known null is reported only if null_line is set,
    // which eval_assign and refine_pointer do. A maybe-null pointer is passed over when guarded,
    // and an allocation not yet tested has its own message.
    if (p.var >= 0) {
        if (p.null == fn_null && p.null_line) report_null_dereference(line, var_name(p.var), 0, true);
        else if (p.null == fn_maybe && !p.null_guarded)
            report_null_dereference(line, var_name(p.var), p.null_line, false);
        else if (p.null == fn_unchecked) report_unchecked_allocation(line, var_name(p.var), p.null_line);
    }
    if (const flow_heap* block = heap_block_of(p, st)) {
        const flow_heap& h = *block;
        if (h.state == fb_freed && p.var >= 0) report_use_after_free(line, var_name(p.var), h.freed_line);
        else if ((h.state & ~fb_none) == fb_live && h.size >= 0 && size > 0) {
            // The furthest offset decides. In a block of 10 bytes a 1-byte access at 9 ends at 10
            // and passes, while at 10 it ends at 11 and is reported. The block's size is -1 when
            // unknown, and a size argument of 0 asks for no bounds check.
            if (!p.hi_wide && p.hi + size > h.size) report_heap_outside(line, p.hi, h.size, h.line);
            else if (!p.lo_wide && p.lo < 0) report_heap_outside(line, p.lo, h.size, h.line);
        }
    }
    if (p.origin == fo_array && p.object >= 0 && size > 0) {
        const flow_var& a = flow.vars[size_t(p.object)];
        int64_t bytes = int64_t(a.elements) * a.element_size;
        // An access wider than an element, as through a converted pointer, is not judged, since an
        // element index would not describe it.
        if (a.elements > 0 && a.element_size > 0 && size <= a.element_size) {
            // Offsets are bytes and the message wants an index. With 10 elements of 2 bytes, a
            // 2-byte access at offset 20 ends at 22 > 20 and is index 10. Below the array the
            // quotient is rounded down: offset -3 gives -1 with remainder -1, so index -2.
            if (!p.hi_wide && p.hi + size > bytes)
                report_index_outside(line, a.name.c_str(), p.hi / a.element_size, a.elements,
                                     flow_eval.loop_depth > 0);
            else if (!p.lo_wide && p.lo < 0)
                report_index_outside(line, a.name.c_str(), p.lo / a.element_size -
                                     (p.lo % a.element_size != 0), a.elements, false);
        }
    }
}

// After a dereference the pointer is not null.
void dereferenced(const flow_value& p, flow_facts& st) {
    // Done after check_access, which must still see the old state. From here on this path takes
    // the pointer as not null, so the same fault is not reported again at each later use.
    if (p.var >= 0) st.vars[size_t(p.var)].value.null = fn_nonnull;
}

// The result has the type of e, which for a compound assignment or an increment is the left
// operand. bx is the right operand's expression, used to name a zero divisor and to recognise
// constants, and is -1 when there is none.
flow_value arith(int op, const flow_value& a, const flow_value& b, const flow_expr& e, int bx,
                 flow_facts& st) {
    (void)st;
    flow_value r;
    // The cautious start: one doubtful bound makes both result bounds doubtful. Addition,
    // subtraction and the scaling operators replace this with finer rules.
    r.lo_wide = a.lo_wide || b.lo_wide || a.hi_wide || b.hi_wide;
    r.hi_wide = r.lo_wide;
    bool known = is_exact(a) && is_exact(b);
    switch (op) {
    case op_add:
        r.lo = a.lo + b.lo;
        r.hi = a.hi + b.hi;
        r.lo_wide = a.lo_wide || b.lo_wide;
        r.hi_wide = a.hi_wide || b.hi_wide;
        break;
    case op_sub:
        // The smallest difference takes the largest subtrahend: 3..5 minus 1..2 is 1..4. The wide
        // flags cross over in the same way.
        r.lo = a.lo - b.hi;
        r.hi = a.hi - b.lo;
        r.lo_wide = a.lo_wide || b.hi_wide;
        r.hi_wide = a.hi_wide || b.lo_wide;
        break;
    case op_mul:
    case op_offset_char:
    case op_offset_short:
    case op_offset_int:
    case op_offset_long: {
        // Products of bounds up to 2^31 in size fit in 64 bits; wider
        // operands give the whole type.
        constexpr int64_t limit = int64_t(1) << 31;
        if (a.lo < -limit || a.hi > limit || b.lo < -limit || b.hi > limit) {
            r = unknown_of(e);
            break;
        }
        // With negative bounds any of the four corner products may be an extreme: -2..3 times
        // -5..4 gives 10, -8, -15 and 12, so the result is -15..12.
        int64_t c[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
        r.lo = r.hi = c[0];
        for (int64_t v : c) {
            if (v < r.lo) r.lo = v;
            if (v > r.hi) r.hi = v;
        }
        // Scaling keeps each bound's own flag from the left operand, so an index known only from
        // above still yields an upper offset that check_access can use.
        if (op != op_mul) {
            r.lo_wide = a.lo_wide;
            r.hi_wide = a.hi_wide;
        }
        break;
    }
    case op_div:
    case op_mod:
        // Only a divisor known to be exactly 0 is reported; one whose range merely includes 0
        // gives an unknown result in silence. Constant divisors are left to the folding checks.
        if (b.lo == 0 && b.hi == 0 && !b.lo_wide && !b.hi_wide) {
            if (flow_eval.reporting && !is_constant_expr(bx)) report_division_by_zero(e.line, var_name(named_var(bx)));
            return unknown_of(e);
        }
        // Only two single values are divided; ranges are not followed through / and %. The result
        // truncates toward zero, so -7 / 2 is -3 and -7 % 2 is -1.
        if (known && b.lo != 0) {
            r = exact(op == op_div ? a.lo / b.lo : a.lo % b.lo);
        } else {
            r = unknown_of(e);
            return r;
        }
        break;
    case op_shl:
    case op_shr: {
        // The width is that of the result type: with 2 bytes a count of 15 is accepted, while 16
        // or a negative count is reported.
        int width = e.size * 8;
        if (is_exact(b) && (b.lo < 0 || b.lo >= width)) {
            if (flow_eval.reporting && !is_constant_expr(bx)) report_shift_out_of_range(e.line, b.lo);
            return unknown_of(e);
        }
        if (known && b.lo >= 0 && b.lo < width) {
            // The shift goes through an unsigned type so that a negative left operand can be
            // shifted left without undefined behaviour here.
            if (op == op_shl) r = exact(int64_t(uint64_t(a.lo) << b.lo));
            else r = exact(a.lo >> b.lo);
            if (op == op_shl) known = false;  // a shifted-out bit is no overflow
        } else {
            return unknown_of(e);
        }
        break;
    }
    case op_and:
    case op_or:
    case op_xor:
        if (known) {
            r = exact(op == op_and ? (a.lo & b.lo) : op == op_or ? (a.lo | b.lo) : (a.lo ^ b.lo));
        } else if (op == op_and && b.lo == b.hi && b.lo >= 0 && !b.lo_wide) {
            // Masking with a known non-negative constant bounds the result even if the left
            // operand is unknown: x & 15 lies in 0..15. Only a mask on the right is recognised.
            r = exact(0);
            r.hi = b.lo;
        } else {
            return unknown_of(e);
        }
        break;
    default:
        return unknown_of(e);
    }
    // A result that is no integer, such as the scaled index of a pointer, is returned without
    // being cut to a type's range.
    if (e.kind != fv_int) return r;
    // An overflow among constants alone is left to the folding checks, so it is not reported a
    // second time here.
    bool check = known && !(is_constant_expr(e.a) && is_constant_expr(bx));
    return fit(r, e.size, e.is_unsigned, known, e.line, check);
}

// Moves the byte offset and keeps the origin, object, null state and variable of p, so an access
// through p + 1 is still reported under p's name. Subtracting crosses the bounds: offset 4 minus
// 0..2 is 2..4.
flow_value pointer_offset(flow_value p, const flow_value& n, bool subtract) {
    if (subtract) {
        p.lo -= n.hi;
        p.hi -= n.lo;
        p.lo_wide = p.lo_wide || n.hi_wide;
        p.hi_wide = p.hi_wide || n.lo_wide;
    } else {
        p.lo += n.lo;
        p.hi += n.hi;
        p.lo_wide = p.lo_wide || n.lo_wide;
        p.hi_wide = p.hi_wide || n.hi_wide;
    }
    return p;
}

// The result is 0 or 1 whatever the operands are. What a comparison tells about its operands is
// worked out apart from its value, by refine and decided.
flow_value compare(const flow_expr& e, const flow_value& a, const flow_value& b) {
    flow_value r = exact(0);
    r.hi = 1;
    (void)e;
    (void)a;
    (void)b;
    return r;
}

flow_value read_var(const flow_expr& e, flow_facts& st) {
    int v = e.var;
    const flow_var& var = flow.vars[size_t(v)];
    if (var.dropped) return unknown_of(e);
    if (var.elements > 0) return unknown_of(e);
    flow_fact& f = st.vars[size_t(v)];
    // After the first read the variable counts as set on this path, so one missing assignment
    // gives one message and not one for each use. The message needs a recorded place in via.
    if (f.set != fs_set && var.kind != fv_other) {
        if (flow_eval.reporting && f.set == fs_maybe && !f.guarded && !e.text_unset && f.via > 0)
            report_unset_on_path(e.line, var.name.c_str(), f.via);
        f.set = fs_set;
    }
    if (var.kind == fv_other) return unknown_of(e);
    flow_value r = f.value;
    // The tag lets check_access name the pointer and lets dereferenced update the variable's own
    // fact.
    r.var = int16_t(v);
    return r;
}

flow_value eval_call(const flow_expr& e, flow_facts& st) {
    if (e.a >= 0) eval_expr(e.a, st);
    const flow_library_entry* lib = e.library;
    int role = lib ? int(lib->role) : int(fl_unknown);
    // The known functions read their first three arguments at most; the
    // blocks given to an unknown one escape.
    constexpr int kept = 3;
    flow_value args[kept];
    // Arguments past the third are still evaluated, for their effects and checks, though their
    // values are not kept.
    for (int i = 0; i < e.count; i++) {
        int ax = flow.args[size_t(e.value) + size_t(i)];
        flow_value v = ax >= 0 ? eval_expr(ax, st) : flow_value{};
        if (i < kept) args[i] = v;
        if (role == fl_unknown) escape(v, st);
    }
    // The path ends at a call that does not return. Joins and exit_leaks go by reached, so such a
    // path causes no leak message.
    if (e.no_return) st.reached = false;
    flow_value r = unknown_of(e);
    auto new_block = [&](int64_t size) {
        // There is one heap record for each allocating call in the source, so a call met again in
        // a loop reuses its record. Without a valid site the result stays unknown.
        if (e.site < 0 || size_t(e.site) >= st.heap.size()) return;
        flow_heap& h = st.heap[size_t(e.site)];
        h.state = fb_live;
        h.line = e.line;
        h.freed_line = 0;
        h.size = size;
        r.lo = r.hi = 0;
        r.lo_wide = r.hi_wide = false;
        // The result counts as unchecked until a condition tests it or a dereference marks it not
        // null. A dereference before such a test is reported with this line as the place of the
        // allocation.
        r.null = fn_unchecked;
        r.null_line = e.line;
        r.origin = fo_heap;
        r.object = e.site;
    };
    switch (role) {
    case fl_alloc:
        new_block(e.count >= 1 && is_exact(args[0]) ? args[0].lo : -1);
        break;
    case fl_calloc:
        // The size is known only if both factors are: 5 elements of 2 bytes make 10. A size of -1
        // turns the bounds checks off for the block.
        new_block(e.count >= 2 && is_exact(args[0]) && is_exact(args[1]) ? args[0].lo * args[1].lo : -1);
        break;
    case fl_dup:
        new_block(-1);
        break;
    case fl_realloc:
    case fl_free: {
        if (e.count < 1) break;
        const flow_value& p = args[0];
        if (flow_heap* block = heap_block_of(p, st)) {
            flow_heap& h = *block;
            if (h.state == fb_freed && flow_eval.reporting && p.var >= 0) {
                if (role == fl_free) report_double_free(e.line, var_name(p.var), h.freed_line);
                else report_use_after_free(e.line, var_name(p.var), h.freed_line);
            }
            // A block that has escaped stays escaped through a realloc, but an explicit free marks
            // it freed in either case.
            if (h.state != fb_escaped || role == fl_free) {
                h.state = fb_freed;
                h.freed_line = e.line;
            }
        } else if ((p.origin == fo_array || p.origin == fo_local || p.origin == fo_string) &&
                   flow_eval.reporting && role == fl_free) {
            report_free_not_heap(e.line);
        }
        // This has to come after the old block is marked freed. In a loop the old block may come
        // from this same call and share its record, which must end up live.
        if (role == fl_realloc)
            new_block(e.count >= 2 && is_exact(args[1]) ? args[1].lo : -1);
        break;
    }
    case fl_fill:
    case fl_copy: {
        // The destination must be among the arguments actually passed and also among the three
        // kept above, otherwise args would be read out of range.
        if (lib->dest < 0 || lib->dest >= e.count || lib->dest >= kept) break;
        const flow_value& d = args[size_t(lib->dest)];
        int64_t length = -1;
        if (role == fl_fill && lib->length >= 0 && lib->length < e.count && lib->length < kept &&
            is_exact(args[size_t(lib->length)]))
            length = args[size_t(lib->length)].lo;
        if (role == fl_copy && e.count >= 2) {
            // For a copy the length is known only when the second argument is a string literal,
            // found under conversions and address operators.
            int sx = flow.args[size_t(e.value) + 1];
            while (sx >= 0 && (ex(sx).op == op_address || (ex(sx).op >= op_conv_first && ex(sx).op <= op_conv_last)))
                sx = ex(sx).a;
            if (sx >= 0 && ex(sx).op == op_string && ex(sx).count > 0) length = ex(sx).count;
        }
        if (length > 0) {
            int64_t size = -1;
            if (d.origin == fo_array && d.object >= 0) {
                const flow_var& a = flow.vars[size_t(d.object)];
                if (a.elements > 0) size = int64_t(a.elements) * a.element_size;
            } else if (const flow_heap* h = heap_block_of(d, st); h && (h->state & ~fb_none) == fb_live) {
                size = h->size;
            }
            // Compares with the room left behind the destination: 7 bytes to offset 4 of a 10-byte
            // array end at 11 > 10, and are reported as length 7 with room for 6.
            if (size >= 0 && !d.hi_wide && d.hi + length > size && flow_eval.reporting)
                report_length_outside(e.line, length, size - d.hi);
        }
        // Size 0 leaves out the bounds checks, which were made above with the real length, and
        // keeps those for null and freed pointers.
        check_access(d, 0, e.line, st);
        dereferenced(d, st);
        break;
    }
    default:
        break;
    }
    return r;
}

// An assignment's target, looked through the conversions the parser puts
// around a narrow operand.
int target_of(int x) {
    while (x >= 0 && ex(x).op >= op_conv_first && ex(x).op <= op_conv_last && ex(x).a >= 0) x = ex(x).a;
    // Unlike named_var this does not look through an assignment, and it stops at the last existing
    // node, since the caller indexes the expression table with the result.
    return x;
}

flow_value eval_assign(const flow_expr& e, flow_facts& st) {
    int op = e.op;
    const flow_expr& left = ex(target_of(e.a));
    bool named = names_tracked(left);
    // The right side is evaluated before the target is written, so in p = p + 1 the read sees the
    // old value and write_var can compare the old block with the new.
    flow_value r = e.b >= 0 ? eval_expr(e.b, st) : unknown_of(e);
    if (op == op_assign && left.kind == fv_pointer && e.b >= 0 && ex(e.b).kind == fv_int) {
        // An integer put into a pointer: 0 is null, anything else unknown.
        bool zero = is_exact(r) && r.lo == 0;
        r = exact(0);
        if (zero) r.null = fn_null;
    }
    if (op != op_assign) {
        flow_value cur = named ? read_var(left, st) : eval_expr(e.a, st);
        // Relies on the code of each compound assignment lying 30 above that of its plain
        // operator, so op_add_assign becomes op_add. The two groups must be renumbered together.
        int base = op - 30;
        if (cur.origin != fo_unknown || left.kind == fv_pointer) {
            if (base == op_add || base == op_sub) r = pointer_offset(cur, r, base == op_sub);
            else r = unknown_of(left);
        } else {
            r = arith(base, cur, r, left, e.b, st);
        }
    }
    if (named) {
        write_var(left.var, r, e.line, st);
        // write_var does not know where a null came from. Without this line number check_access
        // would stay silent on a later dereference, as it reports a known null only if null_line
        // is set.
        if (op == op_assign && left.kind == fv_pointer && r.null == fn_null)
            st.vars[size_t(left.var)].value.null_line = e.line;
        flow_value out = st.vars[size_t(left.var)].value;
        out.var = int16_t(left.var);
        return out;
    }
    // The target is no followed variable, such as an element or *p. It is evaluated for its own
    // checks, and a block stored there escapes because its holder is not tracked. A compound
    // assignment has already evaluated the target above.
    if (op == op_assign) {
        if (e.a >= 0) eval_expr(e.a, st);
        escape(r, st);
    }
    return r;
}

flow_value eval_incdec(const flow_expr& e, flow_facts& st) {
    const flow_expr& o = ex(target_of(e.a));
    bool named = names_tracked(o);
    flow_value cur = named ? read_var(o, st) : eval_expr(e.a, st);
    bool dec = e.op == op_pre_dec || e.op == op_post_dec;
    flow_value n;
    if (o.kind == fv_pointer) {
        // Offsets count bytes, so ++ on a pointer to 2-byte objects moves from 4 to 6. An unknown
        // target size counts as 1.
        n = pointer_offset(cur, exact(o.target_size > 0 ? o.target_size : 1), dec);
        n.null = cur.null;
    } else if (o.kind == fv_int) {
        flow_value one = exact(1);
        // The -1 says there is no right operand expression. A known int of 32767 incremented gives
        // 32768, which is reported and wrapped to -32768.
        n = arith(dec ? op_sub : op_add, cur, one, o, -1, st);
        n = fit(n, o.size, o.is_unsigned, false, e.line, false);
    } else {
        n = unknown_of(o);
    }
    if (named) write_var(o.var, n, e.line, st);
    bool post = e.op == op_post_inc || e.op == op_post_dec;
    flow_value r = post ? cur : n;
    // The result is cut loose from the variable. Thus *p++ still gets bounds checks, but names no
    // pointer in null messages and does not change what is known of p.
    r.var = -1;
    return r;
}

flow_value convert(const flow_expr& e, flow_value v, int from) {
    const flow_expr& src = ex(from);
    if (e.kind == fv_pointer) {
        if (src.kind == fv_int) {
            // Integer 0 becomes the null pointer. Any other integer gives a pointer about which
            // nothing is known.
            if (v.lo == 0 && v.hi == 0) {
                flow_value z = exact(0);
                z.null = fn_null;
                return z;
            }
            return unknown_of(e);
        }
        // Offsets are in bytes, so a pointer conversion needs no rescaling and keeps the object
        // and null state.
        return v;
    }
    if (e.kind == fv_int) {
        if (src.kind != fv_int) return unknown_of(e);
        int64_t lo = range_low(e.size, e.is_unsigned), hi = range_high(e.size, e.is_unsigned);
        if (v.lo >= lo && v.hi <= hi) {
            v.var = src.op == op_name || src.op == op_reg_name ? v.var : -1;
            return v;
        }
        if (is_exact(v)) {
            // A value that fits neither the signed nor the unsigned form of
            // the narrower type loses bits (unless a cast asks for that).
            int64_t slo = range_low(e.size, false), uhi = range_high(e.size, true);
            // Only a named variable's value that fits neither form of the type is reported. For a
            // signed char, 300 exceeds 255 and is reported, while 200 silently becomes -56, since
            // (200 + 128) % 256 = 72 and -128 + 72 = -56.
            if ((v.lo < slo || v.lo > uhi) && e.size < src.size && !e.explicit_cast && flow_eval.reporting &&
                named_var(from) >= 0)
                report_narrowing(e.line, v.lo, var_name(named_var(from)), int_type_name(e.size, e.is_unsigned));
            uint64_t span = uint64_t(hi - lo) + 1;
            return exact(lo + int64_t(uint64_t(v.lo - lo) % span));
        }
        return int_range(e.size, e.is_unsigned);
    }
    return unknown_of(e);
}

void join_into(flow_facts& into, const flow_facts& from) { join_facts(into, from, false); }

// A copy of st in a spare state; give_back returns the last one taken.
flow_facts& copy_aside(const flow_facts& st) {
    // The copies are used as a stack and kept for reuse. Callers hold the returned reference while
    // nested conditions may add more, so spare must be a container whose growth leaves references
    // to its elements valid.
    if (flow_eval.spare_used == flow_eval.spare.size()) flow_eval.spare.emplace_back();
    flow_facts& f = flow_eval.spare[flow_eval.spare_used++];
    f = st;
    return f;
}
// n must equal the number of copies the caller took, and nested users must have returned theirs
// before. A wrong count would let a later copy overwrite facts still in use.
void give_back(int n) { flow_eval.spare_used -= size_t(n); }

// A test inside a value (x = !p || n == 0, p ? strlen(p) : 0) says nothing
// of the path after it: a pointer it made "maybe null" gets back what it
// was before.
void keep_null_facts(flow_facts& st, const flow_facts& before) {
    if (!before.reached) return;
    for (size_t i = 0; i < st.vars.size(); i++) {
        flow_value& v = st.vars[i].value;
        const flow_value& b = before.vars[i].value;
        // Only a state that became "maybe null" through the test is put back, with its line. Other
        // changes, such as an assignment that made the pointer null on both ways, stay.
        if (v.null == fn_maybe && b.null != fn_maybe) {
            v.null = b.null;
            v.null_line = b.null_line;
        }
    }
}

}  // namespace

// Returns the value of x and updates st with its effects, in the order of evaluation. An absent
// expression gives a default value and leaves st alone.
flow_value eval_expr(int x, flow_facts& st) {
    if (x < 0) return flow_value{};
    const flow_expr& e = ex(x);
    switch (e.op) {
    case op_name:
    case op_reg_name:
    case op_released_name:
        if (e.var >= 0) return read_var(e, st);
        return unknown_of(e);
    case op_icon:
    case op_lcon: {
        flow_value v = exact(e.value);
        if (e.kind == fv_pointer && e.value == 0) v.null = fn_null;
        return v;
    }
    case op_string: {
        flow_value v = exact(0);
        v.null = fn_nonnull;
        v.origin = fo_string;
        return v;
    }
    case op_address: {
        // The address of an array keeps the array as its object, so later accesses are checked
        // against its length. For other variables only fo_local is recorded, which is enough to
        // report a free of it but gives no bounds.
        if (e.var >= 0) {
            flow_value v = exact(0);
            v.null = fn_nonnull;
            v.origin = e.value == 1 ? fo_array : fo_local;
            v.object = e.value == 1 ? e.var : -1;
            return v;
        }
        // &*p is just p: nothing is read, so the pointer is evaluated without the checks of a
        // dereference.
        if (e.a >= 0 && ex(e.a).op == op_indirect) return eval_expr(ex(e.a).a, st);
        if (e.a >= 0 && ex(e.a).op == op_string) return eval_expr(e.a, st);
        if (e.a >= 0) eval_expr(e.a, st);
        flow_value v = exact(0);
        v.null = fn_nonnull;
        return v;
    }
    case op_indirect: {
        flow_value p = eval_expr(e.a, st);
        check_access(p, e.count, e.line, st);
        dereferenced(p, st);
        // The contents of memory behind a pointer are not followed, so what is read may be any
        // value of its type.
        return unknown_of(e);
    }
    case op_call:
    case op_call_no_args:
        return eval_call(e, st);
    case op_assign:
    case op_add_assign: case op_sub_assign: case op_mul_assign: case op_div_assign:
    case op_mod_assign: case op_shr_assign: case op_shl_assign: case op_and_assign:
    case op_or_assign: case op_xor_assign:
        if (e.a < 0) return unknown_of(e);
        return eval_assign(e, st);
    case op_pre_inc: case op_pre_dec: case op_post_inc: case op_post_dec:
        if (e.a < 0) return unknown_of(e);
        return eval_incdec(e, st);
    case op_comma:
        eval_expr(e.a, st);
        return eval_expr(e.b, st);
    case op_andand:
    case op_oror: {
        eval_expr(e.a, st);
        flow_facts& before = copy_aside(st);
        if (flow_eval.reporting) {
            // Asked before refine below, which assumes an outcome for the operand; after it the
            // test would seem decided by its own assumption.
            int d = decided(e.a, st);
            if (d >= 0) report_decided_condition(ex(e.a).line, d == 1);
        }
        flow_facts& other = copy_aside(st);
        // st follows the path on which the second operand runs and other the one that skips it.
        // For && the first operand is true in st and false in other, and for || the reverse.
        refine(e.a, e.op == op_andand, e.line, st);
        refine(e.a, e.op != op_andand, e.line, other);
        if (flow_eval.reporting && st.reached) {
            int d = decided(e.b, st);
            if (d >= 0) report_decided_condition(ex(e.b).line, d == 1);
        }
        eval_expr(e.b, st);
        join_into(st, other);
        keep_null_facts(st, before);
        give_back(2);
        flow_value r = exact(0);
        r.hi = 1;
        return r;
    }
    case op_question: {
        eval_expr(e.a, st);
        flow_facts& before = copy_aside(st);
        flow_facts& other = copy_aside(st);
        refine(e.a, true, e.line, st);
        refine(e.a, false, e.line, other);
        flow_value a = eval_expr(e.b, st);
        flow_value b = eval_expr(e.c, other);
        // Saved before the join, which merges both ways into st. If only one alternative can be
        // reached, its value is the result as it stands.
        bool st_reached = st.reached, other_reached = other.reached;
        join_into(st, other);
        keep_null_facts(st, before);
        give_back(2);
        if (!st_reached) return b;
        if (!other_reached) return a;
        flow_value r = unknown_of(e);
        if (e.kind == fv_pointer) {
            // Two blocks in one value: neither is followed further.
            escape(a, st);
            escape(b, st);
        }
        // Two plain integers give the range that covers both: 0..3 and 10..12 become 0..12.
        if (e.kind == fv_int && a.origin == fo_unknown && b.origin == fo_unknown) {
            r.lo = a.lo < b.lo ? a.lo : b.lo;
            r.hi = a.hi > b.hi ? a.hi : b.hi;
            r.lo_wide = a.lo_wide || b.lo_wide;
            r.hi_wide = a.hi_wide || b.hi_wide;
        }
        return r;
    }
    case op_not: {
        flow_value a = eval_expr(e.a, st);
        // A range without 0 makes the result 0. Origin and null state are tested as well because a
        // pointer's lo and hi are offsets: an offset of 0 does not mean a null pointer.
        if (a.origin == fo_unknown && a.null == fn_unknown && !(a.lo <= 0 && a.hi >= 0)) return exact(0);
        if (is_exact(a) && a.lo == 0 && a.null == fn_unknown) return exact(1);
        flow_value r = exact(0);
        r.hi = 1;
        return r;
    }
    case op_neg: {
        flow_value a = eval_expr(e.a, st);
        if (e.kind != fv_int) return unknown_of(e);
        flow_value r = a;
        // The bounds change places: 2..5 becomes -5..-2. A known -32768 in a 2-byte int becomes
        // 32768, which fit reports and wraps back to -32768.
        r.lo = -a.hi;
        r.hi = -a.lo;
        r.lo_wide = a.hi_wide;
        r.hi_wide = a.lo_wide;
        r.var = -1;
        return fit(r, e.size, e.is_unsigned, is_exact(a), e.line, is_exact(a) && !is_constant_expr(e.a));
    }
    case op_compl: {
        flow_value a = eval_expr(e.a, st);
        // The complement is taken in 64 bits and wrapped into the type without a message: ~5 is
        // -6, which in a 2-byte unsigned type is 65530.
        if (is_exact(a) && e.kind == fv_int) return fit(exact(~a.lo), e.size, e.is_unsigned, true, e.line, false);
        return unknown_of(e);
    }
    case op_add:
    case op_sub: {
        flow_value a = eval_expr(e.a, st);
        flow_value b = eval_expr(e.b, st);
        const flow_expr& l = ex(e.a);
        if (e.kind == fv_pointer) {
            if (l.kind == fv_pointer) return pointer_offset(a, b, e.op == op_sub);
            if (e.op == op_add) return pointer_offset(b, a, false);
            return unknown_of(e);
        }
        // Also takes the difference of two pointers, which is an integer whose left operand is
        // none.
        if (l.kind != fv_int || (e.b >= 0 && ex(e.b).kind != fv_int)) return unknown_of(e);
        return arith(e.op, a, b, e, e.b, st);
    }
    case op_mul: case op_div: case op_mod: case op_shl: case op_shr:
    case op_and: case op_or: case op_xor:
    case op_offset_char: case op_offset_short: case op_offset_int: case op_offset_long: {
        flow_value a = eval_expr(e.a, st);
        flow_value b = eval_expr(e.b, st);
        if (e.a < 0 || e.b < 0 || ex(e.a).kind != fv_int || ex(e.b).kind != fv_int) return unknown_of(e);
        if (e.kind != fv_int && e.op < op_offset_char) return unknown_of(e);
        if (e.op >= op_offset_char && e.op <= op_offset_long) {
            flow_expr wide = e;
            // The copy is marked as no integer so that arith returns the byte offset as it is, not
            // wrapped or reported as an overflow of the node's type.
            wide.kind = fv_other;
            return arith(e.op, a, b, wide, e.b, st);
        }
        return arith(e.op, a, b, e, e.b, st);
    }
    case op_eq: case op_ne: case op_le: case op_lt: case op_ge: case op_gt:
    case op_ule: case op_ult: case op_uge: case op_ugt: {
        flow_value a = eval_expr(e.a, st);
        flow_value b = eval_expr(e.b, st);
        return compare(e, a, b);
    }
    default:
        break;
    }
    if (e.op >= op_conv_first && e.op <= op_conv_last && e.a >= 0) {
        flow_value v = eval_expr(e.a, st);
        return convert(e, v, e.a);
    }
    // For operators not followed here the operands are still evaluated, for their effects and
    // checks.
    if (e.a >= 0) eval_expr(e.a, st);
    if (e.b >= 0) eval_expr(e.b, st);
    return unknown_of(e);
}

// ---- conditions ----------------------------------------------------------

namespace {

// The interval of an operand without effects: constants, tracked names and
// conversions of them.
bool pure_interval(int x, const flow_facts& st, flow_value& out) {
    // Gives a range without changing st, so conditions can be examined after, or without, being
    // evaluated. It returns false where the range would need effects or is not known.
    if (x < 0) return false;
    const flow_expr& e = ex(x);
    if (e.op == op_icon || e.op == op_lcon) {
        out = exact(e.value);
        return true;
    }
    if (e.op >= op_conv_first && e.op <= op_conv_last) {
        flow_value v;
        if (!pure_interval(e.a, st, v)) return false;
        if (e.kind == fv_pointer && ex(e.a).kind == fv_int && is_exact(v) && v.lo == 0) {
            out = v;
            out.null = fn_null;
            return true;
        }
        if (e.kind != fv_int || ex(e.a).kind != fv_int) return false;
        // A conversion that could change the value is refused, since the bounds after it would not
        // hold for the variable underneath.
        if (v.lo < range_low(e.size, e.is_unsigned) || v.hi > range_high(e.size, e.is_unsigned)) return false;
        out = v;
        return true;
    }
    if (e.op == op_neg) {
        flow_value v;
        if (!pure_interval(e.a, st, v) || !is_exact(v)) return false;
        out = exact(-v.lo);
        return true;
    }
    int v = named_var(x);
    if (v >= 0 && ex(x).op != op_assign) {
        const flow_fact& f = st.vars[size_t(v)];
        if (f.set != fs_set || flow.vars[size_t(v)].kind != fv_int) return false;
        out = f.value;
        return true;
    }
    return false;
}

void set_interval(flow_facts& st, int v, int64_t lo, int64_t hi, bool lo_exact, bool hi_exact) {
    flow_value& val = st.vars[size_t(v)].value;
    // The range is only narrowed: 0..100 with an upper limit of 9 becomes 0..9, and a looser limit
    // changes nothing. A bound that is taken over brings its own exactness. If the range ends up
    // empty, as 12..10, this path cannot happen.
    if (lo > val.lo) {
        val.lo = lo;
        val.lo_wide = !lo_exact;
    }
    if (hi < val.hi) {
        val.hi = hi;
        val.hi_wide = !hi_exact;
    }
    if (val.lo > val.hi) st.reached = false;
}

// var (op) bound, taken true.
void refine_compare(int v, int op, const flow_value& b, flow_facts& st) {
    bool le = !b.lo_wide, he = !b.hi_wide;
    switch (op) {
    case op_eq: set_interval(st, v, b.lo, b.hi, le, he); break;
    case op_ne: {
        flow_value& val = st.vars[size_t(v)].value;
        // A range cannot have a hole, so only an end can be cut off: 0..9 without 0 is 1..9, but
        // without 5 it stays 0..9.
        if (is_exact(b)) {
            if (val.lo == b.lo) val.lo++;
            else if (val.hi == b.lo) val.hi--;
            if (val.lo > val.hi) st.reached = false;
        }
        break;
    }
    // The weakest limit is used: if the other side lies in 5..8, being less than it proves only a
    // value of at most 7. The other orderings follow the same rule.
    case op_lt: case op_ult: set_interval(st, v, INT64_MIN, b.hi - 1, false, he); break;
    case op_le: case op_ule: set_interval(st, v, INT64_MIN, b.hi, false, he); break;
    case op_gt: case op_ugt: set_interval(st, v, b.lo + 1, INT64_MAX, le, false); break;
    case op_ge: case op_uge: set_interval(st, v, b.lo, INT64_MAX, le, false); break;
    default: break;
    }
}

// The comparison that holds when op is false: a < b turns into a >= b. This differs from
// swap_compare, which exchanges the operands and keeps the truth.
int negate_compare(int op) {
    switch (op) {
    case op_eq: return op_ne;
    case op_ne: return op_eq;
    case op_lt: return op_ge;
    case op_le: return op_gt;
    case op_gt: return op_le;
    case op_ge: return op_lt;
    case op_ult: return op_uge;
    case op_ule: return op_ugt;
    case op_ugt: return op_ule;
    case op_uge: return op_ult;
    default: return op;
    }
}

// Lets the right operand be refined as if it stood on the left: 5 < x is x > 5. Equality and
// inequality are symmetric and pass through the default.
int swap_compare(int op) {
    switch (op) {
    case op_lt: return op_gt;
    case op_le: return op_ge;
    case op_gt: return op_lt;
    case op_ge: return op_le;
    case op_ult: return op_ugt;
    case op_ule: return op_uge;
    case op_ugt: return op_ult;
    case op_uge: return op_ule;
    default: return op;
    }
}

// A pointer variable known null (is_null) or not null on this path.
void refine_pointer(int v, bool is_null, int32_t line, flow_facts& st) {
    flow_value& p = st.vars[size_t(v)].value;
    if (is_null) {
        // The opposite is already known, so this branch cannot be taken and its facts drop out.
        if (p.null == fn_nonnull) {
            st.reached = false;
            return;
        }
        // A null result means the allocation failed, so there is no block to leak on this path.
        // This must happen before origin and object are cleared below, as they are what leads to
        // the block.
        if (flow_heap* h = heap_block_of(p, st); h && (h->state & fb_live)) h->state = fb_none;
        p.null = fn_null;
        p.null_line = line;
        p.origin = fo_unknown;
        p.object = -1;
    } else {
        if (p.null == fn_null) {
            st.reached = false;
            return;
        }
        // This also ends the unchecked and maybe-null states, so dereferences on this path are no
        // longer reported for them.
        p.null = fn_nonnull;
    }
}

bool is_null_constant(int x) {
    while (x >= 0 && ex(x).op >= op_conv_first && ex(x).op <= op_conv_last) x = ex(x).a;
    return x >= 0 && (ex(x).op == op_icon || ex(x).op == op_lcon) && ex(x).value == 0;
}

}  // namespace

// Narrows st to the paths on which cond has the truth given by sense. Nothing is evaluated here;
// the caller runs eval_expr on the condition for its effects.
void refine(int cond, bool sense, int32_t line, flow_facts& st) {
    if (cond < 0 || !st.reached) return;
    const flow_expr& e = ex(cond);
    if (e.op == op_not) {
        refine(e.a, !sense, line, st);
        return;
    }
    if (e.op == op_comma) {
        refine(e.b, sense, line, st);
        return;
    }
    if (e.op == op_andand || e.op == op_oror) {
        // A true && and a false || settle both operands. In the other two cases either operand may
        // have decided, and the facts of the two ways are joined.
        bool both = (e.op == op_andand) == sense;
        if (both) {
            refine(e.a, sense, line, st);
            refine(e.b, sense, line, st);
        } else {
            // One of the two decided it: the first alone, or the first the
            // other way and the second.
            flow_facts& other = copy_aside(st);
            refine(e.a, sense, line, st);
            refine(e.a, !sense, line, other);
            refine(e.b, sense, line, other);
            join_facts(st, other, false);
            give_back(1);
        }
        return;
    }
    int op = e.op;
    if (op >= op_eq && op <= op_ugt) {
        int lv = named_var(e.a), rv = named_var(e.b);
        int cmp = sense ? op : negate_compare(op);
        // Pointers against null.
        if (lv >= 0 && flow.vars[size_t(lv)].kind == fv_pointer && is_null_constant(e.b)) {
            if (cmp == op_eq || cmp == op_ne) refine_pointer(lv, cmp == op_eq, line, st);
            return;
        }
        if (rv >= 0 && flow.vars[size_t(rv)].kind == fv_pointer && is_null_constant(e.a)) {
            if (cmp == op_eq || cmp == op_ne) refine_pointer(rv, cmp == op_eq, line, st);
            return;
        }
        // Both sides are refined in turn, the second with the result of the first. For x < y with
        // x in 0..100 and y in 0..10, x becomes 0..9, then y > x makes y 1..10. A side with
        // neither bound exact teaches nothing.
        flow_value b;
        if (lv >= 0 && flow.vars[size_t(lv)].kind == fv_int && pure_interval(e.b, st, b) &&
            !(b.lo_wide && b.hi_wide))
            refine_compare(lv, cmp, b, st);
        flow_value a;
        if (rv >= 0 && flow.vars[size_t(rv)].kind == fv_int && pure_interval(e.a, st, a) &&
            !(a.lo_wide && a.hi_wide))
            refine_compare(rv, swap_compare(cmp), a, st);
        return;
    }
    // A bare name used as a condition: a pointer is tested against null and an integer against 0.
    int v = named_var(cond);
    if (v < 0) return;
    if (flow.vars[size_t(v)].kind == fv_pointer) refine_pointer(v, !sense, line, st);
    else if (flow.vars[size_t(v)].kind == fv_int) refine_compare(v, sense ? op_ne : op_eq, exact(0), st);
}

// Facts on entering a case of a switch over cond. If the value lies outside the variable's known
// range, the range becomes empty and the case counts as not reached.
void refine_case(int cond, int64_t value, flow_facts& st) {
    int v = named_var(cond);
    if (v < 0 || flow.vars[size_t(v)].kind != fv_int) return;
    refine_compare(v, op_eq, exact(value), st);
}

namespace {
int decide(int op, const flow_value& a, const flow_value& b);
}

// 1 or 0 if the facts settle the comparison, -1 if they do not or the question is not asked:
// conditions from macros, anything but a comparison, and a left side that is no integer variable.
int decided(int cond, const flow_facts& st) {
    if (cond < 0) return -1;
    const flow_expr& e = ex(cond);
    if (e.from_macro) return -1;
    if (e.op < op_eq || e.op > op_ugt) return -1;
    int lv = named_var(e.a);
    if (lv < 0 || ex(e.a).op == op_assign || flow.vars[size_t(lv)].kind != fv_int) return -1;
    flow_value a, b;
    if (!pure_interval(e.a, st, a) || !pure_interval(e.b, st, b)) return -1;
    int d = decide(e.op, a, b);
    // What the type's range decides alone is the unsigned comparison
    // check's business.
    const flow_var& var = flow.vars[size_t(lv)];
    // The test is repeated with the variable's full range. An unsigned char below 300 is true by
    // type alone and gives -1, while an int known to be 0..9 is below 10 only because of the facts
    // and gives 1.
    flow_value full = int_range(var.size, var.is_unsigned);
    if (d >= 0 && decide(e.op, full, b) == d) return -1;
    return d;
}

namespace {

int decide(int op, const flow_value& a, const flow_value& b) {
    switch (op) {
    case op_eq:
        if (a.lo == a.hi && b.lo == b.hi && a.lo == b.lo) return 1;
        return a.hi < b.lo || a.lo > b.hi ? 0 : -1;
    case op_ne:
        if (a.lo == a.hi && b.lo == b.hi && a.lo == b.lo) return 0;
        return a.hi < b.lo || a.lo > b.hi ? 1 : -1;
    case op_lt: case op_ult:
        // Settled only if it holds for each pair of values: 0..9 < 10 gives 1, 10..12 < 10 gives
        // 0, and 5..12 < 10 gives -1.
        return a.hi < b.lo ? 1 : a.lo >= b.hi ? 0 : -1;
    case op_le: case op_ule:
        return a.hi <= b.lo ? 1 : a.lo > b.hi ? 0 : -1;
    case op_gt: case op_ugt:
        return a.lo > b.hi ? 1 : a.hi <= b.lo ? 0 : -1;
    case op_ge: case op_uge:
        return a.lo >= b.hi ? 1 : a.hi < b.lo ? 0 : -1;
    default:
        return -1;
    }
}

}  // namespace

void exit_leaks(int line, flow_facts& st) {
    if (!flow_eval.reporting || !st.reached) return;
    for (size_t b = 0; b < st.heap.size(); b++) {
        // Allocated on some path to here (on the others it failed or was
        // not made), and freed or handed on on none.
        uint8_t s = st.heap[b].state;
        if ((s & fb_live) && !(s & (fb_freed | fb_escaped))) report_leak_on_exit(line, st.heap[b].line);
    }
}

void declare_var(int v, flow_facts& st) {
    if (v < 0 || size_t(v) >= st.vars.size()) return;
    const flow_var& var = flow.vars[size_t(v)];
    flow_fact& f = st.vars[size_t(v)];
    // Starts the variable afresh each time its declaration is passed, so a value left from an
    // earlier round of a loop does not count as set.
    f = flow_fact{};
    f.set = fs_unset;
    if (var.kind == fv_int) f.value = int_range(var.size, var.is_unsigned);
    else if (var.kind == fv_pointer) f.value.lo = f.value.hi = 0;
}

flow_facts entry_facts() {
    flow_facts st;
    st.reached = true;
    // Variables and heap records are found by the same indices as flow.vars and the allocation
    // sites, so both lists get their full size here.
    st.vars.resize(flow.vars.size());
    st.heap.resize(size_t(flow.heap_sites));
    for (size_t i = 0; i < flow.vars.size(); i++) {
        const flow_var& var = flow.vars[i];
        flow_fact& f = st.vars[i];
        if (var.kind == fv_int) f.value = int_range(var.size, var.is_unsigned);
        else if (var.kind == fv_pointer) f.value.lo = f.value.hi = 0;
        // At entry no bound has been established by the code, so the bounds are marked as ones
        // that reports must not rest on.
        f.value.lo_wide = f.value.hi_wide = true;
    }
    return st;
}

}  // namespace pass1
