// SPDX-License-Identifier: MIT
// The host's store API beside the objects: adding objects, listing what an object sees,
// and the current project and scenario with the project interface's buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "host/project/kv_zem_lib.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

namespace {

struct AddObjectCase {
    const char* label;
    unsigned long user;
    const char* name;
    const char* scope;
    const char* parentName;
    const char* parentScope;
    const char* error; // null: added
};

class AddObject : public ::testing::TestWithParam<std::tuple<StoreEngine, AddObjectCase>> {};

TEST_P(AddObject, AddsOrSaysWhyNot) {
    const AddObjectCase& c = std::get<1>(GetParam());
    TempStore store(std::get<0>(GetParam()));
    store.AddObject("Plant", "Global");
    store.AddObject("V-101");

    std::string error;
    const bool added =
        KvStore_AddObject(c.user, c.name, c.scope, c.parentName, c.parentScope, &error);
    EXPECT_EQ(added, c.error == nullptr) << error;
    if (c.error != nullptr) {
        EXPECT_EQ(error, c.error);
        return;
    }
    CkvGenericObject object(c.user, c.name, c.scope, 0, nullptr, 0);
    EXPECT_TRUE(object.Exists());
}

INSTANTIATE_TEST_SUITE_P(
    Objects, AddObject,
    ::testing::Combine(
        ::testing::ValuesIn(BothEngines),
        ::testing::Values(
            AddObjectCase{"noParent", 1, "V-102", DefaultScope, nullptr, nullptr, nullptr},
            AddObjectCase{"withParent", 1, "Area 100", DefaultScope, "Plant", "Global", nullptr},
            AddObjectCase{"sameNameOtherScope", 1, "V-101", "Global", nullptr, nullptr, nullptr},
            AddObjectCase{"sameNameOtherUser", 2, "V-101", DefaultScope, nullptr, nullptr, nullptr},
            AddObjectCase{"duplicate", 1, "V-101", DefaultScope, nullptr, nullptr,
                          "V-101@Design Criteria (user 1) exists already"},
            AddObjectCase{"missingParent", 1, "Area 100", DefaultScope, "Plant", DefaultScope,
                          "the parent Plant@Design Criteria (user 1) is not stored"},
            AddObjectCase{"parentOfOtherUser", 2, "Area 100", DefaultScope, "Plant", "Global",
                          "the parent Plant@Global (user 2) is not stored"},
            AddObjectCase{"emptyName", 1, "", DefaultScope, nullptr, nullptr,
                          "an object needs a name"},
            AddObjectCase{"nullName", 1, nullptr, DefaultScope, nullptr, nullptr,
                          "an object needs a name"})),
    [](const ::testing::TestParamInfo<std::tuple<StoreEngine, AddObjectCase>>& info) {
        return EngineName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).label;
    });

class StoreApiOnEachEngine : public ::testing::TestWithParam<StoreEngine> {};
INSTANTIATE_TEST_SUITE_P(Engines, StoreApiOnEachEngine, ::testing::ValuesIn(BothEngines),
                         EngineCaseName);

TEST_P(StoreApiOnEachEngine, ListSeenAttributesNearestWinsSortedByBytesWithTheirSource) {
    TempStore store(GetParam());
    store.AddObject("Plant", "Global");
    store.AddObject("Area");
    store.AddObject("V-101", DefaultScope, "Area");
    // Area's parent is given after the fact, as a host might rearrange its project.
    store.ExecSql("UPDATE objects SET parent_id = (SELECT id FROM objects WHERE name = 'Plant')"
                  " WHERE name = 'Area'");
    store.SetText("Plant", "b", "plant b", "Global");
    store.SetText("Plant", "Z", "plant Z", "Global");
    store.SetNumber("Plant", "count", 5, "", "Global");
    store.SetText("Area", "b", "area b");
    store.SetNumber("Area", "\xC3\xA9tat", 1.25, "PSIG");
    store.SetText("V-101", "a", "own a");
    store.SetText("V-101", "B", "own B");

    const std::vector<KvSeenAttribute> seen = store.SeenAll("V-101");
    struct Expected {
        const char* name;
        const char* text;
        bool inherited;
        const char* sourceName;
        const char* sourceScope;
    };
    const Expected expected[] = {
        {"B", "own B", false, "V-101", DefaultScope},
        {"Z", "plant Z", true, "Plant", "Global"},
        {"a", "own a", false, "V-101", DefaultScope},
        {"b", "area b", true, "Area", DefaultScope},
        {"count", "5", true, "Plant", "Global"},
        {"\xC3\xA9tat", "1.25", true, "Area", DefaultScope},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t index = 0; index < seen.size(); ++index) {
        SCOPED_TRACE(expected[index].name);
        EXPECT_EQ(seen[index].name, expected[index].name);
        EXPECT_EQ(seen[index].text, expected[index].text);
        EXPECT_EQ(seen[index].inherited, expected[index].inherited);
        EXPECT_EQ(seen[index].sourceName, expected[index].sourceName);
        EXPECT_EQ(seen[index].sourceScope, expected[index].sourceScope);
    }
    EXPECT_TRUE(seen[4].isNumber);
    EXPECT_EQ(seen[4].number, 5.0);
    EXPECT_FALSE(seen[2].isNumber);
    EXPECT_EQ(seen[5].units, "PSIG");
}

TEST_P(StoreApiOnEachEngine, ListSeenAttributesTextOfANumberStaysAText) {
    TempStore store(GetParam());
    store.AddObject("V-101");
    store.SetText("V-101", "limit", "15.000000");
    const std::optional<KvSeenAttribute> seen = store.Seen("V-101", "limit");
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->isNumber); // stored as a text
    EXPECT_EQ(seen->text, "15.000000");
}

TEST_P(StoreApiOnEachEngine, ListSeenAttributesOfAMissingObjectSaysSo) {
    TempStore store(GetParam());
    std::vector<KvSeenAttribute> seen;
    std::string error;
    EXPECT_FALSE(KvStore_ListSeenAttributes(3, "V-404", "Global", &seen, &error));
    EXPECT_EQ(error, "V-404@Global (user 3) is not stored");
}

// ---- current project and scenario -------------------------------------------------------

TEST_P(StoreApiOnEachEngine, CurrentProjectNoneUntilSetThenBothCopiedAndKept) {
    TempStore store(GetParam());
    char project[256];
    char scenario[256];
    std::memset(project, 'X', sizeof project);
    std::memset(scenario, 'X', sizeof scenario);
    EXPECT_EQ(CkvZemLib::GetCurrentProjectScenario(project, scenario), 0);
    EXPECT_EQ(project[0], 'X') << "buffers untouched when there is none";

    std::string error;
    ASSERT_TRUE(KvStore_SetCurrentProjectScenario("P1", "Base", &error)) << error;
    store.Reopen();
    ASSERT_NE(CkvZemLib::GetCurrentProjectScenario(project, scenario), 0);
    EXPECT_STREQ(project, "P1");
    EXPECT_STREQ(scenario, "Base");

    ASSERT_TRUE(KvStore_SetCurrentProjectScenario("P2", "", &error)) << error;
    ASSERT_NE(CkvZemLib::GetCurrentProjectScenario(project, scenario), 0);
    EXPECT_STREQ(project, "P2");
    EXPECT_STREQ(scenario, "");

    ASSERT_TRUE(KvStore_SetCurrentProjectScenario("", "Base", &error)) << error;
    EXPECT_EQ(CkvZemLib::GetCurrentProjectScenario(project, scenario), 0);
}

TEST(CurrentProject, NoStoreOrNoBufferGivesZero) {
    KvStore_Close();
    char project[256] = {};
    char scenario[256] = {};
    EXPECT_EQ(CkvZemLib::GetCurrentProjectScenario(project, scenario), 0);
    TempStore store;
    std::string error;
    ASSERT_TRUE(KvStore_SetCurrentProjectScenario("P1", "Base", &error)) << error;
    EXPECT_EQ(CkvZemLib::GetCurrentProjectScenario(nullptr, scenario), 0);
    EXPECT_EQ(CkvZemLib::GetCurrentProjectScenario(project, nullptr), 0);
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t index = 0; index < times; ++index) {
        text += piece;
    }
    return text;
}

// A name that does not fit keeps its whole characters up to keptBytes and ends in "…",
// so that a title made of it shows it was cut; one that fits is kept whole.
struct LongNameCase {
    const char* label;
    std::string name;
    std::size_t keptBytes;
};

class LongProjectName : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(LongProjectName, IsCutTo255BytesAtACharacterWithAMark) {
    const LongNameCase& c = GetParam();
    TempStore store;
    std::string error;
    ASSERT_TRUE(KvStore_SetCurrentProjectScenario(c.name.c_str(), c.name.c_str(), &error));
    // Room past the 256 characters the caller owns, to see nothing is written there.
    char project[300];
    char scenario[300];
    std::memset(project, 'X', sizeof project);
    std::memset(scenario, 'X', sizeof scenario);
    ASSERT_NE(CkvZemLib::GetCurrentProjectScenario(project, scenario), 0);
    for (const char* buffer : {project, scenario}) {
        const bool cut = c.keptBytes < c.name.size();
        const std::string expected = c.name.substr(0, c.keptBytes) + (cut ? "\u2026" : "");
        EXPECT_EQ(std::string(buffer), expected);
        EXPECT_LE(std::strlen(buffer), 255u);
        for (std::size_t index = 256; index < 300; ++index) {
            ASSERT_EQ(buffer[index], 'X') << "written past the buffer at " << index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, LongProjectName,
    ::testing::Values(LongNameCase{"fits", Repeat("p", 255), 255},
                      LongNameCase{"ascii", Repeat("p", 300), 252},
                      LongNameCase{"twoByte", Repeat("\xC3\xA9", 200), 252},
                      LongNameCase{"twoByteOdd", "x" + Repeat("\xC3\xA9", 200), 251},
                      LongNameCase{"threeByte", Repeat("\xE2\x82\xAC", 100), 252},
                      LongNameCase{"threeByteShifted", "xy" + Repeat("\xE2\x82\xAC", 100), 251},
                      LongNameCase{"fourByte", Repeat("\xF0\x9F\x94\xA5", 70), 252},
                      LongNameCase{"fourByteShifted", "x" + Repeat("\xF0\x9F\x94\xA5", 70), 249}),
    [](const ::testing::TestParamInfo<LongNameCase>& info) {
        return std::string(info.param.label);
    });

} // namespace
