// struct, union and enum specifiers: tags, bodies, member layout and
// enumerator numbering.
#pragma once
#include <cstdint>

#include "pass1/decl/types.h"

namespace pass1 {

struct strct;
struct symbol;
struct node;

// Reads what follows `struct`, `union` or `enum` (keyword 10, 11 or 13): an
// optional tag and an optional body.  member_context: the name space to
// request after the tag.  The strct of the type, or null after
// "declaration syntax".
strct* read_tag_specifier(int member_context, int keyword);

// Repeats specifiers and a declarator list while specifiers are found: the
// members of a body (context 10 or 21, result its size), old-style argument
// declarations (16) or the declarations at the head of a block (0).
int32_t read_member_declarations(int context);
// The declarations at the head of a block (context 0); the initialisations
// of automatic objects are appended to the statement list head/tail.
void read_block_declarations(node** head, node** tail);

// Bytes to skip before a member of type t at `offset` (a bit field of
// `width` bits, or 0); closes an open bit-field unit for an ordinary member.
int32_t member_layout(const type_desc& t, int32_t offset, int width);

// The record of the current body's member of this name: s itself, or a
// further record chained after it when another body owns s.
symbol* member_record(symbol* s);

// Lays out member s at the running offset (its bit field, if `:` follows)
// and enters it in the body; the member's size plus the bytes skipped.
int16_t bind_member(symbol* s, int32_t offset);

// int : width ;  the bytes skipped.
int16_t unnamed_bit_field(const symbol* spec, int32_t offset);
// A member declaration of a struct or union body without tag and without
// declarator (C11's anonymous struct or union, in a C99 reading): its
// members are named as the enclosing body's, at their offsets in it, and
// one unnamed member of its type takes its place in the member list (what
// an initializer walks).  The bytes it takes, or -1 when spec is no such
// body (the declaration declares nothing, as before).
int16_t anonymous_member(const symbol* spec, int32_t offset);

// Numbers enumerator s with the running value and enters it in the body.
void bind_enumerator(symbol* s, int32_t value);

}  // namespace pass1
