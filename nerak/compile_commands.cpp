// The compilation database.  The JSON is first run through a SAX pass that
// only records where a syntax error is, so the message can say so; then it
// is parsed without exceptions and each entry checked for its fields.  Of
// the compiler arguments only -I, -D and -U matter to the checker; every
// other flag is skipped, with the operand of the few flags that take one.
#include "nerak/compile_commands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "nerak/file_text.h"
#include "nerak/source_units.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace nerak {

namespace {

// Large projects' databases run to tens of MiB; parsing one takes several
// times its size in memory.
constexpr size_t database_limit = 256 * mib;

// Accepts every event; keeps the first syntax error.
struct syntax_check : nlohmann::json_sax<json> {
    std::string error;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }
};

// Compiler flags whose operand is the next argument when not attached.
bool takes_operand(const std::string& a) {
    static const char* const flags[] = {"-o", "-include", "-isystem", "-iquote", "-idirafter", "-imacros",
                                        "-x", "-MF", "-MT", "-MQ", "-arch", "-target", "-Xclang"};
    for (const char* f : flags)
        if (a == f) return true;
    return false;
}

// The -I, -D and -U of a compile command.  -I directories stay as written:
// pass1 runs in the entry's directory, as the compiler did.
std::vector<std::string> checker_flags(const std::vector<std::string>& args) {
    std::vector<std::string> flags;
    for (size_t i = 1; i < args.size(); i++) {
        const std::string& a = args[i];
        if (a.size() >= 2 && a[0] == '-' && (a[1] == 'I' || a[1] == 'D' || a[1] == 'U')) {
            std::string value = a.substr(2);
            if (value.empty() && i + 1 < args.size()) value = args[++i];
            if (value.empty()) continue;
            flags.push_back(std::string("-") + a[1] + value);
        } else if (takes_operand(a)) {
            i++;
        }
    }
    return flags;
}

// A string member; a name with a NUL byte in it names no file.
bool string_field(const json& entry, const char* name, std::string* value) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_string()) return false;
    *value = it->get<std::string>();
    return value->find('\0') == std::string::npos;
}

}  // namespace

std::vector<std::string> split_command(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    for (size_t i = 0; i < command.size(); i++) {
        char c = command[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (in_word) words.push_back(word), word.clear(), in_word = false;
            continue;
        }
        in_word = true;
        if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
        } else if (c == '\'') {
            while (++i < command.size() && command[i] != '\'') word += command[i];
        } else if (c == '"') {
            while (++i < command.size() && command[i] != '"') {
                if (command[i] == '\\' && i + 1 < command.size() && std::strchr("\"\\$`", command[i + 1])) i++;
                word += command[i];
            }
        } else {
            word += c;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

void read_compile_commands(const std::string& path, std::vector<compile_entry>* entries,
                           std::vector<std::string>* problems) {
    auto problem = [&](const std::string& text) { problems->push_back(text); };
    std::string data, why;
    if (!read_file_text(path, database_limit, &data, &why)) {
        problem("cannot read '" + path + "': " + why);
        return;
    }
    syntax_check check;
    if (!json::sax_parse(data, &check) || !check.error.empty()) {
        problem(path + ": not valid JSON: " + (check.error.empty() ? "syntax error" : check.error));
        return;
    }
    json db = json::parse(data, nullptr, false);
    if (db.is_discarded() || !db.is_array()) {
        problem(path + ": a compilation database is a JSON array of entries");
        return;
    }
    // A relative "directory" is taken from the database's own directory; it
    // is made absolute, as pass1 runs in it and is given absolute names.
    std::error_code ec;
    std::string base = fs::absolute(fs::path(path), ec).parent_path().string();
    size_t number = 0;
    for (const json& entry : db) {
        number++;
        compile_entry e;
        if (!entry.is_object() || !string_field(entry, "directory", &e.directory) ||
            !string_field(entry, "file", &e.file) || e.file.empty()) {
            problem(path + ": entry " + std::to_string(number) + " needs \"directory\" and \"file\" strings");
            continue;
        }
        if (e.directory.empty() || e.directory[0] != '/') e.directory = path_from(base, e.directory);
        std::vector<std::string> args;
        std::string command;
        auto a = entry.find("arguments");
        if (a != entry.end() && a->is_array()) {
            for (const json& word : *a)
                if (word.is_string() && word.get<std::string>().find('\0') == std::string::npos)
                    args.push_back(word.get<std::string>());
        } else if (string_field(entry, "command", &command)) {
            args = split_command(command);
        }
        e.flags = checker_flags(args);
        entries->push_back(std::move(e));
    }
}

}  // namespace nerak
