// Placeholders for entry points whose owners are still being written.  Each
// owner deletes its placeholder here when it lands; this file then goes away.
#include <cstring>

#include "pass1/decl/external_defs.h"
#include "pass1/decl/symbols.h"
#include "pass1/driver/memory_stats.h"
#include "pass1/driver/symbol_records.h"
#include "pass1/expr/call_checks.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/decl/record_pools.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/node.h"

namespace pass1 {

// expressions (later)
void add_special_function(int, const char*) {}
// records and memory statistics

// Expressions: the pieces that come with the declarations and the call
// checks.  skip_to_separator is the declarations' recovery routine; the type
// name reader knows the basic type keywords, typedef names and pointers
// until the declaration parser reads type names.

void check_call(node*, node*, param_list*, bool) {}

node* read_type_name() {
    symbol* s = symbol_new();
    s->level = 127;
    int base = -1;
    bool is_unsigned = false, is_long = false, is_short = false;
    int qualifiers = 0;
    for (;;) {
        int t = get_token();
        if (t == tk_ident && current_symbol && current_symbol->kind == kind_typedef && base < 0) {
            s->type = current_symbol->type;
            s->deriv = current_symbol->deriv;
            s->strct = current_symbol->strct;
            base = s->type.bytes[0] & 0x0F;
            continue;
        }
        if (t != tk_keyword) {
            pushback = int16_t(t);
            break;
        }
        int kw = token_value;
        if (kw == kw_unsigned) is_unsigned = true;
        else if (kw == kw_long) is_long = true;
        else if (kw == kw_short) is_short = true;
        else if (kw == kw_const) qualifiers |= 0x20;
        else if (kw == kw_volatile) qualifiers |= 0x10;
        else if (kw == kw_signed) {
        } else if (kw <= 14) base = kw;
        else {
            pushback = int16_t(t);
            break;
        }
    }
    if (base < 0) base = is_short ? bt_short : is_long ? bt_long : bt_int;
    else if (base == bt_int && is_short) base = bt_short;
    else if (base == bt_int && is_long) base = bt_long;
    else if (base == bt_double && is_long) base = bt_long_double;
    if (is_unsigned && (base == bt_int || base == bt_char || base == bt_short || base == bt_long))
        base |= 1;
    if (type_word(s->type) == 0 || (s->type.bytes[0] & 0x0F) != base) s->type.bytes[0] = uint8_t(base);
    s->type.bytes[0] |= uint8_t(qualifiers);
    for (;;) {
        int t = get_token();
        if (t != tk_star) {
            pushback = int16_t(t);
            break;
        }
        add_derivation(s->type, d_pointer);
    }
    node* n = node_new();
    n->op = op_type_name;
    n->type = s->type;
    n->deriv = s->deriv;
    n->strct = s->strct;
    n->Ntr1.sym = s;
    return n;
}

}  // namespace pass1
