// The reports of the path checks, one function per defect.  Each reports
// at most once per line and defect, and only what the walk of a block made
// from its facts at the fixed point says (earlier walks' reports are
// dropped).
#pragma once
#include <cstddef>
#include <cstdint>

namespace pass1 {

void start_flow_reports(size_t blocks);  // the solver begins: reports are kept per block
void flow_reports_walk(size_t block);    // a walk of the block begins: its earlier reports go
void flow_reports_settled();             // the facts are final: the kept reports are said
void end_flow_reports();

void report_unset_on_path(int line, const char* name, int branch_line);
void report_null_dereference(int line, const char* name, int null_line, bool certain);
void report_unchecked_allocation(int line, const char* name, int alloc_line);
void report_use_after_free(int line, const char* name, int freed_line);
void report_double_free(int line, const char* name, int freed_line);
void report_free_not_heap(int line);
void report_leak_overwritten(int line, int alloc_line, const char* name);
void report_leak_on_exit(int line, int alloc_line);
void report_index_outside(int line, const char* name, int64_t index, int64_t elements, bool in_loop);
void report_heap_outside(int line, int64_t offset, int64_t size, int alloc_line);
void report_length_outside(int line, int64_t length, int64_t size);
void report_overflow(int line, int64_t value, const char* type_name);
void report_narrowing(int line, int64_t value, const char* name, const char* type_name);
void report_shift_out_of_range(int line, int64_t count);
void report_division_by_zero(int line, const char* name);
void report_decided_condition(int line, bool always);
void report_dead_store(int line, const char* name);

}  // namespace pass1
