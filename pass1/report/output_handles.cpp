// Storage of the output handles and the end of the record file.
#include "pass1/report/output_handles.h"

#include <unistd.h>

#include <string>

#include "common/handle_io.h"

namespace pass1 {

output_handles outputs;

namespace {

struct record_gather {
    std::string bytes;  // not yet written to outputs.records
};
record_gather gathered;
constexpr size_t record_gather_bytes = 64u << 10;

}  // namespace

void record_output(const char* text, size_t length) {
    if (outputs.records == 0) return;
    gathered.bytes.append(text, length);
    if (gathered.bytes.size() >= record_gather_bytes) flush_record_output();
}

void flush_record_output() {
    if (gathered.bytes.empty()) return;
    // Taken out first: a failing write reports, which flushes again, and
    // ends the run from inside hwrite.
    std::string bytes = std::move(gathered.bytes);
    gathered.bytes.clear();
    if (outputs.records != 0) hwrite(outputs.records, bytes.data(), unsigned(bytes.size()));
}

// The end-of-module line marks a module whose records are all there: after
// a failed write of the run they may not be, so it is left out.
void end_record_file() {
    flush_record_output();
    if (outputs.records <= 0) return;
    int handle = outputs.records;
    outputs.records = 0;
    if (!write_error_seen()) hwrite(handle, "\r\n", 2);
    hclose(handle);
}

void reset_output_handles() {
    gathered = record_gather{};
    if (outputs.opened_file > 2) close(outputs.opened_file);
    if (outputs.records > 2) close(outputs.records);
    outputs = output_handles{};
}

}  // namespace pass1
