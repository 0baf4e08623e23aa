// Storage of the output handles and the end of the record file.
#include "pass1/report/output_handles.h"

#include <unistd.h>

#include "common/handle_io.h"

namespace pass1 {

output_handles outputs;

// The end-of-module line marks a module whose records are all there: after
// a failed write of the run they may not be, so it is left out.
void end_record_file() {
    if (outputs.records <= 0) return;
    int handle = outputs.records;
    outputs.records = 0;
    if (!write_error_seen()) hwrite(handle, "\r\n", 2);
    hclose(handle);
}

void reset_output_handles() {
    flush_writes();
    if (outputs.opened_file > 2) close(outputs.opened_file);
    if (outputs.records > 2) close(outputs.records);
    outputs = output_handles{};
}

}  // namespace pass1
