// Storage of the output handles and the end of the record file.
#include "pass1/report/output_handles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>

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

bool is_open_output(int handle) {
    // Most runs write no file: each header then costs no system call here.
    if (outputs.opened_file <= 2 && outputs.records <= 2) return false;
    struct stat in;
    if (fstat(handle, &in) != 0 || !S_ISREG(in.st_mode)) return false;
    for (int out : {outputs.opened_file, outputs.records}) {
        struct stat st;
        if (out > 2 && fstat(out, &st) == 0 && st.st_dev == in.st_dev && st.st_ino == in.st_ino) return true;
    }
    return false;
}

void reset_output_handles() {
    flush_writes();
    if (outputs.opened_file > 2) close(outputs.opened_file);
    if (outputs.records > 2) close(outputs.records);
    outputs = output_handles{};
}

}  // namespace pass1
