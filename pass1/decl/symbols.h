// Types, strct records and the symbol table.  Every name of the unit has one
// symbol record per name space in a 1021-bucket hash table; inner scopes
// shadow a record in place and keep the outer meaning in a saved copy.  A
// strct record describes one struct, union or enum body.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/hashes.h"
#include "pass1/decl/types.h"

namespace pass1 {

struct symbol;

// Kinds (symbol::kind).  Storage-class keywords store their keyword code.
constexpr int kind_none = 0;  // only looked up; a label used before its definition
constexpr int kind_block_static = 7;  // static at block scope
constexpr int kind_member = 10;  // struct or union member
constexpr int kind_register = 14;  // register variable or argument, pseudo-registers
constexpr int kind_struct_tag = 15;  // struct or union tag
constexpr int kind_undeclared_arg = 16;  // old-style declaration not in the identifier list
constexpr int kind_declarator_param = 17;  // parameter of the function declarator being read
constexpr int kind_old_register = 18;  // register among old-style argument declarations
constexpr int kind_external = 20;  // file scope without storage class
constexpr int kind_enum_tag = 22;
constexpr int kind_enum_const = 24;
constexpr int kind_auto = 33;
constexpr int kind_extern = 34;  // also implicit declarations
constexpr int kind_typedef = 35;
constexpr int kind_extern_register = 38;  // extern register with -Y; treated as extern
constexpr int kind_static = 45;  // file-scope static, defined label, string literal
constexpr int kind_proto_param = 47;  // parameter of a prototype not being defined
// A storage-class keyword's code is stored as the kind.
static_assert(kind_register == kw_register && kind_auto == kw_auto && kind_extern == kw_extern &&
              kind_typedef == kw_typedef && kind_static == kw_static);

// Flag bits (symbol::flags).  Bits 0-1 are the name space.
constexpr int ns_ordinary = 0;
constexpr int ns_member = 1;
constexpr int ns_tag = 2;
constexpr int ns_mask = 3;
constexpr int sf_keyword = 0x0004;  // keyword entry: type word holds the keyword code
constexpr int sf_more_members = 0x0008;  // further member records follow through side_next
constexpr int sf_bit_field = 0x0010;  // bit_field holds width and position
constexpr int sf_defined = 0x0020;
constexpr int sf_label = 0x0040;  // label defined or referenced
constexpr int sf_used = 0x0080;  // value read
constexpr int sf_transient = 0x0100;  // left operand of an assignment not yet simplified
constexpr int sf_assigned = 0x0200;
constexpr int sf_argument = 0x0400;
constexpr int sf_old_style = 0x0800;  // function declarator with an identifier list
constexpr int sf_library_extern = 0x1000;  // extern read in library mode
constexpr int sf_array_parameter = 0x2000;  // parameter declared as an array, now a pointer

// One struct, union or enum body (or forward reference).
struct strct {
    symbol* tag;           // the tag's symbol (generated for anonymous bodies)
    symbol** members;      // heap array ended by null; may hold gap_marker; null before the body
    int16_t size;          // bytes (struct and union)
    int16_t member_count;  // 0 while incomplete; else 2 + members or enumerators
};

// Width and bit position of a bit-field member, kept where strct would be.
struct bit_field_place {
    int16_t width;
    int16_t position;
};

struct symbol {
    uint8_t op;       // 0; op_type_name while it travels as a type name
    uint8_t kind;     // symbol_kind
    uint16_t flags;   // symbol_flag
    deriv_cell* deriv;
    type_desc type;
    int32_t line;
    union {
        struct strct* strct;        // type's strct; a tag's own strct
        bit_field_place bit_field;  // sf_bit_field members
    };
    symbol* hash_next;
    symbol* side_next;   // declarator parameter list, or next member of this name
    symbol* outer;       // saved outer declaration while shadowed
    symbol* scope_next;
    struct strct* owner; // owning strct of a member or enumerator
    const char* name;
    int16_t value;       // offset, enumerator value, label number, static serial
    const char* file;    // source file when taken or last located
    uint8_t level;       // scope level of the declaration
    uint8_t freed;       // 1 while on the pool's free list
};

inline int name_space_of(const symbol* s) { return s->flags & ns_mask; }

// Stands in a member array before a member that begins after a closed
// bit-field unit; never a real symbol.  Readers of member arrays skip it.
extern symbol gap_marker_record;
inline symbol* const gap_marker = &gap_marker_record;

// The hash table, newest record first in each bucket.
constexpr int symbol_buckets = 1021;
symbol* next_in_bucket(const symbol* s);  // the record's hash_next

// Every record of the table in the order of a walk of bucket 0, 1, ...,
// each bucket newest first: the order the end-of-unit checks report in.
std::vector<symbol*> symbols_in_table_order();

// The symbol table and the scope being declared into.
struct symbol_table_state {
    symbol* symbol_table[symbol_buckets];
    int16_t scope_level;                  // 0 file scope
    symbol* scope_list;                   // records created or redeclared, newest first
};
extern symbol_table_state syms;

// h = h * 4 + c (c a signed char) in 16 bits, masked with 0x7FFF; the macro
// table uses the same function.  symbol_bucket is that value modulo 1021.
uint16_t symbol_hash(const char* name);
inline int symbol_bucket(uint16_t hash) { return table_bucket(hash); }

// Resolves a name in the name space of name_space_request: a keyword entry
// gives 19 (token_value = its code), anything else 20 (current_symbol = the
// record, created when none matches).
int lookup(const char* name);
int lookup_hashed(const char* name, uint16_t hash);  // hash from symbol_hash
// The same for a name whose length and both hashes are known: hash from
// symbol_hash, text_hash the name index's hash, built from
// name_hash_start by name_hash_step over each character.
int lookup_scanned(const char* name, size_t length, uint16_t hash, uint32_t text_hash);
constexpr uint32_t name_hash_start = 2166136261u;
inline uint32_t name_hash_step(uint32_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * 16777619u;
}

// Finds the record of a name in a name space without creating one.
symbol* find_symbol(const char* name, int name_space);
// The keyword entry of a name, else null; its keyword code, else -1.
symbol* find_keyword(const char* name);
int keyword_code(const char* name);

// Unlinks the record from its bucket and returns it to the pool.  The "..."
// marker and records not in their bucket are left alone.
void remove(symbol* s);
// Unlinks the record from its bucket but keeps it (a body still lists it).
void unlink_symbol(symbol* s);

// Redeclaration in an inner scope: the record keeps its place and is reset;
// a copy holding the outer meaning hangs from `outer`.  Returns the copy.
symbol* shadow(symbol* s);

void copy_symbol(symbol* destination, const symbol* source);

// Pushes a record on scope_list.
void scope_push(symbol* s);
// Takes a record off scope_list when it is there.
void scope_unlink(symbol* s);
// After some error recoveries one record can stand on a scope list twice,
// which closes the list into a loop; this cuts such a loop where it closes,
// so that every walk of the list ends.  Returns the head.
symbol* scope_list_without_loop(symbol* head);

void reset_symbol_table();  // empties the table and the scope state (tests)

}  // namespace pass1
