// pass2's run sequence.
//
// pass2 runs once per program, after pass1 has put the records of every
// module into one record file.  It reads that file, then the library record
// files, merging every external symbol into the global table and reporting
// conflicts as it goes; at the end it reports globals never used, only
// assigned, or used but never defined.  With -p it collects the modules'
// prototype lines instead and reports errors only.
//
// Interrupts: SIGINT ends the run at once with 255; SIGQUIT (the Ctrl-Break
// of this system) sets `interrupted`, which the reading loops poll.  The
// saved handlers are put back on every exit.
//
// Every run ends in pass2_exit, which flushes and closes the output files:
// a write or close that fails there or anywhere before ends the run with
// "write error" and exit 1 (common/handle_io.h), so a report lost on a full
// disk never passes for a clean run.
#include "pass2/run.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/handle_io.h"
#include "common/heap.h"
#include "common/options.h"
#include "common/paths.h"
#include "common/process_exit.h"
#include "pass2/finding_channel.h"
#include "pass2/global_table.h"
#include "pass2/manual.h"
#include "pass2/options.h"
#include "pass2/output.h"
#include "pass2/record_files.h"
#include "pass2/report.h"
#include "pass2/settings.h"

namespace pass2 {

namespace {

struct sigaction saved_sigint, saved_sigquit;
bool signals_installed;

void on_sigint(int) { _exit(exit_interrupted); }
void on_sigquit(int) { interrupted = 1; }

void restore_signals() {
    if (!signals_installed) return;
    signals_installed = false;
    sigaction(SIGINT, &saved_sigint, nullptr);
    sigaction(SIGQUIT, &saved_sigquit, nullptr);
}

void install_signals() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = on_sigquit;
    sigaction(SIGQUIT, &sa, &saved_sigquit);
    sa.sa_handler = on_sigint;
    sigaction(SIGINT, &sa, &saved_sigint);
    signals_installed = true;
}

int pass2_heap_error(int, int) { out_of_memory(); }

void end_after_write_error(int handle) {
    report_write_error(handle);
    pass2_exit(exit_failure);
}

void close_output(int handle) {
    if (handle > 2) hclose(handle);
}

void poll_interrupt() {
    if (interrupted) pass2_exit(exit_interrupted);
}

// The program's record file: it must open.
void read_program_records(const char* name) {
    int handle = open_input(name);
    input_handle = handle;
    settle_outputs(handle, name);
    if (handle < 0) {
        out_flush();
        hprintf(2, "can't open '%s'\r\n", name);
        pass2_exit(exit_failure);
    }
    input_handle = handle;
    read_records(handle, 0, name);
    close(handle);
    input_handle = -1;
}

// Reads one record file if it opens; true when it did.
bool read_file(const char* name, uint16_t library_mark) {
    int handle = open_input(name);
    if (handle < 0) return false;
    input_handle = handle;
    refuse_output_library(handle, name);
    read_records(handle, library_mark, name);
    close(handle);
    input_handle = -1;
    return true;
}

// A library named with -l: as given, else in each configuration entry.
void read_named_library(const char* name) {
    if (read_file(name, gf_library)) return;
    for (name_item* dir = lib_files.head; dir; dir = dir->next) {
        std::string path = merge_path(dir->text, name, "");
        if (read_file(path.c_str(), gf_library)) return;
    }
    p2_report_finding(msg_no_library, nullptr, 0, name);
}

}  // namespace

void install_heap_handler() {
    heap_flags = heap_fail_is_error | heap_null_is_error | heap_keep_memory;
    heap_error_callback = pass2_heap_error;
}

void pass2_exit(int code) {
    // An exit from inside a file being read leaves it open.
    if (input_handle >= 0) close(input_handle);
    input_handle = -1;
    out_flush();
    close_output(diag_file);
    if (proto_stream != diag_file) close_output(proto_stream);
    diag_file = proto_stream = -1;
    restore_signals();
    channel_end(code);
    process_exit(code);
}

void out_of_memory() {
    out_flush();
    hputs("Too many symbols! Out of memory\r\n", 2);
    pass2_exit(exit_failure);
}

void file_format_error() {
    out_flush();
    hputs("file format error\r\n", 2);
    pass2_exit(exit_failure);
}

int pass2_main(int argc, char** argv) {
    // A run in the same process as an earlier one (the fuzz target) starts
    // from an empty heap and tables.
    heap_reset();
    // pass2 holds every symbol of the program at once: its heap grows in
    // further arenas, so a large program is limited by memory alone.
    heap_grow_as_needed();
    reset_settings();
    reset_global_table();
    reset_record_files();
    reset_finding_channel();
    install_heap_handler();
    on_write_error(end_after_write_error);
    install_signals();

    // A bare `pass2` or `pass2 --help` is someone asking how to run it.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::string usage = nerak_manual::usage_text(pass2_manual);
        hwrite(2, usage.data(), unsigned(usage.size()));
        pass2_exit(exit_usage);
    }
    if (std::strncmp(argv[1], "~conf~", 6) != 0) pass2_exit(exit_usage);
    config_file_name = save_string(argv[1] + 6);
    argv[1][0] = '\0';
    read_config_file(config_file_name);
    scan_options(&argc, argv, option_letters, pass2_option);
    if (argc != 3) pass2_exit(exit_usage);

    open_proto_stream();
    diag_stream = no_wrap ? 1 : diag_file >= 0 ? diag_file : 2;

    read_program_records(argv[2]);
    poll_interrupt();
    int32_t modules = module_count;

    for (name_item* lib = lib_names.head; lib; lib = lib->next) read_named_library(lib->text);
    poll_interrupt();
    for (name_item* lib = lib_files.head; lib; lib = lib->next) {
        read_file(lib->text, gf_library);
        poll_interrupt();
    }
    module_count = modules;

    if (proto_stream < 0 && !usage_checks_off) usage_checks();
    pass2_exit(exit_done);
}

}  // namespace pass2
