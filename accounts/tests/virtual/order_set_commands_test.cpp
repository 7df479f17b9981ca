// A virtual account's commands on the process's stop positions and condition orders, over the
// real database service: removal, suspension and resumption with their messages and lines,
// listing and queries, and ids that must not lead outside the database's folder.
#include <filesystem>
#include <mutex>
#include <utility>

#include "vaccount_fixture.h"
#include "virtual/ordersets/OrderSetRegistry.h"

namespace vaccounttest {
namespace {

using Veko::Account::OrderSetRegistry;

// Drives a virtual account through Invoke by function name and checks what each command leaves
// behind: the stored record, the bodies posted to a handler registered on the message centre, and
// the log lines. Records are seeded and read back directly through the database service, so only
// the commands under test produce messages and lines. Reading the bodies or the lines also empties
// them, so each check covers just the commands run since the previous one.
class PostedBodies : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        // Shares the lock with Taken, so a body arriving on another thread falls wholly into one
        // batch or the next.
        std::lock_guard guard(m_lock);
        bodies.emplace_back(msgId, payload);
    }
    std::vector<std::pair<std::uint32_t, Json::Value>> Taken()
    {
        std::lock_guard guard(m_lock);
        // Leaves an empty list behind; a second call with nothing posted in between returns no
        // bodies.
        return std::exchange(bodies, {});
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<std::uint32_t, Json::Value>> bodies;
};

// A message outside this list never reaches the collector, so an empty Taken() speaks only for
// these five ids.
constexpr std::uint32_t SetMessages[] = { 58007193, 58007155, 58007180, 58007174, 58007158 };

class OrderSetCommands : public ::testing::Test {
protected:
    OrderSetCommands()
    {
        for (const std::uint32_t msgId : SetMessages) stage.centre->Register(msgId, posted);
        account->SetAccountID(VAccountID(L"V1"));
    }
    // The registry is process-wide and its sets keep the database they were made with, so they
    // must go before the next test builds its own stage. This body runs while the stage member is
    // still alive.
    ~OrderSetCommands() override { OrderSetRegistry::Destroy(); }

    // Serves both databases. The one contract supplies the two codes that the log lines end with,
    // and the record starts out running.
    static Json::Value StopRecord(const wchar_t* id, const wchar_t* exchange, const wchar_t* contract)
    {
        Json::Value contracts(Json::arrayValue);
        contracts.append(Record({ { L"ExchangeCode", exchange }, { L"ContractCode", contract } }));
        return Record({ { L"Id", id }, { L"Contracts", contracts }, { L"Status", Record({ { L"IsRunning", true } }) } });
    }
    // The unit is named by the record's own Id, which has to be there as a string.
    void Store(const wchar_t* database, const Json::Value& record)
    {
        stage.database->OpenStorage(database, Json::Value())->OpenUnit(record[L"Id"].asString(), Json::Value())->SetData(record);
    }
    // Gives null for an id that has no record, which is how the tests see a removal.
    Json::Value Stored(const wchar_t* database, const std::wstring& id)
    {
        return stage.database->OpenStorage(database, Json::Value())->OpenUnit(id, Json::Value())->GetData();
    }
    Json::Value Run(const wchar_t* function, const Json::Value& parameters)
    {
        return account->Invoke(function, parameters, Json::Value());
    }
    // The set lines (category "VAccountMgr2") as "tag text".
    std::vector<std::wstring> SetLines()
    {
        std::vector<std::wstring> lines;
        for (const auto& line : stage.log->lines) {
            if (line.module != L"VAccountMgr2") continue;
            EXPECT_EQ(line.logger, 1000);
            EXPECT_EQ(line.level, 40);
            lines.push_back(std::to_wstring(line.tag) + L" " + line.text);
        }
        // Drops the lines of other modules too, including those skipped above.
        stage.log->lines.clear();
        return lines;
    }

    // Declaration order matters: the stage is built from the folder's path, and destruction in
    // reverse releases the account and the handler before the stage, and the folder last.
    shellkit::InstallFolder folder { "vsetcmd_" };
    accounttest::StorageStage stage { folder.Root() / "user" };
    Handle<PostedBodies> posted { new PostedBodies };
    Handle<BaseVirtualAccount> account { new BaseVirtualAccount };
};

using Posts = std::vector<std::pair<std::uint32_t, Json::Value>>;

TEST_F(OrderSetCommands, RemovingALoggedRecordPostsOnlyForConditionOrders)
{
    Store(L"ConditionList", StopRecord(L"C1", L"SHFE", L"rb2705"));
    Store(L"StopPositionList", StopRecord(L"S1", L"DCE", L"m2709"));

    EXPECT_TRUE(Run(L"RemoveConditionOrder", Record({ { L"Id", L"C1" } })).isNull());
    EXPECT_EQ(posted->Taken(), Posts({ { 58007180, Record({ { L"Id", L"C1" } }) } }));
    // The codes stand only in the record, so the command has to read them before it deletes it.
    EXPECT_EQ(SetLines(), std::vector<std::wstring>({ L"2001 删除|C1|SHFE|rb2705" }));
    EXPECT_TRUE(Stored(L"ConditionList", L"C1").isNull());

    Run(L"RemoveStopPosition", Record({ { L"Id", L"S1" } }));
    // Removing a stop position still writes its line, with tag 2002 instead of 2001, but posts
    // none of the registered messages.
    EXPECT_TRUE(posted->Taken().empty());
    EXPECT_EQ(SetLines(), std::vector<std::wstring>({ L"2002 删除|S1|DCE|m2709" }));
    EXPECT_TRUE(Stored(L"StopPositionList", L"S1").isNull());
}

TEST_F(OrderSetCommands, SuspendAndResumeSetTheRunningFlagAndAnnounceIt)
{
    Store(L"ConditionList", StopRecord(L"C1", L"SHFE", L"rb2705"));
    Store(L"StopPositionList", StopRecord(L"S1", L"DCE", L"m2709"));
    struct Case {
        const wchar_t* function;
        const wchar_t* database;
        const wchar_t* id;
        std::uint32_t message;
        bool running;
        std::wstring line;
    };
    // Each suspend comes before its resume because the records are stored running: suspending
    // turns true to false, and resuming then has a false to turn back. In the other order the
    // resume would pass without changing anything.
    for (const Case& c : { Case { L"SuspendStopPosition", L"StopPositionList", L"S1", 58007193, false, L"2002 暂停|S1|DCE|m2709" },
                           Case { L"ResumeStopPosition", L"StopPositionList", L"S1", 58007155, true, L"2002 恢复|S1|DCE|m2709" },
                           Case { L"SuspendConditionOrder", L"ConditionList", L"C1", 58007174, false, L"2001 暂停|C1|SHFE|rb2705" },
                           Case { L"ResumeConditionOrder", L"ConditionList", L"C1", 58007158, true, L"2001 恢复|C1|SHFE|rb2705" } }) {
        SCOPED_TRACE(platform::WideToUtf8(c.function));
        // Taken from the record just before the command, with one flag changed, so a command that
        // touches any other field fails the comparison.
        Json::Value expected = Stored(c.database, c.id);
        expected[L"Status"][L"IsRunning"] = c.running;
        EXPECT_TRUE(Run(c.function, Record({ { L"Id", c.id } })).isNull());
        EXPECT_EQ(posted->Taken(), Posts({ { c.message, Record({ { L"Id", c.id } }) } }));
        EXPECT_EQ(SetLines(), std::vector<std::wstring>({ c.line }));
        EXPECT_EQ(Stored(c.database, c.id), expected);
    }
}

TEST_F(OrderSetCommands, AnIdNoRecordHasStillGetsItsMessageAndALineWithEmptyCodes)
{
    struct Case {
        Json::Value parameters;
        std::wstring id;
    };
    // A number, a missing Id, a bare string and null all count as the empty id; the command still
    // runs to its end.
    for (const Case& c : { Case { Record({ { L"Id", L"nope" } }), L"nope" }, Case { Record({ { L"Id", 42 } }), L"" },
                           Case { Record({}), L"" }, Case { Json::Value(L"Id"), L"" }, Case { Json::Value(), L"" } }) {
        SCOPED_TRACE(platform::WideToUtf8(c.parameters.toFastString()));
        Run(L"SuspendConditionOrder", c.parameters);
        EXPECT_EQ(posted->Taken(), Posts({ { 58007174, Record({ { L"Id", c.id } }) } }));
        // With no record both codes are empty: "nope" gives "2001 暂停|nope||" and the empty id
        // gives "2001 暂停|||".
        EXPECT_EQ(SetLines(), std::vector<std::wstring>({ L"2001 暂停|" + c.id + L"||" }));
    }
    // Function names are matched by case, so the lower-case spelling runs no command.
    Run(L"suspendconditionorder", Record({ { L"Id", L"nope" } }));
    EXPECT_TRUE(posted->Taken().empty());
    EXPECT_TRUE(SetLines().empty());
}

TEST_F(OrderSetCommands, EnumAndQueryReadTheSet)
{
    // With nothing stored the answer is null, not an empty array, so callers must accept both.
    EXPECT_TRUE(Run(L"EnumStopPosition", Json::Value()).isNull());
    Store(L"StopPositionList", StopRecord(L"S1", L"DCE", L"m2709"));
    Store(L"StopPositionList", StopRecord(L"S2", L"SHFE", L"rb2705"));
    Store(L"ConditionList", StopRecord(L"C1", L"SHFE", L"rb2705"));

    const Json::Value stops = Run(L"EnumStopPosition", Json::Value());
    ASSERT_TRUE(stops.isArray());
    EXPECT_EQ(stops.size(), 2u);
    EXPECT_EQ(Run(L"QueryStopPosition", Record({ { L"Id", L"S2" } })), StopRecord(L"S2", L"SHFE", L"rb2705"));
    EXPECT_EQ(Run(L"QueryConditionOrder", Record({ { L"Id", L"C1" } })), StopRecord(L"C1", L"SHFE", L"rb2705"));
    EXPECT_EQ(Run(L"EnumConditionOrder", Json::Value()).size(), 1u);
    EXPECT_TRUE(posted->Taken().empty());
}

TEST_F(OrderSetCommands, IdsThatLookLikePathsStayInsideTheDatabaseFolder)
{
    const std::filesystem::path user = folder.Root() / "user";
    // Far longer than common file systems allow for one file name, so the id cannot be used as a
    // name unchanged.
    const std::wstring longId(10000, L'x');
    for (const std::wstring& id : { std::wstring(L"../../escaped"), std::wstring(L".."), std::wstring(L"a/b\\c"),
                                    std::wstring(L"/tmp/absolute"), longId }) {
        SCOPED_TRACE(platform::WideToUtf8(id.substr(0, 20)));
        Store(L"StopPositionList", Record({ { L"Id", id }, { L"Status", Record({}) } }));
        Run(L"SuspendStopPosition", Record({ { L"Id", id } }));
        // The record was stored with an empty Status, so a false flag here shows that the store,
        // the suspend and the query all reached the same record through this id.
        EXPECT_EQ(Run(L"QueryStopPosition", Record({ { L"Id", id } }))[L"Status"][L"IsRunning"], Json::Value(false));
        Run(L"RemoveStopPosition", Record({ { L"Id", id } }));
        // The id was never stored in this database, so this covers a command on a hostile-looking
        // id without a record.
        Run(L"ResumeConditionOrder", Record({ { L"Id", id } }));
    }
    stage.RestartDatabase();
    const std::filesystem::path storage = std::filesystem::weakly_canonical(user / "Storage");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Root())) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path file = std::filesystem::weakly_canonical(entry.path());
        // A file below Storage gives a path such as "a/b", while one beside it gives "../b"; an
        // empty result means that no relative path exists.
        const auto relative = file.lexically_relative(storage);
        EXPECT_FALSE(relative.empty() || *relative.begin() == "..") << file;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "escaped"));
    // Needs its own check, since the walk above covers only the test's folder.
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute"));
}

}  // namespace
}  // namespace vaccounttest
