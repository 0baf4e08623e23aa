// The language server: one thread, one loop.  ppoll waits on standard input
// with SIGCHLD let through (a pass that ends wakes it) and a short timeout
// (a check that is due, a pass past its time, a stop signal); each turn reads
// what came, answers the whole messages, collects the passes that ended and
// starts those that are due.
//
// A document is checked when it is opened or saved, and a moment after an
// edit (an edit stops the check of the text before it).  The workspace's
// files are checked in the background from initialize on, for their
// records; once every one has been, pass2 looks at the whole, and again
// after each save.  The diagnostics of a file are its own pass1 findings
// and pass2's findings about it.
#include "nerak/lsp_dispatch.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "common/process_exit.h"
#include "nerak/config_files.h"
#include "nerak/exit_status.h"
#include "nerak/file_text.h"
#include "nerak/lsp_checks.h"
#include "nerak/lsp_documents.h"
#include "nerak/lsp_framing.h"
#include "nerak/lsp_workspace.h"
#include "nerak/output_sink.h"
#include "nerak/pass_programs.h"
#include "nerak/pass_status.h"
#include "nerak/temp_dir.h"
#include "nerak/version.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace nerak {

namespace {

constexpr int parse_error = -32700, invalid_request = -32600, method_not_found = -32601,
              server_not_initialized = -32002;
// The longest the loop sleeps with nothing to do. Time limits and stop signals are looked at once
// a turn, so either may be noticed up to this much late.
constexpr int tick_ms = 200;
constexpr size_t shown_file_limit = 64 * mib;

// Reading a message's fields without ever throwing: a field of the wrong
// type is as good as missing.
const json* member(const json& j, const char* key) {
    // A null pointer means the key is absent, while a key whose value is JSON null gives a pointer
    // to that null. handle relies on the difference: a response with "result": null is still seen
    // as a response.
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

const json& field(const json& j, const char* key) {
    // Returned by reference, so it has to outlive the call. Being JSON null, it has no members
    // itself, so lookups can be nested: field(field(x, "range"), "start") gives null when either
    // level is missing.
    static const json none;
    const json* m = member(j, key);
    return m ? *m : none;
}

std::string text_of(const json& j, const char* key) {
    const json& f = field(j, key);
    return f.is_string() ? f.get<std::string>() : "";
}

long long number_of(const json& j, const char* key, long long otherwise) {
    const json& f = field(j, key);
    // A number written with a fraction, such as 2.0, is not an integer here and gives the
    // fallback.
    return f.is_number_integer() ? f.get<long long>() : otherwise;
}

// Paths and message text may hold bytes that are not UTF-8. The library's default is to throw on
// those; with this handler each becomes the replacement character and the message still goes out.
std::string dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// The cast matters: isalnum is undefined for a negative char, which a byte above 127 is where char
// is signed.
bool identifier_byte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A diagnostic's range: the token at its column, else the line's text.
json range_of(const lsp_diagnostic& d, std::string_view line) {
    size_t start = 0, end = line.size();
    // The column counts bytes from 1. In "int foo = 1;" column 5 gives start 4, and the loop moves
    // end to 7, so "foo" is marked. A column of 0 or one past the line falls to the branch that
    // marks the line without its outer blanks.
    if (d.col > 0 && size_t(d.col) <= line.size()) {
        start = end = size_t(d.col) - 1;
        while (end < line.size() && identifier_byte(line[end])) end++;
        // A column on an operator or other punctuation would give an empty range, so one byte is
        // marked instead: column 9 of the same line marks just the "=".
        if (end == start) end = start + 1;
    } else {
        while (start < end && (line[start] == ' ' || line[start] == '\t')) start++;
        while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) end--;
    }
    // The protocol counts lines from 0 and diagnostics from 1; diagnostic_of keeps line at 1 or
    // more, so row is not negative.
    int row = d.line - 1;
    // start and end are byte offsets up to here; the client was told utf-16 in initialize, so both
    // are converted against the same line.
    return {{"start", {{"line", row}, {"character", utf16_column(line, start)}}},
            {"end", {{"line", row}, {"character", utf16_column(line, end)}}}};
}

// text must be the text the finding was made on, or at least what the client shows, since the
// range is worked out from its line. Severity 1 is the protocol's error and 2 its warning.
json diagnostic_json(const lsp_diagnostic& d, const std::string& text) {
    json j = {{"range", range_of(d, line_of(text, d.line - 1))},
              {"severity", d.error ? 1 : 2},
              {"code", d.code},
              {"source", "nerak"},
              {"message", d.message}};
    // The client sends a diagnostic's data back with a code action request, and code_actions takes
    // the name from there. A finding without it is offered no quick fix.
    if (!d.ignore_name.empty()) j["data"] = {{"ignore", d.ignore_name}};
    return j;
}

// The edit that silences a finding at row of text: an ignore comment at
// the line's end, or alone on a line before it where the end is inside a
// comment or continues on the next line.
json ignore_edit(const std::string& text, int row, const std::string& name) {
    std::string_view line = line_of(text, row);
    std::string comment = "/* nerak: ignore " + name + " */";
    // The test is on the bytes of this one line, so a comment that also closes on the line, or
    // "//" within a string, counts as not free and the new comment goes on a line before. After a
    // trailing backslash, added text would break the continuation.
    bool end_is_free = line.find("//") == std::string_view::npos && line.find("/*") == std::string_view::npos &&
                       (line.empty() || line.back() != '\\');
    if (end_is_free) {
        int at = utf16_column(line, line.size());
        // Start and end are equal, which makes the edit a pure insertion. For "  x = y;" at row 4
        // it inserts at character 8, with a space before the comment.
        return {{"range", {{"start", {{"line", row}, {"character", at}}}, {"end", {{"line", row}, {"character", at}}}}},
                {"newText", " " + comment}};
    }
    // The leading blanks are copied so that the new line is aligned with the one it is about: four
    // spaces before the code give four before the comment.
    std::string indent(line.substr(0, line.find_first_not_of(" \t")));
    if (indent.size() == line.size()) indent.clear();
    const char* line_end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";  // as the file has them
    // Inserted at character 0 with its own line end, so the finding's line moves down one whole
    // and unchanged.
    return {{"range", {{"start", {{"line", row}, {"character", 0}}}, {"end", {{"line", row}, {"character", 0}}}}},
            {"newText", indent + comment + line_end}};
}

// A time limit in words: "60 s", "1500 ms".
std::string seconds(int ms) { return ms % 1000 ? std::to_string(ms) + " ms" : std::to_string(ms / 1000) + " s"; }

// The state of one document's checking. pending and due describe the next check; version and
// target describe the one last started, and finish_buffer reads them to know which text and file
// the results belong to.
struct doc_check {
    // Set by due and cleared by start_buffer; the due time below means something only while this
    // is true.
    bool pending = false;
    lsp_clock::time_point due;
    long long version = 0;  // of the text being checked
    pass1_target target;
};

// Holds the whole state of a session, touched by one thread only, so nothing is locked. Messages
// change documents and mark work as due; start_due turns due work into runs; finish stores their
// results in the found maps, and publish sends them. Handlers therefore must not wait for a pass,
// or all input stalls with them.
class lsp_server {
public:
    // Does what needs no workspace: finding the passes, the rule selection and the number of jobs.
    // The configuration waits for initialize, which brings the root directory it may depend on.
    lsp_server(const command_options& opts, const char* argv0) : runner_(tmp_) {
        setup_.opts = opts;
        setup_.pass1 = find_pass("pass1", argv0);
        if (setup_.pass1.empty()) fail("cannot find pass1 (looked beside nerak and on PATH)");
        // With pass2 turned off its path stays empty, and start_due tests the same option before
        // it would run it.
        if (!opts.no_pass2) {
            setup_.pass2 = find_pass("pass2", argv0);
            if (setup_.pass2.empty()) fail("cannot find pass2 (looked beside nerak and on PATH)");
        }
        setup_.selection = selection_of(opts);
        // A jobs option of 0 means one for each processor online. sysconf can return -1, and with
        // no job at all no check would ever start, hence the lower bound of 1.
        jobs_ = std::max(1, opts.jobs ? opts.jobs : int(sysconf(_SC_NPROCESSORS_ONLN)));
    }

    int run() {
        sigset_t wait_mask;
        // With a null set this call only reads the current mask. The wait then uses that mask less
        // SIGCHLD, so any other signal held back stays held during it. ppoll swaps the masks
        // atomically, which leaves no gap between the last collect and the wait for a child's end
        // to be lost in.
        sigprocmask(SIG_BLOCK, nullptr, &wait_mask);
        sigdelset(&wait_mask, SIGCHLD);
        bool input_open = true;
        while (!exit_ && input_open) {
            struct pollfd in = {0, POLLIN, 0};
            struct timespec wait = timeout(lsp_clock::now());
            int n = ppoll(&in, 1, &wait, &wait_mask);
            // revents is also set on a hang-up or an error, not just on data; the read then meets
            // the end of input and the loop stops. When ppoll is interrupted or times out, the
            // rest of the turn still runs.
            if (n > 0 && in.revents) input_open = read_input();
            if (int sig = runner_.stop_signal()) process_exit(exit_interrupt_base + sig);
            // Taken after the input is read. A document just opened or saved is due at a time
            // stamped during the read, so it already counts as due below and starts in this same
            // turn.
            lsp_clock::time_point now = lsp_clock::now();
            // Results are taken in before anything is started: the last records run to finish can
            // make pass2 startable, and start_due then sees it without waiting another turn.
            for (finished_job& f : runner_.collect(now)) finish(f);
            // After an exit message no new pass is started.
            if (exit_) break;
            start_due(now);
        }
        // The protocol wants status 0 only when shutdown came before exit. An exit without it, or
        // input that just ends, gives 1.
        return exit_ && shut_down_ ? 0 : 1;
    }

private:
    // ---- input ----

    bool read_input() {
        char buffer[65536];
        // One read a turn, so a long message does not keep finished passes waiting; what is left
        // makes the next ppoll return at once.
        ssize_t n = ::read(0, buffer, sizeof buffer);
        // An interrupted read is not the end of input: the loop goes on and ppoll reports the data
        // again.
        if (n < 0) return errno == EINTR || errno == EAGAIN;
        if (n == 0) return false;
        reader_.feed(buffer, size_t(n));
        std::string body, problem;
        for (;;) {
            // One read may bring several messages, or only part of one, so whole messages are
            // taken out until none is left. A bad header costs that message only, not the session.
            frame_reader::result r = reader_.next(&body, &problem);
            if (r == frame_reader::result::none) break;
            if (r == frame_reader::result::bad_header) log("message dropped: " + problem);
            else handle(body);
            if (exit_) break;
        }
        return true;
    }

    // JSON-RPC: a request has a method and an id, a notification a method
    // only; anything else (a response, which this server asks for none) is
    // passed over.
    void handle(const std::string& body) {
        // The last argument turns exceptions off: text that does not parse comes back as a
        // discarded value. Its id cannot be known then, so the error reply carries a null id.
        json m = json::parse(body, nullptr, false);
        if (m.is_discarded()) return reply_error(json(), parse_error, "the message is not JSON");
        if (!m.is_object()) return reply_error(json(), invalid_request, "the message is not a JSON object");
        const json* method = member(m, "method");
        const json* id = member(m, "id");
        // Only a string or an integer counts as an id. With a null id the message is handled as a
        // notification and gets no reply.
        bool has_id = id && (id->is_string() || id->is_number_integer());
        if (!method || !method->is_string()) {
            if (!member(m, "result") && !member(m, "error"))
                reply_error(has_id ? *id : json(), invalid_request, "the message has no method");
            return;
        }
        std::string name = method->get<std::string>();
        // Refers into m, or to the shared null when there are no params; the handlers use it only
        // during this call, while m is alive.
        const json& params = field(m, "params");
        if (has_id) request(*id, name, params);
        else notification(name, params);
    }

    void request(const json& id, const std::string& method, const json& params) {
        // Tested before the two state checks, so that a second initialize, even after shutdown, is
        // refused by initialize itself.
        if (method == "initialize") return initialize(id, params);
        if (!initialized_) return reply_error(id, server_not_initialized, "initialize first");
        if (shut_down_) return reply_error(id, invalid_request, "the server is shut down");
        if (method == "shutdown") {
            // Only the flag is set. The loop goes on, refusing requests and ignoring
            // notifications, until exit arrives.
            shut_down_ = true;
            return reply(id, json());
        }
        if (method == "textDocument/codeAction") return reply(id, code_actions(params));
        reply_error(id, method_not_found, "unknown method " + method);
    }

    void notification(const std::string& method, const json& params) {
        // Tested before the state check below, so exit works before initialize and after shutdown
        // alike.
        if (method == "exit") {
            exit_ = true;
            return;
        }
        // A notification has no id to answer to, so one at the wrong time is dropped without an
        // error.
        if (!initialized_ || shut_down_) return;
        const json& doc = field(params, "textDocument");
        std::string uri = text_of(doc, "uri");
        if (method == "textDocument/didOpen") opened(uri, text_of(doc, "text"), number_of(doc, "version", 0));
        else if (method == "textDocument/didChange")
            changed(uri, field(params, "contentChanges"), number_of(doc, "version", 0));
        else if (method == "textDocument/didSave") saved(uri, params);
        else if (method == "textDocument/didClose") closed(uri);
    }

    // ---- output ----

    void send(const json& message) { write_out(framed(dumped(message))); }

    void reply(const json& id, const json& result) { send({{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}); }

    void reply_error(const json& id, int code, const std::string& text) {
        send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", text}}}});
    }

    void log(const std::string& text) {
        // Type 2 is the protocol's warning level. Problems that belong to no open document are
        // reported this way.
        send({{"jsonrpc", "2.0"},
              {"method", "window/logMessage"},
              {"params", {{"type", 2}, {"message", "nerak: " + text}}}});
    }

    // The diagnostics of path: its pass1 findings and pass2's about it.
    void publish(const std::string& path) {
        // A publishDiagnostics message replaces all the client has for that file, so the findings
        // of both passes must go out together each time; an empty list is what clears old ones.
        std::vector<lsp_diagnostic> all;
        for (auto* found : {&pass1_found_, &pass2_found_}) {
            auto it = found->find(path);
            if (it != found->end()) all.insert(all.end(), it->second.begin(), it->second.end());
        }
        // An open document is shown by the client from its buffer, so ranges are worked out from
        // that text and the client's own spelling of the URI is used. For other files the text
        // comes from disk, and only when there are findings to place.
        document* d = docs_.find_path(path);
        std::string text;
        if (d) text = d->text;
        else if (!all.empty()) {
            std::string why;
            read_file_text(path, shown_file_limit, &text, &why);
        }
        json list = json::array();
        for (const lsp_diagnostic& x : all) list.push_back(diagnostic_json(x, text));
        json params = {{"uri", d ? d->uri : uri_of_path(path)}, {"diagnostics", list}};
        // The version is the one of the text the findings are of.
        auto checked = pass1_version_.find(path);
        // No version is sent before a document's first pass1 result, when all there is to show may
        // come from pass2.
        if (d && checked != pass1_version_.end()) params["version"] = checked->second;
        send({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", params}});
    }

    // ---- requests ----

    std::string root_of(const json& params) {
        // Three sources in turn, each used only when those before it gave nothing: rootUri,
        // rootPath, then the first of the workspace folders.
        std::string root = path_of_uri(text_of(params, "rootUri"));
        if (root.empty() && !text_of(params, "rootPath").empty())
            root = fs::path(text_of(params, "rootPath")).lexically_normal().string();
        const json& folders = field(params, "workspaceFolders");
        if (root.empty() && folders.is_array() && !folders.empty()) root = path_of_uri(text_of(folders[0], "uri"));
        // "/src/app/" becomes "/src/app", so joining with "/" gives no double slash; the root
        // directory "/" itself is left as it is.
        if (!root.empty() && root.size() > 1 && root.back() == '/') root.pop_back();
        return root;
    }

    // The configuration as the command line reads it, with the workspace
    // root's nerak.cfg in the place of the working directory's.
    void configure(const std::string& root) {
        command_options& opts = setup_.opts;
        std::string at_root = root + "/" + opts.config;
        std::error_code ec;
        // The root's file takes over only when the user named no configuration, the name is
        // relative and the file exists. This has to come before find_user_config, which is given
        // the changed options.
        if (!opts.config_given && !root.empty() && opts.config[0] != '/' && fs::is_regular_file(at_root, ec))
            opts.config = at_root;
        std::string user = find_user_config(opts);
        std::string bundled = find_bundled_config(setup_.pass1);
        setup_.config = passes_config(bundled, user, tmp_);
        setup_.header_dirs = bundled_include_dirs(bundled);
        // The configuration file is read first, then the command line's --disable and --suppress
        // are applied.
        if (!user.empty()) setup_.filter.read_config(user);
        for (const std::string& d : opts.disable) setup_.filter.disable(d, "--disable");
        for (const std::string& s : opts.suppress) setup_.filter.suppress(s, "--suppress");
    }

    void initialize(const json& id, const json& params) {
        if (initialized_) return reply_error(id, invalid_request, "initialize was sent before");
        // Set at once, since configure and the workspace load are to happen once. Documents are
        // accepted only after this, so no run starts with setup_ half filled.
        initialized_ = true;
        const json& options = field(params, "initializationOptions");
        // The present value serves as the fallback, so a missing or wrongly typed option changes
        // nothing. Clamping is done in long long, before the narrowing to int: a debounceMs of -5
        // becomes 0 and 100000 becomes 60000. The time limit is kept between 100 ms and an hour.
        debounce_ms_ = int(std::clamp(number_of(options, "debounceMs", debounce_ms_), 0LL, 60000LL));
        setup_.timeout_ms = int(std::clamp(number_of(options, "timeoutMs", setup_.timeout_ms), 100LL, 3600000LL));
        std::string root = root_of(params);
        configure(root);
        std::vector<std::string> problems;
        if (!root.empty() || !setup_.opts.inputs.empty()) ws_.load(root, setup_.opts, &problems);
        // change 1 asks for the full text with each change, which is what changed relies on.
        json capabilities = {
            {"positionEncoding", "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
            {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
        };
        reply(id, {{"capabilities", capabilities}, {"serverInfo", {{"name", "nerak"}, {"version", nerak_version}}}});
        // The load's problems are held back until here, so that the client has its answer first.
        for (const std::string& p : problems) log(p);
    }

    json code_actions(const json& params) {
        json actions = json::array();
        std::string uri = text_of(field(params, "textDocument"), "uri");
        document* d = docs_.find(uri);
        const json& found = field(field(params, "context"), "diagnostics");
        if (!d || !found.is_array()) return actions;
        // Two findings of one rule on the same line would be silenced by the same comment, so each
        // pair of row and name is offered once.
        std::set<std::pair<long long, std::string>> offered;
        for (const json& x : found) {
            // The client passes on the diagnostics at the place asked about, which may include
            // those of other servers.
            if (text_of(x, "source") != "nerak") continue;
            std::string name = text_of(field(x, "data"), "ignore");
            if (name.empty()) continue;
            long long row = number_of(field(field(x, "range"), "start"), "line", -1);
            // The row comes from the client: -1 stands for a missing one, and the upper bound
            // keeps the conversion to int below within range.
            if (row < 0 || row > 1 << 30 || !offered.insert({row, name}).second) continue;
            json edit = ignore_edit(d->text, int(row), name);
            actions.push_back({{"title", "Ignore this finding (/* nerak: ignore " + name + " */)"},
                               {"kind", "quickfix"},
                               {"diagnostics", json::array({x})},
                               {"edit", {{"changes", {{uri, json::array({edit})}}}}}});
        }
        return actions;
    }

    // ---- documents ----

    void opened(const std::string& uri, const std::string& text, long long version) {
        document* d = docs_.open(uri, text, version);
        if (!d) return log("not a file: URI, not checked: " + uri);
        // No delay: nobody is in the middle of typing.
        due(*d, 0);
    }

    // Full sync: the last change's text is the document's.  A change of a
    // range (which this server does not ask for) is refused, not misread.
    void changed(const std::string& uri, const json& changes, long long version) {
        document* d = docs_.find(uri);
        if (!d || !changes.is_array() || changes.empty()) return;
        // Each change carries the whole text, so the ones before the last are already out of date.
        const json& last = changes.back();
        if (member(last, "range")) return log("a change of a range, not of the whole text: " + uri + " not checked");
        if (!field(last, "text").is_string()) return;
        d->text = text_of(last, "text");
        d->version = version;
        // Each edit moves the due time on. With 300 ms, edits at 0, 100 and 200 ms lead to a
        // single check at 500 ms.
        due(*d, debounce_ms_);
    }

    void saved(const std::string& uri, const json& params) {
        document* d = docs_.find(uri);
        if (!d) return;
        // The server asks for saves without the text, but a client that sends it anyway is
        // believed.
        if (field(params, "text").is_string()) d->text = text_of(params, "text");
        due(*d, 0);
        int i = ws_.find(d->path);
        if (i < 0) return;
        // Both runs work from what was on disk before the save. A cancelled run is never reported,
        // so its old records cannot replace the new ones; finish_records asks for pass2 again when
        // the queued check ends.
        runner_.cancel(job_kind::records, i);
        runner_.cancel(job_kind::program, 0);
        ws_.queue(i);
    }

    void closed(const std::string& uri) {
        document* d = docs_.find(uri);
        if (!d) return;
        // Stopped before its entry and folder go, so no result comes back for a document that is
        // no longer there.
        runner_.cancel(job_kind::buffer, d->id);
        checks_.erase(d->id);
        std::error_code ec;
        fs::remove_all(copy_folder(d->id), ec);
        // Copied because d is not to be used once the store has closed the document; path is still
        // needed after that.
        std::string path = d->path;
        docs_.close(uri);
        pass1_found_.erase(path);
        pass1_version_.erase(path);
        // With the document closed and its pass1 findings erased, this leaves the client with
        // pass2's findings alone, or clears the file.
        publish(path);
    }

    // The check of a document after delay_ms; an edit stops the check of
    // the text before it.
    void due(const document& d, int delay_ms) {
        runner_.cancel(job_kind::buffer, d.id);
        // Creates the entry on a document's first check. Later ones reuse it, and its version and
        // target stay those of the previous run until start_buffer sets them.
        doc_check& c = checks_[d.id];
        c.pending = true;
        c.due = lsp_clock::now() + std::chrono::milliseconds(delay_ms);
    }

    // ---- runs ----

    // Until the next check is due, unless the checks of buffers already
    // use every job (then a pass that ends is what wakes the loop).
    struct timespec timeout(lsp_clock::time_point now) const {
        auto wait = std::chrono::milliseconds(tick_ms);
        // Without this test an overdue check that has no free job would make the wait 0 turn after
        // turn, and the loop would spin.
        bool jobs_free = runner_.running_count(job_kind::buffer) < jobs_;
        // The earliest pending check shortens the wait: one due in 120 ms gives 120, one due in
        // 900 ms leaves 200, and an overdue one gives 0 rather than a negative time.
        for (auto& [id, c] : checks_)
            if (c.pending && jobs_free)
                wait = std::min(wait, std::max(std::chrono::milliseconds(0),
                                               std::chrono::duration_cast<std::chrono::milliseconds>(c.due - now)));
        long ms = long(wait.count());
        return {ms / 1000, (ms % 1000) * 1000000L};
    }

    // The buffers' checks first, then the workspace's, -j runs in all; the
    // workspace leaves one job free for an edit, when there are two.
    void start_due(lsp_clock::time_point now) {
        // The count is taken anew for each document because start_buffer raises it. start_buffer
        // adds and removes no entries of checks_, so the loop's iterators stay valid.
        for (auto& [id, c] : checks_)
            if (c.pending && c.due <= now && runner_.running_count(job_kind::buffer) < jobs_) start_buffer(id, c);
        // With 4 jobs the workspace gets at most 3, and with 1 it gets that one. The second
        // condition below also counts the buffers' checks: with 2 of those running, 2 records runs
        // fit.
        int background = std::max(1, jobs_ - 1);
        while (runner_.running_count(job_kind::records) < background &&
               runner_.running_count(job_kind::records) + runner_.running_count(job_kind::buffer) < jobs_) {
            int i = ws_.next_queued();
            if (i < 0) break;
            start_records(i);
        }
        // pass2 waits until every workspace file has been checked and the previous pass2 run is
        // over; the wish stays set meanwhile. Its run is not counted against jobs_.
        if (pass2_wanted_ && !setup_.opts.no_pass2 && ws_.all_checked() && !runner_.running(job_kind::program, 0))
            start_program();
    }

    // pass1 on a copy of the buffer, from the directory the file is
    // compiled in.
    void start_buffer(int id, doc_check& c) {
        // Cleared before anything that can fail, so a failure is reported once and not tried again
        // each turn.
        c.pending = false;
        document* d = docs_.find_id(id);
        if (!d) return;
        pass1_target t = target_of(d->path);
        std::string folder = copy_folder(id);
        t.copy = folder + "/" + fs::path(d->path).filename().string();
        // Remembered for finish_buffer. An edit cancels the run through due, so a result that does
        // arrive is of this version.
        c.version = d->version;
        c.target = t;
        std::string why = write_copy(folder, t.copy, d->text);
        if (!why.empty()) return found_only(d->path, d->version, run_problem("cannot write its copy: " + why));
        // The lambda may capture locals by reference because check_runner::start calls it before
        // returning and does not keep it.
        int err = runner_.start(job_kind::buffer, id, setup_.timeout_ms,
                                [&](const run_slot& s) { return pass1_request(setup_, t, s); });
        if (err) {
            std::string text = "cannot run pass1 ('" + setup_.pass1 + "'): " + std::strerror(err);
            found_only(d->path, d->version, run_problem(text));
        }
    }

    // Where the copies of document id are checked: a folder of its own, so
    // that the copy keeps the file's name.
    std::string copy_folder(int id) const { return tmp_.file("doc-" + std::to_string(id)); }

    pass1_target target_of(const std::string& path) {
        pass1_target t;
        // By default pass1 reads the file itself, as start_records wants; start_buffer puts the
        // copy's name in afterwards.
        t.path = t.copy = path;
        int i = ws_.find(path);
        if (i >= 0) {
            const source_unit& u = ws_[i].unit;
            t.dir = u.dir;
            t.flags = u.flags;
            // Module numbers are the workspace index plus one, so index 0 is module 1 and each
            // file has its own in the joined records. A file outside the workspace keeps the
            // default 1.
            t.module = i + 1;
        }
        // Covers both a file outside the workspace and a unit that names no directory.
        if (t.dir.empty()) t.dir = fs::path(path).parent_path().string();
        return t;
    }

    static std::string write_copy(const std::string& folder, const std::string& file, const std::string& text) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return ec.message();
        // Written under another name and then renamed, so the final name never holds half a file.
        // The result is empty on success, else the reason.
        std::string part = file + ".part";
        FILE* f = std::fopen(part.c_str(), "wb");
        if (!f) return std::strerror(errno);
        bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose stands first so that it runs even after a short write; it can also fail itself,
        // when the last buffered bytes do not reach the disk.
        ok = std::fclose(f) == 0 && ok;
        // The fallback to EIO keeps a failure that left errno at 0 from being described as a
        // success.
        if (!ok || std::rename(part.c_str(), file.c_str()) != 0) return std::strerror(errno ? errno : EIO);
        return "";
    }

    void found_only(const std::string& path, long long version, const lsp_diagnostic& d) {
        // Replaces whatever an earlier check found, since those findings are of an older text.
        pass1_found_[path] = {d};
        pass1_version_[path] = version;
        publish(path);
    }

    // pass1 on the file as saved, for its records.
    void start_records(int i) {
        pass1_target t = target_of(ws_[i].path);
        t.records = true;
        int err = runner_.start(job_kind::records, i, setup_.timeout_ms,
                                [&](const run_slot& s) { return pass1_request(setup_, t, s); });
        if (err) {
            // A file that cannot be run still counts as checked, with no records; otherwise
            // all_checked would hold pass2 back for it.
            ws_[i].checked = true;
            ws_[i].records.clear();
            log("cannot run pass1 ('" + setup_.pass1 + "'): " + std::strerror(err));
        }
    }

    void start_program() {
        // Cleared before the start, so that a records run finishing while pass2 works can ask for
        // another round.
        pass2_wanted_ = false;
        std::string records = tmp_.file("program.rec");
        std::string why = write_copy(tmp_.path(), records, ws_.joined_records());
        if (!why.empty()) return log("cannot write the program's records: " + why);
        int err = runner_.start(job_kind::program, 0, setup_.timeout_ms,
                                [&](const run_slot& s) { return pass2_request(setup_, records, s); });
        if (err) log("cannot run pass2 ('" + setup_.pass2 + "'): " + std::strerror(err));
    }

    void finish(finished_job& f) {
        if (f.kind == job_kind::buffer) finish_buffer(f);
        else if (f.kind == job_kind::records) finish_records(f);
        else finish_program(f);
    }

    void finish_buffer(finished_job& f) {
        auto it = checks_.find(f.key);
        if (it == checks_.end()) return;
        const pass1_target& t = it->second.target;
        // A run that was killed has findings for part of the file at best, so they are dropped and
        // only the time limit is reported.
        if (f.timed_out) {
            std::string limit = seconds(setup_.timeout_ms);
            found_only(t.path, it->second.version,
                       run_problem("pass1 took longer than " + limit + " on this file and was stopped"));
            return;
        }
        // Stored even when empty: publishing then clears what the client showed before.
        pass1_found_[t.path] = pass1_diagnostics(setup_, t, f.status, f.out, f.channel);
        pass1_version_[t.path] = it->second.version;
        publish(t.path);
    }

    void finish_records(finished_job& f) {
        workspace_file& w = ws_[f.key];
        w.checked = true;
        // WIFEXITED comes first because the exit code means something only for a process that was
        // not ended by a signal.
        bool complete = !f.timed_out && WIFEXITED(f.status) && records_complete(WEXITSTATUS(f.status));
        // Records of a run that did not complete are dropped whole, so pass2 does not work from
        // part of a module.
        w.records = complete ? f.records : "";
        pass2_wanted_ = true;
        // Exit code 1, a fatal error in what was checked, is not logged; a timeout, a crash or any
        // other failure is.
        if (f.timed_out) log("pass1 took too long on '" + w.path + "' and was stopped; pass2 goes without its records");
        else if (!complete && !(WIFEXITED(f.status) && WEXITSTATUS(f.status) == 1))
            log("pass1 failed on '" + w.path + "': " + exit_text(f.status) + "; pass2 goes without its records");
    }

    void finish_program(finished_job& f) {
        // Returns before the findings are touched, so those of the last finished pass2 run stay on
        // show.
        if (f.timed_out) return log("pass2 took too long and was stopped");
        // Only logged: what the failed run did report still replaces the older findings below.
        if (!(WIFEXITED(f.status) && WEXITSTATUS(f.status) == 0))
            log("pass2 failed: " + exit_text(f.status));
        auto found = pass2_diagnostics(setup_, ws_.directories(), f.out, f.channel);
        // Files that had findings are included as well as those that have them now. If a and b had
        // some and now b and c do, all three are published, and a is sent without its old ones.
        std::set<std::string> touched;
        for (auto& [path, list] : pass2_found_) touched.insert(path);
        for (auto& [path, list] : found) touched.insert(path);
        // Has to come before the publishing, as publish reads this map.
        pass2_found_ = std::move(found);
        for (const std::string& path : touched) publish(path);
        for (auto it = pass2_found_.begin(); it != pass2_found_.end();)
            it = it->second.empty() ? pass2_found_.erase(it) : std::next(it);
    }

    check_setup setup_;
    // Declared before runner_, whose constructor is given it.
    temp_dir tmp_;
    check_runner runner_;  // after the directory: its runs end before the directory goes
    frame_reader reader_;
    document_store docs_;
    workspace ws_;
    std::map<int, doc_check> checks_;  // by document id
    // The first holds open documents only, as closed erases its entry; the second may name any
    // file pass2 reported on.
    std::map<std::string, std::vector<lsp_diagnostic>> pass1_found_, pass2_found_;  // by path
    std::map<std::string, long long> pass1_version_;  // the version pass1_found_ is of
    int jobs_ = 1, debounce_ms_ = 300;
    bool initialized_ = false, shut_down_ = false, exit_ = false, pass2_wanted_ = false;
};

}  // namespace

int run_language_server(const command_options& opts, const char* argv0) {
    // Comes before run, which takes the signal mask as it finds it; from then on a stop signal is
    // asked for once a turn through the runner.
    hold_stop_signals();
    lsp_server server(opts, argv0);
    return server.run();
}

}  // namespace nerak
