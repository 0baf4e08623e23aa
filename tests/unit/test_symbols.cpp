// The symbol table: the shared name hash, lookup per name space with keyword
// entries, shadowing and removal, the start-up keywords and pseudo-registers,
// and the symbol pool's bookkeeping.
#include <cstring>
#include <string>
#include <vector>

#include "pass1/preproc/lexer_tables.h"
#include "tests/unit/decl_test_support.h"

namespace {

// Checks the symbol table and its record pool through the shared lexer and table state, with
// DeclTest as the fixture. Most tests enter names through look(), which drives the lexer's lookup,
// then compare the result with find_symbol(), a direct walk of the hash buckets, or the pool's
// counters. Those counters are compared with absolute numbers, so a test that makes or releases
// one more record must change the counts it expects. Keywords exist only in tests that call
// enter_keywords() first.
class Symbols : public DeclTest {};

// prefix followed by the decimal number; built by appending, since g++ 12
// gives a false -Wrestrict alarm for "literal" + std::string temporaries.
std::string numbered(const char* prefix, int number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

// Finds the name or makes a record for it, since lookup() enters unknown names. The name space
// goes in through the lexer's request field and stays set afterwards. A name that is currently a
// keyword fails the expectation here.
symbol* look(const char* name, int name_space = ns_ordinary) {
    lexer.name_space_request = int16_t(name_space);
    EXPECT_EQ(lookup(name), tk_ident) << name;
    return lexer.current_symbol;
}

int bucket_of(const char* name) { return symbol_bucket(symbol_hash(name)); }

bool in_bucket(const symbol* s) {
    // Compares addresses, not names, so a shadow copy with the same name in the same bucket's
    // chain would still be told apart.
    for (symbol* p = syms.symbol_table[bucket_of(s->name)]; p; p = next_in_bucket(p))
        if (p == s) return true;
    return false;
}

TEST_F(Symbols, HashTimesFourPlusSignedCharacter) {
    struct row {
        const char* name;
        uint16_t hash;
        int bucket;
    };
    // Each step is hash * 4 + character, kept to 16 bits: "main" goes 109, 533, 2237, 9058. The
    // byte 0xE9 counts as -23, so alone it gives 65536 - 23 = 65513, and "x\xe9y" goes 120, 457,
    // 1949.
    const row rows[] = {
        {"a", 97, 97},
        {"ab", 486, 486},
        {"main", 9058, 890},
        {"printf", 21846, 405},
        {"abcdefghij", 7246, 99},  // wraps at 16 bits
        {"\xe9", 65513, 73},       // characters above 127 count as negative
        {"x\xe9y", 1949, 928},
        {"INT", 1564, 543},
    };
    for (const row& r : rows) {
        EXPECT_EQ(symbol_hash(r.name), r.hash) << r.name;
        EXPECT_EQ(bucket_of(r.name), r.bucket) << r.name;
    }
}

TEST_F(Symbols, NewRecordTakesTheRequestedNameSpaceAndScope) {
    syms.scope_level = 2;
    lexer.token_line = 12;
    char name[] = "count";
    symbol* s = look(name, ns_tag);
    // The name space is stored in the flags word, and a new record has no other flag set.
    EXPECT_EQ(s->flags, ns_tag);
    EXPECT_EQ(s->kind, kind_none);
    EXPECT_EQ(s->level, 2);
    EXPECT_EQ(s->line, 12);
    EXPECT_STREQ(s->file, "t.c");
    EXPECT_STREQ(s->name, "count");
    EXPECT_NE(s->name, name);  // a copy in the string pool
    EXPECT_EQ(syms.symbol_table[bucket_of("count")], s);
    EXPECT_EQ(syms.scope_list, s);
    EXPECT_EQ(pool_stats.symbols_in_use, 1);
    // found again, not made again
    symbol* again = look("count", ns_tag);
    EXPECT_EQ(again, s);
    EXPECT_EQ(pool_stats.symbols_in_use, 1);
}

TEST_F(Symbols, OneRecordPerNameSpaceInTheSameBucket) {
    symbol* tag = look("node", ns_tag);
    symbol* variable = look("node", ns_ordinary);
    symbol* member = look("node", ns_member);
    EXPECT_NE(tag, variable);
    EXPECT_NE(variable, member);
    EXPECT_EQ(name_space_of(tag), ns_tag);
    EXPECT_EQ(name_space_of(member), ns_member);
    // newest first in the one bucket
    symbol* head = syms.symbol_table[bucket_of("node")];
    EXPECT_EQ(head, member);
    EXPECT_EQ(next_in_bucket(head), variable);
    EXPECT_EQ(next_in_bucket(variable), tag);
    EXPECT_EQ(look("node", ns_tag), tag);
    // Unlike look(), find_symbol() takes the name space as an argument and answers null on a miss
    // instead of making a record.
    EXPECT_EQ(find_symbol("node", ns_ordinary), variable);
    EXPECT_EQ(find_symbol("nodes", ns_ordinary), nullptr);
}

// Names whose index hashes (32-bit FNV-1a) collide, at lengths on either
// side of the word sizes the text comparison works in, are still distinct
// records, each found again.
TEST_F(Symbols, NamesWithTheSameIndexHashAreDistinct) {
    const char* pairs[][2] = {
        {"ybfrr", "gmexd"},
        {"nxertm", "kofqex"},
        {"inlcntlkfwpf", "oqyfizvtabsz"},
        {"ijjlaxakhxfovuewn", "ubpfumcpjzhihejvp"},
    };
    for (const auto& pair : pairs) {
        symbol* first = look(pair[0]);
        // Only the first name is in the table here, so the equal index hash leads to its record
        // and the text comparison alone has to turn it down.
        EXPECT_EQ(find_symbol(pair[1], ns_ordinary), nullptr) << pair[1];
        symbol* second = look(pair[1]);
        EXPECT_NE(first, second) << pair[0];
        EXPECT_EQ(find_symbol(pair[0], ns_ordinary), first) << pair[0];
        EXPECT_EQ(find_symbol(pair[1], ns_ordinary), second) << pair[1];
    }
}

TEST_F(Symbols, KeywordsMatchInEveryNameSpace) {
    enter_keywords();
    for (int ns : {ns_ordinary, ns_member, ns_tag}) {
        lexer.name_space_request = int16_t(ns);
        // Cleared on each pass, so that a value left by the previous name space cannot satisfy the
        // check below.
        lexer.token_value = -1;
        EXPECT_EQ(lookup("while"), tk_keyword);
        EXPECT_EQ(lexer.token_value, kw_while);
        EXPECT_EQ(lexer.name_space_request, ns);  // lookup leaves the request alone
    }
    lexer.name_space_request = 0;
    EXPECT_EQ(lookup("sizeof"), tk_keyword);
    EXPECT_EQ(lexer.token_value, kw_sizeof);
    // Several spellings can share one token value, so the value does not tell which word was read.
    EXPECT_EQ(lookup("_segment"), tk_keyword);
    EXPECT_EQ(lexer.token_value, kw_int);
    EXPECT_EQ(lookup("_ss"), tk_keyword);
    EXPECT_EQ(lexer.token_value, kw_modifier);
    // case matters
    EXPECT_EQ(lookup("While"), tk_ident);
}

TEST_F(Symbols, StartUpTablesHaveSeventyFourKeywordsAndTwentyOneRegisters) {
    int keywords = 0, registers = 0;
    for (const keyword_entry* k = keyword_table; k->name; k++) keywords++;
    for (const keyword_entry* r = register_table; r->name; r++) registers++;
    EXPECT_EQ(keywords, 74);
    EXPECT_EQ(registers, 21);
    enter_keywords();
    // Keywords take pool records as well as the registers: 74 + 21 = 95.
    EXPECT_EQ(pool_stats.symbols_in_use, 95);
    symbol* ax = find_symbol("_AX", ns_ordinary);
    ASSERT_NE(ax, nullptr);
    EXPECT_EQ(ax->kind, kind_register);
    EXPECT_EQ(ax->flags, sf_defined | sf_used);
    EXPECT_EQ(type_word(ax->type), bt_unsigned);
    symbol* dh = find_symbol("_DH", ns_ordinary);
    ASSERT_NE(dh, nullptr);
    EXPECT_EQ(type_word(dh->type), bt_uchar);
    EXPECT_EQ(find_symbol("int", ns_ordinary), nullptr);  // keyword entries are not symbols
}

// Every DOS compiler word outside C89 becomes an ordinary name; C89's stay.
TEST_F(Symbols, ForgettingTheDosKeywordsLeavesCEightyNineOnes) {
    enter_keywords();
    forget_dos_keywords();
    for (const keyword_entry* k = keyword_table; k->name; k++) {
        // Must name a real space, because looking up a forgotten word makes a new ordinary record
        // in it.
        lexer.name_space_request = ns_ordinary;
        EXPECT_EQ(lookup(k->name), k->dos ? tk_ident : tk_keyword) << k->name;
    }
    EXPECT_EQ(keyword_code("__far"), -1);
    EXPECT_EQ(keyword_code("volatile"), kw_volatile);
}

TEST_F(Symbols, ShadowKeepsThePlaceAndSavesTheOuterMeaning) {
    symbol* s = look("x");
    s->kind = kind_external;
    s->flags |= sf_defined | sf_used;
    s->type = make_type(bt_long, {d_pointer});
    s->value = 9;
    strct body{};
    s->strct = &body;
    s->line = 3;
    // look() left s at the head of this list. Clearing it is what lets scope_next be expected null
    // once shadow() links s in again.
    syms.scope_list = nullptr;  // a new declaration starts its own list

    syms.scope_level = 1;
    lexer.token_line = 40;
    // The record itself takes on the new, empty meaning while the old one moves to the copy.
    // Pointers to s and its place in the bucket therefore stay valid, and the outer meaning is
    // reached through s->outer.
    symbol* copy = shadow(s);
    EXPECT_EQ(syms.symbol_table[bucket_of("x")], s);  // still the one in the table
    EXPECT_EQ(s->outer, copy);
    EXPECT_EQ(s->kind, kind_none);
    EXPECT_EQ(s->flags, ns_ordinary);
    EXPECT_EQ(type_word(s->type), 0);
    EXPECT_EQ(s->strct, nullptr);
    EXPECT_EQ(s->value, 0);
    EXPECT_EQ(s->line, 40);
    EXPECT_EQ(s->level, 1);
    EXPECT_EQ(syms.scope_list, s);
    EXPECT_EQ(s->scope_next, nullptr);
    // the copy holds every old field
    EXPECT_EQ(copy->kind, kind_external);
    // Only the two added flags remain, so ns_ordinary itself contributes no bits.
    EXPECT_EQ(copy->flags, sf_defined | sf_used);
    EXPECT_EQ(type_word(copy->type), tw_pointer | bt_long);
    EXPECT_EQ(copy->strct, &body);
    EXPECT_EQ(copy->value, 9);
    EXPECT_EQ(copy->line, 3);
    EXPECT_EQ(copy->level, 0);
    EXPECT_STREQ(copy->name, "x");
    EXPECT_FALSE(in_bucket(copy));
    EXPECT_EQ(pool_stats.symbols_in_use, 2);
}

TEST_F(Symbols, ShadowKeepsTheNameSpace) {
    symbol* tag = look("list", ns_tag);
    tag->kind = kind_struct_tag;
    tag->flags |= sf_defined;
    syms.scope_level = 2;
    shadow(tag);
    // Shadowing drops sf_defined but keeps the name space bits; without them the next look() would
    // miss this record and make a second one.
    EXPECT_EQ(tag->flags, ns_tag);
    EXPECT_EQ(look("list", ns_tag), tag);
}

TEST_F(Symbols, RemoveUnlinksAndReleases) {
    symbol* a = look("a");
    symbol* b = look("a", ns_tag);
    // b is newer and so stands ahead of a in the chain. Removing a has to mend b's link, not the
    // bucket head.
    remove(a);
    // A released record stays in the pool's memory, so its freed mark can still be read.
    EXPECT_EQ(a->freed, 1);
    EXPECT_EQ(pool_stats.symbols_in_use, 1);
    EXPECT_TRUE(in_bucket(b));
    EXPECT_EQ(syms.symbol_table[bucket_of("a")], b);
    EXPECT_EQ(next_in_bucket(b), nullptr);
    EXPECT_EQ(find_symbol("a", ns_ordinary), nullptr);
    // looked up again: a fresh record
    symbol* again = look("a");
    EXPECT_EQ(again->flags, ns_ordinary);
    EXPECT_EQ(again->freed, 0);
}

TEST_F(Symbols, RemoveLeavesStrangersAndTheEllipsisAlone) {
    // The copy shares its name and name space with the live record in the table, so remove() has
    // to go by identity; matching by name would take out the wrong one.
    symbol* copy = shadow(look("v"));  // the copy is not in the table
    int in_use = pool_stats.symbols_in_use;
    remove(copy);
    EXPECT_EQ(copy->freed, 0);
    EXPECT_EQ(pool_stats.symbols_in_use, in_use);

    static symbol ellipsis{};
    ellipsis.name = "...";
    remove(&ellipsis);
    EXPECT_EQ(ellipsis.freed, 0);
    // The cast picks the symbol overload; a bare nullptr would also fit the C library's
    // remove(const char*) where that is declared.
    remove(static_cast<symbol*>(nullptr));
}

// What a walk of the name's bucket finds first in the name space.
symbol* walk_for(const char* name, int name_space) {
    // Serves as the reference for find_symbol(): it uses only the bucket chains, not the name
    // index, and skips keyword entries just as find_symbol() does.
    for (symbol* p = syms.symbol_table[bucket_of(name)]; p; p = next_in_bucket(p))
        if (std::strcmp(p->name, name) == 0 && !(p->flags & sf_keyword) &&
            name_space_of(p) == name_space)
            return p;
    return nullptr;
}

TEST_F(Symbols, LookupsAgreeWithTheBucketWalkThroughGrowthAndRemoval) {
    // Enough names to grow the name index several times; names of one
    // length that differ in one character, and names in three spaces.
    std::vector<std::string> names;
    // Starting at 100000 keeps every name seven characters long.
    for (int i = 0; i < 6000; i++) names.push_back(numbered("n", 100000 + i));
    for (size_t i = 0; i < names.size(); i++) look(names[i].c_str(), int(i % 3));
    // Gives every seventh name a second record in the next name space.
    for (size_t i = 0; i < names.size(); i += 7) look(names[i].c_str(), int((i + 1) % 3));
    // Removes only the first record of a name. Name 0 had records in spaces 0 and 1, so it must
    // now be missing from 0 and still be found in 1.
    for (size_t i = 0; i < names.size(); i += 5) remove(find_symbol(names[i].c_str(), int(i % 3)));
    for (const std::string& n : names)
        for (int space : {ns_ordinary, ns_member, ns_tag})
            ASSERT_EQ(find_symbol(n.c_str(), space), walk_for(n.c_str(), space)) << n << " " << space;
    // a removed name comes back as a fresh record
    EXPECT_EQ(find_symbol(names[0].c_str(), ns_ordinary), nullptr);
    symbol* back = look(names[0].c_str());
    EXPECT_EQ(walk_for(names[0].c_str(), ns_ordinary), back);
}

TEST_F(Symbols, TableOrderIsBucketByBucketNewestFirst) {
    for (int i = 0; i < 3000; i++) look(numbered("v", i).c_str(), i % 2 ? ns_tag : ns_ordinary);
    // Odd numbers were entered as tags, so for v3, v9 and so on find_symbol() gives null and
    // remove() does nothing. Only the even multiples of three go.
    for (int i = 0; i < 3000; i += 3) remove(find_symbol(numbered("v", i).c_str(), ns_ordinary));
    // v1 survived the removals. Its saved copy is outside the buckets and must not turn up in the
    // ordered list.
    shadow(find_symbol("v1", ns_tag));  // keeps its place
    std::vector<symbol*> walked;
    for (int b = 0; b < symbol_buckets; b++)
        for (symbol* p = syms.symbol_table[b]; p; p = next_in_bucket(p)) walked.push_back(p);
    EXPECT_EQ(symbols_in_table_order(), walked);
    // Replacing the whole state must empty the ordered list too, so nothing may be kept from the
    // earlier call.
    syms = symbol_table_state{};
    EXPECT_TRUE(symbols_in_table_order().empty());
}

TEST_F(Symbols, CopySymbolCopiesEveryField) {
    symbol a{};
    a.op = 12;
    a.kind = kind_typedef;
    a.flags = 0x1234;
    a.type = make_type(bt_ulong, {d_array});
    a.line = 5;
    a.bit_field = {3, 7};
    a.name = "t";
    a.value = -4;
    a.level = 3;
    symbol b{};
    // b starts zeroed like a, so a field is put to the test only if it was given a nonzero value
    // above.
    copy_symbol(&b, &a);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_F(Symbols, PoolRecyclesReleasedRecords) {
    symbol* first = symbol_new();
    symbol* second = symbol_new();
    EXPECT_EQ(pool_stats.symbols_high, 2);
    symbol_release(first);
    // Were the record chained twice, the next two symbol_new() calls would both return it; the
    // comparison of other with first guards against that.
    symbol_release(first);  // released twice: once on the chain
    EXPECT_EQ(pool_stats.symbols_in_use, 1);
    symbol* reused = symbol_new();
    EXPECT_EQ(reused, first);
    EXPECT_EQ(reused->freed, 0);
    EXPECT_EQ(reused->name, nullptr);  // zeroed again
    symbol* other = symbol_new();
    EXPECT_NE(other, first);
    EXPECT_NE(other, second);
    // The high mark follows records in use at one time, not calls: second, reused and other make
    // three, though symbol_new() ran four times.
    EXPECT_EQ(pool_stats.symbols_high, 3);
    EXPECT_EQ(pool_stats.symbol_chunks, 1);
    EXPECT_EQ(pool_stats.symbol_chunk_bytes, int32_t(256 * sizeof(symbol)));
    symbol_release(nullptr);
}

TEST_F(Symbols, SymbolsBeforeAnyFileCarryNoName) {
    // symbol_new() stamps each record with the current file's name, so it has to cope with there
    // being no file yet.
    src.current_file = nullptr;
    symbol* s = symbol_new();
    EXPECT_EQ(s->file, nullptr);
}

TEST_F(Symbols, StrctRecordsAreCountedPerChunkOfSixtyFour) {
    // One more than a chunk holds, so the last record forces a second chunk.
    for (int i = 0; i < 65; i++) {
        strct* st = strct_new();
        ASSERT_NE(st, nullptr);
        EXPECT_EQ(st->member_count, 0);
    }
    EXPECT_EQ(pool_stats.strcts, 65);
    EXPECT_EQ(pool_stats.strct_chunks, 2);
    // The size of a single chunk, not a total: two chunks exist by now.
    EXPECT_EQ(pool_stats.strct_chunk_bytes, int32_t(64 * sizeof(strct)));
}

}  // namespace
