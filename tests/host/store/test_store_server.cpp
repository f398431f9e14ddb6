// A store on a PostgreSQL server: URIs and their masked passwords, the refusals at open
// (server down, wrong password, no store, a foreign or newer schema), failover to the
// writable host, and a connection lost between objects or inside one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/store/kv_object.h"
#include "host/store/kv_store.h"
#include "support/temp_store.h"
#include "support/test_server.h"

namespace {

struct MaskCase {
    const char* label;
    const char* location;
    const char* shown;
};

class MaskedLocation : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskedLocation, HidesEveryPasswordAndKeepsTheRest) {
    EXPECT_EQ(KvStore_MaskedLocation(GetParam().location), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Uris, MaskedLocation,
    ::testing::Values(
        MaskCase{"file", "plant.db", "plant.db"},
        MaskCase{"fileWithColonAndAt", "a:b@c.db", "a:b@c.db"},
        MaskCase{"noPassword", "postgresql://eng@db.example/plant",
                 "postgresql://eng@db.example/plant"},
        MaskCase{"userPassword", "postgresql://eng:s3cret@db.example:5432/plant",
                 "postgresql://eng:***@db.example:5432/plant"},
        MaskCase{"shortScheme", "postgres://eng:s3cret@db/plant", "postgres://eng:***@db/plant"},
        MaskCase{"upperCaseScheme", "POSTGRESQL://eng:pw@db/plant",
                 "POSTGRESQL://eng:***@db/plant"},
        MaskCase{"atInPassword", "postgresql://eng:p@ss@db/plant", "postgresql://eng:***@db/plant"},
        MaskCase{"noPath", "postgresql://eng:pw@db", "postgresql://eng:***@db"},
        MaskCase{"parameter", "postgresql://db/plant?user=eng&password=s3cret&sslmode=require",
                 "postgresql://db/plant?user=eng&password=***&sslmode=require"},
        MaskCase{
            "bothAndHosts",
            "postgresql://eng:a@h1:1,h2:2/plant?password=b&target_session_attrs=read-write",
            "postgresql://eng:***@h1:1,h2:2/plant?password=***&target_session_attrs=read-write"}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.label); });

TEST(ServerLocation, IsToldFromAFileByItsScheme) {
    EXPECT_TRUE(KvStore_IsServerLocation("postgresql://db/plant"));
    EXPECT_TRUE(KvStore_IsServerLocation("postgres://db/plant"));
    EXPECT_FALSE(KvStore_IsServerLocation("postgresql.db"));
    EXPECT_FALSE(KvStore_IsServerLocation("./postgresql://x"));
    EXPECT_FALSE(KvStore_IsServerLocation("mysql://db/plant"));
}

// ---- refusals at open -------------------------------------------------------------

// A database with nothing in it, on the run's server.
std::string EmptyDatabase(std::string* name) {
    const std::string uri = TestServer::Shared().NewDatabase();
    *name = uri.substr(uri.rfind('/') + 1);
    return uri;
}

TEST(ServerOpen, ServerDownGivesOneLineNamingHostAndPortAndNoPassword) {
    const std::string uri =
        "postgresql://tolvex:" + TestServer::Shared().password() + "@127.0.0.1:1/postgres";
    std::string error;
    EXPECT_FALSE(KvStore_Open(uri.c_str(), &error));
    EXPECT_NE(error.find("127.0.0.1:1"), std::string::npos) << error;
    EXPECT_NE(error.find("check that the server runs"), std::string::npos) << error;
    EXPECT_EQ(error.find(TestServer::Shared().password()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(KvStore_IsOpen());
}

TEST(ServerOpen, WrongPasswordSaysSoWithoutShowingIt) {
    const std::string uri = "postgresql://tolvex:not-the-password@127.0.0.1:" +
                            std::to_string(TestServer::Shared().port()) + "/postgres";
    std::string error;
    EXPECT_FALSE(KvStore_Open(uri.c_str(), &error));
    EXPECT_NE(error.find("password authentication failed"), std::string::npos) << error;
    EXPECT_NE(error.find("check the user and the password"), std::string::npos) << error;
    EXPECT_EQ(error.find("not-the-password"), std::string::npos) << error;
}

struct SchemaCase {
    const char* label;
    const char* sql; // run on an empty database before the open
    const char* error;
};

class ServerSchema : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(ServerSchema, IsRefusedWithAReasonAndLeftAsItWas) {
    std::string name;
    const std::string uri = EmptyDatabase(&name);
    if (*GetParam().sql != '\0') {
        std::string error;
        ASSERT_TRUE(TestServer::Shared().Exec(name, GetParam().sql, &error)) << error;
    }
    std::string error;
    EXPECT_FALSE(KvStore_Open(uri.c_str(), &error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_EQ(error.find(TestServer::Shared().password()), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, ServerSchema,
    ::testing::Values(
        SchemaCase{"none", "", "holds no Tolvex store"},
        SchemaCase{"schemaWithoutTables", "CREATE SCHEMA tolvex; CREATE TABLE tolvex.x (a int)",
                   "is not a Tolvex store (its schema tolvex lacks the store's tables)"},
        SchemaCase{"foreignTables",
                   "CREATE SCHEMA tolvex; CREATE TABLE tolvex.objects (a int);"
                   " CREATE TABLE tolvex.attributes (a int);"
                   " CREATE TABLE tolvex.meta (key text, value text);"
                   " INSERT INTO tolvex.meta VALUES ('application', 'Other')",
                   "is not a Tolvex store (its schema tolvex is of another kind)"}),
    [](const ::testing::TestParamInfo<SchemaCase>& info) { return std::string(info.param.label); });

TEST(ServerOpen, StoreOfANewerVersionIsRefused) {
    TempStore store(StoreEngine::Server);
    store.ExecSql("UPDATE meta SET value = '" + std::to_string(KvStore_SchemaVersion + 1) +
                  "' WHERE key = 'schema version'");
    std::string error;
    EXPECT_FALSE(KvStore_Open(store.path().c_str(), &error));
    EXPECT_NE(error.find("was made by a newer Tolvex (store version " +
                         std::to_string(KvStore_SchemaVersion + 1)),
              std::string::npos)
        << error;
}

TEST(ServerOpen, InitRefusesADatabaseThatHoldsAStore) {
    TempStore store(StoreEngine::Server);
    store.AddObject("V-101");
    std::string error;
    EXPECT_FALSE(KvStore_Create(store.path().c_str(), &error));
    EXPECT_NE(error.find("holds a Tolvex store"), std::string::npos) << error;
    store.Reopen();
    EXPECT_TRUE(store.SeenAll("V-101").empty());
    CkvGenericObject object(1, "V-101", DefaultScope, 0, nullptr, 0);
    EXPECT_TRUE(object.Exists());
}

// ---- failover and lost connections ----------------------------------------------------

TEST(ServerFailover, ReachesTheWritableHostWhenTheFirstIsDown) {
    TempStore store(StoreEngine::Server);
    store.AddObject("V-101");
    KvStore_Close();
    // The same database, behind a first host where nothing listens.
    const std::string port = std::to_string(TestServer::Shared().port());
    std::string uri = store.path();
    uri.replace(uri.find("127.0.0.1:" + port), ("127.0.0.1:" + port).size(),
                "127.0.0.1:1,127.0.0.1:" + port);
    uri += "?target_session_attrs=read-write";
    std::string error;
    ASSERT_TRUE(KvStore_Open(uri.c_str(), &error)) << error;
    store.SetText("V-101", "pressure", "75");
    EXPECT_EQ(store.Seen("V-101", "pressure")->text, "75");
    EXPECT_EQ(KvStore_Path().find(TestServer::Shared().password()), std::string::npos);
}

// Ends this process's connection to the store from another one, as a server restart or
// an administrator would.
void TerminateOurBackend(const TempStore& store) {
    const std::string database = store.path().substr(store.path().rfind('/') + 1);
    std::string error;
    ASSERT_TRUE(TestServer::Shared().Exec(
        "postgres",
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + database +
            "' AND pid <> pg_backend_pid()",
        &error))
        << error;
}

TEST(ServerConnection, LostBetweenObjectsIsReopenedForTheNext) {
    TempStore store(StoreEngine::Server);
    store.AddObject("V-101");
    store.SetText("V-101", "pressure", "50");
    TerminateOurBackend(store);
    CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
    ASSERT_TRUE(vessel.Exists());
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(vessel.GetValue("pressure", slot));
    EXPECT_STREQ(slot.Text(), "50");
    vessel.SetValue("pressure", "75", 0);
    EXPECT_TRUE(vessel.Commit());
    EXPECT_EQ(store.Seen("V-101", "pressure")->text, "75");
}

TEST(ServerConnection, LostBeforeASaveRefusesItWithOneLineAndTheNextObjectWorks) {
    TempStore store(StoreEngine::Server);
    store.AddObject("V-101");
    store.SetText("V-101", "pressure", "50");
    {
        CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
        for (int range = 1; range <= 20; ++range) {
            vessel.SetValue(("RANGE " + std::to_string(range)).c_str(), "1", 0);
        }
        vessel.SetValue("pressure", "75", 0);
        TerminateOurBackend(store);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(vessel.Commit());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("tolvex store: could not save to " + KvStore_Path() + ": ", 0), 0U)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.find(TestServer::Shared().password()), std::string::npos) << said;
    }
    const std::vector<KvSeenAttribute> seen = store.SeenAll("V-101");
    ASSERT_EQ(seen.size(), 1U) << "nothing of the refused save";
    EXPECT_EQ(seen[0].text, "50");
}

TEST(ServerConnection, LostInsideAnObjectIsNotReopenedThere) {
    TempStore store(StoreEngine::Server);
    store.AddObject("V-101");
    store.SetText("V-101", "pressure", "50");
    CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(vessel.GetValue("pressure", slot));
    ASSERT_TRUE(vessel.Commit()); // its next read reads anew
    TerminateOurBackend(store);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(vessel.GetValue("pressure", slot));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("tolvex store: could not read ", 0), 0U) << said;
    // The next object reopens the connection.
    CkvGenericObject next(1, "V-101", DefaultScope, 0, nullptr, 0);
    ASSERT_TRUE(next.GetValue("pressure", slot));
    EXPECT_STREQ(slot.Text(), "50");
}

// ---- made in bulk ---------------------------------------------------------------------

struct ServerShape {
    const char* label;
    unsigned long long objects;
    unsigned long long depth;
    unsigned long long chains;
    unsigned long long lastChainLength;
};

class ServerGenerate : public ::testing::TestWithParam<ServerShape> {};

TEST_P(ServerGenerate, MakesTheChainsWithTheirRootsValuesAndLeavesIdsForLaterObjects) {
    const ServerShape& c = GetParam();
    TempStore store(StoreEngine::Server);
    const std::string database = store.path().substr(store.path().rfind('/') + 1);
    KvGenerateChainsPlan plan;
    plan.objectCount = c.objects;
    plan.depth = c.depth;
    plan.scope = DefaultScope;
    plan.namePrefix = "c";
    KvGeneratedAttribute number;
    number.name = "mid";
    number.isNumber = true;
    number.number = 29.696;
    number.units = "PSIA";
    KvGeneratedAttribute text;
    text.name = "tab\tand\\back";
    text.text = "line\nbreak";
    plan.rootAttributes = {number, text};
    std::string error;
    ASSERT_TRUE(KvStore_GenerateChains(plan, nullptr, nullptr, &error)) << error;

    TestServer& server = TestServer::Shared();
    EXPECT_EQ(server.QueryText(database, "SELECT count(*) FROM tolvex.objects"),
              std::to_string(c.objects));
    EXPECT_EQ(
        server.QueryText(database, "SELECT count(*) FROM tolvex.objects WHERE parent_id IS NULL"),
        std::to_string(c.chains));
    const std::string bottom =
        "c" + std::to_string(c.chains) + "-" + std::to_string(c.lastChainLength);
    const std::optional<KvSeenAttribute> mid = store.Seen(bottom, "mid");
    ASSERT_TRUE(mid) << bottom;
    EXPECT_EQ(mid->number, 29.696);
    EXPECT_EQ(mid->units, "PSIA");
    EXPECT_EQ(mid->sourceName, "c" + std::to_string(c.chains) + "-1");
    EXPECT_EQ(store.Seen(bottom, "tab\tand\\back")->text, "line\nbreak");
    // Objects added afterwards take ids of their own.
    store.AddObject("later", DefaultScope, bottom.c_str());
    EXPECT_EQ(store.Seen("later", "mid")->sourceName, "c" + std::to_string(c.chains) + "-1");

    EXPECT_FALSE(KvStore_GenerateChains(plan, nullptr, nullptr, &error));
    EXPECT_EQ(error, KvStore_Path() + " holds objects already");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ServerGenerate,
                         ::testing::Values(ServerShape{"evenChains", 12, 4, 3, 4},
                                           ServerShape{"shortLastChain", 13, 4, 4, 1},
                                           ServerShape{"severalBatches", 20000, 3, 6667, 2}),
                         [](const ::testing::TestParamInfo<ServerShape>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
