/*
 * Checks the save reader against streams assembled by hand, sample files on disk and the writer's
 * own output. Small helpers build records as byte strings tied together by object ids, and the
 * tests join them into streams: header, library, root record, the objects it refers to, end. Valid
 * layouts must give the expected data, broken ones must fail with a telling message, and what the
 * writer produces must read back and write again to the same bytes. The helpers share default ids,
 * so changing one means changing the records that refer to it.
 */
#include "HexFixture.h"
#include "StreamBuilder.h"

#include "Quirn/Save/SaveFileNames.h"
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"

#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <variant>

namespace Quirn::Common {
namespace {

using namespace savetest;
namespace Names = SaveFileNames;

// Takes the place of Names::coreLibrary inside generic type names, so that the reader meets a list
// and a comparer whose type arguments name another version of the core library.
const std::string otherCoreLibrary = "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Must agree with exampleList and exampleItems: one price in use, in an array with room for four.
PlayerData examplePlayer() { return PlayerData("Level01", 100.0f, 3, 1, 1, 0, {0.5f}); }

// The defaults fit header() and quirnLibrary(): the root has id 1 and the library id 2. A test
// that changes either id passes the same number to both sides.
Bytes playerRecord(std::vector<Member> members, int32_t id = 1, int32_t libraryId = 2) {
    return classRecord(id, Names::playerClass, members, libraryId);
}
// Size 1 and version 1, with the storage in object 5. The size, not the array's length, says how
// many prices count.
Bytes exampleList() { return listRecord(4, ref(5), 1, 1); }
// Only the first slot is in use under exampleList; the three zeros are spare capacity and must not
// turn up as prices.
Bytes exampleItems() { return singleArray(5, {0.5f, 0, 0, 0}); }
// The ids are 1 for the player, 2 for the library, 3 for the level text, 4 for the list and 5 for
// its array. Many cases below reuse these pieces and rely on that numbering.
Bytes examplePlayerStream() {
    return header() + quirnLibrary() + playerRecord(playerMembers(string(3, "Level01"), ref(4))) + exampleList() +
           exampleItems() + end();
}

// The dictionary may be any member value: a reference, a whole inline record or a null.
Bytes gridRecord(Bytes dictionary, int32_t id = 1, int32_t libraryId = 2) {
    return classRecord(id, Names::gridClass, {classMember("currentGrid", Names::intDictionary(), std::move(dictionary))},
                       libraryId);
}
// Takes the members ready made, so that a test can reverse them or leave one out.
Bytes dictionaryRecord(int32_t id, std::vector<Member> members) {
    return systemClassRecord(id, Names::intDictionary(), members);
}
// Version 1, comparer in object 4, hash size 3 and pairs in object 5. The pairs have ids of their
// own, counting down from -6, which keeps them clear of the positive ids.
Bytes exampleGridStream() {
    return header() + quirnLibrary() + gridRecord(ref(3)) + dictionaryRecord(3, dictionaryMembers(1, ref(4), 3, ref(5))) +
           comparerRecord(4) + pairArray(5, {{7, 8}}, -6) + end();
}

// Int32 members "m0", "m1", ...: more than the parser compares in pairs for a repeated name.
std::vector<Member> numberedMembers(int count) {
    std::vector<Member> members;
    for (int i = 0; i < count; ++i) {
        std::string name = "m";
        name += std::to_string(i);
        members.push_back(int32Member(std::move(name), i));
    }
    return members;
}

// Works on a copy, so the caller's list keeps its order.
template <class T> std::vector<T> reversed(std::vector<T> items) { return {items.rbegin(), items.rend()}; }

// A refused stream is recorded as a failure with the reader's message, and the test goes on with
// empty content. Callers therefore still have to assert that player(), grid() or other() is
// present before using it.
SaveFileContent readOrFail(const Bytes& stream) {
    std::string error;
    auto content = SaveFileReader::read(stream, &error);
    EXPECT_TRUE(content) << error;
    return content ? *content : SaveFileContent{};
}

// The expected player and grid are the ones the hand-built streams must give too, which ties the
// builders used in the other tests to the files on disk.
TEST(SaveFileReader, ReadsTheStandardWritersFiles) {
    const SaveFileContent player = readOrFail(loadHexFixture("player_level01.hex"));
    ASSERT_TRUE(player.player());
    EXPECT_EQ(*player.player(), examplePlayer());

    const SaveFileContent grid = readOrFail(loadHexFixture("grid_one_pair.hex"));
    ASSERT_TRUE(grid.grid());
    EXPECT_EQ(*grid.grid(), GridData({{7, 8}}));
}

TEST(SaveFileReader, AcceptsOtherLayoutsOfThePlayer) {
    PlayerData nullLevel = examplePlayer();
    // A missing level is an empty optional, which is distinct from a level whose text is empty.
    nullLevel.level.reset();
    PlayerData nullList = examplePlayer();
    // A null list has no array to take a capacity from and no version, so both go back to zero,
    // and pricesNull tells it from a list that merely has no items.
    nullList.prices.clear();
    nullList.pricesCapacity = 0;
    nullList.pricesVersion = 0;
    nullList.pricesNull = true;
    PlayerData roomier = examplePlayer();
    // Capacity is the length of the stored array, so the same list over eight slots differs from
    // the example in this field alone.
    roomier.pricesCapacity = 8;

    const Bytes lib = quirnLibrary();
    const Bytes level = string(3, "Level01");
    std::vector<Member> otherCore = playerMembers(level, ref(4));
    const std::string otherList = "System.Collections.Generic.List`1[[System.Single, " + otherCoreLibrary + "]]";
    // Index 6 is the prices member, whose info carries the declared class name. It has to change
    // together with the class name of the list record below, because a declared type and an object
    // that disagree are refused.
    otherCore[6].info = lps(otherList);
    const Bytes otherCoreList = systemClassRecord(
        4, otherList, {singleArrayMember("_items", ref(5)), int32Member("_size", 1), int32Member("_version", 1)});

    struct Case {
        const char* what;
        Bytes stream;
        PlayerData expected;
    };
    // References may point forwards or back, and the root may come last, so an object cannot
    // always be looked up at the moment its reference is read. In the longer length prefix, 0x87
    // carries 7 in its low seven bits and a high bit that asks for another byte; the 0 that
    // follows adds nothing, so the length is still 7, that of "Level01".
    const Case cases[] = {
        {"hand-built standard layout", examplePlayerStream(), examplePlayer()},
        {"other ids", header(9) + quirnLibrary(7) + playerRecord(playerMembers(string(100, "Level01"), ref(50)), 9, 7) +
                          listRecord(50, ref(2), 1, 1) + singleArray(2, {0.5f, 0, 0, 0}) + end(),
         examplePlayer()},
        {"list inline", header() + lib + playerRecord(playerMembers(level, exampleList())) + exampleItems() + end(),
         examplePlayer()},
        {"array inline", header() + lib + playerRecord(playerMembers(level, ref(4))) +
                             listRecord(4, exampleItems(), 1, 1) + end(),
         examplePlayer()},
        {"array before list", header() + lib + playerRecord(playerMembers(level, ref(4))) + exampleItems() +
                                  exampleList() + end(),
         examplePlayer()},
        {"level referring to a later string", header() + lib + playerRecord(playerMembers(ref(3), ref(4))) +
                                                  exampleList() + exampleItems() + level + end(),
         examplePlayer()},
        {"root after the objects", header() + lib + level + exampleItems() + exampleList() +
                                       playerRecord(playerMembers(ref(3), ref(4))) + end(),
         examplePlayer()},
        {"members in reverse order", header() + lib + playerRecord(reversed(playerMembers(level, ref(4)))) +
                                         exampleList() + exampleItems() + end(),
         examplePlayer()},
        {"library without version", header() + library(2, "Quirn") + playerRecord(playerMembers(level, ref(4))) +
                                        exampleList() + exampleItems() + end(),
         examplePlayer()},
        {"longer length prefix", header() + lib + playerRecord(playerMembers(u8({6}) + i32(3) + u8({0x87, 0}) + "Level01", ref(4))) +
                                     exampleList() + exampleItems() + end(),
         examplePlayer()},
        {"core library of another version", header() + lib + playerRecord(otherCore) + otherCoreList + exampleItems() + end(),
         examplePlayer()},
        {"null level", header() + lib + playerRecord(playerMembers(null(), ref(4))) + exampleList() + exampleItems() + end(),
         nullLevel},
        {"null list", header() + lib + playerRecord(playerMembers(level, null())) + end(), nullList},
        {"array longer than the list", header() + lib + playerRecord(playerMembers(level, ref(4))) + exampleList() +
                                           singleArray(5, {0.5f, 0, 0, 0, 0, 0, 0, 0}) + end(),
         roomier},
    };
    for (const Case& c : cases) {
        const SaveFileContent content = readOrFail(c.stream);
        // Guards the dereference below; on failure it ends the whole test, so the later cases are
        // not run.
        ASSERT_TRUE(content.player()) << c.what;
        EXPECT_EQ(*content.player(), c.expected) << c.what;
    }
}

TEST(SaveFileReader, AcceptsOtherLayoutsOfTheGrid) {
    // Removing key 2 frees its slot and key 4 then takes it, which is why 4 stands between 1 and
    // 3. The reader has to keep this order and not sort by key.
    GridData threePairs({{1, 10}, {4, 40}, {3, 30}});
    threePairs.version = 5; // add 1, 2, 3, remove 2, add 4
    GridData emptied;
    // Storage without pairs is a state of its own: the version counts an add and a remove, and the
    // buckets outlive the last pair.
    emptied.hasStorage = true;
    emptied.version = 2;
    emptied.hashSize = 3;
    GridData nullGrid;
    // The dictionary itself is null here, which must not be read as an empty one.
    nullGrid.nullGrid = true;

    const Bytes lib = quirnLibrary();
    const Bytes comparer = comparerRecord(4);
    const Bytes pairs = pairArray(5, {{7, 8}}, -6);
    // A comparer of another class and without members. The expected grid is the same as with the
    // standard one, so the choice of comparer leaves no trace in the data.
    const Bytes otherComparer = systemClassRecord(
        4, "System.Collections.Generic.ObjectEqualityComparer`1[[System.Int32, " + otherCoreLibrary + "]]", {});
    // Written out by hand because here the array's one element is a reference to object 30, which
    // follows as a record of its own and holds the pair 7, 8.
    const Bytes referencedPair = u8({7}) + i32(5) + u8({0}) + i32(1) + i32(1) + u8({3}) + lps(Names::intPair()) +
                                 ref(30) +
                                 systemClassRecord(30, Names::intPair(), {int32Member("key", 7), int32Member("value", 8)});
    // Fixes id 3, version 1 and hash size 3, so that a case varies nothing but where the comparer
    // and the pairs are found.
    auto standardDictionary = [](Bytes comparerValue, Bytes pairsValue) {
        return dictionaryRecord(3, dictionaryMembers(1, std::move(comparerValue), 3, std::move(pairsValue)));
    };

    struct Case {
        const char* what;
        Bytes stream;
        GridData expected;
    };
    // "No storage" leaves the pairs member out altogether and has hash size 0, while "emptied,
    // storage kept" has an array of length 0 and hash size 3. The first must equal a default
    // GridData, the second must not lose its bookkeeping.
    const Case cases[] = {
        {"hand-built standard layout", exampleGridStream(), GridData({{7, 8}})},
        {"other ids", header(20) + quirnLibrary(3) + gridRecord(ref(40), 20, 3) +
                          dictionaryRecord(40, dictionaryMembers(1, ref(9), 3, ref(12))) + comparerRecord(9) +
                          pairArray(12, {{7, 8}}, -100) + end(),
         GridData({{7, 8}})},
        {"dictionary members reversed", header() + lib + gridRecord(ref(3)) +
                                            dictionaryRecord(3, reversed(dictionaryMembers(1, ref(4), 3, ref(5)))) +
                                            comparer + pairs + end(),
         GridData({{7, 8}})},
        {"dictionary inline", header() + lib + gridRecord(standardDictionary(ref(4), ref(5))) + comparer + pairs + end(),
         GridData({{7, 8}})},
        {"comparer inline", header() + lib + gridRecord(ref(3)) + standardDictionary(comparer, ref(5)) + pairs + end(),
         GridData({{7, 8}})},
        {"comparer null", header() + lib + gridRecord(ref(3)) + standardDictionary(null(), ref(5)) + pairs + end(),
         GridData({{7, 8}})},
        {"another comparer", header() + lib + gridRecord(ref(3)) + standardDictionary(ref(4), ref(5)) + otherComparer +
                                 pairs + end(),
         GridData({{7, 8}})},
        {"pair array inline", header() + lib + gridRecord(ref(3)) + standardDictionary(ref(4), pairs) + comparer + end(),
         GridData({{7, 8}})},
        {"pair by reference", header() + lib + gridRecord(ref(3)) + standardDictionary(ref(4), ref(5)) + comparer +
                                  referencedPair + end(),
         GridData({{7, 8}})},
        {"pairs keep file order", header() + lib + gridRecord(ref(3)) +
                                      dictionaryRecord(3, dictionaryMembers(5, ref(4), 3, ref(5))) + comparer +
                                      pairArray(5, {{1, 10}, {4, 40}, {3, 30}}, -6) + end(),
         threePairs},
        {"no storage", header() + lib + gridRecord(ref(3)) +
                           dictionaryRecord(3, dictionaryMembers(0, ref(4), 0, std::nullopt)) + comparer + end(),
         GridData{}},
        {"emptied, storage kept", header() + lib + gridRecord(ref(3)) +
                                      dictionaryRecord(3, dictionaryMembers(2, ref(4), 3, ref(5))) + comparer +
                                      pairArray(5, {}, -6) + end(),
         emptied},
        {"null dictionary", header() + lib + gridRecord(null()) + end(), nullGrid},
    };
    for (const Case& c : cases) {
        const SaveFileContent content = readOrFail(c.stream);
        ASSERT_TRUE(content.grid()) << c.what;
        EXPECT_EQ(*content.grid(), c.expected) << c.what;
    }
}

TEST(SaveFileReader, RejectsWhatIsNotAValidStreamOfOurClasses) {
    const Bytes lib = quirnLibrary();
    const Bytes level = string(3, "Level01");
    // Everything around the members is valid, so a refusal can only come from the member list
    // under test.
    auto player = [&](std::vector<Member> members) {
        return header() + lib + playerRecord(std::move(members)) + exampleList() + exampleItems() + end();
    };
    // Swaps one member of an otherwise correct player, by its index: 0 is the level, 1 the
    // resource and 6 the prices.
    auto withMember = [&](std::size_t index, Member member) {
        std::vector<Member> members = playerMembers(level, ref(4));
        members[index] = std::move(member);
        return members;
    };
    // Prices is the last member, so dropping the last one leaves a record that lacks just that
    // field.
    std::vector<Member> withoutPrices = playerMembers(level, ref(4));
    withoutPrices.pop_back();
    std::vector<Member> withExtra = playerMembers(level, ref(4));
    withExtra.push_back(int32Member("extra", 1));
    // Keeps the usual core library and changes only the element type, so the refusal is about
    // Int32 items and not about the library's version.
    const std::string intList = "System.Collections.Generic.List`1[[System.Int32, " + std::string(Names::coreLibrary) + "]]";
    // Hash size, pairs member and pair array are set separately, so they can contradict one
    // another. Passing std::nullopt leaves the member out, which differs from passing null().
    auto grid = [&](int32_t hashSize, std::optional<Bytes> pairsValue, Bytes pairs) {
        return header() + lib + gridRecord(ref(3)) +
               dictionaryRecord(3, dictionaryMembers(1, ref(4), hashSize, std::move(pairsValue))) + comparerRecord(4) +
               pairs + end();
    };
    // A chain of inline records, each the member value of the one before.
    Bytes deep = header() + u8({4}) + i32(1) + lps("Node") + i32(1) + lps("next") + u8({3}) + lps("Node");
    // Each turn adds a record that borrows the class layout of object 1 and leaves its one member
    // value open for the next record. The 38 turns make 39 nested records, and the null after the
    // loop closes the innermost.
    for (int32_t id = 2; id < 40; ++id) {
        deep += u8({1}) + i32(id) + i32(1);
    }
    deep += null() + end();
    // Past the few ids kept in a flat list, and past the few members compared in pairs.
    std::vector<std::pair<int32_t, int32_t>> manyPairs;
    // With forty pairs the ids run down from -6 past -40, so the string later added with id -40
    // collides with one of them.
    for (int32_t key = 0; key < 40; ++key) {
        manyPairs.emplace_back(key, key);
    }
    std::vector<Member> manyMembers = numberedMembers(20);
    // The names m0 to m19 are there already, so this repeats one from the middle of the list and
    // not a neighbour.
    manyMembers.push_back(int32Member("m13", 0));

    struct Case {
        const char* what;
        Bytes stream;
        const char* message;
    };
    // Each message is a fragment that the reader's error must contain, so a stream refused for
    // some other reason still fails the test. In "text not UTF-8", 0xC3 opens a two-byte character
    // and 0x28 cannot continue it. In "length prefix too long", the fifth byte adds 0x10 shifted
    // by 28 bits, which is 2^32 and does not fit in 32 bits. The two huge counts must be refused
    // on the strength of the few bytes left.
    const Case cases[] = {
        {"empty file", "", "empty"},
        {"not this format", "hello world", "no header record"},
        {"format version 2.0", u8({0}) + i32(1) + i32(-1) + i32(2) + i32(0) + end(), "format version 2.0"},
        {"unknown record type", header() + lib + u8({0x42}) + end(), "unknown record type 66"},
        {"unsupported record type", header() + u8({8}) + end(), "unsupported record type 8"},
        {"reference outside a value", header() + ref(1) + end(), "outside a member value"},
        {"unknown class", header() + lib + classRecord(1, "Quirn.Common.PlayerDatX", playerMembers(level, ref(4)), 2) +
                              exampleList() + exampleItems() + end(),
         "unknown class 'Quirn.Common.PlayerDatX'"},
        {"class of another library", header() + library(2, "Other, Version=1.0.0.0") +
                                         playerRecord(playerMembers(level, ref(4))) + end(),
         "in library 'Other'"},
        {"unknown library id", header() + lib + playerRecord(playerMembers(level, ref(4)), 1, 5) + end(),
         "unknown library id 5"},
        {"bytes after the end", examplePlayerStream() + "x", "after the end"},
        {"missing end", header() + lib + playerRecord(playerMembers(level, ref(4))) + exampleList() + exampleItems(),
         "unexpected end"},
        {"id used twice", header() + lib + playerRecord(playerMembers(level, ref(3))) + listRecord(3, ref(5), 1, 1) +
                              exampleItems() + end(),
         "used twice"},
        {"id used twice after many", grid(3, ref(5), pairArray(5, manyPairs, -6) + string(-40, "x")),
         "object id -40 is used twice"},
        {"member named twice", header() + systemClassRecord(1, "Box", {int32Member("a", 1), int32Member("b", 2), int32Member("a", 3)}) + end(),
         "class 'Box' names a member twice"},
        {"member named twice among many", header() + systemClassRecord(1, "Box", manyMembers) + end(),
         "class 'Box' names a member twice"},
        {"dangling reference", header() + lib + playerRecord(playerMembers(level, ref(4))) + end(), "missing object 4"},
        {"root missing", header(8) + lib + playerRecord(playerMembers(level, ref(4))) + exampleList() + exampleItems() + end(),
         "root object 8"},
        {"size beyond capacity", header() + lib + playerRecord(playerMembers(level, ref(4))) + listRecord(4, ref(5), 5, 1) +
                                     exampleItems() + end(),
         "holds 5 items in an array of 4"},
        {"negative size", header() + lib + playerRecord(playerMembers(level, ref(4))) + listRecord(4, ref(5), -1, 1) +
                              exampleItems() + end(),
         "holds -1 items"},
        {"list without array", header() + lib + playerRecord(playerMembers(level, ref(4))) + listRecord(4, null(), 0, 0) + end(),
         "no array of singles"},
        {"member missing", player(withoutPrices), "no member 'prices'"},
        {"member too many", player(withExtra), "unexpected member 'extra'"},
        {"level of another binary type", player(withMember(0, int32Member("level", 5))), "member 'level' has the wrong type"},
        {"level referring to the list", player(playerMembers(ref(4), ref(4))), "member 'level' holds a class instance"},
        {"resource as an integer", player(withMember(1, int32Member("resource", 100))), "wrong primitive type"},
        {"prices declared as another list", player(withMember(6, classMember("prices", intList, ref(4)))), "declared as"},
        {"list of another class", header() + lib + playerRecord(playerMembers(level, ref(4))) +
                                      systemClassRecord(4, intList, {singleArrayMember("_items", ref(5)),
                                                                     int32Member("_size", 1), int32Member("_version", 1)}) +
                                      exampleItems() + end(),
         "holds a"},
        {"text not UTF-8", player(playerMembers(string(3, "\xC3\x28"), ref(4))), "UTF-8"},
        {"length prefix too long", player(playerMembers(u8({6}) + i32(3) + u8({0x80, 0x80, 0x80, 0x80, 0x10}), ref(4))),
         "prefix"},
        {"array longer than the input", header() + u8({15}) + i32(1) + i32(std::numeric_limits<int32_t>::max()) + u8({11}),
         "invalid array length"},
        {"member count beyond the input", header() + u8({4}) + i32(1) + lps("X") + i32(1000000), "invalid member count"},
        {"nesting too deep", deep, "nested too deeply"},
        {"pairs without buckets", grid(0, ref(5), pairArray(5, {{7, 8}}, -6)), "pairs but no hash size"},
        {"buckets without pairs", grid(3, std::nullopt, {}), "hash size but no pairs"},
        {"negative hash size", grid(-3, std::nullopt, {}), "negative hash size"},
        {"null pair array", grid(3, null(), {}), "no pair array"},
        {"duplicate key", grid(3, ref(5), pairArray(5, {{1, 1}, {1, 2}}, -6)), "key 1 twice"},
        {"invalid boolean", header() + systemClassRecord(1, "Flag", {Member{"set", 0, u8({1}), u8({2})}}) + end(),
         "invalid boolean"},
        {"member of type Object", header() + systemClassRecord(1, "Box", {Member{"o", 2, {}, null()}}) + end(),
         "unsupported member type 2"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a message left from the case before cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(SaveFileReader::read(c.stream, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// A well-formed stream whose root is neither a player nor a grid is a successful read: other()
// then carries the root's type name and no error is reported.
TEST(SaveFileReader, TellsAnotherRootFromACorruptFile) {
    // The values differ in width: the amount is text with a length prefix, the letter takes two
    // bytes of UTF-8 and the ticks take eight bytes. The reader must step over each by the right
    // amount to arrive at the end record.
    const Bytes dateLike = systemClassRecord(
        1, "System.Version",
        {int32Member("_Major", 1), Member{"flag", 0, u8({1}), u8({1})}, Member{"amount", 0, u8({5}), lps("1.5")},
         Member{"letter", 0, u8({3}), "\xC3\xA9"}, Member{"ticks", 0, u8({9}), i32(1) + i32(0)}, stringMember("name", null())});
    // Counterpart of the repeated name above: twenty distinct names take the check for long member
    // lists and must not be reported as repeated.
    const std::vector<Member> manyMembers = numberedMembers(20);
    const std::string otherList = "System.Collections.Generic.List`1[[System.Single, " + otherCoreLibrary + "]]";
    struct Case {
        const char* what;
        Bytes stream;
        std::string typeName;
    };
    // The header's root id decides what the file is. With header(4), a stream that also holds a
    // player counts as its price list. Both float lists report the same key, although one names
    // another core library.
    const Case cases[] = {
        {"a string", header() + string(1, "hello") + end(), "System.String"},
        {"the player's list", header(4) + quirnLibrary() + playerRecord(playerMembers(string(3, "Level01"), ref(4))) +
                                  exampleList() + exampleItems() + end(),
         std::string(Names::floatListKey)},
        {"a system class of primitives", header() + dateLike + end(), "System.Version"},
        {"an array", header() + singleArray(1, {1, 2}) + end(), "System.Single[]"},
        {"a class of many members", header() + systemClassRecord(1, "Box", manyMembers) + end(), "Box"},
        {"another runtime's list", header() + systemClassRecord(1, otherList, {int32Member("_size", 0)}) + end(),
         std::string(Names::floatListKey)},
    };
    for (const Case& c : cases) {
        const SaveFileContent content = readOrFail(c.stream);
        // Guards the access to typeName below, since readOrFail returns empty content after a
        // refusal.
        ASSERT_TRUE(content.other()) << c.what;
        EXPECT_EQ(content.other()->typeName, c.typeName) << c.what;
    }
}

// Reads share the parser's tables: nothing of one read may show in the next, whether it was refused
// part way, was large, or is gone.
TEST(SaveFileReader, EachReadStartsAfresh) {
    std::vector<std::pair<int32_t, int32_t>> manyPairs;
    // Values are the negated keys, so a key and its value cannot be swapped unnoticed, except for
    // the pair 0, 0.
    for (int32_t key = 0; key < 300; ++key) {
        manyPairs.emplace_back(key, -key);
    }
    const Bytes manyPairsStream = header() + quirnLibrary() + gridRecord(ref(3)) +
                                  dictionaryRecord(3, dictionaryMembers(300, ref(4), 331, ref(5))) + comparerRecord(4) +
                                  pairArray(5, manyPairs, -6) + end();
    // Set field by field so that the expected version and hash size are those written in the
    // stream, 300 and 331.
    GridData manyPairsGrid;
    manyPairsGrid.currentGrid = manyPairs;
    manyPairsGrid.hasStorage = true;
    manyPairsGrid.version = 300;
    manyPairsGrid.hashSize = 331;
    const Bytes level = string(3, "Level01");
    struct Step {
        const char* what;
        Bytes stream;
        std::variant<std::string, PlayerData, GridData> expected; // a string: part of the error
    };
    // The order is part of the test, as several steps lean on what the one before left behind. The
    // second omits the library that the first defined as 2, the third borrows class 1 without
    // defining it, and "a root from the last read" asks for id 4, which the player stream before
    // it did contain. If old entries survived, these would give another result.
    const Step steps[] = {
        {"the example player", examplePlayerStream(), examplePlayer()},
        {"a class of the last read's library", header() + playerRecord(playerMembers(level, ref(4))) + exampleList() +
                                                   exampleItems() + end(),
         "unknown library id 2"},
        {"a class record reusing the last read's class", header() + u8({1}) + i32(1) + i32(1) + end(),
         "unknown metadata id 1"},
        {"refused part way", header() + quirnLibrary() + playerRecord(playerMembers(level, ref(4))) + exampleList(),
         "unexpected end"},
        {"the example player after a refusal", examplePlayerStream(), examplePlayer()},
        {"a root from the last read", header(4) + string(1, "x") + end(), "root object 4 is missing"},
        {"many pairs", manyPairsStream, manyPairsGrid},
        {"the example player after a large read", examplePlayerStream(), examplePlayer()},
    };
    for (const Step& step : steps) {
        std::string error;
        // A copy of its own, because the buffer is overwritten after the read while the content is
        // still in use.
        std::string bytes = step.stream;
        const auto content = SaveFileReader::read(bytes, &error);
        bytes.assign(bytes.size(), '\0'); // what was read must not refer into the bytes
        // The type held by the expectation picks the check: text means the read must fail with
        // that text in its error, otherwise the matching kind of data must come back.
        if (const auto* message = std::get_if<std::string>(&step.expected)) {
            EXPECT_FALSE(content) << step.what;
            EXPECT_NE(error.find(*message), std::string::npos) << step.what << ": " << error;
        } else if (const auto* player = std::get_if<PlayerData>(&step.expected)) {
            ASSERT_TRUE(content && content->player()) << step.what << ": " << error;
            EXPECT_EQ(*content->player(), *player) << step.what;
        } else {
            ASSERT_TRUE(content && content->grid()) << step.what << ": " << error;
            EXPECT_EQ(*content->grid(), std::get<GridData>(step.expected)) << step.what;
        }
    }
}

using test_support::sameBits;

// Writes each player, reads it back and compares field by field. Whole-object equality would not
// do, since a NaN is unequal to itself and -0.0 equals 0.0; sameBits settles both.
TEST(SaveFileReader, PlayerRoundTripsEveryField) {
    PlayerData grown("a", 1.0f, 2, 3, 4, 5, {1.5f, -2.0f, 3.25f});
    grown.pricesCapacity = 16; // more room than the growth rule gives
    grown.pricesVersion = 9;
    // Covers a missing level beside an empty one, text of several bytes per character, the limits
    // of int32 and special floats. A level of 300 characters needs two prefix bytes, as one holds
    // at most 127: 300 is 2 * 128 + 44, stored as 0xAC, 0x02.
    const PlayerData cases[] = {
        PlayerData("VoxelLoaderNewRunnerTutorial", std::numeric_limits<float>::infinity(), 1, 1, 1, 0),
        PlayerData(std::nullopt, -0.25f, 0, 0, 0, 0),
        PlayerData("\xC3\xA9\xE6\x97\xA5", 0.0f, std::numeric_limits<int32_t>::min(), -6,
                   std::numeric_limits<int32_t>::max(), 7, {0.5f}),
        PlayerData(std::string(300, 'L'), -0.0f, 1, 1, 1, 0, {1, 2, 3, 4, 5}),
        PlayerData("", std::numeric_limits<float>::quiet_NaN(), 1, 1, 1, 0,
                   {std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::infinity()}),
        grown,
    };
    for (const PlayerData& player : cases) {
        const std::string bytes = SaveFileWriter::writePlayer(player);
        const SaveFileContent content = readOrFail(bytes);
        ASSERT_TRUE(content.player());
        const PlayerData& read = *content.player();
        EXPECT_EQ(read.level, player.level);
        EXPECT_TRUE(sameBits(read.resource, player.resource));
        EXPECT_EQ(read.playCounter, player.playCounter);
        EXPECT_EQ(read.progressStartLevel, player.progressStartLevel);
        EXPECT_EQ(read.progressEndLevel, player.progressEndLevel);
        EXPECT_EQ(read.monsterIndex, player.monsterIndex);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the size
        // of one.
        ASSERT_EQ(read.prices.size(), player.prices.size());
        for (std::size_t i = 0; i < read.prices.size(); ++i) {
            EXPECT_TRUE(sameBits(read.prices[i], player.prices[i]));
        }
        EXPECT_EQ(read.pricesCapacity, player.pricesCapacity);
        EXPECT_EQ(read.pricesVersion, player.pricesVersion);
        // Writing the result again must give the same bytes, which also catches a loss that shows
        // in the file but not in the fields compared above.
        EXPECT_EQ(SaveFileWriter::writePlayer(read), bytes);
    }
}

TEST(SaveFileReader, GridRoundTripsPairsAndBookkeeping) {
    GridData emptied;
    emptied.hasStorage = true;
    emptied.version = 2;
    emptied.hashSize = 3;
    std::vector<std::pair<int32_t, int32_t>> many;
    for (int32_t i = 0; i < 40; ++i) {
        // Keys run from -100 to 173 in steps of seven and values from 0 to -39, so negative
        // numbers and gaps between keys are both covered.
        many.emplace_back(i * 7 - 100, -i);
    }
    GridData pairsWithoutBookkeeping;
    // Assigned directly and not through the constructor, so the storage flag, version and hash
    // size keep their defaults and do not match the pair.
    pairsWithoutBookkeeping.currentGrid = {{5, 6}};
    GridData storedAsAdds({{5, 6}});
    // The constructor supplies storage and buckets for the pair; the version goes back to 0
    // because the writer is expected to supply the first two but leave the version as it was.
    storedAsAdds.version = 0;

    // The first of each pair is written and the second is what must be read. They differ only in
    // the last case.
    const std::pair<GridData, GridData> cases[] = {
        {GridData{}, GridData{}},
        {emptied, emptied},
        {GridData({{1, 10}, {4, 40}, {3, 30}}), GridData({{1, 10}, {4, 40}, {3, 30}})},
        {GridData(many), GridData(many)},
        // Pairs need storage and buckets, or a standard reader fails or drops them.
        {pairsWithoutBookkeeping, storedAsAdds},
    };
    for (const auto& [grid, expected] : cases) {
        const std::string bytes = SaveFileWriter::writeGrid(grid);
        const SaveFileContent content = readOrFail(bytes);
        ASSERT_TRUE(content.grid());
        EXPECT_EQ(*content.grid(), expected);
        // Compares from the grid that was read, so it holds for the completed grid too: once
        // written, the bookkeeping no longer changes.
        EXPECT_EQ(SaveFileWriter::writeGrid(*content.grid()), bytes);
    }
}

// The fuzzer starts from these; a seed the reader rejects would only fuzz the first few bytes.
TEST(SaveFileReader, AcceptsEverySeedOfTheFuzzCorpus) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(saveTestDataDir() + "/corpus")) {
        // Binary mode keeps the bytes as stored; text mode may translate line ends on some
        // platforms.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::string error;
        EXPECT_TRUE(SaveFileReader::read(bytes, &error)) << entry.path().filename() << ": " << error;
        ++seeds;
    }
    // An empty directory would pass the loop without a single check, so at least one seed is
    // required.
    EXPECT_GT(seeds, 0);
}

// Mixes files from disk with the writer's output, and full data with a missing level and a grid
// without storage, so that the two tests below cut and damage records of different shapes.
std::vector<std::pair<std::string, Bytes>> sampleFiles() {
    return {{"player", loadHexFixture("player_level01.hex")},
            {"player without level", SaveFileWriter::writePlayer(PlayerData(std::nullopt, 1.0f, 1, 1, 1, 0))},
            {"grid", loadHexFixture("grid_one_pair.hex")},
            {"grid of three", SaveFileWriter::writeGrid(GridData({{1, 2}, {3, 4}, {5, 6}}))},
            {"grid without storage", SaveFileWriter::writeGrid(GridData{})}};
}

TEST(SaveFileReader, RejectsEveryTruncation) {
    for (const auto& [what, bytes] : sampleFiles()) {
        // Runs from the empty input to one byte short of the whole file. Even the last cut must
        // fail, because it takes away the end of the stream.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            std::string error;
            EXPECT_FALSE(SaveFileReader::read(std::string_view(bytes).substr(0, length), &error)) << what << " " << length;
            // A refusal without a message would leave the caller nothing to report, so the text is
            // checked as well as the result.
            EXPECT_FALSE(error.empty()) << what << " " << length;
        }
    }
}

// A damaged byte must be rejected or read as something that writes and reads back the same.
TEST(SaveFileReader, SurvivesEveryDamagedByte) {
    for (const auto& [what, bytes] : sampleFiles()) {
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            // Flips the lowest bit, the highest bit and then all eight: a byte 0x03 becomes 0x02,
            // 0x83 and 0xFC. That gives a near miss, a sign or continuation bit, and a value far
            // off.
            for (uint8_t damage : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
                std::string damaged = bytes;
                damaged[at] = static_cast<char>(damaged[at] ^ damage);
                std::string error;
                const auto content = SaveFileReader::read(damaged, &error);
                // Being refused is a good outcome as long as it comes with a message; only
                // accepted data goes on to the round trip.
                if (!content) {
                    EXPECT_FALSE(error.empty());
                    continue;
                }
                // Damage to a number or a letter can still give a valid player. The bytes of two
                // writes are compared, not the players, because a damaged float may be a NaN and
                // then differs from itself.
                if (const PlayerData* player = content->player()) {
                    const std::string rewritten = SaveFileWriter::writePlayer(*player);
                    // No message is wanted here, so the error pointer is null.
                    const auto again = SaveFileReader::read(rewritten, nullptr);
                    ASSERT_TRUE(again && again->player()) << what << " at " << at;
                    EXPECT_EQ(SaveFileWriter::writePlayer(*again->player()), rewritten) << what << " at " << at;
                } else if (const GridData* grid = content->grid()) {
                    // The first write may already differ from the damaged input, since the writer
                    // has its own layout. A grid holds integers alone, so the two can be compared
                    // directly. Content of another root type meets neither branch and needs no
                    // further check.
                    const std::string rewritten = SaveFileWriter::writeGrid(*grid);
                    const auto again = SaveFileReader::read(rewritten, nullptr);
                    ASSERT_TRUE(again && again->grid()) << what << " at " << at;
                    EXPECT_EQ(*again->grid(), *grid) << what << " at " << at;
                }
            }
        }
    }
}

} // namespace
} // namespace Quirn::Common
