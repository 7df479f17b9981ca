// The order sets over the real database service: records, their status changes and the
// trading-day check, and the process-wide registry.
#include <atomic>
#include <thread>

#include "storage_fixture.h"
#include "virtual/ordersets/OrderSetRegistry.h"

namespace storagetest {
namespace {

using Veko::Account::ConditionOrderSet;
using Veko::Account::OrderSetRegistry;
using Veko::Account::SmartOrderItemSet;
using Veko::Account::StopPositionSet;

// Calls the order sets directly, seeding records through the database service and reading them
// back the same way, so a set's own cache or return value is not the only evidence. A set takes
// its database when it is constructed, and changes a status by reading, altering and writing the
// record. The day check compares a record's date with the trading day of the broker account named
// inside its order; the fixture's account gives 20260105. The last tests run sets and registry
// from several threads at once.
class OrderSetTest : public ::testing::Test {
protected:
    OrderSetTest()
    {
        // The day check finds the broker account through the manager by id; without this entry no
        // record here could be compared with a trading day.
        stage.manager->accounts.push_back(dated);
    }
    // Drops the process-wide sets while the stage they were made on still exists, so the next test
    // does not receive them.
    ~OrderSetTest() override { OrderSetRegistry::Destroy(); }

    void Store(const wchar_t* database, const Json::Value& record)
    {
        stage.database->OpenStorage(database, Json::Value())->OpenUnit(record[L"Id"].asString(), Json::Value())->SetData(record);
    }
    Json::Value Stored(const wchar_t* database, const wchar_t* id)
    {
        return stage.database->OpenStorage(database, Json::Value())->OpenUnit(id, Json::Value())->GetData();
    }
    // A condition order or stop position bound to `date` on the broker account `account`.
    static Json::Value DayRecord(const wchar_t* id, int timeCondition, bool valid, const wchar_t* date,
                                 const Json::Value& account)
    {
        Json::Value record = Record({ { L"Id", id }, { L"TimeCondition", timeCondition },
                                      { L"Status", Record({ { L"IsRunning", true }, { L"IsValid", valid } }) } });
        // A null date leaves the member out altogether, which the day check treats as an empty
        // date.
        if (date) record[L"TradeDate"] = date;
        // The account id lies four levels down; each index creates the missing object on the way.
        record[L"OrderAction"][L"SmartOrder"][L"Order"][L"EAccountId"] = account;
        return record;
    }
    std::vector<std::wstring> Texts()
    {
        std::vector<std::wstring> texts;
        for (const auto& line : stage.Lines()) texts.push_back(line.text);
        return texts;
    }

    shellkit::InstallFolder folder { "vsets_" };
    accounttest::StorageStage stage { folder.Root() / "user" };
    // The second argument is the trading day that the day check reads for this account.
    Handle<accounttest::DatedAccount> dated { new accounttest::DatedAccount(
        accounttest::LocalDataStage::EntityID(L"EA9"), Json::Value(L"20260105")) };
};

TEST_F(OrderSetTest, RecordsAreReadWithTheirStatusAndFirstContract)
{
    ConditionOrderSet set;
    EXPECT_TRUE(set.GetAllRecords().isNull());

    Json::Value contracts(Json::arrayValue);
    contracts.append(Record({ { L"ExchangeCode", L"CFFEX" }, { L"ContractCode", L"IF2601" } }));
    Store(L"ConditionList", Record({ { L"Id", L"C1" }, { L"Contracts", contracts }, { L"Status", Record({}) } }));
    Store(L"ConditionList", Record({ { L"Id", L"C2" }, { L"Contracts", Json::Value(Json::arrayValue) } }));
    Store(L"ConditionList", Record({ { L"Id", L"C3" } }));

    const Json::Value all = set.GetAllRecords();
    ASSERT_TRUE(all.isArray());
    EXPECT_EQ(all.size(), 3u);
    // An empty Status comes back as an empty object, while a record without one, like C3, gives
    // null.
    EXPECT_EQ(set.GetRecordStatus(L"C1"), Record({}));
    EXPECT_TRUE(set.GetRecordStatus(L"C3").isNull());

    struct Case {
        const wchar_t* id;
        const wchar_t* exchange;
        const wchar_t* contract;
    };
    for (const Case& c : { Case { L"C1", L"CFFEX", L"IF2601" }, Case { L"C2", L"", L"" }, Case { L"C3", L"", L"" },
                           Case { L"missing", L"", L"" } }) {
        // Filled beforehand to show that both outputs are overwritten with empty text, not left as
        // they were, when there is no contract or no record.
        std::wstring exchange = L"x", contract = L"y";
        set.GetContractCodes(c.id, exchange, contract);
        EXPECT_EQ(exchange, c.exchange) << c.id;
        EXPECT_EQ(contract, c.contract) << c.id;
    }
    set.Remove(L"C2");
    EXPECT_EQ(set.GetAllRecords().size(), 2u);
}

TEST_F(OrderSetTest, SetRunningChangesOnlyTheFlagAndAnUnknownIdStoresNothing)
{
    ConditionOrderSet set;
    Store(L"ConditionList", DayRecord(L"C1", 1, true, L"20260105", dated->id));
    set.SetRunning(L"C1", false);
    // No record is created for an unknown id, yet the call still writes its log line.
    set.SetRunning(L"nobody", true);

    EXPECT_EQ(Stored(L"ConditionList", L"C1")[L"Status"], Record({ { L"IsRunning", false }, { L"IsValid", true } }));
    EXPECT_TRUE(Stored(L"ConditionList", L"nobody").isNull());
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"ConditionOrderSet::SetRunning,id:C1 bRunning:false",
                                                   L"ConditionOrderSet::SetRunning,id:nobody bRunning:true" }));
    const auto lines = stage.Lines();
    EXPECT_EQ(lines[0].level, 30);
    EXPECT_EQ(lines[0].tag, 1000);
    EXPECT_EQ(lines[0].module, L"VAccountMgr");
}

TEST_F(OrderSetTest, CheckTradeDatesInvalidatesValidDayRecordsOfAnotherDayOnly)
{
    // An id the manager has no account for, so no trading day can be had for its record.
    const Json::Value unknown = accounttest::LocalDataStage::EntityID(L"nobody");
    for (const wchar_t* database : { L"ConditionList", L"StopPositionList" }) {
        // Only "old" and "undated" should change: 20260102 and the empty date both differ from
        // 20260105. "today" matches, "anyday" has TimeCondition 0 and is not bound to a day,
        // "invalid" is already invalid, and "lost" has no account to ask.
        Store(database, DayRecord(L"old", 1, true, L"20260102", dated->id));
        Store(database, DayRecord(L"undated", 1, true, nullptr, dated->id));
        Store(database, DayRecord(L"today", 1, true, L"20260105", dated->id));
        Store(database, DayRecord(L"anyday", 0, true, L"20260102", dated->id));
        Store(database, DayRecord(L"invalid", 1, false, L"20260102", dated->id));
        Store(database, DayRecord(L"lost", 1, true, L"20260102", unknown));
    }
    const std::vector<std::wstring> untouched { L"today", L"anyday", L"invalid", L"lost" };

    ConditionOrderSet conditions;
    conditions.CheckTradeDates();
    for (const wchar_t* id : { L"old", L"undated" })
        EXPECT_FALSE(Stored(L"ConditionList", id)[L"Status"][L"IsValid"].asBool()) << id;
    // The helper record serves only for its flag: false for "invalid" and true for the other
    // three.
    for (const auto& id : untouched)
        EXPECT_EQ(Stored(L"ConditionList", id.c_str())[L"Status"][L"IsValid"], DayRecord(id.c_str(), 0, id != L"invalid", nullptr, {})[L"Status"][L"IsValid"]);
    std::vector<std::wstring> texts = Texts();
    // Two invalidated records with two lines each, and one line for "lost": 2 * 2 + 1 = 5.
    ASSERT_EQ(texts.size(), 5u);
    // Each invalidated record: its SetValid line, then its mismatch line.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        if (texts[i] == L"ConditionOrderSet::SetValid,id:old bValid:false") {
            EXPECT_EQ(texts[i + 1], L"交易日不匹配，设置日：20260102当前交易日:20260105");
        }
        if (texts[i] == L"ConditionOrderSet::SetValid,id:undated bValid:false") {
            EXPECT_EQ(texts[i + 1], L"交易日不匹配，设置日：当前交易日:20260105");
        }
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"Cann't get trade date."), 1);

    stage.log->lines.clear();
    StopPositionSet stops;
    stops.CheckTradeDates();
    EXPECT_FALSE(Stored(L"StopPositionList", L"old")[L"Status"][L"IsValid"].asBool());
    EXPECT_TRUE(Stored(L"StopPositionList", L"today")[L"Status"][L"IsValid"].asBool());
    texts = Texts();
    // Sorting removes the visiting order. The ASCII text comes first, and of the two mismatch
    // lines the one whose date starts with "2" comes before the one without a date. Unlike
    // condition orders, stop positions write no SetValid line, so three lines remain.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::wstring> { L"Cann't get trade date.", L"交易日不匹配，设置日：20260102当前交易日:20260105",
                                                  L"交易日不匹配，设置日：当前交易日:20260105" }));
}

TEST_F(OrderSetTest, WithoutTheDatabaseServiceReadsAreNullAndWritesDoNothing)
{
    // The set is built while the service is down and the service is back before the first call,
    // which shows that a set does not look for the database again later.
    stage.StopDatabase();
    StopPositionSet set;
    stage.StartDatabase();
    Store(L"StopPositionList", DayRecord(L"S1", 1, true, L"20260102", dated->id));
    EXPECT_FALSE(set.Proxy().HasDatabase());
    EXPECT_TRUE(set.GetAllRecords().isNull());
    EXPECT_TRUE(set.GetRecord(L"S1").isNull());
    set.SetValid(L"S1");
    set.CheckTradeDates();
    // S1 is a valid day record of 20260102, so either of the two calls above would have cleared
    // its flag had the set been bound to a database.
    EXPECT_TRUE(Stored(L"StopPositionList", L"S1")[L"Status"][L"IsValid"].asBool());
}

TEST_F(OrderSetTest, TheMemorySetsReadWhatThePlugInWroteUnderTheSameName)
{
    stage.database->OpenMemDB(L"SmartOrderList", Json::Value())->OpenUnit(L"A1", Json::Value())->SetData(
        Record({ { L"Id", L"A1" }, { L"Status", Record({ { L"ReorderList", Json::Value(Json::arrayValue) } }) } }));
    SmartOrderItemSet set;
    EXPECT_EQ(set.Proxy().Name(), L"SmartOrderList");
    EXPECT_TRUE(set.GetRecordStatus(L"A1").isMember(L"ReorderList"));
    // The memory database and the stored one share a name but not their records: nothing written
    // to the first appears in the second.
    EXPECT_TRUE(stage.database->OpenStorage(L"SmartOrderList", Json::Value())->GetUnits(Json::Value()).isNull());
}

// Read, change and write of one record's status from two threads: neither change is lost.
TEST_F(OrderSetTest, StatusChangesOfOneRecordFromTwoThreadsDoNotOverwriteEachOther)
{
    StopPositionSet set;
    Store(L"StopPositionList", DayRecord(L"S1", 1, true, L"20260105", dated->id));
    std::atomic<bool> stop { false };
    std::thread runner([&] {
        // Keeps rewriting the same Status object that the main thread changes, switching the other
        // flag on even and off on odd turns.
        for (int i = 0; !stop.load(); ++i) set.SetRunning(L"S1", i % 2 == 0);
    });
    int lost = 0;
    for (int round = 0; round < 300; ++round) {
        // Sets the flag back to true each round, so that SetValid has something to clear.
        set.SetRecordStatus(L"S1", Record({ { L"IsRunning", true }, { L"IsValid", true } }));
        set.SetValid(L"S1");
        // A true here means an overwrite: the runner read the status while IsValid was true,
        // SetValid stored false, and the runner then wrote its older copy back. Reading and
        // writing under one lock rules this out.
        if (Stored(L"StopPositionList", L"S1")[L"Status"][L"IsValid"].asBool()) ++lost;
    }
    // Must come before the join, since the runner loops until it sees the flag.
    stop = true;
    runner.join();
    EXPECT_EQ(lost, 0);
}

TEST_F(OrderSetTest, RegistrySetsInUseOutliveTheComponentStopAndAreCreatedAgainOnDemand)
{
    OrderSetRegistry::Create();
    const auto conditions = OrderSetRegistry::ConditionOrders();
    const auto stops = OrderSetRegistry::StopPositions();
    Store(L"ConditionList", DayRecord(L"C1", 1, true, L"20260105", dated->id));
    // The registry gives up its own references; the two held above keep their sets alive and
    // usable.
    OrderSetRegistry::Destroy();
    EXPECT_FALSE(OrderSetRegistry::Exists());
    EXPECT_EQ(conditions->GetRecord(L"C1")[L"Id"], Json::Value(L"C1"));

    const auto again = OrderSetRegistry::ConditionOrders();
    EXPECT_TRUE(OrderSetRegistry::Exists());
    // The old set is still held, so its address cannot have been reused, and a different pointer
    // proves a new set.
    EXPECT_NE(again.get(), conditions.get());

    // Commands on other threads while the component starts and stops.
    std::atomic<bool> stop { false };
    std::vector<std::thread> commands;
    for (int i = 0; i < 3; ++i)
        commands.emplace_back([&] {
            while (!stop.load()) OrderSetRegistry::StopPositions()->SetRunning(L"S1", true);
        });
    for (int i = 0; i < 200; ++i) {
        OrderSetRegistry::Create();
        OrderSetRegistry::Destroy();
    }
    stop = true;
    // The threads use local variables by reference and must end before these go. A late command
    // may have made the sets again after the last Destroy, which the fixture's destructor then
    // clears.
    for (auto& command : commands) command.join();
}

}  // namespace
}  // namespace storagetest
