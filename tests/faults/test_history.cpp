// SPDX-License-Identifier: MIT
// The history of criteria changes as a user and a reviewer meet it, on a real store file
// and on the tests' server, through tolvex-host: the record each kind of write leaves
// (dialog OK, Reset, criteria set, revert), a set or a revert refused leaving none, rows
// changed behind Tolvex's back with the sqlite3 program or psql named by store check, a
// revert of a revert, the JSON against its schema, two saves and a Reset on V-101 taken
// back, and on a server a role granted only what saving needs, which cannot change the
// history.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "support/criteria_runs.h"
#include "support/run_program.h"
#include "support/temp_store.h"
#include "support/test_server.h"

namespace {

using nlohmann::json;

// Runs tolvex-host as a child process against a demo store made new for each test, then compares
// the history it prints with what was done. The fixture picks the store in its constructor, loads
// it in SetUp and wraps the command lines. Checks meant for both a file and a server are free
// functions that take a History&, and the thin test bodies pass in their fixture. State lives in
// the store and is read back by another child, so a revision, head or table needed later must be
// read before the next write. The history lists the newest change first, so index 0 is the write
// just made.
constexpr const char* UpperLimit2 = "DESIGN PRESSURE UPPER LIMIT RANGE 2";
// Changed compares these names whole with the attribute names in the history JSON. "edit 2 2 ..."
// in the dialog scripts changes the upper limit of range 2; the lower limit is what the Reset case
// watches.
constexpr const char* LowerLimit2 = "DESIGN PRESSURE LOWER LIMIT RANGE 2";

// Who the records of this process's children name: the account and the host name.
std::string ThisAccountAtHost() {
    // getpwuid gives null when the effective user id has no account entry; the name is then left
    // empty and the result is "@" and the host.
    const passwd* account = ::getpwuid(::geteuid());
    // The array starts zeroed and gethostname is offered one byte less than its size, so the last
    // byte stays zero and the text ends even if the name was cut without a terminator.
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, sizeof host - 1);
    return std::string(account != nullptr ? account->pw_name : "") + "@" + host;
}

// Whole milliseconds since the epoch, the same unit as a history time. With a finer start time, a
// record made in that same millisecond would read as older than the start.
long long NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The milliseconds of a history time, "2026-01-02T03:04:05.678Z".
long long MillisecondsOf(const std::string& time) {
    std::tm utc{};
    int millisecond = 0;
    // "%d" reads the fraction as a plain integer, which is right only with three digits: ".678"
    // gives 678, but ".5" would give 5, not 500.
    std::sscanf(time.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &millisecond);
    // std::tm counts years from 1900 and months from 0, so 2026-01 becomes 126 and 0.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    // timegm takes the fields as UTC, where mktime would shift them by the local zone. The cast
    // comes first so that the multiplication is done in long long.
    return static_cast<long long>(timegm(&utc)) * 1000 + millisecond;
}

// The demo store (V-101 with ranges 1 and 2 of its own) that only tolvex-host has open:
// a file, or a database of its own on the tests' server.
class History : public ::testing::Test {
public:
    // The default argument lets googletest build the plain fixture without arguments, on a file;
    // ServerHistory passes the other engine.
    explicit History(StoreEngine engine = StoreEngine::File) : engine_(engine) {
        KvStore_Close();
        // temp is already built when this body runs, so its directory can hold the file. On a
        // server store_ is a connection string that psql accepts too, as the Psql helper relies
        // on.
        store_ = engine == StoreEngine::File ? temp.dir() + "/demo.db"
                                             : TestServer::Shared().NewDatabase();
    }

    // Who the records of this process's children name: the account and the host name on
    // a file, the role the server authenticated on a server.
    std::string ExpectedWho() const {
        if (engine_ == StoreEngine::File) {
            return ThisAccountAtHost();
        }
        // session_user is the role that logged in, and SET ROLE does not change it. The question
        // goes over the test server's own connection, so the answer fits children that log in with
        // the same role; the test with a role of its own compares with that role's name instead.
        return TestServer::Shared()
            .QueryText(TestServer::DatabaseOf(store_), "SELECT session_user")
            .value_or("");
    }

    // A fatal failure here keeps googletest from running the test body, so no test goes on with a
    // store that was not filled.
    void SetUp() override { ASSERT_EQ(Run({"store", "demo"}).exitCode, 0); }

    ProgramResult Run(const std::vector<std::string>& args,
                      const std::optional<std::string>& input = std::nullopt) {
        return RunOnStore(store_, args, input);
    }

    // The pressure dialog of V-101 run with `script`.
    ProgramResult Dialog(const std::string& script) {
        return Run({"open", "pressure", "--object", "V-101", "--script", "-"}, script);
    }

    ProgramResult Revert(long long to) {
        return Run(
            {"criteria", "revert", "V-101", "--kind", "pressure", "--to", std::to_string(to)});
    }

    // criteria set of V-101 with the shown table changed by `change`.
    ProgramResult SetChanged(const std::function<void(json&)>& change) {
        // The document starts as the table now shown, so what `change` touches is the only
        // difference between the stored table and the one sent back on standard input.
        json document = ShownPressureCriteria(store_, "V-101");
        change(document);
        return Run({"criteria", "set", "V-101", "--kind", "pressure", "--from", "-"},
                   document.dump());
    }

    json HistoryJson(const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"history", "V-101", "--format", "json"};
        args.insert(args.end(), more.begin(), more.end());
        const ProgramResult result = Run(args);
        // ASSERT cannot be used in a function that returns a value. After a failed run the parse
        // below throws if the output is not JSON, and that ends the test as well.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return json::parse(result.out);
    }

    // at(0) throws on an empty list, so this needs a history with at least one change; the demo
    // store already gives V-101 one.
    json Newest() { return HistoryJson().at("changes").at(0); }

    long long NewestRevision() { return Newest().at("revision").get<long long>(); }

    json Shown() { return ShownPressureCriteria(store_, "V-101"); }

    // The attribute `name` of a change, null when the change did not change it.
    static json Changed(const json& change, const std::string& name) {
        for (const json& attribute : change.at("attributes")) {
            if (attribute.at("name") == name) {
                return attribute;
            }
        }
        // A null JSON value means the change has no such attribute. That differs from an attribute
        // found with a null "before" or "after", which had no value on that side.
        return nullptr;
    }

    ProgramResult Check() { return Run({"store", "check"}); }

    // Declared first, so it is built before the other members and destroyed after them.
    TempStore temp;
    StoreEngine engine_;
    std::string store_;
};

// The same on a server.
class ServerHistory : public History {
public:
    ServerHistory() : History(StoreEngine::Server) {}

    // Runs SQL on the store with the psql program, as the server's superuser.
    void Psql(const std::string& sql, const std::string& uri = {}) {
        // -X keeps a personal psqlrc from altering the session. Statements in one -c string go to
        // the server as one request and so, without a BEGIN of their own, as one transaction: a
        // role and its grants are made together or not at all.
        const ProgramResult ran = RunProgram("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d",
                                                      uri.empty() ? store_ : uri, "-c", sql});
        // A fatal failure returns from this helper only; a caller that must not go on has to ask
        // HasFatalFailure, as ExpectTamperingNamed does.
        ASSERT_EQ(ran.exitCode, 0) << ran.err;
    }
};

// ---- the record of each kind of write -------------------------------------------------

struct WriteCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from the other cases.
    const char* name;
    std::function<void(History&)> prepare; // null for nothing
    // Takes the base fixture, so one case serves the file and the server suites alike.
    std::function<ProgramResult(History&)> write;
    const char* what;
    const char* attribute;
    json before; // the attribute's text before; null for none
    json after;
    // googletest finds this through the argument's type and prints the case's name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }
};

// The write of the case, and its record as the history shows it.
void ExpectRecordOfTheWrite(History& h, const WriteCase& c) {
    if (c.prepare) {
        c.prepare(h);
    }
    // Read after the preparation, so that its own record is not taken for the write under test. In
    // the Revert case the demo is revision 1, the preparing save makes 2, and the revert must be
    // 3.
    const long long revisionBefore = h.NewestRevision();
    const std::string headBefore = h.HistoryJson().at("head");
    const long long start = NowMilliseconds();
    const ProgramResult result = c.write(h);
    // start and end enclose the child's whole run, so the record's time must lie between them,
    // both ends included. This needs the child and the test to read the same clock.
    const long long end = NowMilliseconds();
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;

    const json history = h.HistoryJson();
    const json& change = history.at("changes").at(0);
    EXPECT_EQ(change.at("revision"), revisionBefore + 1);
    EXPECT_EQ(change.at("what"), c.what);
    EXPECT_EQ(change.at("kind"), "pressure");
    EXPECT_EQ(change.at("who"), h.ExpectedWho());
    EXPECT_EQ(change.at("program"), "tolvex-host");
    EXPECT_FALSE(change.at("version").get<std::string>().empty());
    const long long time = MillisecondsOf(change.at("time"));
    EXPECT_GE(time, start);
    EXPECT_LE(time, end);
    // This and the next check tie the record into the chain: it points back to the head from
    // before the write, and its own hash is the new head.
    EXPECT_EQ(change.at("previousHash"), headBefore);
    EXPECT_EQ(history.at("head"), change.at("hash"));
    const json attribute = History::Changed(change, c.attribute);
    ASSERT_FALSE(attribute.is_null()) << change.dump(2);
    // A side without a value is null and has no "text" to ask for, so it is turned into a null
    // JSON first. For DialogReset the before side gives "75.000000" and the after side null,
    // matching the nullptr in the case.
    EXPECT_EQ(attribute.at("before").is_null() ? json() : attribute.at("before").at("text"),
              c.before);
    EXPECT_EQ(attribute.at("after").is_null() ? json() : attribute.at("after").at("text"), c.after);
    // One record per write, and the chains sound.
    EXPECT_EQ(h.HistoryJson({"--since", "2000-01-01"}).at("changes").size(),
              h.HistoryJson().at("changes").size());
    const ProgramResult check = h.Check();
    EXPECT_EQ(check.exitCode, 0) << check.err;
}

class RecordOfAWrite : public History, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(RecordOfAWrite, NamesWhoWhenWhatAndTheValuesBeforeAndAfter) {
    ExpectRecordOfTheWrite(*this, GetParam());
}

class ServerRecordOfAWrite : public ServerHistory,
                             public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ServerRecordOfAWrite, NamesTheServersRoleWhenWhatAndTheValuesBeforeAndAfter) {
    ExpectRecordOfTheWrite(*this, GetParam());
}

// The texts are compared as strings, so their form counts: the demo's limit reads "150.000000",
// while a typed 120 reads "120" and a revert to the demo's table writes "150".
const auto EveryWrite = ::testing::Values(
    WriteCase{"DialogOk", nullptr, [](History& h) { return h.Dialog("edit 2 2 120\nclick OK\n"); },
              "save", UpperLimit2, "150.000000", "120"},
    WriteCase{"DialogReset", nullptr, [](History& h) { return h.Dialog("click Reset\n"); }, "reset",
              LowerLimit2, "75.000000", nullptr},
    WriteCase{"CriteriaSet", nullptr,
              [](History& h) {
                  return h.SetChanged([](json& document) {
                      // The array counts from 0, so index 1 is range 2. The next line gives range
                      // 3 the same value as its lower limit, so range 3 begins at 130, where range
                      // 2 now ends.
                      document["ranges"][1]["upper"]["value"] = 130.0;
                      document["ranges"][2]["lower"]["value"] = 130.0;
                  });
              },
              "set", UpperLimit2, "150.000000", "130"},
    // Back to the demo's table (revision 1) after a save.
    WriteCase{"Revert",
              [](History& h) { EXPECT_EQ(h.Dialog("edit 2 2 120\nclick OK\n").exitCode, 0); },
              [](History& h) { return h.Revert(1); }, "revert", UpperLimit2, "120", "150"});

std::string WriteCaseName(const ::testing::TestParamInfo<WriteCase>& info) {
    return info.param.name;
}

// The two suites share one list, and the case name ends the test name, as in
// Writes/RecordOfAWrite.NamesWhoWhenWhatAndTheValuesBeforeAndAfter/DialogOk.
INSTANTIATE_TEST_SUITE_P(Writes, RecordOfAWrite, EveryWrite, WriteCaseName);
INSTANTIATE_TEST_SUITE_P(Writes, ServerRecordOfAWrite, EveryWrite, WriteCaseName);

// ---- writes refused leave no record ---------------------------------------------------

void ExpectSetRefusedByValidationLeavesNoRecord(History& h) {
    // The whole document is kept, not just the number of changes, so a moved head or an altered
    // older record would show up too.
    const json before = h.HistoryJson();
    const ProgramResult result = h.SetChanged([](json& document) {
        document["ranges"][1]["upper"]["value"] = 10.0; // below its lower limit
        // Moved along with the upper limit, so that range 3 still begins where range 2 ends. Range
        // 2 itself then runs from the demo's 75 down to 10.
        document["ranges"][2]["lower"]["value"] = 10.0;
    });
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_EQ(h.HistoryJson(), before);
}

TEST_F(History, SetRefusedByValidationLeavesNoRecord) {
    ExpectSetRefusedByValidationLeavesNoRecord(*this);
}

TEST_F(ServerHistory, SetRefusedByValidationLeavesNoRecord) {
    ExpectSetRefusedByValidationLeavesNoRecord(*this);
}

TEST_F(History, RevertToARevisionItDoesNotHoldIsRefusedAndLeavesNoRecord) {
    const json before = HistoryJson();
    const ProgramResult result = Revert(999);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("has no change of revision 999"), std::string::npos) << result.err;
    EXPECT_EQ(Lines(result.err).size(), 1U) << result.err;
    EXPECT_EQ(HistoryJson(), before);
}

// ---- rows changed behind Tolvex's back -------------------------------------------------

struct TamperCase {
    const char* name;
    const char* sql; // run by the sqlite3 program; {R} is the second save's revision
    // Text that store check must print; {R} is filled in here as it is in the SQL.
    const char* says;
    friend void PrintTo(const TamperCase& c, std::ostream* out) { *out << c.name; }
};

// Three saves, the case's SQL run by `change` ({R} filled in), then store check.
void ExpectTamperingNamed(History& h, const TamperCase& c,
                          const std::function<void(const std::string&)>& change) {
    // Three saves put the record to be changed in the middle, with one before it and one after it.
    // The second save takes the limit from 120 to 125, the texts that the SQL of the value cases
    // looks for.
    ASSERT_EQ(h.Dialog("edit 2 2 120\nclick OK\n").exitCode, 0);
    ASSERT_EQ(h.Dialog("edit 2 2 125\nclick OK\n").exitCode, 0);
    ASSERT_EQ(h.Dialog("edit 2 2 130\nclick OK\n").exitCode, 0);
    // The store must pass before the change; otherwise the complaint expected below could have
    // another cause.
    ASSERT_EQ(h.Check().exitCode, 0);
    // One before the newest is the second save: with the demo at revision 1 the saves are 2, 3 and
    // 4, and {R} becomes 3.
    const std::string revision = std::to_string(h.NewestRevision() - 1);
    const auto filled = [&revision](std::string text) {
        // Replaces each {R} in turn. The loop ends because the digits put in never form a new
        // placeholder.
        for (std::size_t at; (at = text.find("{R}")) != std::string::npos;) {
            text.replace(at, 3, revision);
        }
        return text;
    };
    change(filled(c.sql));
    // An ASSERT inside `change` leaves only that function, so without this test the check would
    // run on rows that may not have been changed.
    if (::testing::Test::HasFatalFailure()) {
        return;
    }

    const ProgramResult check = h.Check();
    EXPECT_EQ(check.exitCode, 1) << check.out;
    // Exactly one line: a single altered record must not set off further complaints about the
    // records around it.
    EXPECT_EQ(Lines(check.err).size(), 1U) << check.err;
    EXPECT_NE(check.err.find("V-101@Design Criteria (user 1)"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find(filled(c.says)), std::string::npos) << check.err;
}

class RowChangedBehindTolvex : public History, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(RowChangedBehindTolvex, IsNamedByStoreCheckWithItsObjectAndRecord) {
    ExpectTamperingNamed(*this, GetParam(), [this](const std::string& sql) {
        const ProgramResult changed = RunProgram("sqlite3", {store_, sql});
        ASSERT_EQ(changed.exitCode, 0) << changed.err;
    });
}

class ServerRowChangedBehindTolvex : public ServerHistory,
                                     public ::testing::WithParamInterface<TamperCase> {};

TEST_P(ServerRowChangedBehindTolvex, WithPsqlIsNamedByStoreCheckWithItsObjectAndRecord) {
    ExpectTamperingNamed(*this, GetParam(), [this](const std::string& sql) { Psql(sql); });
}

// The server's tables are in the schema tolvex; its records are by object, so each
// revision names one record of V-101.
INSTANTIATE_TEST_SUITE_P(
    Tampering, ServerRowChangedBehindTolvex,
    ::testing::Values(
        TamperCase{"ValueAfter",
                   "UPDATE tolvex.change_attributes SET after_text = '140' WHERE change_id ="
                   " (SELECT c.id FROM tolvex.changes c JOIN tolvex.objects o ON o.id ="
                   " c.object_id WHERE o.name = 'V-101' AND c.revision = {R})"
                   " AND after_text = '125'",
                   "the change record of revision {R} does not match its hash"},
        TamperCase{"Who",
                   "UPDATE tolvex.changes SET who = 'someone' WHERE revision = {R} AND object_id ="
                   " (SELECT id FROM tolvex.objects WHERE name = 'V-101')",
                   "the change record of revision {R} does not match its hash"},
        TamperCase{"RecordRemoved",
                   "DELETE FROM tolvex.changes WHERE revision = {R} AND object_id ="
                   " (SELECT id FROM tolvex.objects WHERE name = 'V-101')",
                   "does not follow revision"},
        TamperCase{"HeadMoved",
                   "UPDATE tolvex.objects SET history_head = (SELECT previous_hash FROM"
                   " tolvex.changes c WHERE c.object_id = objects.id ORDER BY revision DESC"
                   " LIMIT 1) WHERE name = 'V-101'",
                   "the head of its history is not its newest record's hash"}),
    [](const ::testing::TestParamInfo<TamperCase>& info) { return std::string(info.param.name); });

// A changed field no longer fits its record's hash, and swapping the first two characters of the
// hash itself gives the same complaint. Removing a middle record shows as a gap before the record
// that follows it. Nothing follows the newest record, so its removal shows only against the head
// kept with the object. TimeMoved takes off 86400000 ms, which is 24 × 60 × 60 × 1000, one day.
INSTANTIATE_TEST_SUITE_P(
    Tampering, RowChangedBehindTolvex,
    ::testing::Values(
        TamperCase{"ValueAfter",
                   "UPDATE change_attributes SET after_text = '140' WHERE change_id ="
                   " (SELECT id FROM changes WHERE revision = {R}) AND after_text = '125';",
                   "the change record of revision {R} does not match its hash"},
        TamperCase{"ValueBefore",
                   "UPDATE change_attributes SET before_text = '100' WHERE change_id ="
                   " (SELECT id FROM changes WHERE revision = {R}) AND before_text = '120';",
                   "the change record of revision {R} does not match its hash"},
        TamperCase{"Who", "UPDATE changes SET who = 'someone@else' WHERE revision = {R};",
                   "the change record of revision {R} does not match its hash"},
        TamperCase{"TimeMoved",
                   "UPDATE changes SET time_ms = time_ms - 86400000 WHERE revision = {R};",
                   "the change record of revision {R} does not match its hash"},
        TamperCase{"AttributeRemoved",
                   "DELETE FROM change_attributes WHERE change_id ="
                   " (SELECT id FROM changes WHERE revision = {R});",
                   "the change record of revision {R} does not match its hash"},
        TamperCase{"RecordRemoved",
                   "DELETE FROM change_attributes WHERE change_id ="
                   " (SELECT id FROM changes WHERE revision = {R});"
                   " DELETE FROM changes WHERE revision = {R};",
                   "does not follow revision"},
        TamperCase{"NewestRecordRemoved",
                   "DELETE FROM change_attributes WHERE change_id ="
                   " (SELECT max(id) FROM changes);"
                   " DELETE FROM changes WHERE id = (SELECT max(id) FROM changes);",
                   "the head of its history is not its newest record's hash"},
        TamperCase{"RecordRehashed",
                   "UPDATE changes SET who = 'someone@else', hash = 'ab' || substr(hash, 3)"
                   " WHERE revision = {R};",
                   "the change record of revision {R} does not match its hash"}),
    [](const ::testing::TestParamInfo<TamperCase>& info) { return std::string(info.param.name); });

// ---- going back ------------------------------------------------------------------------

TEST_F(History, RevertOfARevertGivesBackTheTableItUndid) {
    const long long demo = NewestRevision();
    ASSERT_EQ(Dialog("edit 2 2 120\nclick OK\n").exitCode, 0);
    const long long saved = NewestRevision();
    const json savedTable = Shown();
    ASSERT_EQ(Revert(demo).exitCode, 0);
    // Shows that the first revert really changed the table; without it the last comparison would
    // also pass if neither revert did anything.
    EXPECT_NE(Shown(), savedTable);
    // The target is a save that has already been undone. With the demo at revision 1 and the save
    // at 2, the first revert is 3 and this one 4: going back adds a record and drops none.
    const ProgramResult again = Revert(saved);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(Shown(), savedTable);
    const json changes = HistoryJson({"--kind", "pressure"}).at("changes");
    // The save and the two reverts. The record that came with the demo store is in the unfiltered
    // history but not under this kind.
    ASSERT_EQ(changes.size(), 3U);
    EXPECT_EQ(changes[0].at("what"), "revert");
    EXPECT_EQ(changes[1].at("what"), "revert");
    EXPECT_EQ(Check().exitCode, 0);
}

TEST_F(History, TableOfARevisionIsTheCriteriaShowDocumentOfThen) {
    ASSERT_EQ(Dialog("edit 2 2 120\nclick OK\n").exitCode, 0);
    const long long first = NewestRevision();
    const json firstTable = Shown();
    // A second save moves the current table away from the one asked for, so an answer built from
    // the present values would fail the comparison.
    ASSERT_EQ(Dialog("edit 2 2 125\nclick OK\n").exitCode, 0);
    const ProgramResult then = Run({"history", "V-101", "--kind", "pressure", "--revision",
                                    std::to_string(first), "--format", "json"});
    ASSERT_EQ(then.exitCode, 0) << then.err;
    EXPECT_EQ(json::parse(then.out), firstTable);
    EXPECT_NE(Shown(), firstTable);
}

// ---- reading it --------------------------------------------------------------------------

TEST_F(History, JsonIsValidAgainstItsSchema) {
    ASSERT_EQ(Dialog("edit 2 2 120\nclick OK\n").exitCode, 0);
    // With a Reset beside the save, the document also holds values that have no text after, so the
    // schema is tried on nulls as well.
    ASSERT_EQ(Dialog("click Reset\n").exitCode, 0);
    const std::string file = temp.dir() + "/history.json";
    WriteFileBytes(file, HistoryJson().dump());
    // With -c the arguments start at sys.argv[1], first the schema and then the document. The
    // schema is checked before it is used; a failure in either step raises, which gives a nonzero
    // exit and a traceback in the error output. python3 needs the jsonschema module for this.
    const std::string check =
        "import json, sys, jsonschema\n"
        "schema = json.load(open(sys.argv[1]))\n"
        "jsonschema.Draft202012Validator.check_schema(schema)\n"
        "jsonschema.Draft202012Validator(schema).validate(json.load(open(sys.argv[2])))\n";
    const ProgramResult valid = RunProgram(
        "python3",
        {"-c", check, std::string(TOLVEX_SOURCE_DIR) + "/schema/history.schema.json", file});
    EXPECT_EQ(valid.exitCode, 0) << valid.err;
}

TEST_F(History, HeadIsTheNewestRecordsHash) {
    ASSERT_EQ(Dialog("edit 2 2 120\nclick OK\n").exitCode, 0);
    const ProgramResult head = Run({"history", "V-101", "--head"});
    ASSERT_EQ(head.exitCode, 0);
    EXPECT_EQ(head.out, Newest().at("hash").get<std::string>() + "\n");
}

TEST_F(History, LimitAndSinceKeepTheNewest) {
    ASSERT_EQ(Dialog("edit 2 2 120\nclick OK\n").exitCode, 0);
    ASSERT_EQ(Dialog("edit 2 2 125\nclick OK\n").exitCode, 0);
    const json all = HistoryJson().at("changes");
    const json limited = HistoryJson({"--limit", "1"}).at("changes");
    ASSERT_EQ(limited.size(), 1U);
    EXPECT_EQ(limited[0], all[0]);
    // A date after all changes gives an empty list and still exit code 0, which HistoryJson
    // checks.
    EXPECT_TRUE(HistoryJson({"--since", "2999-01-01"}).at("changes").empty());
}

// Two dialog saves and a Reset on V-101, listed with who, when and the values before and
// after; a revert to the first save gives its table back and is listed as a fourth change.
void ExpectTwoSavesAndAResetTakenBack(History& h) {
    ASSERT_EQ(h.Dialog("edit 2 2 120\nclick OK\n").exitCode, 0);
    const long long first = h.NewestRevision();
    const json firstTable = h.Shown();
    ASSERT_EQ(h.Dialog("edit 2 2 125\nclick OK\n").exitCode, 0);
    ASSERT_EQ(h.Dialog("click Reset\n").exitCode, 0);

    const ProgramResult listed = h.Run({"history", "V-101", "--kind", "pressure"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::vector<std::string> lines = Lines(listed.out);
    ASSERT_EQ(lines.size(), 4U) << listed.out; // the heading and three changes
    const std::string who = h.ExpectedWho();
    EXPECT_NE(lines[1].find("reset"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("75.000000 \u2192 (none) PSIA"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("120 \u2192 125 PSIA"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("150.000000 \u2192 120 PSIA"), std::string::npos) << lines[3];
    for (std::size_t line = 1; line < lines.size(); ++line) {
        EXPECT_NE(lines[line].find(who), std::string::npos) << lines[line];
        EXPECT_NE(lines[line].find("Z "), std::string::npos) << lines[line]; // a UTC time
    }

    // Goes back over both the second save and the Reset, so values that the Reset removed have to
    // return as well.
    const ProgramResult reverted = h.Revert(first);
    ASSERT_EQ(reverted.exitCode, 0) << reverted.err;
    EXPECT_EQ(h.Shown(), firstTable);
    const json changes = h.HistoryJson({"--kind", "pressure"}).at("changes");
    ASSERT_EQ(changes.size(), 4U);
    EXPECT_EQ(changes[0].at("what"), "revert");
    EXPECT_EQ(h.Check().exitCode, 0);
}

TEST_F(History, TwoSavesAndAResetAreListedAndTheFirstSaveComesBack) {
    ExpectTwoSavesAndAResetTakenBack(*this);
}

TEST_F(ServerHistory, TwoSavesAndAResetAreListedAndTheFirstSaveComesBack) {
    ExpectTwoSavesAndAResetTakenBack(*this);
}

// ---- a role that saves, granted what the README gives it ------------------------------

// The grants of the README for a role that saves (its name `{ROLE}`): the history is
// append-only for it.
constexpr const char* SavingRoleGrants =
    "GRANT USAGE ON SCHEMA tolvex TO {ROLE};"
    " GRANT SELECT ON tolvex.meta TO {ROLE};"
    " GRANT SELECT, UPDATE (revision, history_head) ON tolvex.objects TO {ROLE};"
    " GRANT SELECT, INSERT, UPDATE, DELETE ON tolvex.attributes TO {ROLE};"
    " GRANT SELECT, INSERT (object_id, revision, kind, what, time_ms, program, version,"
    " previous_hash, hash) ON tolvex.changes TO {ROLE};"
    " GRANT SELECT, INSERT ON tolvex.change_attributes TO {ROLE};";

TEST_F(ServerHistory, ARoleThatSavesRecordsAndRevertsAndCannotChangeTheHistory) {
    const std::string database = TestServer::DatabaseOf(store_);
    // Roles belong to the whole server, not to one database, so the name is built from this test's
    // own database. It goes into the SQL unquoted and is later compared with `who`; PostgreSQL
    // folds unquoted names to lower case, so it must be lower case already.
    const std::string role = "saver_" + database;
    const std::string password = "pw_" + database;
    std::string grants = SavingRoleGrants;
    for (std::size_t at; (at = grants.find("{ROLE}")) != std::string::npos;) {
        grants.replace(at, 6, role);
    }
    Psql("CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'; " + grants);
    const std::string asSaver = "postgresql://" + role + ":" + password +
                                "@127.0.0.1:" + std::to_string(TestServer::Shared().port()) + "/" +
                                database;
    const auto asTheSaver = [&asSaver](const std::vector<std::string>& args,
                                       const std::optional<std::string>& input = std::nullopt) {
        return RunOnStore(asSaver, args, input);
    };

    const long long demo = NewestRevision();
    const ProgramResult saved = asTheSaver(
        {"open", "pressure", "--object", "V-101", "--script", "-"}, "edit 2 2 120\nclick OK\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    const ProgramResult reverted = asTheSaver(
        {"criteria", "revert", "V-101", "--kind", "pressure", "--to", std::to_string(demo)});
    ASSERT_EQ(reverted.exitCode, 0) << reverted.err;
    const ProgramResult listed = asTheSaver({"history", "V-101", "--format", "json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const json changes = json::parse(listed.out).at("changes");
    // At least two, not exactly two: this list is not filtered by kind, so it also holds what came
    // with the demo store.
    ASSERT_GE(changes.size(), 2U);
    EXPECT_EQ(changes[0].at("what"), "revert");
    EXPECT_EQ(changes[0].at("who"), role);
    EXPECT_EQ(changes[1].at("what"), "save");
    EXPECT_EQ(changes[1].at("who"), role);
    const ProgramResult checked = asTheSaver({"store", "check"});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;

    // What the role may not do to the history, each refused by the server.
    const char* const refused[] = {
        "UPDATE tolvex.changes SET what = 'save'",
        "DELETE FROM tolvex.changes",
        "UPDATE tolvex.change_attributes SET after_text = '1'",
        "DELETE FROM tolvex.change_attributes",
        // Nor claim another name: `who` is the server's to fill.
        "INSERT INTO tolvex.changes (object_id, revision, kind, what, time_ms, who, program,"
        " version, previous_hash, hash) SELECT id, 99, 'pressure', 'save', 0, 'tolvex', 'x',"
        " '1', '', '' FROM tolvex.objects WHERE name = 'V-101'",
    };
    // The INSERT is refused because it names `who`, a column left out of the role's INSERT grant;
    // the other four need UPDATE or DELETE, which the role lacks on both history tables.
    for (const char* sql : refused) {
        const ProgramResult ran =
            RunProgram("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", asSaver, "-c", sql});
        EXPECT_NE(ran.exitCode, 0) << sql;
        // A nonzero exit alone could also come from a failed login or a mistake in the SQL, so the
        // reason is checked too.
        EXPECT_NE(ran.err.find("permission denied"), std::string::npos) << sql << ": " << ran.err;
    }
    // Read over the store's own connection and compared with what the role listed before its
    // attempts, so any row that got through would show.
    EXPECT_EQ(HistoryJson().at("changes"), changes);
    EXPECT_EQ(Check().exitCode, 0);
    // The server does not drop a role that still holds privileges; DROP OWNED takes back its
    // grants in this database first.
    Psql("DROP OWNED BY " + role + "; DROP ROLE " + role);
}

} // namespace
