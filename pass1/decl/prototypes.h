// The prototype generator: an ANSI prototype line for every function
// definition, written to the record file, so that old-style code can be
// given prototypes.  Types print with the names of the type-name table
// (-S substitutes), parameter lists optionally wrapped in a macro (-P$).
#pragma once
#include <cstdint>
#include <string>

namespace pass1 {

struct deriv_cell;
struct strct;
struct symbol;

// Distance ("huge ", "far ", "near " or "") and qualifiers ("const ",
// "volatile ", both or "") of a base or derivation byte.
void qualifier_texts(std::string& distance, std::string& qualifiers, uint8_t flags);

// Appends one declaration to out: the base type and the declarator d
// around it, for the derivation bytes from `bytes` on (ended by 0 or after
// `count` bytes) and their cells.
void print_declaration(std::string& out, std::string d, const uint8_t* bytes, int count,
                       const deriv_cell* cells, uint8_t base, const struct strct* st);

// The prototype of f with its parameter symbols (first, through side_next),
// as the record line "#...;\n" carries it without '#' and the line end.
std::string prototype_text(const symbol* f, const symbol* first_param);

// Writes f's prototype line to the record file (when one is open and f is a
// function), with the parameter symbols of the definition being read.
void write_prototype(symbol* f);

}  // namespace pass1
