// Intermediate symbol records: what pass1 -s writes for pass2.
//
// Every line but the end-of-module line goes through the scrambler with one
// position counter for the whole run, so a run's module starts at position 0
// and pass2, which restarts its own counter at each end-of-module line,
// descrambles it with the same masks.  A symbol record carries the file
// name, line, name, flag word and the three 32-bit words of the type
// descriptor; only external symbols that are defined, used or assigned get
// one, and a file-scope object without storage class counts as defined even
// without an initialiser.
#include "pass1/driver/symbol_records.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/handle_io.h"
#include "common/scramble.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/output_handles.h"

namespace pass1 {

// Mask position of the next scrambled byte; runs on across lines.
// Position of the next scrambled byte in the mask stream.
struct record_writer_state {
    int record_position;
};
record_writer_state writer;

static bool is_end_of_module(const char* line) { return std::strcmp(line, "\r\n") == 0; }

void record_write(char* line) {
    if (outputs.records == 0 || !line) return;
    // The end-of-module line stays readable, and the next module (should one
    // follow in this run) starts again at position 0, as the reader expects.
    if (is_end_of_module(line)) {
        hputs(line, outputs.records);
        writer.record_position = 0;
        return;
    }
    scramble_line(line, &writer.record_position);
    hputs(line, outputs.records);
}

// Bytes 4k..4k+3 of the type descriptor as a little-endian signed 32-bit value.
static long type_field(const type_desc& t, int k) {
    const uint8_t* b = t.bytes + 4 * k;
    uint32_t v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return long(int32_t(v));
}

static bool gets_record(const symbol* s) {
    bool external = s->kind == kind_external || s->kind == kind_extern ||
                    s->kind == kind_extern_register;
    return external && (s->flags & (sf_defined | sf_used | sf_assigned)) != 0;
}

void record_symbol(symbol* s) {
    if (!s) return;
    if (s->kind == kind_external && (type_word(s->type) & tw_deriv) != tw_function)
        s->flags |= sf_defined;
    if (!gets_record(s)) return;
    const char* file = s->file ? s->file : "";
    const char* name = s->name ? s->name : "";
    std::string line(std::strlen(file) + std::strlen(name) + 64, '\0');
    int n = std::snprintf(line.data(), line.size(), "%s,%d:%s,%hd,%ld,%ld,%ld\n", file,
                          s->line, name, int16_t(s->flags), type_field(s->type, 0),
                          type_field(s->type, 1), type_field(s->type, 2));
    if (n < 0) return;
    record_write(line.data());
}

void reset_record_position() { writer = record_writer_state{}; }

}  // namespace pass1
