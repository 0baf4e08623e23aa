// Storage of the output handles and the end of the record file.
#include "pass1/report/output_handles.h"

#include <unistd.h>

#include "common/handle_io.h"

namespace pass1 {

output_handles outputs;

void end_record_file() {
    if (outputs.records <= 0) return;
    hwrite(outputs.records, "\r\n", 2);
    close(outputs.records);
    outputs.records = 0;
}

void reset_output_handles() { outputs = output_handles{}; }

}  // namespace pass1
