// The report's message-centre and quote callbacks: which notices they post to the report
// window, and what the notices do when they come back on the window's thread; the trade
// add-in windows hidden for the trade messages.
#include <cstring>
#include <set>
#include <thread>

#include "boards/TradeAddinRequests.h"
#include "controls/CustomTab.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/VKTI.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "shell/QuoteOptions.h"
#include "support/DCReportStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportnotifytest {

using zrfunc::CDCReport;
using zrfunctest::Handle;
namespace hl = platform::headless;

Json::Value Parse(const wchar_t* text)
{
    // EXPECT_TRUE only records a failure, so a malformed text still returns whatever the reader
    // left in value, and the test goes on with it.
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(std::wstring(text), value, false)) << "bad fixture";
    return value;
}

// The order-trace points the report records; the rest of the log does nothing.
class TraceLog : public Veko::Kernel::ServiceInterface, public Veko::Interface::LogServiceI {
public:
    TraceLog() : ServiceInterface(L"Veko.Platform.Service.Log", 1) {}
    int CreateLogger(const Json::Value&) override { return 0; }
    void WriteLog(int, unsigned char, int, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void CloseLogger(int) override {}
    unsigned char GetLogLevel(int) override { return 0; }
    void StartOrderTrace() override {}
    void StopOrderTrace() override {}
    void SaveOrderTrace(const wchar_t*) override {}
    void AddOrderTraceNode(int kind, int newRound, int node) override
    {
        // The report writes trace points from the worker thread that delivers a quote, so both
        // recorders take the lock. The tests read the vectors only after joining that worker and
        // so read them without it.
        std::lock_guard guard(lock);
        nodes.push_back({ kind, newRound, node });
    }
    void AddOrderTraceRecord(int kind, const Veko::Interface::OrderTraceInfo& info) override
    {
        std::lock_guard guard(lock);
        records.emplace_back(kind, info.contract);
    }
    void Reserved9(std::int32_t, const Json::Value&, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void WriteToSystemLog(int, const std::wstring&, const std::wstring&, const std::wstring&) override {}

    std::mutex lock;
    std::vector<std::vector<int>> nodes;
    std::vector<std::pair<int, std::wstring>> records;
};

// One log of the hide requests of both add-ins, in the order they came.
struct AddinCall {
    std::wstring addin;
    std::uint32_t window;
    std::int32_t command;
    std::wstring functionTag;
};

class SharedLogAddin : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    // The log is held by reference. Both add-ins append to one vector, which is what lets a test
    // compare the order of calls between them and not just within one.
    SharedLogAddin(const std::wstring& name, std::vector<AddinCall>& log)
        : ServiceInterface(L"Veko.Platform.Service." + name, 1), m_name(name), m_log(log)
    {
    }
    int InvokeFunction(Veko::Interface::VKTFunctionRecord* record, const Json::Value&, Json::Value&, Json::Value&) override
    {
        // The caller's tag "-<function number>-@" from byte 272, 128 units at most.
        const auto* bytes = reinterpret_cast<const char*>(record);
        std::wstring tag;
        for (int i = 0; i < 128; ++i) {
            // The tag is made of 16-bit units, while wchar_t may be wider, so each unit is copied
            // out by itself: unit 5 lies at byte 272 + 10 = 282. A zero unit ends the tag early; a
            // tag that fills all 128 units needs no terminator.
            char16_t unit {};
            std::memcpy(&unit, bytes + 272 + 2 * i, sizeof(unit));
            if (!unit) break;
            tag += static_cast<wchar_t>(unit);
        }
        m_log.push_back({ m_name, record->window, record->command, tag });
        return 0;
    }

private:
    std::wstring m_name;
    std::vector<AddinCall>& m_log;
};

class DCReportNotify : public zrfunctest::DCReportStage {
protected:
    DCReportNotify()
    {
        // Known ids for the report's timers, so that a test can send a tick whose TimerID matches
        // one ("flash") or matches none.
        report->fastTimer = Json::Value(L"flash");
        report->slowTimer = Json::Value(L"slow");
        report->idleTimer = Json::Value(L"refresh");
    }
    ~DCReportNotify() override
    {
        // Services put in through Register are taken out here, even when an ASSERT ended the test
        // body early. A service registered directly with the registry has to be unregistered by
        // its own test.
        for (const auto& service : registered) columns.stage.registry->UnregisterAPI(service);
        // LastTabType is a global that outlives the fixture, and some tests change it. Without
        // this the next test in the batch would start from a changed option.
        zrfunc::LastTabType = savedLastTabType;
    }
    template <class T>
    void Register(const Handle<T>& service)
    {
        columns.stage.registry->RegisterAPI(service);
        registered.emplace_back(service);
    }

    // The notices of 11026 posted since the last call: {kind, data}, extra always 0.
    std::vector<std::pair<int, int>> Notices(UINT message = 11026)
    {
        // Posted messages reach window->received only when the queue is pumped, so this must come
        // before the list is read.
        hl::PumpUntilIdle();
        std::vector<std::pair<int, int>> notices;
        for (const auto& got : window->received) {
            if (got.message != message || got.words.size() != 3) continue;
            notices.emplace_back(got.words[0], got.words[1]);
            if (message == 11026) { EXPECT_EQ(got.words[2], 0); }
        }
        // The whole list is cleared, not just the messages asked for: a call for 11026 also throws
        // away any 11027 that had arrived, and the other way round.
        window->received.clear();
        return notices;
    }
    // As the normal centre delivers it: on a worker.
    void Deliver(std::uint32_t id, const Json::Value& payload)
    {
        // The join ends the callback before Deliver returns, so the payload captured by reference
        // stays valid, and a following Notices() sees whatever the callback posted.
        std::thread worker([&] { report->OnVekoNotify(id, payload, {}); });
        worker.join();
    }
    int Notice(int kind, int data = 0)
    {
        // This hands the notice straight to the handler on the test's thread, with no message
        // posted, and returns the handler's result: 1 for the kind 12 reload below, 0 for a null
        // notice.
        const CDCReport::ReportNotice notice { kind, data, 0 };
        return report->OnReportNotice(&notice);
    }
    std::uint32_t OwnGridWord() const { return static_cast<std::uint32_t>(report->grid->GetSafeHwnd()); }

    // Read while the fixture is built, before a test body can change the option.
    int savedLastTabType { zrfunc::LastTabType };
    std::vector<Handle<Veko::Interface::ServiceInterfaceI>> registered;
};

TEST_F(DCReportNotify, EachMessagePostsItsNotice)
{
    using Posted = std::vector<std::pair<int, int>>;
    const Posted none;
    const Posted trade { { 8, 0 } };
    // The rows pin down how strictly payloads are read. A login counts only for the exact text
    // "QuoteSession", a text State and no Data. For kind 7 the mere presence of RefreshActiveStock
    // in an object gives data 1, even when it is false or 0. RawContent must be an array in which
    // some element's "3" is one of the listed codes as text; the number 56005 does not match.
    // 10000567, which the report itself posts, brings back no notice.
    const struct {
        std::uint32_t id;
        const wchar_t* payload;
        Posted expected;
    } cases[] = {
        { 10000103, LR"({"SessionType": "QuoteSession", "State": "Login", "Data": {"a": 1}})", none },
        { 10000103, LR"({"SessionType": "QuoteSession", "State": "Login"})", { { 6, 0 } } },
        { 10000103, LR"({"SessionType": "MsgSession", "State": "Login"})", none },
        { 10000103, LR"({"SessionType": "quotesession", "State": "Login"})", none },
        { 10000103, LR"({"SessionType": "QuoteSession", "State": 1})", none },
        { 10000704, L"null", { { 3, 0 } } },
        { 10000803, L"null", { { 9, 0 } } },
        { 10000804, LR"({"RefreshActiveStock": false})", { { 7, 1 } } },
        { 10000804, LR"({"BlockID": "X"})", { { 7, 0 } } },
        { 10000804, LR"("RefreshActiveStock")", { { 7, 0 } } },
        { 58007104, LR"({"RefreshActiveStock": 0})", { { 7, 1 } } },
        { 10000855, L"null", none },
        { 10000887, LR"({"ReportGridHwnd": 7})", { { 12, 0 } } },
        { 10000887, L"null", { { 12, 0 } } },
        { 58007020, LR"({"RawContent": [{"3": "56005"}]})", trade },
        { 58007020, LR"({"RawContent": [{"3": "6014"}, {"3": "x"}]})", trade },
        { 58007020, LR"({"RawContent": [{"3": "56006"}]})", trade },
        { 58007020, LR"({"RawContent": [{"3": "56103"}]})", trade },
        { 58007020, LR"({"RawContent": [{"3": 56005}]})", none },
        { 58007020, LR"({"RawContent": [{"3": "56004"}]})", none },
        { 58007020, LR"({"RawContent": {"3": "56005"}})", none },
        { 58007020, LR"({"RawContent": []})", none },
        { 58007020, LR"([1])", none },
        { 58007001, L"null", trade },
        { 58007008, L"null", trade },
        { 58007009, L"null", trade },
        { 58007055, L"null", trade },
        { 58007056, L"null", trade },
        { 58007057, L"null", trade },
        { 58007159, L"null", trade },
        { 10000567, L"null", none },
    };
    // Drops whatever the setup posted, so the first row is compared with its own notices only.
    Notices();
    for (const auto& c : cases) {
        Deliver(c.id, Parse(c.payload));
        EXPECT_EQ(Notices(), c.expected) << c.id << " " << std::string(c.payload, c.payload + std::wcslen(c.payload));
    }
}

TEST_F(DCReportNotify, AnotherGridPostsKindTwelveWhichReloadsTheRowsOwnGridNothing)
{
    columns.quotes.service->GetOrCreateBlock(L"B10")->SetStocks({});
    ShowBlock(L"B10", 10);
    report->OpenMarketTab(L"B10", L"");
    report->ActivateTab(0);
    Notices();

    Json::Value own(Json::objectValue);
    own[L"ReportGridHwnd"] = static_cast<std::int64_t>(OwnGridWord());
    Deliver(10000887, own);
    EXPECT_TRUE(Notices().empty());

    Json::Value other(Json::objectValue);
    // One more than the report's own grid word is certain to be a different grid, which is all the
    // callback needs to see.
    other[L"ReportGridHwnd"] = static_cast<std::int64_t>(OwnGridWord() + 1);
    Deliver(10000887, other);
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, 12);

    // A sort rearranged the rows; the reload brings the block's own order back, with rows
    // added since.
    std::reverse(report->rowOrder.begin(), report->rowOrder.end());
    // Code(20) lies outside the ten codes shown, so it can appear in the rows only if the reload
    // reads the block again. Putting the old order back would give ten rows, not eleven.
    columns.quotes.service->FindBlock(L"B10")->AddStock(Veko::STKPTR(1, Code(20)));
    EXPECT_EQ(Notice(notices[0].first, notices[0].second), 1);
    std::vector<std::wstring> expected = CodesOf({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    expected.push_back(Code(20));
    EXPECT_EQ(ShownCodes(), expected);
    EXPECT_EQ(report->OnReportNotice(nullptr), 0);
}

TEST_F(DCReportNotify, MarketsReinitialisedPostOneKindTwoPerMarketInOrder)
{
    Notices();
    // A std::set iterates in ascending order, so 9, 1, 5 is posted as 1, 5, 9, each market in the
    // data of its own kind 2 notice.
    std::set<int> markets { 9, 1, 5 };
    std::thread worker([&] { report->OnHPMsg(30007, &markets, {}); });
    worker.join();
    EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>> { { 2, 1 }, { 2, 5 }, { 2, 9 } }));
    // A null market set and a neighbouring message number both post nothing.
    report->OnHPMsg(30007, nullptr, {});
    report->OnHPMsg(30006, &markets, {});
    EXPECT_TRUE(Notices().empty());

    // Kind 2 reloads the shown block even before any tab was chosen.
    ShowBlock(L"B5", 5);
    std::reverse(report->rowOrder.begin(), report->rowOrder.end());
    // The rows were just reversed to 4, 3, 2, 1, 0, so seeing 0 to 4 again proves that the handler
    // reloaded them.
    Notice(2, 1);
    EXPECT_EQ(ShownCodes(), CodesOf({ 0, 1, 2, 3, 4 }));
}

TEST_F(DCReportNotify, TimerTicksTravelByNumberAndOnlyTheReportsOwnTimersAct)
{
    Notices();
    // Sends one tick and returns the number its notice carries, or -1 if none came. Each tick is
    // expected to post kind 10, even one from a foreign timer: the id is checked when the notice
    // is handled, not when it is posted.
    auto tick = [&](const Json::Value& body) {
        Deliver(10000003, body);
        const auto notices = Notices();
        EXPECT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices.empty() ? 0 : notices[0].first, 10);
        return notices.empty() ? -1 : notices[0].second;
    };
    // A handled flash tick adds one to updateStamp, so the counter shows whether a notice acted or
    // was ignored.
    const int before = report->updateStamp;
    const int flash = tick(Parse(LR"({"TimerID": "flash"})"));
    Notice(10, flash);
    EXPECT_EQ(report->updateStamp, before + 1);
    // The payload went with the first notice: the number again is nothing.
    Notice(10, flash);
    EXPECT_EQ(report->updateStamp, before + 1);

    // A foreign id, an object without TimerID, an empty array and null each travel as a notice but
    // must leave the counter alone.
    for (const wchar_t* body : { LR"({"TimerID": "another window's"})", LR"({"Other": 1})", L"[]", L"null" }) {
        Notice(10, tick(Parse(body)));
        EXPECT_EQ(report->updateStamp, before + 1) << std::string(body, body + std::wcslen(body));
    }

    // A tick whose notice could not go is dropped by the next Take; later ticks still act.
    window->Detach();
    Deliver(10000003, Parse(LR"({"TimerID": "flash"})"));
    EXPECT_TRUE(Notices().empty());
    window->Attach();
    Notice(10, tick(Parse(LR"({"TimerID": "flash"})")));
    // Two ticks have acted, the first and this one. The tick sent while the window was detached
    // adds nothing, even after the window is attached again.
    EXPECT_EQ(report->updateStamp, before + 2);
}

TEST_F(DCReportNotify, OnlyWantedQuotesAreTracedAndPostedAndTheTextComesBack)
{
    Handle<TraceLog> log(new TraceLog);
    Register(log);
    ShowBlock(L"B10", 10);
    Notices(11027);

    auto push = [&](const Veko::STKPTR& stock) {
        // The quote lives on this stack frame and is passed by pointer, so the worker has to be
        // joined before the lambda returns.
        Veko::QuotePush quote;
        quote.Stock = stock;
        quote.IsNewQuote = true;
        std::thread worker([&] { report->OnQuoteUpdate(&quote, {}); });
        worker.join();
    };
    push(Veko::STKPTR(1, L"NOT-SHOWN"));
    // A stock that is not among the shown rows is turned away before anything is traced or posted.
    EXPECT_TRUE(Notices(11027).empty());
    EXPECT_TRUE(log->nodes.empty());
    EXPECT_TRUE(log->records.empty());

    push(Veko::STKPTR(1, Code(3)));
    const auto posted = Notices(11027);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 1);
    ASSERT_EQ(log->nodes.size(), 1u);
    EXPECT_EQ(log->nodes[0], (std::vector<int> { 0, 1, 1 }));
    ASSERT_EQ(log->records.size(), 1u);
    EXPECT_EQ(log->records[0], std::make_pair(0, Code(3)));
    std::wstring text;
    // The 11027 message carries only a number; the stock's text waits in the report's pool under
    // it. Take hands the text out, and reading it back must give the same market and code.
    ASSERT_TRUE(report->TextPool().Take(posted[0].second, text));
    Veko::STKPTR back;
    back.FromText(text);
    EXPECT_EQ(back, Veko::STKPTR(1, Code(3)));
}

TEST_F(DCReportNotify, KindEightRefreshesOnlyThePositionsBlock)
{
    const std::wstring positions = L"CUSTOM_BLOCK_DEF_POSITION";
    columns.quotes.service->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3")->SetStocks({ Veko::STKPTR(1, Code(0)) });
    report->ShowBlockRows(L"CUSTOM_BLOCK_ID_3");
    report->sortColumnId = 21;
    report->sortUp = 1;
    // The block now holds two stocks while one row is shown. A refresh would show both, so a
    // single row, with sort 21 still set, proves that kind 8 left this block alone.
    columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_ID_3")->AddStock(Veko::STKPTR(1, Code(1)));
    Notice(8);
    EXPECT_EQ(report->sortColumnId, 21);
    EXPECT_EQ(report->sortUp, 1);
    EXPECT_EQ(report->rows.size(), 1u) << "the rows stay as they were";

    // The position block's rows come from the trade account.
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<Veko::TradeStandIn::TradeContracts> contracts { new Veko::TradeStandIn::TradeContracts };
    Json::Value account(Json::objectValue);
    account[L"EAccountID"] = L"E1";
    engine->SetActiveAccount(account);
    // Ties the X that the positions carry in field 54 to market 1, the market used for the stocks
    // here.
    contracts->SetMarket(L"X", 1);
    columns.stage.registry->RegisterAPI(engine);
    columns.stage.registry->RegisterAPI(contracts);
    Json::Value held(Json::arrayValue);
    for (int i = 0; i < 2; ++i) {
        Json::Value& position = held.append(Json::Value(Json::objectValue));
        position[L"54"] = L"X";
        position[L"63"] = Code(i);
        position[L"112"] = L"0";
    }
    Json::Value first(Json::arrayValue);
    first.append(held[0]);
    engine->SetContractPositions(first);
    // The block keeps this one stock to the end. The second row expected later can therefore come
    // only from the engine's positions, not from the block.
    columns.quotes.service->GetOrCreateBlock(positions)->SetStocks({ Veko::STKPTR(1, Code(0)) });
    report->ShowBlockRows(positions);
    ASSERT_EQ(report->rows.size(), 1u);
    report->sortColumnId = 21;
    report->sortUp = 1;
    engine->SetContractPositions(held);
    Notice(8);
    EXPECT_EQ(report->activeBlockId, positions);
    // Unlike the ordinary block above, the positions block loses its sort when it is refreshed: 21
    // and 1 both go back to 0.
    EXPECT_EQ(report->sortColumnId, 0);
    EXPECT_EQ(report->sortUp, 0);
    EXPECT_EQ(report->rows.size(), 2u) << "the positions are read again";
    columns.stage.registry->UnregisterAPI(contracts);
    columns.stage.registry->UnregisterAPI(engine);
}

TEST_F(DCReportNotify, KindThreeTakesAChangedTabTypeOnly)
{
    CCustomTab* strip = report->grid->GetTab();
    ASSERT_NE(strip, nullptr);
    zrfunc::LastTabType = report->sheetType;
    const int before = strip->GetSheetType();
    Notice(3);
    EXPECT_EQ(strip->GetSheetType(), before);

    // Picks a type sure to differ from the current one: 2 becomes 3, anything else becomes 2.
    const int next = report->sheetType == 2 ? 3 : 2;
    zrfunc::LastTabType = next;
    Notice(3);
    EXPECT_EQ(report->sheetType, next);
    EXPECT_EQ(strip->GetSheetType(), next);

    // The strip may be moved on its own; an unchanged option leaves it there.
    strip->ChangeTabType(1);
    Notice(3);
    EXPECT_EQ(strip->GetSheetType(), 1);
}

TEST_F(DCReportNotify, TradeWindowsHideInWindowOrderUntilTheLockChangeForgetsThem)
{
    std::vector<AddinCall> calls;
    Handle<SharedLogAddin> future(new SharedLogAddin(L"VKTAddinFuture", calls));
    Handle<SharedLogAddin> foreign(new SharedLogAddin(L"VKTAddinForeign", calls));
    Register(future);
    Register(foreign);
    // Added as 9, then 3, but expected to hide as 3, then 9: the order follows the window number,
    // not the order of adding.
    report->AddTradeAddinWindow(9, L"VKTAddinForeign");
    report->AddTradeAddinWindow(3, L"VKTAddinFuture");

    Deliver(58007008, Json::Value());
    // The queue is not pumped between Deliver and this check, so the hide requests are made inside
    // the callback itself and do not wait for the posted notice.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].addin, L"VKTAddinFuture");
    EXPECT_EQ(calls[0].window, 3u);
    EXPECT_EQ(calls[0].command, zrfunc::TradeAddinHideWindow);
    EXPECT_EQ(calls[0].functionTag, L"-1534-@");
    EXPECT_EQ(calls[1].addin, L"VKTAddinForeign");
    EXPECT_EQ(calls[1].window, 9u);
    EXPECT_EQ(calls[1].functionTag, L"-2206-@");
    EXPECT_EQ(report->TradeAddinWindows().size(), 2u) << "hiding keeps the windows";

    Deliver(58007057, Json::Value());
    EXPECT_TRUE(report->TradeAddinWindows().empty());
    // Clears the calls made so far, so the last check covers only the second 58007008, which has
    // no windows left to hide.
    calls.clear();
    Deliver(58007008, Json::Value());
    EXPECT_TRUE(calls.empty());
}

TEST_F(DCReportNotify, TheDaysChoiceResortsByTheLayoutsSortColumn)
{
    ShowBlock(L"B10", 10);
    UseColumns({ { 0, 4 }, { 1, 8 }, { 21, 8 } });
    // sortPosition is a zero-based index into the layout's columns, not a column id: position 2 of
    // 0, 1, 21 is column 21.
    report->columnLayout.sortPosition = 2;
    report->columnLayout.sortAscending = 1;
    report->OnPostedCommand(zrfunc::ReportCmdDaysChosen, 0, nullptr, 0);
    EXPECT_EQ(report->sortColumnId, 21);
    EXPECT_EQ(report->sortUp, 1);
    ASSERT_EQ(subscriptions->queries.size(), 1u);
    EXPECT_EQ(subscriptions->queries[0].blockId, L"B10");

    // Position 7 is past the three columns, and the sort column becomes -1 instead of keeping 21.
    report->columnLayout.sortPosition = 7;
    report->OnPostedCommand(zrfunc::ReportCmdDaysChosen, 0, nullptr, 0);
    EXPECT_EQ(report->sortColumnId, -1);
}

TEST_F(DCReportNotify, PositionsRefreshAndTheTabTypeSaveArePostsWithANullPayload)
{
    auto& centre = *columns.stage.kit.normal;
    // Forgets what the setup sent, so the list of ids compared below holds just the two calls made
    // here.
    centre.log.clear();
    report->RequestPositionsRefresh();
    report->sheetType = 3;
    report->SaveLastTabType();
    // The new type travels through the global option, not the payload. A report that receives
    // 10000704 posts kind 3 and reads LastTabType when that notice is handled.
    EXPECT_EQ(zrfunc::LastTabType, 3);
    EXPECT_EQ(centre.Ids("Post"), (std::vector<std::uint32_t> { 10000567, 10000704 }));
    for (const auto& message : centre.log)
        if (message.operation == "Post") { EXPECT_TRUE(message.payload.isNull()) << message.msgId; }
    EXPECT_TRUE(centre.Ids("Send").empty()) << "queued, not sent";
}

}  // namespace dcreportnotifytest
