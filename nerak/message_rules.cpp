// Matching diagnostic text to the passes' message tables: pass1's catalogue
// (with its guarding switches) and pass2's report table.  A text may match
// several formats when one of them is mostly conversions; the format with
// the most literal characters (then the narrowest conversions) wins, since
// it says the most about the text.
#include "nerak/message_rules.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "pass1/report/message_catalogue.h"
#include "pass1/report/message_ids.h"
#include "pass1/report/message_rules_data.h"
#include "pass1/report/warning_switches.h"
#include "pass2/report.h"
#include "pass2/rule_data.h"

namespace nerak {

using namespace pass1;

namespace {

// One printf conversion, measured from its % through its letter: "%-5.2ld" has length 7 and letter
// 'd'. Flags, width, precision and size modifiers count in the length but are otherwise dropped,
// so they put no limit on the text that matches.
struct conversion {
    size_t length;   // characters of the format it takes
    char letter;     // s d u x c %
};

conversion conversion_at(std::string_view f, size_t i) {
    size_t j = i + 1;
    while (j < f.size() && std::strchr("-+ #0123456789.*", f[j])) j++;
    while (j < f.size() && std::strchr("hlL", f[j])) j++;
    // A format that ends before the letter is read as a literal percent sign. The length then
    // reaches one past the end, which the callers' loops accept because they test for an index
    // below the size.
    char letter = j < f.size() ? f[j] : '%';
    // Folding i into d and X into x leaves fits with fewer letters to know; isxdigit accepts both
    // cases anyway.
    if (letter == 'i') letter = 'd';
    if (letter == 'X') letter = 'x';
    return {j + 1 - i, letter};
}

bool fits(char letter, std::string_view piece) {
    auto all = [&](auto pred, size_t from) {
        // A number needs at least one digit, so an empty piece fails, and so does a lone "-",
        // where from is 1 and the size is 1.
        if (from >= piece.size()) return false;
        for (size_t k = from; k < piece.size(); k++)
            if (!pred(static_cast<unsigned char>(piece[k]))) return false;
        return true;
    };
    switch (letter) {
    case 's': return true;
    case 'c': return piece.size() <= 1;
    case 'd': return all([](int c) { return std::isdigit(c); }, piece.size() && piece[0] == '-' ? 1 : 0);
    case 'u': return all([](int c) { return std::isdigit(c); }, 0);
    case 'x': return all([](int c) { return std::isxdigit(c); }, 0);
    // A letter not listed here fits no piece, so a format that contains one cannot match.
    default: return false;
    }
}

// Backtracking over the pieces a conversion can take.
bool match_from(std::string_view f, size_t fi, std::string_view t, size_t ti,
                std::vector<std::string_view>* args) {
    while (fi < f.size()) {
        if (f[fi] != '%') {
            // Literal characters leave no choice, so they are compared in place; only a conversion
            // with several possible lengths needs recursion.
            if (ti >= t.size() || t[ti] != f[fi]) return false;
            fi++, ti++;
            continue;
        }
        conversion c = conversion_at(f, fi);
        if (c.letter == '%') {
            if (ti >= t.size() || t[ti] != '%') return false;
            fi += c.length, ti++;
            continue;
        }
        size_t next = fi + c.length;
        // A %c is one character, or none where pass1 left a control
        // character out of its line.
        size_t max = c.letter == 'c' ? 1 : t.size() - ti;
        // The shortest piece is tried first and grows until the rest matches. With "%s(%d)" and
        // "a(1)(2)", the piece "a" fails because text is left over after "(1)", and "a(1)"
        // succeeds, giving the arguments "a(1)" and "2".
        for (size_t n = 0; n <= max && ti + n <= t.size(); n++) {
            std::string_view piece = t.substr(ti, n);
            // A misfit does not end the search, since a longer piece may fit: for %d, "" and "-"
            // fail but "-1" passes.
            if (!fits(c.letter, piece)) continue;
            // The mark lets a failed attempt take back its piece, so args holds only the pieces of
            // the successful path.
            size_t mark = args ? args->size() : 0;
            if (args) args->push_back(piece);
            if (match_from(f, next, t, ti + n, args)) return true;
            if (args) args->resize(mark);
        }
        return false;
    }
    // The format has to account for the whole text; a match of its beginning alone is not enough.
    return ti == t.size();
}

// Four points for each literal character, one for each conversion narrower
// than %s: "after '%c'" says more about "after ','" than "after '%s'" does.
int specificity(std::string_view f) {
    int n = 0;
    for (size_t i = 0; i < f.size();) {
        if (f[i] == '%') {
            conversion c = conversion_at(f, i);
            // %% stands for one literal character and scores 4, %s scores 0 and any other
            // conversion 1. So "after '%c'" gets 8 * 4 + 1 = 33 against 32 for "after '%s'".
            n += c.letter == '%' ? 4 : c.letter != 's';
            i += c.length;
        } else {
            n += 4, i++;
        }
    }
    return n;
}

// The message without the context pass1 appends to it.
std::string_view without_context(std::string_view m) {
    for (std::string_view end : {" in #if", " in #elif"})
        if (m.size() >= end.size() && m.substr(m.size() - end.size()) == end) return m.substr(0, m.size() - end.size());
    // The last occurrence is the one to cut at, as the context comes at the end and the message
    // itself could contain the same words.
    size_t at = m.rfind(" in function ");
    return at == std::string_view::npos ? m : m.substr(0, at);
}

// Numbers are padded to three digits, so 57 gives "P1-057". The longest int with its sign still
// fits in the buffer.
std::string pass1_id(int number) {
    char id[16];
    std::snprintf(id, sizeof id, "P1-%03d", number);
    return id;
}

// The switch of a message whose caller picks one of several.
int switch_by_caller(int number, const std::vector<std::string_view>& args) {
    // The first converted piece of the message tells which switch applied: "structure" and "union"
    // give sw_tys, any other word sw_tyb.
    if (number == int(msg::typedefed_case) && !args.empty())
        return args[0] == "structure" || args[0] == "union" ? sw_tys : sw_tyb;
    if (number == int(msg::statement_needs_brace) && !args.empty()) {
        if (args[0] == "for") return sw_fbr;
        if (args[0] == "else") return sw_ebr;
        if (args[0] == "while" || args[0] == "do") return sw_wbr;
        if (args[0] == "if") return sw_ibr;
    }
    return sw_none;
}

}  // namespace

// A guard of zero or more is an index into the switch table. The two entries without such a guard
// that are named here list every switch switch_by_caller can pick for them, so the two functions
// have to be changed together.
std::vector<int> switches_of(int number) {
    if (number <= 0 || number >= message_count) return {};
    int guard = message_catalogue[number].guard;
    if (guard >= 0) return {guard};
    if (number == int(msg::typedefed_case)) return {sw_tys, sw_tyb};
    if (number == int(msg::statement_needs_brace)) return {sw_fbr, sw_ebr, sw_wbr, sw_ibr};
    return {};
}

namespace {

// pass1's switch table with its defaults.
const warning_switch* switch_table() {
    // The table is reset to its defaults on the first call only; later calls just return it.
    static bool ready = false;
    if (!ready) reset_warning_switches(), ready = true;
    return warning_switches.data();
}

}  // namespace

// args is cleared first, so a caller can reuse one vector for many formats. After a failure it is
// empty and literal keeps its old value. The score depends on the format alone, not on the text.
bool match_format(std::string_view format, std::string_view text, std::vector<std::string_view>* args,
                  int* literal) {
    if (args) args->clear();
    if (!match_from(format, 0, text, 0, args)) return false;
    if (literal) *literal = specificity(format);
    return true;
}

namespace {

// The rule of pass1's catalogue entry number, without its switch; the
// "other" rule for -1.
message_rule catalogue_rule(int number) {
    message_rule rule;
    if (number < 0) {
        rule.id = "P1-other";
        rule.text = "other pass1 diagnostics";
        // The order values leave no overlap: catalogue numbers come below message_count, then this
        // rule, then the internal error at message_count + 1, then pass2's rules from
        // message_count + 2.
        rule.order = message_count;
        return rule;
    }
    rule.id = pass1_id(number);
    rule.text = message_catalogue[number].text;
    rule.order = number;
    // Without rule data the class stays at its default, bug.
    if (const nerak_rules::rule_info* info = pass1::rule_info(number)) rule.cls = info->cls;
    return rule;
}

}  // namespace

message_rule pass1_rule(std::string_view message, bool internal) {
    message_rule rule;
    if (internal) {
        rule.id = "P1-internal";
        rule.text = "internal error";
        rule.order = message_count + 1;
        return rule;
    }
    // Starting at -1 lets a format that scores 0, such as a bare "%s", still win when nothing
    // better matches.
    int best = -1, best_literal = -1;
    std::vector<std::string_view> args, best_args;
    std::string_view core = without_context(message);
    for (int i = 1; i < message_count; i++) {
        message_kind kind = message_catalogue[i].kind;
        // pass1_rule_of turns these same kinds into P1-other, so neither way of finding a rule
        // yields their numbers.
        if (kind == msg_word || kind == msg_unused) continue;
        int literal = 0;
        for (std::string_view text : {core, message}) {
            // Both forms are tried because a catalogue text may itself end in words that look like
            // context. Only a higher score replaces the best, so on a tie the lower entry wins,
            // and the shortened text wins over the full one, which keeps the context out of the
            // arguments.
            if (match_format(message_catalogue[i].text, text, &args, &literal) && literal > best_literal) {
                best = i, best_literal = literal, best_args = args;
            }
        }
    }
    rule = catalogue_rule(best);
    if (best < 0) return rule;
    int sw = message_catalogue[best].guard;
    if (sw == sw_by_caller) sw = switch_by_caller(best, best_args);
    // A negative value means no switch: the name stays empty and the rule counts as enabled.
    if (sw >= 0) {
        rule.switch_name = switch_table()[sw].name;
        rule.enabled_by_default = switch_table()[sw].enabled != 0;
    }
    return rule;
}

pass2_finding pass2_rule(std::string_view message) {
    pass2_finding found;
    int best = -1, best_literal = -1;
    std::vector<std::string_view> args, best_args;
    for (int i = 0; i < pass2::p2_message_count; i++) {
        int literal = 0;
        if (match_format(pass2::p2_messages[i].format, message, &args, &literal) && literal > best_literal)
            best = i, best_literal = literal, best_args = args;
    }
    message_rule& rule = found.rule;
    // Unmatched reports use the table's size as their index and so sort after every known pass2
    // rule.
    rule.order = message_count + 2 + (best < 0 ? pass2::p2_message_count : best);
    if (best < 0) {
        rule.id = "P2-other";
        rule.text = "other pass2 reports";
        return found;
    }
    rule.id = "P2-" + std::to_string(best + 1);
    rule.text = pass2::p2_messages[best].format;
    if (const nerak_rules::rule_info* info = pass2::rule_info(best + 1)) rule.cls = info->cls;
    // The places are the "%s(%d)" pairs of the format, counted in conversions.
    std::string_view f = rule.text;
    // Each element is the index in best_args of a pair's file name. For "%s hides %s(%d)" the pair
    // starts at argument 1, and its line number is argument 2.
    std::vector<size_t> pairs;
    size_t arg = 0;
    for (size_t i = 0; i < f.size(); i++) {
        if (f[i] != '%') continue;
        if (f.substr(i, 6) == "%s(%d)") pairs.push_back(arg);
        // match_from stores no piece for %%, so it must not advance arg; skipping its second %
        // keeps that from being read as a new conversion.
        if (f.substr(i, 2) == "%%") {
            i++;
            continue;
        }
        arg++;
    }
    auto place = [&](size_t a, std::string* file, int* line) {
        if (a + 1 >= best_args.size()) return;
        *file = std::string(best_args[a]);
        *line = std::atoi(std::string(best_args[a + 1]).c_str());
    };
    if (!pairs.empty()) place(pairs.back(), &found.file, &found.line);
    if (pairs.size() > 1) place(pairs[pairs.size() - 2], &found.related_file, &found.related_line);
    return found;
}

const nerak_rules::rule_info* rule_info(int pass, int number) {
    if (pass == 1) return pass1::rule_info(number);
    if (pass == 2) return pass2::rule_info(number);
    return nullptr;
}

// Finds the rule from a known number instead of by matching text. A number out of range gives
// P1-other, which returns before any switch is set. A switch name must equal a table name exactly,
// case included; otherwise the rule stays without a switch.
message_rule pass1_rule_of(int number, const std::string& switch_name, bool internal) {
    if (internal) return pass1_rule("", true);
    message_kind kind = number > 0 && number < message_count ? message_catalogue[number].kind : msg_unused;
    message_rule rule = catalogue_rule(kind == msg_word || kind == msg_unused ? -1 : number);
    if (rule.id == "P1-other") return rule;
    for (int i = 0; i < warning_switch_count && !switch_name.empty(); i++)
        if (switch_name == switch_table()[i].name) {
            rule.switch_name = switch_name;
            rule.enabled_by_default = switch_table()[i].enabled != 0;
        }
    return rule;
}

// The id, text, order and class have to agree with what pass2_rule gives for the same message;
// only the place is absent, as there is no text to take it from.
message_rule pass2_rule_of(int number) {
    message_rule rule;
    int best = number >= 1 && number <= pass2::p2_message_count ? number - 1 : -1;
    rule.order = message_count + 2 + (best < 0 ? pass2::p2_message_count : best);
    if (best < 0) {
        rule.id = "P2-other";
        rule.text = "other pass2 reports";
        return rule;
    }
    rule.id = "P2-" + std::to_string(number);
    rule.text = pass2::p2_messages[best].format;
    if (const nerak_rules::rule_info* info = pass2::rule_info(number)) rule.cls = info->cls;
    return rule;
}

bool known_warning_option(const std::string& text) {
    const char* t = text.c_str();
    // One leading minus is the form that turns a switch off, as in -w-nus.
    if (*t == '-') t++;
    // A digit here means a warning limit, not a switch name.
    if (std::isdigit(static_cast<unsigned char>(*t))) return true;
    if (strcasecmp(t, "all") == 0 || strcasecmp(t, "ext") == 0 || strcasecmp(t, "flo") == 0)
        return true;
    // Only the first three letters count, in either case, while the group names above must match
    // in full.
    for (int i = 0; i < warning_switch_count; i++)
        if (strncasecmp(t, switch_table()[i].name, 3) == 0) return true;
    return false;
}

}  // namespace nerak
