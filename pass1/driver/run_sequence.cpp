// The run sequence of pass1, which checks one C source file:
//
//   pass1 ~conf~<config file> <module number> <source> [options]
//
// pass1_main puts every table back to its start, then: validate the fixed
// arguments, set up the heap, break handling and the tables, read the
// configuration file and the options, choose the output handles, open the
// source, then either preprocess only (-E, -M) or parse every external
// declaration, run the end-of-unit checks, write the symbol records and the
// end-of-run lines, and exit 12 when errors were counted, else 0.  main()
// only calls it; the fuzz target calls it many times in one process.
#include "pass1/driver/run_sequence.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/handle_io.h"
#include "common/heap.h"
#include "common/options.h"
#include "common/paths.h"
#include "common/pools.h"
#include "common/process_exit.h"
#include "pass1/decl/external_defs.h"
#include "pass1/decl/scope_checks.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/typedef_names.h"
#include "pass1/driver/break_handler.h"
#include "pass1/driver/config_file.h"
#include "pass1/driver/manual.h"
#include "pass1/driver/memory_stats.h"
#include "pass1/driver/options.h"
#include "pass1/driver/state_reset.h"
#include "pass1/driver/symbol_records.h"
#include "pass1/preproc/include_files.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/lexer_tables.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/preproc/special_macros.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/finding_channel.h"
#include "pass1/report/option_values.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {

char no_name[] = "";
name_entry no_file = {nullptr, no_name};

void exit_if_interrupted() {
    if (interrupted) process_exit(255);
}

void initialise_tables() {
    source_input_init();
    enter_keywords();
    register_standard_typedefs();
    define_special_macros();
    define_option("__DOS__");
    define_option("__NERAK__");
}

// The words and macros a C99 reading adds, and under -A99 the length of
// names, once the options have said how the run reads the source.
void enter_dialect() {
    start_dialect();
    if (settings.c99_input) {
        lexer.ident_limit = ident_full;
        add_standard_typedef("imaxdiv_t");  // <inttypes.h>
        add_standard_typedef("mbstate_t");  // <wchar.h>
    }
    if (!c99_readable()) return;
    enter_c99_keywords();
    define_c99_macros();
}

void choose_output_handles() {
    if (outputs.opened_file) outputs.diagnostics = outputs.opened_file;
    if (settings.preprocess_handle) outputs.preprocessed = settings.preprocess_handle;
    if (settings.make_deps && outputs.diagnostics) {
        outputs.deps = outputs.diagnostics;
        outputs.diagnostics = 0;
    }
    if (settings.preprocess_handle && outputs.diagnostics) {
        outputs.preprocessed = outputs.diagnostics;
        outputs.diagnostics = 0;
    }
    if (outputs.diagnostics == 0) outputs.diagnostics = settings.no_wrap ? 1 : 2;
}

// A source that is not there is "can't find source"; one that is there or
// may be but would not open (no descriptor left, no permission) says why,
// with the catalogue's text.
void report_unopened_source(const char* source, int error) {
    if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG) {
        hprintf(2, "Nerak: can't find source '%s'\r\n", source);
        return;
    }
    hputs("Nerak: ", 2);
    hprintf(2, message_text(msg::cant_open_file), source, std::strerror(error));
    hputs("\r\n", 2);
}

void write_header_record(const char* source) {
    std::string line = std::string("#/* ") + source + " */\n";
    record_write(line.data());
}

void preprocess_only() {
    if (settings.make_deps) silence_reports();
    while (!src.end_of_input) {
        exit_if_interrupted();
        next_line();
    }
    if (settings.make_deps) write_dependencies();
}

void check_unit() {
    while (!end_of_unit()) {
        exit_if_interrupted();
        external_declaration();
    }
    // Bucket by bucket, each newest first; the records are fetched a few
    // ahead of the one being checked.
    std::vector<symbol*> records = symbols_in_table_order();
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < records.size(); i++) {
        if (i + ahead < records.size()) __builtin_prefetch(records[i + ahead]);
        final_static_checks(records[i]);
        if (outputs.records) record_symbol(records[i]);
    }
    report_unused_macros();
}

void print_summaries() {
    if (current_report_mode() != 1 || settings.make_deps) return;
    if (diag.error_count && !settings.no_wrap) {
        hprintf(2, "There were %d errors detected.\r\n", diag.error_count);
        exit_if_interrupted();
    }
    int warnings = diag.report_count - diag.error_count;
    if (warnings > 0 && !settings.no_wrap) {
        hprintf(2, "There were %d warnings detected.\r\n", warnings);
        exit_if_interrupted();
    }
}

void end_of_run() {
    end_record_file();
    if (outputs.diagnostics != 2) hwrite(outputs.diagnostics, "\r\n", 2);
    // The -o/-a file (diagnostics, the -E text or the -M list): its close
    // may still fail on a full disk.
    if (outputs.opened_file > 2) {
        int16_t file = outputs.opened_file;
        outputs.opened_file = 0;
        hclose(file);
    }
    if (settings.memory_report) print_memory_stats();
    if (!settings.no_wrap) hprintf(2, "Available memory %ld\r\n", static_cast<long>(heap_available()));
    exit_if_interrupted();
}

// The -H files, on top of the source in the include stack so that they are
// read first and in the order given: the last is pushed first.
void include_forced_files() {
    std::vector<const char*> names;
    for (name_entry* e = src.forced_includes; e; e = e->next_entry) names.push_back(e->text);
    for (size_t i = names.size(); i-- > 0;) {
        std::string quoted = std::string("\"") + names[i] + "\"";
        include_directive(quoted.data());
    }
}

int run_pass1(int argc, char** argv) {
    reset_pass1_state();
    on_write_error(end_after_write_error);
    heap_flags = heap_fail_is_error | heap_null_is_error | heap_keep_memory;
    heap_error_callback = pass1_heap_error;
    install_break_handlers();

    // A bare `pass1` or `pass1 --help` is someone asking how to run it.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::string usage = nerak_manual::usage_text(pass1_manual);
        hwrite(2, usage.data(), unsigned(usage.size()));
        return 169;
    }
    if (!read_fixed_arguments(argc, argv)) return 169;
    src.current_file = &no_file;

    lexer.lexer_text = static_cast<char*>(heap_calloc(2048, 1));
    heap_extra_bytes += 2048;
    initialise_tables();

    read_config_file(settings.config_file_name);
    src.config_include_dirs = src.include_dirs;
    src.include_dirs = nullptr;
    scan_options(&argc, argv, pass1_option_letters, pass1_option);
    enter_dialect();

    exit_if_interrupted();
    if (argc != 4) return 169;
    choose_output_handles();

    const char* source = argv[3];
    int handle = dos_open(source, O_RDONLY);
    if (handle >= 0) src.opened_handle = handle;
    settle_outputs(handle, source);
    if (handle < 0) {
        report_unopened_source(source, errno);
        return 1;
    }
    std::string heading = source;
    heading.resize(size_t(drop_control_bytes(heading.data(), int(heading.size()))));
    heading += ":\r\n";
    hwrite(outputs.diagnostics, heading.data(), unsigned(heading.size()));
    push_source(handle, add_name(&src.included_files, source), 0);

    bool preprocessing = settings.preprocess_handle || settings.make_deps;
    if (preprocessing) {
        if (outputs.records) {
            flush_writes();
            close(outputs.records);
        }
        outputs.records = 0;
    } else if (outputs.records) {
        write_header_record(source);
    }
    include_forced_files();
    next_line();
    if (preprocessing) preprocess_only();
    else check_unit();
    print_summaries();
    end_of_run();
    return diag.error_count ? 12 : 0;
}

}  // namespace

// The run's small writes (one per diagnostic) are coalesced; process_exit
// and the end here write out what is held.
int pass1_main(int argc, char** argv) {
    coalesce_writes(true);
    // However the run ends, the finding channel's last line says how.
    int code = exit_code_of([&] { return run_pass1(argc, argv); });
    channel_files_still_open();
    write_channel_end(code);
    coalesce_writes(false);
    return code;
}

}  // namespace pass1
