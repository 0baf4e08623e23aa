// External definitions.
//
// external_declaration reads one file-scope declaration: its specifiers,
// then its declarators one by one.  A function declarator followed by a
// body (or by old-style argument declarations) makes a function definition
// and ends the declaration.  An object declarator may be followed by an
// initialiser.  Errors recover at the next `,`, `;`, `{` or `}`, and the
// parameter scope a declarator opened is closed on every way out.
#include "pass1/decl/external_defs.h"

#include "pass1/decl/binding.h"
#include "pass1/decl/decl_state.h"
#include "pass1/decl/function_def.h"
#include "pass1/decl/initializers.h"
#include "pass1/decl/scope_checks.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"

namespace pass1 {

namespace {

void read_string_through() {
    while (literal_char('"') != -1) {
    }
}

// What the statement parser will read after a stray token at file scope:
// an empty statement or a block, consumed so that reading resumes after it.
void skip_stray_statement() {
    int t = get_token();
    if (t == tk_semi) return;
    if (t != tk_lbrace) {
        lexer.pushback = int16_t(t);
        return;
    }
    int depth = 1;
    while (depth > 0) {
        t = get_token();
        if (t == tk_eof) return;
        if (t == tk_lbrace) depth++;
        else if (t == tk_rbrace) depth--;
        else if (t == tk_string) read_string_through();
    }
}

bool allowed_at_file_scope(int storage) {
    return storage == kind_extern || storage == kind_external || storage == kind_static ||
           storage == kind_typedef || storage == kind_extern_register;
}

void end_declaration() {
    close_scope(true, false);
    fdef.current_function = nullptr;
}

// A declarator of a function or object, after declare has bound it.
// False when the declaration has ended (a function definition).
bool finish_declarator(symbol* s, int storage) {
    bool places = storage == kind_external || storage == kind_static ||
                  (storage == kind_extern && settings.report_mode == 2);
    if (places) {
        s->line = lexer.token_line;
        s->file = src.current_file ? src.current_file->text : nullptr;
    }
    // Library mode marks the declarations of the library's own files as
    // definitions, once the checks against an earlier definition are done.
    bool library = settings.report_mode == 2 && src.file_kind != 2 &&
                   (storage == kind_external || storage == kind_static || storage == kind_extern);
    auto mark_library = [&] {
        if (!library) return;
        s->flags |= sf_defined;
        if (storage == kind_extern) s->flags |= sf_library_extern;
    };
    if ((type_word(s->type) & tw_deriv) == tw_function) {
        if (starts_function_body(peek_token())) {
            if (s->flags & sf_defined) report(msg::function_multiply_defined, s->name);
            s->flags |= sf_defined;
            mark_library();
            fdef.in_function = 1;
            function_definition();
            fdef.in_function = 0;
            fdef.current_function = nullptr;
            return false;
        }
        if (s->flags & sf_old_style) report(msg::function_requires_compound_statement);
        mark_library();
        return true;
    }
    int t = get_token();
    if (t == tk_comma || t == tk_semi || t == tk_eof) {
        lexer.pushback = int16_t(t);
        if (storage == kind_static) {
            if (s->flags & sf_defined) report(msg::redeclaration, s->name);
            s->flags |= sf_defined;
        }
    } else if (t == tk_assign) {
        if (s->flags & sf_defined) report(msg::multiply_initialised, s->name);
        s->flags |= sf_defined;
        read_initializer(s, 1, storage, nullptr, nullptr, 0);
    } else {
        report(msg::declaration_syntax);
        skip_to_separator(t);
    }
    mark_library();
    return true;
}

}  // namespace

bool starts_function_body(int t) {
    return t == tk_lbrace || t == tk_keyword ||
           (t == tk_ident && lexer.current_symbol && lexer.current_symbol->kind == kind_typedef);
}

void skip_to_separator(int token) {
    // The skip ends where the text of another file begins (an #include,
    // or the end of a header): stray tokens in front of an #include must
    // not take the header's first declaration with them.
    const name_entry* file = src.current_file;
    for (int t = token;; t = get_token()) {
        if (t == tk_eof || t == tk_semi || t == tk_lbrace || t == tk_rbrace || src.current_file != file) {
            lexer.pushback = int16_t(t);
            return;
        }
        if (t == tk_string) read_string_through();
    }
}

void skip_balanced() {
    int depth = 0;
    for (;;) {
        int t = get_token();
        bool closing = t == tk_rparen || t == tk_rbracket || t == tk_rbrace;
        if (t == tk_eof || (depth == 0 && (closing || t == tk_semi || t == tk_comma))) {
            lexer.pushback = int16_t(t);
            return;
        }
        if (t == tk_string) read_string_through();
        else if (t == tk_lparen || t == tk_lbracket || t == tk_lbrace) depth++;
        else if (closing) depth--;
    }
}

void move_on_from(int64_t mark, int list_end) {
    if (tokens_taken() != mark) return;
    int t = get_token();
    if (t == tk_eof || t == list_end) {
        lexer.pushback = int16_t(t);
        return;
    }
    if (t == tk_string) read_string_through();
}

namespace {

// external-declaration: function-definition | declaration
// declaration: [ specifiers ] declarator [ = initializer ] { , ... } ;
void read_external_declaration() {
    syms.scope_level = 0;
    syms.scope_list = nullptr;
    decl.marker_listed = false;
    lexer.name_space_request = ns_ordinary;
    int t = get_token();
    if (t == tk_eof || t == tk_semi) return;
    lexer.pushback = int16_t(t);
    symbol spec{};
    int16_t storage = 0;
    if (!read_specifiers(storage, &spec)) {
        storage = kind_extern;
        t = get_token();
        if (t != tk_ident) {
            if (t == tk_rbrace) {
                report(msg::too_many_braces);
                return;
            }
            report(msg::identifier_expected);
            skip_to_separator(t);
            skip_stray_statement();
            return;
        }
        lexer.pushback = int16_t(t);
    }
    if (!allowed_at_file_scope(storage)) report(msg::illegal_storage_class);
    for (;;) {
        decl.declared_symbol = nullptr;
        decl.params_first = decl.params_last = nullptr;
        if (storage == kind_typedef) {
            declare(kind_typedef, &spec, 0, nullptr, nullptr, nullptr, 0);
        } else {
            declare(storage, &spec, 0, nullptr, nullptr, nullptr, 0);
            symbol* s = decl.declared_symbol;
            if (!s) {
                end_declaration();
                return;
            }
            fdef.current_function = s;
            fdef.current_name = s->name;
            if (!finish_declarator(s, storage)) return;
        }
        t = get_token();
        if (t == tk_comma) {
            // The parameters of this declarator are done with: the next
            // declarator may use their names.
            close_scope(true, false);
            continue;
        }
        if (t != tk_semi) {
            report(msg::missing_semicolon);
            lexer.pushback = int16_t(t);
        }
        end_declaration();
        return;
    }
}

}  // namespace

// A declaration that took no token (none does today) drops the one it
// stopped at, so that the driver's loop over declarations always moves on.
void external_declaration() {
    int64_t mark = tokens_taken();
    read_external_declaration();
    move_on_from(mark, tk_eof);
}

}  // namespace pass1
