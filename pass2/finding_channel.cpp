// Writing pass2's finding channel: each line is composed whole and written
// with one hwrite.
#include "pass2/finding_channel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "common/handle_io.h"
#include "common/json_text.h"
#include "common/paths.h"
#include "pass2/run.h"
#include "pass2/settings.h"

namespace pass2 {

namespace {

struct finding_channel_state {
    // Negative means no channel is open, and channel_finding and channel_end then return without
    // writing.
    int handle = -1;
};
finding_channel_state channel;

}  // namespace

// Handles 0 to 2 are the standard streams, so they stay open here and only the stored number is
// forgotten.
void reset_finding_channel() {
    if (channel.handle > 2) close(channel.handle);
    channel = finding_channel_state{};
}

void channel_option(const char* name, const char* prog) {
    if (!*name) pass2_exit(exit_usage);
    // O_APPEND without O_TRUNC keeps what the file already holds, so new lines follow the old
    // ones.
    int handle = dos_open(name, O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (handle < 0) {
        hprintf(2, "%s: can't create temp file'%s '\r\n", prog, name);
        pass2_exit(exit_failure);
    }
    // Reached only once the new file is open, so a failed open never costs the earlier channel its
    // handle.
    if (channel.handle > 2) hclose(channel.handle);  // a later -J replaces it
    channel.handle = handle;
}

void channel_finding(int number, const char* kind, const char* file, int line, const char* text, bool printed) {
    if (channel.handle < 0) return;
    // The match is exact; any other kind, such as "  Warning" with its leading blanks, becomes
    // "warning".
    const char* word = std::strcmp(kind, "Error") == 0 ? "error" : std::strcmp(kind, "Nerak") == 0 ? "fatal" : "warning";
    std::string out = "{\"type\":\"finding\",\"pass\":2,\"msg\":" + std::to_string(number) + ",\"kind\":";
    append_json_string(out, word);
    out += ",\"switch\":\"\",\"file\":";
    append_json_string(out, file ? file : "");
    out += ",\"line\":" + std::to_string(line) + ",\"col\":0,\"function\":null,\"text\":";
    append_json_string(out, text);
    out += ",\"printed\":";
    out += printed ? "true" : "false";
    out += ",\"suppressed\":false,\"header_guarded\":false}\n";
    hwrite(channel.handle, out.data(), unsigned(out.size()));
}

void channel_end(int exit_code) {
    if (channel.handle < 0) return;
    std::string out = "{\"type\":\"end\",\"exit\":" + std::to_string(exit_code) + "}\n";
    int handle = channel.handle;
    // Cleared before the write, so a repeated call returns at once and no finding can follow the
    // end line through this handle.
    channel.handle = -1;
    hwrite(handle, out.data(), unsigned(out.size()));
    if (handle > 2) hclose(handle);
}

}  // namespace pass2
