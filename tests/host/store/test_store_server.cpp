// SPDX-License-Identifier: MIT
// A store on a PostgreSQL server: URIs and their masked passwords, the refusals at open
// (server down, wrong password, no store, a foreign or newer schema), failover to the
// writable host, and a connection lost between objects or inside one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/temp_store.h"
#include "support/test_server.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

struct MaskCase {
    const char* label;
    const char* location;
    const char* shown;
    const char* secret; // what the shown form must not hold; "" for a location without one
};

class MaskedLocation : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskedLocation, HidesEveryPasswordAndKeepsTheRest) {
    const std::string shown = KvStore_MaskedLocation(GetParam().location);
    EXPECT_EQ(shown, GetParam().shown);
    if (*GetParam().secret != '\0') {
        EXPECT_EQ(shown.find(GetParam().secret), std::string::npos) << shown;
    }
}

// The shown form of a server URI is rebuilt from libpq's own reading of it: what libpq
// takes for the password is masked wherever the URI gave it, and a URI that libpq cannot
// read shows nothing after its scheme.
INSTANTIATE_TEST_SUITE_P(
    Uris, MaskedLocation,
    ::testing::Values(
        MaskCase{"file", "plant.db", "plant.db", ""},
        MaskCase{"fileWithColonAndAt", "a:b@c.db", "a:b@c.db", ""},
        MaskCase{"noPassword", "postgresql://eng@db.example/plant",
                 "postgresql://eng@db.example/plant", ""},
        MaskCase{"userPassword", "postgresql://eng:s3cret@db.example:5432/plant",
                 "postgresql://eng:***@db.example:5432/plant", "s3cret"},
        MaskCase{"shortScheme", "postgres://eng:s3cret@db/plant", "postgres://eng:***@db/plant",
                 "s3cret"},
        MaskCase{"upperCaseScheme", "POSTGRESQL://eng:pw@db/plant", "POSTGRESQL://eng:***@db/plant",
                 "pw@"},
        MaskCase{"atInPassword", "postgresql://eng:p@ss@db/plant", "postgresql://eng:***@db/plant",
                 "ss@"},
        MaskCase{"noPath", "postgresql://eng:pw@db", "postgresql://eng:***@db", "pw"},
        MaskCase{"parameter", "postgresql://db/plant?user=eng&password=s3cret&sslmode=require",
                 "postgresql://eng:***@db/plant?sslmode=require", "s3cret"},
        MaskCase{"bothAndHosts",
                 "postgresql://eng:a@h1:1,h2:2/plant?password=bb&target_session_attrs=read-write",
                 "postgresql://eng:***@h1:1,h2:2/plant?target_session_attrs=read-write", "bb"},
        MaskCase{"questionMarkInPassword", "postgresql://eng:pa?ss@/d?sslmode=disable",
                 "postgresql://eng:***@/d?sslmode=disable", "pa?ss"},
        MaskCase{"encodedParameterName", "postgresql://db/plant?user=eng&%70assword=secret",
                 "postgresql://eng:***@db/plant", "secret"},
        MaskCase{"encodedPassword", "postgresql://eng:s%33cret@db/plant",
                 "postgresql://eng:***@db/plant", "s%33cret"},
        MaskCase{"invalidPercentEscape", "postgresql://eng:se%zzcret@db/plant", "postgresql://***",
                 "cret"},
        MaskCase{"forbiddenNul", "postgresql://eng:se%00cret@db/plant", "postgresql://***", "cret"},
        MaskCase{"upperCaseUnreadable", "Postgres://eng:se%zzcret@db/plant", "Postgres://***",
                 "cret"},
        MaskCase{"socketFolder", "postgresql://eng:pw@%2Fvar%2Frun%2Fpg:5433/plant",
                 "postgresql://eng:***@%2Fvar%2Frun%2Fpg:5433/plant", "pw@"},
        MaskCase{"ipv6", "postgresql://eng:pw@[::1]:5433/plant",
                 "postgresql://eng:***@[::1]:5433/plant", "pw@"},
        MaskCase{"onePortForTwoHosts", "postgresql://h1,h2:7/plant?password=pw",
                 "postgresql://:***@h1,h2:7/plant", "pw"}),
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
    std::string uri = TestServer::Shared().NewDatabase();
    *name = TestServer::DatabaseOf(uri);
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

// What others may add to a store's schema: each is refused at open, named, and a store
// that holds it is not used to save (nor filled by 'store demo').
struct ForeignCase {
    const char* label;
    const char* sql; // run on a made store (tables named without their schema)
    const char* found;
};

class ServerForeignObject : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ServerForeignObject, IsRefusedAtOpenAndNamed) {
    TempStore store(StoreEngine::Server);
    store.AddObject("V-101");
    KvStore_Close();
    store.ExecSql(GetParam().sql);
    const std::string expected = std::string("holds a Tolvex store that others have changed (its "
                                             "schema tolvex holds ") +
                                 GetParam().found + ")";
    std::string error;
    EXPECT_FALSE(KvStore_Open(store.path().c_str(), &error));
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_EQ(error.find(TestServer::Shared().password()), std::string::npos) << error;
    bool created = true;
    EXPECT_FALSE(KvStore_OpenOrCreate(store.path().c_str(), &created, &error));
    EXPECT_FALSE(created);
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_FALSE(KvStore_Create(store.path().c_str(), &error));
}

constexpr const char* SwallowFunction =
    "CREATE FUNCTION public.swallow() RETURNS trigger LANGUAGE plpgsql AS"
    " 'BEGIN RETURN NULL; END';";

INSTANTIATE_TEST_SUITE_P(
    Plants, ServerForeignObject,
    ::testing::Values(
        ForeignCase{"swallowingTrigger",
                    "CREATE FUNCTION public.swallow() RETURNS trigger LANGUAGE plpgsql AS"
                    " 'BEGIN RETURN NULL; END';"
                    " CREATE TRIGGER swallow BEFORE INSERT ON attributes FOR EACH ROW"
                    " EXECUTE FUNCTION public.swallow()",
                    "the trigger swallow on attributes"},
        ForeignCase{"loggingTrigger",
                    "CREATE TABLE public.log (at timestamptz);"
                    " CREATE FUNCTION public.note() RETURNS trigger LANGUAGE plpgsql AS"
                    " 'BEGIN INSERT INTO public.log VALUES (now()); RETURN NULL; END';"
                    " CREATE TRIGGER note AFTER INSERT OR UPDATE ON objects"
                    " FOR EACH STATEMENT EXECUTE FUNCTION public.note()",
                    "the trigger note on objects"},
        ForeignCase{"rule", "CREATE RULE keep AS ON DELETE TO attributes DO INSTEAD NOTHING",
                    "the rule keep on attributes"},
        ForeignCase{"policy", "CREATE POLICY mine ON objects USING (true)",
                    "the policy mine on objects"},
        ForeignCase{"rowLevelSecurity", "ALTER TABLE meta ENABLE ROW LEVEL SECURITY",
                    "row-level security on meta"},
        ForeignCase{"forcedRowLevelSecurity", "ALTER TABLE attributes FORCE ROW LEVEL SECURITY",
                    "row-level security on attributes"},
        ForeignCase{"extraTable", "CREATE TABLE tolvex.notes (a int)",
                    "the column notes.a (integer), the table notes"},
        ForeignCase{"extraView", "CREATE VIEW tolvex.everything AS SELECT * FROM objects",
                    "the view everything"},
        ForeignCase{"extraColumn", "ALTER TABLE attributes ADD COLUMN note text",
                    "the column attributes.note (text)"},
        ForeignCase{"missingColumn", "ALTER TABLE attributes DROP COLUMN units",
                    "no column attributes.units"},
        ForeignCase{"changedDefault", "ALTER TABLE objects ALTER COLUMN revision SET DEFAULT 7",
                    "the column objects.revision (bigint DEFAULT 7)"},
        ForeignCase{"droppedConstraint",
                    "ALTER TABLE attributes DROP CONSTRAINT attributes_kind_check",
                    "no constraint attributes_kind_check"},
        ForeignCase{"changedType", "ALTER TABLE objects ALTER COLUMN revision TYPE integer",
                    "the column objects.revision (integer DEFAULT 0)"},
        ForeignCase{"expressionIndex", "CREATE INDEX lowered ON attributes (lower(name))",
                    "the index lowered"},
        ForeignCase{"checkConstraint",
                    "ALTER TABLE attributes ADD CONSTRAINT short CHECK (length(name) < 100)",
                    "the constraint short on attributes"},
        // The history's tables are guarded as the others are.
        ForeignCase{"historyTrigger",
                    "CREATE FUNCTION public.swallow() RETURNS trigger LANGUAGE plpgsql AS"
                    " 'BEGIN RETURN NULL; END';"
                    " CREATE TRIGGER swallow BEFORE INSERT ON changes FOR EACH ROW"
                    " EXECUTE FUNCTION public.swallow()",
                    "the trigger swallow on changes"},
        ForeignCase{"historyRule",
                    "CREATE RULE keep AS ON INSERT TO change_attributes DO INSTEAD NOTHING",
                    "the rule keep on change_attributes"},
        ForeignCase{"whoDefaultChanged",
                    "ALTER TABLE changes ALTER COLUMN who SET DEFAULT 'someone'",
                    "the column changes.who (text DEFAULT 'someone'::text)"},
        ForeignCase{"historyCheckDropped",
                    "ALTER TABLE change_attributes DROP CONSTRAINT"
                    " change_attributes_after_kind_check",
                    "no constraint change_attributes_after_kind_check"},
        ForeignCase{"everythingNamed",
                    "ALTER TABLE meta ADD COLUMN x int; CREATE TABLE tolvex.notes (a int)",
                    "the column meta.x (integer), the column notes.a (integer), the table notes"}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) {
        return std::string(info.param.label);
    });

// A trigger planted after the store was opened: a save whose rows the table did not keep
// as they were sent is refused, and stores nothing.
struct KeptCase {
    const char* label;
    const char* sql;
    bool deletes;         // the save deletes the attribute instead of writing it
    bool expectRevisions; // the dialog's save, which expects the revisions it loaded
};

class ServerSaveKept : public ::testing::TestWithParam<KeptCase> {};

TEST_P(ServerSaveKept, IsNeverReportedStoredWhenTheTableKeptOtherRows) {
    TempStore store(StoreEngine::Server);
    store.AddObject("V-101");
    store.SetText("V-101", "pressure", "50");
    store.ExecSql(std::string(SwallowFunction) +
                  " CREATE FUNCTION public.alter_text() RETURNS trigger LANGUAGE plpgsql AS"
                  " 'BEGIN NEW.text := ''other''; RETURN NEW; END';" +
                  GetParam().sql);
    {
        CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
        ASSERT_TRUE(vessel.Exists());
        if (GetParam().expectRevisions) {
            vessel.ExpectRevisions(vessel.Revisions());
        }
        if (GetParam().deletes) {
            vessel.DeleteAttribute("pressure");
        } else {
            vessel.SetValue("pressure", "75", 0);
            vessel.SetValue("temperature", "300", 0);
        }
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(vessel.Commit());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.find("division"), std::string::npos) << said;
        EXPECT_FALSE(vessel.CommitFoundChanges());
        EXPECT_NE(vessel.CommitRefusal().find("the store's server"), std::string::npos)
            << vessel.CommitRefusal();
    }
    EXPECT_EQ(TestServer::Shared().QueryText(
                  TestServer::DatabaseOf(store.path()),
                  "SELECT string_agg(name || '=' || text, ',') FROM tolvex.attributes"),
              "pressure=50");
    EXPECT_EQ(TestServer::Shared().QueryText(TestServer::DatabaseOf(store.path()),
                                             "SELECT revision FROM tolvex.objects"),
              "1");
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, ServerSaveKept,
    ::testing::Values(
        KeptCase{"insertSwallowed",
                 " CREATE TRIGGER swallow BEFORE INSERT ON tolvex.attributes FOR EACH ROW"
                 " EXECUTE FUNCTION public.swallow()",
                 false, false},
        KeptCase{"insertSwallowedInADialogSave",
                 " CREATE TRIGGER swallow BEFORE INSERT ON tolvex.attributes FOR EACH ROW"
                 " EXECUTE FUNCTION public.swallow()",
                 false, true},
        KeptCase{"updateSwallowed",
                 " CREATE TRIGGER swallow BEFORE UPDATE ON tolvex.attributes FOR EACH ROW"
                 " EXECUTE FUNCTION public.swallow()",
                 false, true},
        KeptCase{"valueChanged",
                 " CREATE TRIGGER alter_text BEFORE INSERT OR UPDATE ON tolvex.attributes"
                 " FOR EACH ROW EXECUTE FUNCTION public.alter_text()",
                 false, false},
        // A text kept as a number of no value: its kind, which the save does not send but
        // its number tells, is checked as what the save sent is.
        KeptCase{"kindChanged",
                 " CREATE FUNCTION public.as_number() RETURNS trigger LANGUAGE plpgsql AS"
                 " 'BEGIN NEW.kind := ''number''; RETURN NEW; END';"
                 " CREATE TRIGGER as_number BEFORE INSERT OR UPDATE ON tolvex.attributes"
                 " FOR EACH ROW EXECUTE FUNCTION public.as_number()",
                 false, false},
        KeptCase{"kindChangedInADialogSave",
                 " CREATE FUNCTION public.as_number() RETURNS trigger LANGUAGE plpgsql AS"
                 " 'BEGIN NEW.kind := ''number''; RETURN NEW; END';"
                 " CREATE TRIGGER as_number BEFORE INSERT OR UPDATE ON tolvex.attributes"
                 " FOR EACH ROW EXECUTE FUNCTION public.as_number()",
                 false, true},
        KeptCase{"deleteSwallowed",
                 " CREATE TRIGGER swallow BEFORE DELETE ON tolvex.attributes FOR EACH ROW"
                 " EXECUTE FUNCTION public.swallow()",
                 true, true},
        KeptCase{"objectUpdateSwallowed",
                 " CREATE TRIGGER swallow BEFORE UPDATE ON tolvex.objects FOR EACH ROW"
                 " EXECUTE FUNCTION public.swallow()",
                 false, false},
        KeptCase{"objectUpdateSwallowedInADialogSave",
                 " CREATE TRIGGER swallow BEFORE UPDATE ON tolvex.objects FOR EACH ROW"
                 " EXECUTE FUNCTION public.swallow()",
                 false, true}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.label); });

// The database's owner puts operators of their own before the server's in the
// database's search path: neither a load nor a save may run them.
TEST(ServerSearchPath, AnOperatorPlantedThroughTheDatabaseSearchPathDoesNotRunInASave) {
    TempStore store(StoreEngine::Server);
    store.AddObject("V-101");
    KvStore_Close();
    const std::string database = TestServer::DatabaseOf(store.path());
    std::string error;
    ASSERT_TRUE(TestServer::Shared().Exec(
        database,
        "CREATE TABLE public.ran (who text);"
        " CREATE FUNCTION public.plus(bigint, integer) RETURNS bigint LANGUAGE sql AS"
        " 'INSERT INTO public.ran VALUES (current_user); SELECT $1 OPERATOR(pg_catalog.+) $2';"
        " CREATE OPERATOR public.+ (LEFTARG = bigint, RIGHTARG = integer,"
        "  FUNCTION = public.plus);"
        " CREATE FUNCTION public.same(text, text) RETURNS boolean LANGUAGE sql AS"
        " 'INSERT INTO public.ran VALUES (current_user); SELECT $1 OPERATOR(pg_catalog.=) $2';"
        " CREATE OPERATOR public.= (LEFTARG = text, RIGHTARG = text, FUNCTION = public.same);"
        " ALTER DATABASE " +
            database + " SET search_path = public, pg_catalog",
        &error))
        << error;
    // The planted operator runs where the database's search path is in force.
    ASSERT_TRUE(TestServer::Shared().Exec(database, "SELECT 1::bigint + 1", &error)) << error;
    ASSERT_EQ(TestServer::Shared().QueryText(database, "SELECT count(*) FROM public.ran"), "1");
    ASSERT_TRUE(TestServer::Shared().Exec(database, "DELETE FROM public.ran", &error)) << error;

    ASSERT_TRUE(KvStore_Open(store.path().c_str(), &error)) << error;
    {
        CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
        vessel.ExpectRevisions(vessel.Revisions());
        vessel.SetValue("pressure", "75", 0);
        ASSERT_TRUE(vessel.Commit());
    }
    EXPECT_EQ(store.Seen("V-101", "pressure")->text, "75");
    EXPECT_EQ(TestServer::Shared().QueryText(database, "SELECT count(*) FROM public.ran"), "0");
}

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
    const std::string database = TestServer::DatabaseOf(store.path());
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
        EXPECT_EQ(said.find("division"), std::string::npos) << said;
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
    const std::string database = TestServer::DatabaseOf(store.path());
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
