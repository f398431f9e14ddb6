// SPDX-License-Identifier: MIT
// Reads through CkvGenericObject: inheritance nearest first with the inherited flag,
// the plain read, texts that read as numbers, the 128-character buffer, odd names,
// loops and long chains of parents.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <tuple>

#include "support/case_name.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

namespace {

// Plant (Global) <- Area (Design Criteria) <- Vessel (Design Criteria), on the engine
// the case names.
class ChainStoreBase : public ::testing::Test {
protected:
    // Called from the SetUp of the derived fixtures, once the engine can be read from the test's
    // parameter. Parents are added before their children, because AddObject names the parent an
    // object hangs on.
    void Build(StoreEngine engine) {
        owned.emplace(engine);
        TempStore& store = *owned;
        store.AddObject("Plant", "Global");
        store.AddObject("Area", DefaultScope, "Plant", "Global");
        // No parent scope is given here, unlike for Area, whose parent Plant lives in "Global".
        // Area itself is in the default scope, and the reads below rely on Vessel being linked to
        // it.
        store.AddObject("Vessel", DefaultScope, "Area");
        store.SetText("Plant", "only plant", "plant text", "Global");
        // The two texts differ so that a read through Vessel shows which ancestor answered: "2"
        // means Area, the nearer one, and "1" would mean the walk had gone past it to Plant.
        store.SetText("Plant", "plant and area", "1", "Global");
        store.SetText("Area", "plant and area", "2");
        // Held at all three levels with a different number and unit each, so an object's own value
        // can be told from the ones it hides: Vessel must give 3, Area 2.
        store.SetNumber("Plant", "everywhere", 1.0, "PSIA", "Global");
        store.SetNumber("Area", "everywhere", 2.0, "KPA");
        store.SetNumber("Vessel", "everywhere", 3.0, "PSIG");
        store.SetText("Vessel", "only vessel", "vessel text");
    }
    // Empty until Build runs, since the engine is not known when the fixture is constructed. Tests
    // reach the store through it to add further values.
    std::optional<TempStore> owned;
};

// The base derives from plain ::testing::Test and the parameter is mixed in here, so that Build
// can serve fixtures whose parameters have different types.
class ChainStore : public ChainStoreBase, public ::testing::WithParamInterface<StoreEngine> {
protected:
    void SetUp() override { Build(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Engines, ChainStore, ::testing::ValuesIn(BothEngines), EngineCaseName);

// A case of a table on each engine.
template <typename Case>
class ChainStoreCase : public ChainStoreBase,
                       public ::testing::WithParamInterface<std::tuple<StoreEngine, Case>> {
protected:
    // The this-> is required: GetParam comes from a base class that depends on Case, and the
    // compiler does not look for unqualified names there.
    void SetUp() override { Build(std::get<0>(this->GetParam())); }
    const Case& TheCase() const { return std::get<1>(this->GetParam()); }
};

// The fields text and inherited are compared only when found is true; in the rows for missing
// values they are fillers.
struct InheritedCase {
    const char* object;
    const char* attribute;
    bool found;
    const char* text;
    bool inherited;
};

class InheritingRead : public ChainStoreCase<InheritedCase> {};

// Each row opens the object by name and walks up from it. Existence is asserted first, so that a
// missing value cannot be confused with a missing object.
TEST_P(InheritingRead, FindsTheNearestValueAndSaysWhetherItWasInherited) {
    const InheritedCase& c = TheCase();
    CkvGenericObject object(1, c.object, DefaultScope, 0, nullptr, 0);
    ASSERT_TRUE(object.Exists());
    CkvSlot slot(nullptr, 0);
    // Starts at a value that is neither 0 nor 1, so the check after a miss proves that the read
    // itself wrote 0 and did not leave the flag alone.
    int inherited = 7;
    EXPECT_EQ(object.GetValueWithInheritance(c.attribute, slot, &inherited) != 0, c.found);
    if (!c.found) {
        EXPECT_EQ(inherited, 0);
        return;
    }
    EXPECT_STREQ(slot.Text(), c.text);
    EXPECT_EQ(inherited != 0, c.inherited);

    // The same read without the flag finds the same value.
    CkvSlot again(nullptr, 0);
    // A null flag must be accepted. The slot is a new one, so text left over from the first read
    // cannot pass for a result.
    EXPECT_TRUE(object.GetValueWithInheritance(c.attribute, again, nullptr));
    EXPECT_STREQ(again.Text(), c.text);
}

// For example, Vessel has no "plant and area" of its own, so the walk goes to Area, finds "2" and
// reports it as inherited. "only vessel" read from Area is a miss: the walk goes towards the
// parents and does not look at children.
INSTANTIATE_TEST_SUITE_P(
    Chain, InheritingRead,
    ::testing::Combine(
        ::testing::ValuesIn(BothEngines),
        ::testing::Values(InheritedCase{"Vessel", "everywhere", true, "3", false},
                          InheritedCase{"Area", "everywhere", true, "2", false},
                          InheritedCase{"Vessel", "plant and area", true, "2", true},
                          InheritedCase{"Vessel", "only plant", true, "plant text", true},
                          InheritedCase{"Area", "only plant", true, "plant text", true},
                          InheritedCase{"Vessel", "only vessel", true, "vessel text", false},
                          InheritedCase{"Area", "only vessel", false, "", false},
                          InheritedCase{"Vessel", "nowhere", false, "", false})),
    [](const auto& info) {
        const auto& c = std::get<1>(info.param);
        // Object and attribute are both part of the name, because "everywhere" is read from Vessel
        // and from Area and gtest refuses two tests of the same name.
        return CaseName(EngineName(std::get<0>(info.param)), c.object, c.attribute);
    });

TEST_P(ChainStore, InheritedNumberKeepsItsUnits) {
    // Added after the fixture's own values, on Area alone, so that Vessel can get it only by
    // inheritance. The number, its kind and its units must all come across from the parent, not
    // just the text.
    owned->SetNumber("Area", "pressure", 4.5, "KPA");
    CkvGenericObject vessel(1, "Vessel", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    int inherited = 0;
    ASSERT_TRUE(vessel.GetValueWithInheritance("pressure", slot, &inherited));
    EXPECT_TRUE(inherited);
    EXPECT_TRUE(slot.IsNumber());
    EXPECT_DOUBLE_EQ(slot.Number(), 4.5);
    EXPECT_TRUE(slot.HasUnits());
    EXPECT_STREQ(slot.Units(), "KPA");
}

// The scope is part of the case because Plant is stored in "Global" while the other two objects
// are in the default scope.
struct PlainCase {
    const char* object;
    const char* scope;
    const char* attribute;
    bool found;
};

class PlainRead : public ChainStoreCase<PlainCase> {};

// GetValue does not climb to the parents. "plant and area" is found on Area, which holds it, and
// missed on Vessel, although GetValueWithInheritance finds it from there.
TEST_P(PlainRead, SeesOnlyTheObjectsOwnValue) {
    const PlainCase& c = TheCase();
    CkvGenericObject object(1, c.object, c.scope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    EXPECT_EQ(object.GetValue(c.attribute, slot) != 0, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Chain, PlainRead,
    ::testing::Combine(::testing::ValuesIn(BothEngines),
                       ::testing::Values(PlainCase{"Vessel", DefaultScope, "only vessel", true},
                                         PlainCase{"Vessel", DefaultScope, "only plant", false},
                                         PlainCase{"Vessel", DefaultScope, "plant and area", false},
                                         PlainCase{"Area", DefaultScope, "plant and area", true},
                                         PlainCase{"Plant", "Global", "only plant", true},
                                         PlainCase{"Vessel", DefaultScope, "nowhere", false})),
    [](const auto& info) {
        const auto& c = std::get<1>(info.param);
        return CaseName(EngineName(std::get<0>(info.param)), c.object, c.scope, c.attribute);
    });

TEST_P(ChainStore, ScopeAndUserInstanceAreBothPartOfTheName) {
    // Plant is stored in "Global" only. An object opened under another scope is still valid, since
    // it has a name, but it does not exist: the two answers are independent.
    CkvGenericObject wrongScope(1, "Plant", DefaultScope, 0, nullptr, 0);
    EXPECT_TRUE(wrongScope.IsValid());
    EXPECT_FALSE(wrongScope.Exists());
    // Name and scope are right here and only the user instance differs: the fixture's objects are
    // found under 1. The read below must miss as well, so the instance counts for values and not
    // just for Exists.
    CkvGenericObject wrongUser(2, "Plant", "Global", 0, nullptr, 0);
    EXPECT_FALSE(wrongUser.Exists());
    CkvSlot slot(nullptr, 0);
    EXPECT_FALSE(wrongUser.GetValue("only plant", slot));
}

// ---- texts that read as numbers -------------------------------------------------------

struct TextNumberCase {
    const char* text;
    bool isNumber;
    // Compared only when isNumber is true; the rows for plain texts carry a 0 that nothing looks
    // at.
    double number;
};

class TextAsNumber : public ::testing::TestWithParam<TextNumberCase> {};

// The value goes in through SetText, so whether it is a number is decided from its characters.
// Such a number has no units, and Units() gives an empty string rather than null.
TEST_P(TextAsNumber, TextReadsAsANumberOnlyWhenItIsOneWhole) {
    const TextNumberCase& c = GetParam();
    TempStore store;
    store.AddObject("Object");
    store.SetText("Object", "value", c.text);

    CkvGenericObject object(1, "Object", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(object.GetValue("value", slot));
    EXPECT_EQ(slot.IsNumber() != 0, c.isNumber);
    EXPECT_FALSE(slot.HasUnits());
    EXPECT_STREQ(slot.Units(), "");
    EXPECT_STREQ(slot.Text(), c.text); // the text as stored, number or not
    if (c.isNumber) {
        EXPECT_DOUBLE_EQ(slot.Number(), c.number);
    }
}

// Blanks and tabs around a number are allowed but not inside it: " 7 " is 7 while "1 2" is text.
// Digits may be missing on one side of the point, not on both. Hexadecimal, "nan" and "inf" stay
// texts, although strtod would accept them, so a plain strtod is not enough. "1e999" has the form
// of a number but is too large for a double.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextAsNumber,
    ::testing::Values(TextNumberCase{"", false, 0}, TextNumberCase{"abc", false, 0},
                      TextNumberCase{"12abc", false, 0}, TextNumberCase{" 7 ", true, 7},
                      TextNumberCase{"\t7\t", true, 7}, TextNumberCase{"15.000000", true, 15},
                      TextNumberCase{"-2.5", true, -2.5}, TextNumberCase{"+4", true, 4},
                      TextNumberCase{".5", true, 0.5}, TextNumberCase{"5.", true, 5},
                      TextNumberCase{"1e3", true, 1000}, TextNumberCase{"2.5E-1", true, 0.25},
                      TextNumberCase{"   ", false, 0}, TextNumberCase{"-", false, 0},
                      TextNumberCase{".", false, 0}, TextNumberCase{"1e", false, 0},
                      TextNumberCase{"e5", false, 0}, TextNumberCase{"1 2", false, 0},
                      TextNumberCase{"1,5", false, 0}, TextNumberCase{"1.2.3", false, 0},
                      TextNumberCase{"0x10", false, 0}, TextNumberCase{"nan", false, 0},
                      TextNumberCase{"inf", false, 0}, TextNumberCase{"-infinity", false, 0},
                      TextNumberCase{"1e999", false, 0}, TextNumberCase{"--1", false, 0}),
    [](const auto& info) {
        const auto& c = info.param;
        // The text itself names the case, so CaseName has to keep texts such as " 7 " and the one
        // with tabs apart: gtest wants the names within one suite to be unique.
        return CaseName(c.text);
    });

// Here units is an empty string for a number without units, not null: the test takes its length
// with strlen.
struct NumberTextCase {
    double number;
    const char* units;
    const char* text;
};

class NumberStoredAsNumber : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberStoredAsNumber, ReadsBackWithItsUnitsAndShortestText) {
    const NumberTextCase& c = GetParam();
    TempStore store;
    store.AddObject("Object");
    store.SetNumber("Object", "value", c.number, c.units);

    CkvGenericObject object(1, "Object", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(object.GetValue("value", slot));
    EXPECT_TRUE(slot.IsNumber());
    EXPECT_EQ(slot.Number(), c.number); // exactly: the store keeps the double as it is
    // Whether there are units follows from the text of the units: an empty one reads back as
    // having none.
    EXPECT_EQ(slot.HasUnits() != 0, std::strlen(c.units) != 0);
    EXPECT_STREQ(slot.Units(), c.units);
    EXPECT_STREQ(slot.Text(), c.text);
}

// The expected text is the shortest one that reads back as the same double. 15 has no decimal
// point, 0.1 does not show its binary rounding, a third needs sixteen digits, and 1e21 comes in
// exponent form.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberStoredAsNumber,
                         ::testing::Values(NumberTextCase{15, "", "15"},
                                           NumberTextCase{29.696, "PSIA", "29.696"},
                                           NumberTextCase{0.1, "", "0.1"},
                                           NumberTextCase{-17.8, "DEG C", "-17.8"},
                                           NumberTextCase{1e21, "", "1e+21"},
                                           NumberTextCase{1.0 / 3.0, "", "0.3333333333333333"},
                                           NumberTextCase{0, "PSIG", "0"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.number, c.units);
                         });

TEST(SlotClear, EmptiesEverything) {
    CkvSlot slot(nullptr, 0);
    // A number with units sets the value, its kind, its units and its text together, so each of
    // the checks after Clear has something that must have been reset. No store is needed for this.
    slot.SetNumber(3, "PSIG");
    slot.Clear();
    EXPECT_FALSE(slot.HasValue());
    EXPECT_FALSE(slot.IsNumber());
    EXPECT_FALSE(slot.HasUnits());
    EXPECT_STREQ(slot.Units(), "");
    EXPECT_STREQ(slot.Text(), "");
}

// ---- the 128-character buffer -----------------------------------------------------------

struct BufferCase {
    const char* label;
    // A std::string because Repeat builds the long texts at run time. The label names the test
    // instead, as the texts are too long and not plain letters.
    std::string text;
    // Length without the closing zero byte, so 127 is the most that fits into 128 characters.
    std::size_t expectedBytes;
};

class TextBuffer : public ::testing::TestWithParam<BufferCase> {};

// The value sits on the parent and is read through the child, so the text is cut on the inheriting
// path into a raw buffer and not in a slot.
TEST_P(TextBuffer, HoldsAtMost127BytesCutAtACharacter) {
    const BufferCase& c = GetParam();
    TempStore store;
    store.AddObject("Parent");
    store.AddObject("Child", DefaultScope, "Parent");
    store.SetText("Parent", "value", c.text);

    CkvGenericObject object(1, "Child", DefaultScope, 0, nullptr, 0);
    // A larger buffer marked past the 128 characters the caller owns.
    char buffer[200];
    // The fill contains no zero byte, so strlen below stops at a terminator that the read wrote,
    // not at one that happened to be there.
    std::memset(buffer, 'X', sizeof buffer);
    ASSERT_TRUE(object.GetValueWithInheritance("value", buffer, nullptr));
    EXPECT_EQ(std::strlen(buffer), c.expectedBytes);
    // The result must be a plain prefix of the stored text: cutting may drop bytes at the end but
    // not change or replace any.
    EXPECT_EQ(std::string(buffer), c.text.substr(0, c.expectedBytes));
    // Bytes 128 to 199 lie beyond what the callee may use and must still hold the fill. What it
    // leaves between the terminator and byte 127 is its own business and not checked.
    for (std::size_t index = 128; index < sizeof buffer; ++index) {
        ASSERT_EQ(buffer[index], 'X') << "written past the buffer at " << index;
    }
}

// The size is counted in pieces, not bytes: Repeat of a three-byte character 60 times gives 180
// bytes. With times 0 the result is empty.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t index = 0; index < times; ++index) {
        text += piece;
    }
    return text;
}

// The cut falls before the character that would pass 127 bytes. Two-byte characters give 63 x 2 =
// 126, three-byte ones 42 x 3 = 126, four-byte ones 31 x 4 = 124. In "mixed" the leading single
// byte moves the boundary, and 1 + 42 x 3 fills all 127.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextBuffer,
    ::testing::Values(BufferCase{"short", "DEG F", 5},
                      BufferCase{"exactly127", Repeat("a", 127), 127},
                      BufferCase{"ascii200", Repeat("a", 200), 127},
                      BufferCase{"twoByte", Repeat("\xC3\xA9", 100), 126},
                      BufferCase{"threeByte", Repeat("\xE2\x82\xAC", 60), 126},
                      BufferCase{"fourByte", Repeat("\xF0\x9F\x94\xA5", 40), 124},
                      BufferCase{"mixed", "a" + Repeat("\xE2\x82\xAC", 60), 127}),
    [](const ::testing::TestParamInfo<BufferCase>& info) { return std::string(info.param.label); });

TEST(TextBufferRead, NumberComesAsItsShortestText) {
    TempStore store;
    store.AddObject("Object");
    store.SetNumber("Object", "count", 5, "");
    CkvGenericObject object(1, "Object", DefaultScope, 0, nullptr, 0);
    char buffer[128] = {};
    ASSERT_TRUE(object.GetValueWithInheritance("count", buffer, nullptr));
    EXPECT_STREQ(buffer, "5");
    // Starts as zeros, so the check after the miss holds whether the buffer is left alone or set
    // to an empty text. It fails if anything else is written into it.
    char untouched[128] = {};
    EXPECT_FALSE(object.GetValueWithInheritance("missing", untouched, nullptr));
    EXPECT_STREQ(untouched, "");
}

// ---- names that SQL would trip over --------------------------------------------------------

struct NameCase {
    // Used in the test's name, because gtest names cannot hold the quotes, blanks and other signs
    // of the text.
    const char* label;
    const char* text;
};

class OddNames : public ::testing::TestWithParam<std::tuple<StoreEngine, NameCase>> {};

// One odd text serves as object name, scope, attribute name, value and units, with a suffix where
// two names must differ. That sends it through each of these places in the store and back.
TEST_P(OddNames, AreStoredAndFoundAsTheyAre) {
    const std::string odd = std::get<1>(GetParam()).text;
    TempStore store(std::get<0>(GetParam()));
    const std::string scope = odd + " scope";
    store.AddObject(odd + " parent", scope);
    store.AddObject(odd, scope, (odd + " parent").c_str(), scope);
    store.SetText(odd, odd, odd, scope);
    store.SetNumber(odd + " parent", odd + " inherited", 2, odd, scope);

    CkvGenericObject object(1, odd.c_str(), scope.c_str(), 0, nullptr, 0);
    ASSERT_TRUE(object.Exists());
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(object.GetValue(odd.c_str(), slot));
    EXPECT_EQ(std::string(slot.Text()), odd);
    int inherited = 0;
    // Reads the number stored on the parent, whose units are the odd text. The same slot is used
    // again, so the earlier text must be replaced by the new value and its units.
    ASSERT_TRUE(object.GetValueWithInheritance((odd + " inherited").c_str(), slot, &inherited));
    EXPECT_TRUE(inherited);
    EXPECT_EQ(std::string(slot.Units()), odd);

    const std::vector<KvSeenAttribute> seen = store.SeenAll(odd, scope);
    // The vessel-side view has two entries, the object's own attribute and the one from its
    // parent. The source fields must carry the odd name and scope unchanged too.
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].name, odd);
    EXPECT_EQ(seen[0].sourceName, odd);
    EXPECT_EQ(seen[1].sourceName, odd + " parent");
    EXPECT_EQ(seen[1].sourceScope, scope);

    // Nothing else in the store was touched by the name: the tables are all there.
    store.AddObject("plain");
    // Adding an object and a value after the odd names needs working tables, so a name that had
    // been run as SQL, such as the one with DROP TABLE, would show here.
    store.SetText("plain", "still", "works");
    EXPECT_TRUE(store.Seen("plain", "still"));
}

// The texts cover quoting, statement ends and comments, array braces with NULL, the LIKE
// wildcards, backslashes, and UTF-8 characters of two, three and four bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, OddNames,
    ::testing::Combine(::testing::ValuesIn(BothEngines),
                       ::testing::Values(NameCase{"singleQuote", "O'Brien's tank"},
                                         NameCase{"doubleQuote", "the \"big\" vessel"},
                                         NameCase{"semicolon", "a; b; c"},
                                         NameCase{"injection", "x'); DROP TABLE attributes; --"},
                                         NameCase{"arrayBraces", "{a,\"b\"}, NULL"},
                                         NameCase{"percentUnderscore", "100%_full"},
                                         NameCase{"backslash", "C:\\plant\\v1"},
                                         NameCase{"german", "Druckbehälter Größe"},
                                         NameCase{"greek", "Δp μέγιστο"},
                                         NameCase{"cjk", "設計圧力"},
                                         NameCase{"emoji", "tank \xF0\x9F\x94\xA5"})),
    [](const ::testing::TestParamInfo<std::tuple<StoreEngine, NameCase>>& info) {
        return EngineName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).label;
    });

// For tests that fill a store of their own on each engine, with no objects prepared by the
// fixture.
class ReadOnEachEngine : public ::testing::TestWithParam<StoreEngine> {};
INSTANTIATE_TEST_SUITE_P(Engines, ReadOnEachEngine, ::testing::ValuesIn(BothEngines),
                         EngineCaseName);

TEST_P(ReadOnEachEngine, NamesMatchExactlyWildcardsCaseAndBlanksDoNotMatchOtherNames) {
    TempStore store(GetParam());
    store.AddObject("a_b");
    store.AddObject("V-101");
    store.SetText("a_b", "a%", "found");
    // Each name is close to a stored one: "aXb" would match if the underscore were a wildcard,
    // "A_B" and "v-101" if case were ignored, and the two with a blank if names were trimmed.
    for (const char* other : {"aXb", "A_B", "a_b ", " a_b", "v-101"}) {
        CkvGenericObject object(1, other, DefaultScope, 0, nullptr, 0);
        EXPECT_FALSE(object.Exists()) << other;
    }
    CkvGenericObject object(1, "a_b", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    // "ab" would match if the stored name "a%" were taken as a pattern, and "a%%" would match it
    // if the name asked for were one. Only the exact name may find the value.
    EXPECT_FALSE(object.GetValue("ab", slot));
    EXPECT_FALSE(object.GetValue("a%%", slot));
    EXPECT_TRUE(object.GetValue("a%", slot));
}

// ---- valid and existing -----------------------------------------------------------------

TEST(ObjectValidity, NoStoreOpenMakesNoValidObject) {
    // Closes whatever store an earlier test may have left open in this process, so that the object
    // is made with none.
    KvStore_Close();
    CkvGenericObject object(1, "V-101", DefaultScope, 0, nullptr, 0);
    EXPECT_FALSE(object.IsValid());
    EXPECT_FALSE(object.Exists());
    CkvSlot slot(nullptr, 0);
    EXPECT_FALSE(object.GetValueWithInheritance("anything", slot, nullptr));
    // The write is refused, so nothing is pending, and the commit after it succeeds because it has
    // nothing to save.
    EXPECT_FALSE(object.SetValue("anything", "1", 0));
    EXPECT_TRUE(object.Commit());
}

struct ValidityCase {
    const char* name;
    bool valid;
    bool exists;
};

class ObjectValidityInStore
    : public ::testing::TestWithParam<std::tuple<StoreEngine, ValidityCase>> {};

// Validity depends on the name alone, and both an empty and a null name fail it. An unknown name
// gives a valid object that does not exist, and existence is what decides whether writes are
// taken.
TEST_P(ObjectValidityInStore, ValidNeedsANameExistsNeedsTheObject) {
    const ValidityCase& c = std::get<1>(GetParam());
    TempStore store(std::get<0>(GetParam()));
    store.AddObject("V-101");
    // Declared after the store and therefore destroyed before it, so the writes taken for "V-101"
    // are committed while the store is still there.
    CkvGenericObject object(1, c.name, DefaultScope, 0, nullptr, 0);
    EXPECT_EQ(object.IsValid() != 0, c.valid);
    EXPECT_EQ(object.Exists() != 0, c.exists);
    // Writes to an object that is not valid or not stored keep nothing.
    EXPECT_EQ(object.SetValue("value", "1", 0) != 0, c.exists);
    EXPECT_EQ(object.SetValue("number", 1.0, "", 0) != 0, c.exists);
    EXPECT_EQ(object.DeleteAttribute("value") != 0, c.exists);
}

INSTANTIATE_TEST_SUITE_P(Objects, ObjectValidityInStore,
                         ::testing::Combine(::testing::ValuesIn(BothEngines),
                                            ::testing::Values(ValidityCase{"V-101", true, true},
                                                              ValidityCase{"V-999", true, false},
                                                              ValidityCase{"", false, false},
                                                              ValidityCase{nullptr, false, false})),
                         [](const auto& info) {
                             const auto& c = std::get<1>(info.param);
                             return CaseName(EngineName(std::get<0>(info.param)), c.name);
                         });

// ---- loops and long chains ------------------------------------------------------------------

TEST_P(ReadOnEachEngine, ParentChainLoopEndsAndStillFindsValuesOnIt) {
    TempStore store(GetParam());
    store.AddObject("A");
    store.AddObject("B", DefaultScope, "A");
    store.AddObject("C", DefaultScope, "B");
    store.SetText("A", "from a", "a");
    // A's parent becomes C: A <- B <- C <- A ...
    store.ExecSql("UPDATE objects SET parent_id = (SELECT id FROM objects WHERE name = 'C')"
                  " WHERE name = 'A'");
    CkvGenericObject c(1, "C", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    int inherited = 0;
    // The walk goes from C to B to A and finds the value on its third object, before the loop
    // closes.
    ASSERT_TRUE(c.GetValueWithInheritance("from a", slot, &inherited));
    EXPECT_STREQ(slot.Text(), "a");
    EXPECT_TRUE(inherited);
    // A miss is the harder case: nothing found stops the walk, so it has to end by itself on
    // coming round to C again or at a bound.
    EXPECT_FALSE(c.GetValueWithInheritance("nowhere", slot, nullptr));
    // Each object of the loop is seen once.
    EXPECT_EQ(store.SeenAll("C").size(), 1U);
}

TEST_P(ReadOnEachEngine, ParentChainOfAnObjectThatIsItsOwnParentEnds) {
    TempStore store(GetParam());
    store.AddObject("Self");
    store.SetText("Self", "own", "1");
    // The shortest loop: the first step to the parent leads back to the object itself.
    store.ExecSql("UPDATE objects SET parent_id = id WHERE name = 'Self'");
    CkvGenericObject self(1, "Self", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    // Starts at 1, so the read has to write 0. The object is also its own ancestor here, and its
    // value must still count as its own.
    int inherited = 1;
    ASSERT_TRUE(self.GetValueWithInheritance("own", slot, &inherited));
    EXPECT_FALSE(inherited);
    EXPECT_FALSE(self.GetValueWithInheritance("nowhere", slot, nullptr));
}

// A chain of 1000 objects n0 <- n1 <- ... <- n999, made in one transaction.
class DeepChainBase : public ::testing::Test {
protected:
    // The SQL in Build writes 999 for the last index, and the table of cases counts from 999 too;
    // all of them must change together with this number.
    static constexpr int Depth = 1000;
    static std::string Node(int index) { return "n" + std::to_string(index); }

    void Build(StoreEngine engine) {
        owned.emplace(engine);
        // Ids start at 1 and node numbers at 0, so node i has id i + 1 and its parent, node i - 1,
        // has id i. For example n5 has id 6 and parent_id 5, which is n4; n0 has no parent. User
        // instance and scope are written out and must match the 1 and DefaultScope that the tests
        // open the nodes with.
        owned->ExecSql(
            "BEGIN;"
            "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 999)"
            " INSERT INTO objects (id, user_instance, name, scope, parent_id)"
            " SELECT i + 1, 1, 'n' || i, 'Design Criteria', CASE WHEN i = 0 THEN NULL"
            " ELSE i END FROM k;"
            "COMMIT;");
        const int leaf = Depth - 1;
        Put(leaf - 9, "near");
        // Exactly KvStore_MaxAncestors steps above the leaf, the farthest value that must still be
        // found; the next one sits a single step higher and must not be. Depth has to stay larger
        // than the bound plus one, or that node's number would be negative.
        Put(leaf - static_cast<int>(KvStore_MaxAncestors), "at the bound");
        Put(leaf - static_cast<int>(KvStore_MaxAncestors) - 1, "past the bound");
        Put(0, "root");
        // Stored on n996 and on n799. From the leaf the nearer n996 has to win.
        Put(leaf - 3, "shadowed");
        Put(leaf - 200, "shadowed");
    }

    void Put(int node, const std::string& attribute) {
        // The value is the node's own name, so the text read back tells which node it came from.
        owned->SetText(Node(node), attribute, Node(node));
    }

    std::optional<TempStore> owned;
};

class DeepChain : public DeepChainBase, public ::testing::WithParamInterface<StoreEngine> {
protected:
    void SetUp() override { Build(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Engines, DeepChain, ::testing::ValuesIn(BothEngines), EngineCaseName);

struct DeepCase {
    const char* attribute;
    bool found;
    // Number of the node whose value must be found; not looked at when found is false.
    int fromNode;
};

class DeepChainRead : public DeepChainBase,
                      public ::testing::WithParamInterface<std::tuple<StoreEngine, DeepCase>> {
protected:
    void SetUp() override { Build(std::get<0>(GetParam())); }
};

TEST_P(DeepChainRead, FindsNearestValuesWithinTheBound) {
    const DeepCase& c = std::get<1>(GetParam());
    CkvGenericObject leaf(1, Node(Depth - 1).c_str(), DefaultScope, 0, nullptr, 0);
    ASSERT_TRUE(leaf.Exists());
    CkvSlot slot(nullptr, 0);
    int inherited = 0;
    ASSERT_EQ(leaf.GetValueWithInheritance(c.attribute, slot, &inherited) != 0, c.found);
    if (c.found) {
        EXPECT_EQ(std::string(slot.Text()), Node(c.fromNode));
        EXPECT_TRUE(inherited);
    }
    // The store's own view must apply the same bound as the object's read, so both agree on which
    // values the leaf has.
    EXPECT_EQ(owned->Seen(Node(Depth - 1), c.attribute).has_value(), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Chain, DeepChainRead,
    ::testing::Combine(::testing::ValuesIn(BothEngines),
                       ::testing::Values(DeepCase{"near", true, 990},
                                         DeepCase{"shadowed", true, 996},
                                         DeepCase{"at the bound", true,
                                                  999 - static_cast<int>(KvStore_MaxAncestors)},
                                         DeepCase{"past the bound", false, 0},
                                         DeepCase{"root", false, 0})),
    [](const auto& info) {
        const auto& c = std::get<1>(info.param);
        return CaseName(EngineName(std::get<0>(info.param)), c.attribute);
    });

TEST_P(DeepChain, ObjectNearTheRootSeesTheRoot) {
    // The bound counts from the object that is read, not from the root: n100 is 100 steps from n0
    // and finds "root", which n999 cannot.
    CkvGenericObject near(1, Node(100).c_str(), DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(near.GetValueWithInheritance("root", slot, nullptr));
    EXPECT_STREQ(slot.Text(), "n0");
}

} // namespace
