// The compilation database.  The JSON is first run through a SAX pass that
// only records where a syntax error is, so the message can say so; then it
// is parsed without exceptions and each entry checked for its fields.  Of
// the compiler arguments only the include directories and the macros matter
// to the checker, in every spelling (checker_spellings); every other flag is
// skipped, with the operand of the few flags that take one.
#include "nerak/compile_commands.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <nlohmann/json.hpp>

#include "nerak/dialects.h"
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

// Compiler flags whose operand is the next argument when not attached, and
// which say nothing to the checker.
bool takes_operand(const std::string& a) {
    static const char* const flags[] = {"-o", "-imacros", "-x", "-MF", "-MT", "-MQ", "-arch",
                                        "-target", "-Xclang", "-isysroot", "--sysroot", "-iprefix"};
    for (const char* f : flags)
        if (a == f) return true;
    return false;
}

// The spellings of the flags that matter to the checker, and the pass1 flag
// each becomes: an include directory (searched after those of -I for
// -idirafter), a macro defined or undefined, a file read before the source
// (-include, pass1's -H).  A spelling is followed by its
// operand, attached, after '=' (long options) or as the next argument.
enum class flag_use { include_dir, late_include_dir, define, undefine, forced_include };

const struct {
    const char* spelling;
    flag_use use;
    bool cl_only;  // a spelling of the MSVC-style drivers (cl, clang-cl)
} checker_spellings[] = {
    {"-I", flag_use::include_dir, false},
    {"--include-directory", flag_use::include_dir, false},
    {"-isystem", flag_use::include_dir, false},
    {"-iquote", flag_use::include_dir, false},
    {"-idirafter", flag_use::late_include_dir, false},
    {"--include-directory-after", flag_use::late_include_dir, false},
    {"-D", flag_use::define, false},
    {"--define-macro", flag_use::define, false},
    {"-U", flag_use::undefine, false},
    {"--undefine-macro", flag_use::undefine, false},
    {"-include", flag_use::forced_include, false},
    {"--include", flag_use::forced_include, false},
    {"/FI", flag_use::forced_include, true},
    {"/I", flag_use::include_dir, true},
    {"/D", flag_use::define, true},
    {"/U", flag_use::undefine, true},
};

// An MSVC-style driver, whose flags may start with '/'.
bool cl_driver(const std::string& compiler) {
    std::string name = fs::path(compiler).filename().string();
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
    return name == "cl" || name == "clang-cl";
}

// The operand of spelling in args[*i] (attached, after '=' for a long
// option, or the next argument), or false when args[*i] is not spelling.
bool flag_operand(const std::vector<std::string>& args, size_t* i, const std::string& spelling,
                  std::string* value) {
    const std::string& a = args[*i];
    if (a.compare(0, spelling.size(), spelling) != 0) return false;
    bool long_option = spelling.size() > 2 && spelling[1] == '-';
    std::string rest = a.substr(spelling.size());
    if (long_option && !rest.empty()) {
        if (rest[0] != '=') return false;
        rest.erase(0, 1);
    }
    if (rest.empty() && a.size() == spelling.size() && *i + 1 < args.size()) rest = args[++*i];
    *value = rest;
    return true;
}

// -std=NAME (cl: /std:NAME): the dialect pass1 reads the file as.  A C++
// standard or an unknown name says nothing of it.
bool standard_flag(const std::string& a, bool cl, std::vector<std::string>* flags) {
    std::string_view name;
    if (a.compare(0, 5, "-std=") == 0) name = std::string_view(a).substr(5);
    else if (a.compare(0, 6, "--std=") == 0) name = std::string_view(a).substr(6);
    else if (cl && (a.compare(0, 5, "/std:") == 0 || a.compare(0, 5, "-std:") == 0)) name = std::string_view(a).substr(5);
    else return false;
    std::string flag = dialect_flag(name);
    if (!flag.empty()) flags->push_back(flag);
    return true;
}

// The include directories, macros and dialect of a compile command, as
// pass1 flags.
// -I directories stay as written: pass1 runs in the entry's directory, as
// the compiler did.  Those of -idirafter come after all the others.
std::vector<std::string> checker_flags(const std::vector<std::string>& args) {
    std::vector<std::string> flags, late;
    bool cl = !args.empty() && cl_driver(args[0]);
    for (size_t i = 1; i < args.size(); i++) {
        bool matched = false;
        for (const auto& s : checker_spellings) {
            if (s.cl_only && !cl) continue;
            std::string value;
            if (!flag_operand(args, &i, s.spelling, &value)) continue;
            matched = true;
            if (value.empty()) break;
            switch (s.use) {
            case flag_use::include_dir: flags.push_back("-I" + value); break;
            case flag_use::late_include_dir: late.push_back("-I" + value); break;
            case flag_use::define: flags.push_back("-D" + value); break;
            case flag_use::undefine: flags.push_back("-U" + value); break;
            case flag_use::forced_include: flags.push_back("-H" + value); break;
            }
            break;
        }
        if (!matched) matched = standard_flag(args[i], cl, &flags);
        if (!matched && takes_operand(args[i])) i++;
    }
    flags.insert(flags.end(), late.begin(), late.end());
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
