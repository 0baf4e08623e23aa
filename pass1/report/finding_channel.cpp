// Writing the finding channel: each line is composed in a string and
// written with one hwrite, so that the lines stay in the order of the
// run's other output.
#include "pass1/report/finding_channel.h"

#include <unistd.h>

#include <string>

#include "common/handle_io.h"
#include "common/json_text.h"
#include "pass1/report/suppressions.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

namespace {

// The one state behind the channel: handle 0 means no channel, and the line writers then return
// before composing anything. Each line starts as an open JSON object with its first member, gains
// members through the add_ helpers, and is closed and written by put.
struct finding_channel_state {
    int handle = 0;
};
finding_channel_state channel;

// Puts the comma first, so the object must already hold a member. The key is copied without
// escaping: add_key(out, "line") appends ,"line": and leaves the value to the caller.
void add_key(std::string& out, const char* key) {
    out += ",\"";
    out += key;
    out += "\":";
}

void add_bool(std::string& out, const char* key, bool value) {
    add_key(out, key);
    out += value ? "true" : "false";
}

void add_int(std::string& out, const char* key, int value) {
    add_key(out, key);
    out += std::to_string(value);
}

void put(std::string& out) {
    out += "}\n";
    hwrite(channel.handle, out.data(), unsigned(out.size()));
}

}  // namespace

bool channel_open() { return channel.handle > 0; }

int channel_handle() { return channel.handle; }

void channel_use(int handle) { channel.handle = handle; }

// A run that ended before its end line leaves the channel open.
void reset_finding_channel() {
    // Handles 0 to 2 are the standard streams and stay open. Pending writes are flushed while the
    // handle is still valid.
    if (channel.handle > 2) {
        flush_writes();
        close(channel.handle);
    }
    channel = finding_channel_state{};
}

void write_channel_finding(const channel_finding& f) {
    if (!channel_open()) return;
    const char* file = f.file && f.file[0] ? f.file : "";
    std::string out = "{\"type\":\"finding\",\"pass\":1";
    add_int(out, "msg", f.msg_number);
    add_key(out, "kind");
    append_json_string(out, f.kind);
    add_key(out, "switch");
    // An index outside the switch table gives an empty name instead of a read past the array.
    append_json_string(out, f.sw >= 0 && f.sw < warning_switch_count ? warning_switches[f.sw].name : "");
    add_key(out, "file");
    append_json_string(out, file);
    add_int(out, "line", f.line);
    add_int(out, "col", f.col);
    add_key(out, "function");
    append_json_string(out, f.function);
    add_key(out, "text");
    append_json_string(out, f.text, size_t(f.text_length));
    add_bool(out, "printed", f.printed);
    // A suppressed finding is still written, only marked as such.
    add_bool(out, "suppressed", finding_suppressed(f.msg_number, f.sw, file, f.line));
    add_bool(out, "header_guarded", f.header_guarded);
    put(out);
}

void write_channel_file(const char* file, const char* includer, bool guarded) {
    if (!channel_open()) return;
    std::string out = "{\"type\":\"file\"";
    add_key(out, "file");
    append_json_string(out, file ? file : "");
    add_key(out, "includer");
    append_json_string(out, includer);
    add_bool(out, "guarded", guarded);
    put(out);
}

void write_channel_end(int exit_code) {
    if (!channel_open()) return;
    std::string out = "{\"type\":\"end\"";
    add_int(out, "exit", exit_code);
    put(out);
    // The handle is cleared before hclose, so if a failed close ends the run, a second call finds
    // the channel closed and returns.
    int handle = channel.handle;
    channel.handle = 0;
    hclose(handle);
}

}  // namespace pass1
