// SPDX-License-Identifier: MIT
// Damage that the open does not look for: a damaged store still opens (the open reads only
// its header and its list of tables), every object whose part of the file is damaged is
// not obtained and says why, nothing is taken for a value; the check of the whole store
// finds the damage, and tells its progress up to the store's last page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

namespace {

// V-101 with its pressure, and 500 more objects, so that the tables fill several pages.
void FillStore(TempStore& store) {
    store.AddObject("V-101");
    store.SetText("V-101", "pressure", "150");
    RawStoreConnection other(store.path());
    other.Exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 500)"
               " INSERT INTO objects (user_instance, name, scope)"
               " SELECT 1, 'object ' || i, 'Design Criteria' FROM k;");
}

// Each damages a closed store made by FillStore.
using Damage = void (*)(const std::string& path);

// The objects and every page after them: nothing but the list of tables reads.
void DamageFromTheObjectsOn(const std::string& path) {
    DamageStorePages(path, "objects", true);
}

// The attributes only: the objects are found, their values cannot be read.
void DamageTheAttributes(const std::string& path) {
    DamageStorePages(path, "attributes", false);
}

struct DamageCase {
    const char* label;
    Damage damage;
};

class DamagedStore : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        FillStore(store);
        KvStore_Close();
        ASSERT_NO_FATAL_FAILURE(GetParam().damage(store.path()));
        before = ReadFileBytes(store.path());
        std::string error;
        ASSERT_TRUE(KvStore_Open(store.path().c_str(), &error)) << error;
    }

    TempStore store;
    std::string before;
};

TEST_P(DamagedStore, OpensButGivesNoObjectFromTheDamagedPart) {
    ::testing::internal::CaptureStderr();
    CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(vessel.IsValid());
    EXPECT_FALSE(vessel.Exists());
    EXPECT_EQ(said, "tolvex store: could not read " + store.path() +
                        ": database disk image is malformed\n");
    CkvSlot slot(nullptr, 0);
    EXPECT_FALSE(vessel.GetValueWithInheritance("pressure", slot, nullptr));
    EXPECT_FALSE(vessel.SetValue("pressure", "75", 0));
    KvStore_Close();
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";
}

TEST_P(DamagedStore, TheWholeCheckFindsTheDamageAndChangesNothing) {
    std::string finding;
    EXPECT_EQ(KvStore_CheckWhole(nullptr, nullptr, &finding), KvCheckOutcome::Damaged);
    EXPECT_FALSE(finding.empty());
    EXPECT_EQ(finding.find('\n'), std::string::npos) << finding;
    KvStore_Close();
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStore,
                         ::testing::Values(DamageCase{"fromTheObjectsOn", DamageFromTheObjectsOn},
                                           DamageCase{"attributes", DamageTheAttributes}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             return std::string(info.param.label);
                         });

using Told = std::vector<std::pair<unsigned long long, unsigned long long>>;

void Record(unsigned long long done, unsigned long long total, void* context) {
    static_cast<Told*>(context)->emplace_back(done, total);
}

TEST(CheckWholeStore, ASoundStoreIsSoundAndTheProgressEndsAtItsLastPage) {
    TempStore store;
    FillStore(store);
    const std::size_t pages = ReadFileBytes(store.path()).size() / 4096;
    Told told;
    std::string finding;
    EXPECT_EQ(KvStore_CheckWhole(Record, &told, &finding), KvCheckOutcome::Sound) << finding;
    ASSERT_FALSE(told.empty());
    for (std::size_t at = 0; at < told.size(); ++at) {
        EXPECT_EQ(told[at].second, told.back().second);
        if (at > 0) {
            EXPECT_GE(told[at].first, told[at - 1].first);
        }
        if (at + 1 < told.size()) {
            EXPECT_LT(told[at].first, told[at].second);
        }
    }
    EXPECT_EQ(told.back().first, told.back().second);
    // The log of the last writes may hold pages the file does not have yet.
    EXPECT_GE(told.back().second, pages);
}

TEST(CheckWholeStore, WithoutAStoreSaysSo) {
    KvStore_Close();
    std::string finding;
    EXPECT_EQ(KvStore_CheckWhole(nullptr, nullptr, &finding), KvCheckOutcome::Failed);
    EXPECT_EQ(finding, "no store is open");
}

} // namespace
