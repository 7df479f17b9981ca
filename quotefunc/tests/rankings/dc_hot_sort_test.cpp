// The rankings page's display through its content window: full and simple layouts from the
// persistent data, the geometry and activation, the refresh, retry and day timers of a manual
// time service, request keys handed over from a worker thread, the fills after a ranking, the
// saved state and what arrives after the window ended.
#include <gtest/gtest.h>

#include <thread>

#include "rankings/DCHotSort.h"
#include "rankings/RankingScopeCache.h"
#include "rankings/WHotSort.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ZRFuncCW.h"
#include "support/RankingStage.h"

namespace dchotsorttest {

using rankingstage::Quote;
using Veko::STKPTR;
using zrfunctest::Handle;
namespace hl = platform::headless;

// The day the display reads through Today(). The variable is shared by the tests of this file and
// the fixture does not reset it, so a test that depends on the day assigns it before it fires the
// day timer.
int g_today = 5;
int Today() { return g_today; }

// The timers the display makes, in the order Init makes them.
constexpr const wchar_t* RefreshTimer = L"T1";
constexpr const wchar_t* DayTimer = L"T2";
constexpr const wchar_t* RetryTimer = L"T3";

// Builds displays the way a page does: the provider creates the content window from parameters,
// and the display takes its configuration from the persistent data unit. Time and subscriptions
// come from the stage, so a test fires timers and delivers data by hand and can count the requests
// exactly.
class HotSortDisplay : public rankingstage::RankingStage {
protected:
    // These are process-wide values, so they are set before a test calls Make. With no other
    // setting a full page then has scope 810, the first kind in the list, and a refresh period of
    // 10 seconds.
    HotSortDisplay()
    {
        zrfunc::RankingKinds = { { L"国内期货", 810 }, { L"外盘期货", 820 } };
        zrfunc::HotRankRefreshSeconds = 10;
        zrfunc::CDCHotSort::ResetLastDayForTesting();
        zrfunc::CDCHotSort::SetDayReaderForTesting(&Today);
        persistentId = SaveJsonDataUnit(Json::Value(Json::objectValue));
        transientId = SaveJsonDataUnit(Json::Value(Json::objectValue));
    }
    ~HotSortDisplay() override
    {
        // Windows end before their handles are released, and the pump runs what they left in the
        // queue before the day reader is taken away. A test may already have ended a window that
        // is still in the list, so PreDestroy has to bear a second call.
        for (auto& made : windows)
            if (made) made->PreDestroy({});
        windows.clear();
        hl::PumpUntilIdle();
        zrfunc::CDCHotSort::SetDayReaderForTesting(nullptr);
        zrfunc::CDCHotSort::ResetLastDayForTesting();
    }

    static Handle<Veko::Utility::JsonDataUnit> Unit(const std::wstring& id)
    {
        return Handle<Veko::Utility::JsonDataUnit>::DynamicCast(GetContainer()->GetService(id));
    }
    // The data go into the unit before the window is created because the display reads them while
    // it starts. The windows of one test share that unit, so a second call replaces the data of
    // the first window too. The returned pointer is borrowed from the handle kept in `windows`.
    zrfunc::CWHotSort* Make(const Json::Value& data = Json::Value(Json::objectValue))
    {
        Unit(persistentId)->SetData(data);
        Veko::Interface::ContentWindowParams params { { L"PersistentDataID", persistentId },
                                                      { L"TransientDataID", transientId },
                                                      { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(
                                                                         desktop->GetSafeHwnd())) } };
        const auto made = provider->CreateContentWindow(L"HotSortWindow", params);
        windows.push_back(made);
        hl::PumpUntilIdle();
        return dynamic_cast<zrfunc::CWHotSort*>(made.get());
    }
    // An empty initializer list still gives an empty array under its member, which is not the same
    // case as a member that is absent or of another type; tests that need those overwrite the
    // member afterwards.
    static Json::Value Simple(std::initializer_list<const wchar_t*> titles, std::initializer_list<const wchar_t*> sorts)
    {
        Json::Value data(Json::objectValue);
        data[L"Simple"] = true;
        Json::Value list(Json::arrayValue);
        for (const wchar_t* title : titles) list.append(title);
        data[L"Titles"] = list;
        list = Json::Value(Json::arrayValue);
        for (const wchar_t* sort : sorts) list.append(sort);
        data[L"SortType"] = list;
        return data;
    }
    // Fires a timer of the time service and lets its tick reach the display.
    void Tick(const wchar_t* timer)
    {
        // Fire returns false for a deleted timer, so the assertion also shows that the timer is
        // alive. The tick takes two hops, first the kit's normal queue and then the window's
        // message queue; without the pump the display would not have handled it when the test
        // looks.
        ASSERT_TRUE(time->Fire(timer)) << timer;
        stage.kit.normal->Deliver();
        hl::PumpUntilIdle();
    }
    // The subscription service's data of `key` arrive on a worker thread.
    void Arrive(zrfunc::CDCHotSort& display, const std::wstring& key)
    {
        // The key alone tells the display which request was answered; the payload is null. Joining
        // before pumping guarantees that the worker has handed its key over, so the display takes
        // it up on the test's own thread.
        const auto subscriber = display.subscriber;
        std::thread worker([subscriber, key] { subscriber->OnText(&key, Json::Value()); });
        worker.join();
        hl::PumpUntilIdle();
        hl::PumpUntilIdle();
    }
    // The number of fields tells the requests apart: the one for contract volumes has two, while a
    // ranking asks for more than two.
    std::size_t RequestsWithFields(std::size_t fieldCount)
    {
        std::size_t count = 0;
        for (const auto& request : subscriptions->FieldRequests()) count += request.fields.size() == fieldCount ? 1 : 0;
        return count;
    }
    static std::vector<std::wstring> Titles(const zrfunc::CDCHotSort& display)
    {
        std::vector<std::wstring> titles;
        for (const auto& pane : display.panes) titles.push_back(pane->title);
        return titles;
    }
    static std::vector<int> Categories(const zrfunc::CDCHotSort& display)
    {
        std::vector<int> categories;
        for (const auto& pane : display.panes) categories.push_back(pane->category);
        return categories;
    }
    static std::vector<std::wstring> Column(const zrfunc::HotSortPane& pane, int column)
    {
        std::vector<std::wstring> texts;
        for (int row = 0; row < pane.list.GetItemCount(); ++row) texts.push_back(pane.list.GetItemText(row, column).GetString());
        return texts;
    }

    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    // Owns the created windows until the destructor. A test that wants no trace of a window in the
    // next round ends it and pops it from here itself.
    std::vector<Handle<Veko::Interface::ContentWindowI>> windows;
    std::wstring persistentId;
    std::wstring transientId;
};

TEST_F(HotSortDisplay, FullModeTakesTheScopesTitleAndPanes)
{
    struct Case {
        int scope;
        std::vector<std::wstring> strip;
        const wchar_t* firstPane;
        int thirdCategory;
    };
    // A single kind in RankingKinds makes its scope the default one. Scope 0 has no strip title
    // but shares the stock panes with 81, whose third pane has category 10; the futures scope 810
    // has its own set, with category 5 in that place.
    for (const Case& c : { Case { 0, {}, L"今日涨幅排名", 10 }, { 81, { L"综合排名-沪A" }, L"今日涨幅排名", 10 },
                           { 810, { L"综合排名-国内期货" }, L"今日涨幅", 5 } }) {
        zrfunc::RankingKinds = { { L"范围", c.scope } };
        zrfunc::CWHotSort* window = Make();
        ASSERT_NE(window, nullptr);
        zrfunc::CDCHotSort& display = *window->Display();
        EXPECT_FALSE(display.simple);
        EXPECT_EQ(display.scope, c.scope);
        EXPECT_EQ(zrfunc::CurrentRankingKind, c.scope);
        EXPECT_EQ(display.stripTitles, c.strip) << c.scope;
        ASSERT_EQ(display.panes.size(), 9u);
        EXPECT_EQ(display.panes[0]->title, c.firstPane);
        EXPECT_EQ(display.panes[2]->category, c.thirdCategory);
        for (std::size_t i = 0; i < 9; ++i) {
            // The control ids run with the pane index, from 9988 for the first list to 9996 for
            // the ninth.
            EXPECT_EQ(display.panes[i]->list.GetDlgCtrlID(), static_cast<int>(9988 + i));
            EXPECT_TRUE(display.panes[i]->showTitle);
        }
        // Ends this case's display before the next one starts with another scope, so that no two
        // of them run side by side on the same globals.
        windows.back()->PreDestroy({});
        windows.pop_back();
    }
    zrfunc::RankingKinds = { { L"范围", 0 } };
    zrfunc::CDCHotSort& stock = *Make()->Display();
    EXPECT_EQ(Titles(stock), (std::vector<std::wstring> { L"今日涨幅排名", L"5分钟涨幅排名", L"今日委比排名▲", L"今日跌幅排名",
                                                          L"5分钟跌幅排名", L"今日委比排名▼", L"今日振幅排名", L"今日量比排名",
                                                          L"今日总金额排名" }));
    // Read as three rows of three, the second row holds the opposite of the pane above it: 1 over
    // 2, 3 over 4 and 10 over 11. The last row, 12, 8 and 9, has no such pairs.
    EXPECT_EQ(Categories(stock), (std::vector<int> { 1, 3, 10, 2, 4, 11, 12, 8, 9 }));
}

TEST_F(HotSortDisplay, SimpleModeReadsItsPanesFromThePersistentData)
{
    Json::Value data = Simple({ L"左", L"右" }, { L"涨幅", L"跌幅", L"量比", L"不存在" });
    data[L"SortType"].append(5);
    Json::Value shows(Json::arrayValue);
    shows.append(2);
    shows.append(L"1");
    // The list is shorter than the pane list on purpose. The number 2 becomes the first pane's
    // mode, the text "1" is not converted and gives mode 0, and panes past the end of the list get
    // mode 1 and are not compact.
    data[L"ShowType"] = shows;
    data[L"Type"] = 810.0;
    zrfunc::CDCHotSort& display = *Make(data)->Display();
    EXPECT_TRUE(display.simple);
    EXPECT_EQ(display.scope, 810);
    EXPECT_EQ(display.stripTitles, (std::vector<std::wstring> { L"左", L"右" }));
    // A name not in the table, and a value that is not a name, give category 0.
    EXPECT_EQ(Categories(display), (std::vector<int> { 1, 2, 8, 0, 0 }));
    // The columns follow the two titles, not the five sort types. rowCount is 2 for five panes,
    // yet the layout further down divides the height by three, so rowCount must not be taken for
    // the number of rows drawn.
    EXPECT_EQ(display.columnCount, 2);
    EXPECT_EQ(display.rowCount, 2);
    EXPECT_FALSE(display.panes[0]->showTitle);
    EXPECT_TRUE(display.panes[0]->list.compact);
    EXPECT_EQ(display.panes[0]->mode, 2);
    EXPECT_TRUE(display.panes[1]->list.compact);
    EXPECT_EQ(display.panes[1]->mode, 0);
    EXPECT_FALSE(display.panes[2]->list.compact);
    EXPECT_EQ(display.panes[2]->mode, 1);

    // The fifth pane, alone in its row, gets the third row's place.
    zrfunc::CWHotSort* second = Make(data);
    second->Move(0, 0, 400, 320);
    zrfunc::CDCHotSort& laid = *second->Display();
    // The grid starts one pixel below the strip. The last row reaches down to 319, the last pixel
    // of a height of 320, whatever the division by three leaves over, and the lone pane keeps the
    // width of its column, 200 of 400, instead of spreading over the row.
    const int strip = laid.stripRect.bottom + 1;
    EXPECT_EQ(laid.rowHeight, (320 - strip) / 3);
    EXPECT_EQ(laid.panes[4]->listRect.top, strip + 2 * laid.rowHeight);
    EXPECT_EQ(laid.panes[4]->listRect.bottom, 319);
    EXPECT_EQ(laid.panes[4]->listRect.right, 200);
}

TEST_F(HotSortDisplay, SimpleModeFallsBackAndReadsItsScopeOnlyFromAnIntegralType)
{
    // No titles, or an empty list of them: the full page with the default scope.
    for (const Json::Value& titles : { Json::Value(), Json::Value(Json::arrayValue), Json::Value(L"左") }) {
        // "Simple" stays true in these three cases, so it is the missing, empty or non-array
        // "Titles" alone that brings the full page. The scope is then the default 810, whereas a
        // simple page without a "Type" gets 0.
        Json::Value data = Simple({}, { L"涨幅" });
        data[L"Titles"] = titles;
        zrfunc::CDCHotSort& display = *Make(data)->Display();
        EXPECT_FALSE(display.simple);
        EXPECT_EQ(display.panes.size(), 9u);
        EXPECT_EQ(display.scope, 810);
    }
    struct Case {
        Json::Value type;
        int scope;
    };
    // A number counts when it has no fraction, however it is stored: 810 and 810.0 both give 810.
    // The fraction in 810.5 is not cut off, and the text "810" is not parsed; these and a null
    // give scope 0.
    for (const Case& c : { Case { Json::Value(810), 810 }, { Json::Value(810.0), 810 }, { Json::Value(810.5), 0 },
                           { Json::Value(L"810"), 0 }, { Json::Value(), 0 } }) {
        Json::Value data = Simple({ L"一" }, { L"涨幅" });
        data[L"Type"] = c.type;
        zrfunc::CDCHotSort& display = *Make(data)->Display();
        EXPECT_TRUE(display.simple);
        EXPECT_EQ(display.scope, c.scope) << c.type.toFastString();
    }
    // Sort types that are not a list give no panes; the page still lays out and draws.
    Json::Value flat = Simple({ L"一" }, {});
    flat[L"SortType"] = L"涨幅";
    zrfunc::CWHotSort* empty = Make(flat);
    EXPECT_TRUE(empty->Display()->panes.empty());
    empty->Move(0, 0, 300, 200);
    empty->Redraw();
    EXPECT_EQ(empty->GetRect().right, 300);

    // A page file cannot make more than six columns or six rows.
    Json::Value wide = Simple({ L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8" }, {});
    // Sixty sort types under eight titles exceed both limits: the columns are cut to 6, and of the
    // panes 6 * 6 = 36 remain. The excess is dropped without turning the page into a full one.
    for (int i = 0; i < 60; ++i) wide[L"SortType"].append(L"涨幅");
    zrfunc::CDCHotSort& cut = *Make(wide)->Display();
    EXPECT_EQ(cut.columnCount, 6);
    EXPECT_EQ(cut.panes.size(), 36u);
}

TEST_F(HotSortDisplay, AHiddenPageHasNoRefreshTimerAndRequestsNothing)
{
    zrfunc::CWHotSort* window = Make();
    zrfunc::CDCHotSort& display = *window->Display();
    window->Move(0, 0, 600, 400);
    hl::PumpUntilIdle();
    EXPECT_TRUE(display.active);
    EXPECT_TRUE(display.panes[4]->list.IsWindowVisible());
    // A copy, not a reference: hiding the page sets the member to null, and the old id is still
    // needed to check that the time service deleted that timer.
    const Json::Value firstRefresh = display.refreshTimer;
    ASSERT_TRUE(firstRefresh.isString());
    EXPECT_TRUE(time->timers[firstRefresh.asString()].armed);

    // A width of zero is enough to hide the page, even though the height stays 400.
    window->Move(0, 0, 0, 400);
    EXPECT_FALSE(display.active);
    EXPECT_TRUE(display.refreshTimer.isNull());
    EXPECT_TRUE(time->timers[firstRefresh.asString()].deleted);
    for (const auto& pane : display.panes) EXPECT_FALSE(pane->list.IsWindowVisible());
    const std::size_t before = subscriptions->FieldRequests().size();
    // The deleted timer can no longer fire, so the unchanged request count shows that hiding the
    // page sends nothing by itself either.
    EXPECT_FALSE(time->Fire(firstRefresh.asString()));
    EXPECT_EQ(subscriptions->FieldRequests().size(), before);

    // Shown again: a refresh at once, the panes, and a new refresh timer.
    window->Move(0, 0, 600, 400);
    hl::PumpUntilIdle();
    EXPECT_TRUE(display.active);
    EXPECT_EQ(subscriptions->FieldRequests().size(), before + 1);
    EXPECT_TRUE(display.panes[4]->list.IsWindowVisible());
    ASSERT_TRUE(display.refreshTimer.isString());
    EXPECT_NE(display.refreshTimer, firstRefresh);
    // The option is in seconds and the timer's period in milliseconds: 10 becomes 10000.
    EXPECT_EQ(time->timers[display.refreshTimer.asString()].options[L"Period"].asInt(), 10000);

    // The same rectangle lays out nothing again; "UpdateState" switches the state alone.
    window->DoCommand(L"UpdateState", { { L"State", L"Inactive" } });
    EXPECT_FALSE(display.active);
    EXPECT_TRUE(display.refreshTimer.isNull());
    // The rectangle equals the last one, yet the page must become active again. A shortcut for an
    // unchanged size may skip the layout but not the change of state and the new timer.
    window->Move(0, 0, 600, 400);
    EXPECT_TRUE(display.active);
    EXPECT_TRUE(display.refreshTimer.isString());
}

TEST_F(HotSortDisplay, TheLayoutPlacesTheGridUnderTheStrip)
{
    zrfunc::CWHotSort* window = Make();
    zrfunc::CDCHotSort& display = *window->Display();
    window->Move(10, 20, 601, 424);
    hl::PumpUntilIdle();
    EXPECT_EQ(display.stripRect.bottom, 24);
    // The 400 pixels under the strip give 133 for each row and 601 gives 200 for each column, with
    // one pixel left over both ways. The last row and column take it: the ninth list ends at 20 +
    // 424 - 1 = 443 and at 10 + 601 = 611, not at 442 and 610.
    EXPECT_EQ(display.rowHeight, 133);
    EXPECT_EQ(display.columnWidth, 200);
    const CRect& first = display.panes[0]->titleRect;
    EXPECT_EQ(first.left, 10);
    EXPECT_EQ(first.top, 44);
    const CRect& middle = display.panes[4]->listRect;
    // Rectangles include the window's own offset, and neighbouring columns are one pixel apart:
    // the first column starts at 10, the second at 10 + 200 + 1 = 211.
    EXPECT_EQ(middle.left, 211);
    EXPECT_EQ(middle.right, 410);
    EXPECT_EQ(middle.bottom, 44 + 2 * 133 - 1);
    const CRect& last = display.panes[8]->listRect;
    EXPECT_EQ(last.right, 611);
    EXPECT_EQ(last.bottom, 443);
    EXPECT_EQ(window->GetRect().right, 611);
}

TEST_F(HotSortDisplay, RetriesRebuildTheScopeThreeTimesUntilARankingArrives)
{
    Json::Value foreign(Json::arrayValue);
    foreign.append(3000);
    SetJPath(L"外盘期货", foreign);
    AddMarket(3000, 2);
    AddItem(3000, L"CL2702", L"原油2702", Quote(700, 100, 50));
    zrfunc::RankingKinds = { { L"外盘期货", 820 } };
    zrfunc::CDCHotSort& display = *Make()->Display();
    // The build of Init waits for the volumes of the market's contracts.
    EXPECT_EQ(RequestsWithFields(2), 1u);
    // Four ticks, but only three of them ask again: one request from Init and three retries make
    // 4, and retryCount stops at 3. The limit keeps a market that never answers from being asked
    // forever.
    for (int tick = 0; tick < 4; ++tick) Tick(RetryTimer);
    EXPECT_EQ(RequestsWithFields(2), 4u);
    EXPECT_EQ(display.retryCount, 3);

    // The first volumes choose the contracts; their ranking fills the panes and ends the retries.
    Arrive(display, L"K1");
    ASSERT_EQ(display.engine.Entries().size(), 1u);
    const auto requests = subscriptions->FieldRequests();
    // The contract chosen from the volumes leads to a second kind of request, recognised by its
    // more than two fields. Only the answer to this one counts as a ranking and deletes the retry
    // timer; the volumes alone do not.
    ASSERT_GT(requests.back().fields.size(), 2u);
    Arrive(display, requests.back().key);
    EXPECT_TRUE(display.rankingArrived);
    EXPECT_TRUE(display.retryTimer.isNull());
    EXPECT_TRUE(time->timers[RetryTimer].deleted);
    EXPECT_EQ(Column(*display.panes[0], 0), std::vector<std::wstring> { L"原油2702" });
}

TEST_F(HotSortDisplay, ARefreshTickAsksForTheRankingOfTheListedContracts)
{
    zrfunc::RankingKinds = { { L"国内期货", 810 } };
    AddMarket(2000, 2);
    const STKPTR rb = AddItem(2000, L"rb2705", L"螺纹2705", Quote(3500));
    SetBlock(L"Special_1000", { rb });
    zrfunc::CDCHotSort& display = *Make()->Display();
    // The contracts of this scope come straight from the block, so the list is there without any
    // answer from the subscription service, and a tick can ask for its stocks by name instead of
    // by block.
    ASSERT_EQ(display.engine.Entries().size(), 1u);
    const std::size_t before = subscriptions->FieldRequests().size();
    Tick(RefreshTimer);
    const auto requests = subscriptions->FieldRequests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().stocks, std::set<STKPTR> { rb });
    EXPECT_TRUE(requests.back().block.empty());

    // A list that is there makes the retry ask for the ranking rather than build again.
    Tick(RetryTimer);
    // Two requests in all, one from each timer. retryCount stays 0 because it counts rebuilds of
    // the scope, not requests for a ranking.
    EXPECT_EQ(subscriptions->FieldRequests().size(), before + 2);
    EXPECT_EQ(display.retryCount, 0);

    // Payloads without a timer of this display do nothing.
    for (const Json::Value& payload : { Json::Value(), Json::Value(Json::objectValue), Json::Value(L"T1") }) {
        stage.kit.normal->Post(10000003, payload, nullptr);
        stage.kit.normal->Deliver();
        hl::PumpUntilIdle();
    }
    Json::Value other(Json::objectValue);
    // This payload has the right form and names a timer the display does not own. Ticks of other
    // owners arrive under the same message number, so the id has to be compared.
    other[L"TimerID"] = L"T99";
    stage.kit.normal->Post(10000003, other, nullptr);
    stage.kit.normal->Deliver();
    hl::PumpUntilIdle();
    EXPECT_EQ(subscriptions->FieldRequests().size(), before + 2);
}

TEST_F(HotSortDisplay, ANewDayEmptiesTheScopeCacheOnce)
{
    // The result is not needed, but the window is: its display owns the day timer that Tick fires.
    Make();
    const auto stored = [] {
        zrfunc::HotRankEntry entry;
        entry.Stock = STKPTR(3000, L"CL2702");
        zrfunc::RankingScopeCache::Instance().Store(820, { entry });
    };
    stored();
    g_today = 5;
    Tick(DayTimer);
    EXPECT_EQ(zrfunc::RankingScopeCache::Instance().Get(820).size(), 1u);
    Tick(DayTimer);
    EXPECT_EQ(zrfunc::RankingScopeCache::Instance().Get(820).size(), 1u);
    // Two ticks on day 5 keep the entry, and the first tick on day 6 empties the cache. The entry
    // stored afterwards survives another tick on day 6, so it is the change of day that empties
    // it, not the tick.
    g_today = 6;
    Tick(DayTimer);
    EXPECT_TRUE(zrfunc::RankingScopeCache::Instance().Get(820).empty());
    stored();
    Tick(DayTimer);
    EXPECT_EQ(zrfunc::RankingScopeCache::Instance().Get(820).size(), 1u);
}

TEST_F(HotSortDisplay, TheOrderRatioPanesListTheHighestAndTheLowestFirst)
{
    zrfunc::RankingKinds = { { L"沪A", 81 } };
    AddMarket(1000, 2);
    std::vector<STKPTR> stocks;
    const struct {
        const wchar_t* code;
        // With the usual order ratio, (bid - ask) / (bid + ask), the rows give 0.5, -0.5, 0.67 and
        // 0. The highest first is therefore 600002, 600000, 600003, 600001, and the other pane
        // shows exactly the reverse.
        double bid, ask;
    } rows[] = { { L"600000", 300, 100 }, { L"600001", 100, 300 }, { L"600002", 500, 100 }, { L"600003", 200, 200 } };
    for (const auto& row : rows) {
        Veko::DynItemData quote = Quote(1000);
        quote.Levels[0].BidVolume = row.bid;
        quote.Levels[0].AskVolume = row.ask;
        stocks.push_back(AddItem(1000, row.code, row.code, quote));
    }
    SetBlock(L"SYSBLK_SHSE_上证A股", stocks);
    zrfunc::CWHotSort* window = Make();
    window->Move(0, 0, 900, 700);
    hl::PumpUntilIdle();
    zrfunc::CDCHotSort& display = *window->Display();
    // The block's list asks for the block's fields; the data arrive for that key.
    const auto requests = subscriptions->FieldRequests();
    // Init may send several requests, so the key is looked up by the block's name rather than
    // taken from a fixed position. If none names the block, the key stays empty and the test stops
    // before delivering anything.
    std::wstring blockKey;
    for (const auto& request : requests)
        if (request.block == L"SYSBLK_SHSE_上证A股") blockKey = request.key;
    ASSERT_FALSE(blockKey.empty());
    Arrive(display, blockKey);
    ASSERT_TRUE(display.rankingArrived);
    EXPECT_EQ(Column(*display.panes[2], 0), (std::vector<std::wstring> { L"600002", L"600000", L"600003", L"600001" }));
    EXPECT_EQ(Column(*display.panes[5], 0), (std::vector<std::wstring> { L"600001", L"600003", L"600000", L"600002" }));
}

TEST_F(HotSortDisplay, SavingSetsTheDefaultScopeAndAnEmptyActiveStock)
{
    zrfunc::CWHotSort* window = Make(Simple({ L"一" }, { L"涨幅" }));
    // The global starts at 810 and the display's two scope fields get 820, so the value found
    // after "SaveParam" can only have come from the display.
    zrfunc::CurrentRankingKind = 810;
    window->Display()->configuredScope = 820;
    window->Display()->scope = 820;
    window->DoCommand(L"SaveParam", {});
    EXPECT_EQ(zrfunc::CurrentRankingKind, 820);
    EXPECT_EQ(Unit(persistentId)->GetData()[L"ActiveStock"].asString(), STKPTR().ToText());
}

TEST_F(HotSortDisplay, NothingReachesTheDisplayAfterTheWindowEnded)
{
    zrfunc::CWHotSort* window = Make();
    // This handle keeps the subscriber alive beyond its display, as a service still busy on
    // another thread would. The pending key makes the late answer one that the subscriber had been
    // waiting for.
    const auto subscriber = window->Display()->subscriber;
    subscriber->AddPendingText(L"K42");
    window->PreDestroy({});
    EXPECT_EQ(window->Display(), nullptr);
    EXPECT_TRUE(time->timers[RefreshTimer].deleted);
    EXPECT_TRUE(time->timers[DayTimer].deleted);
    EXPECT_TRUE(time->timers[RetryTimer].deleted);
    const std::wstring key = L"K42";
    std::thread worker([subscriber, key] { subscriber->OnText(&key, Json::Value()); });
    worker.join();
    stage.kit.normal->Post(10000704, Json::Value(), nullptr);
    stage.kit.normal->Deliver();
    hl::PumpUntilIdle();
    // Messages for the ended window find no display.
    EXPECT_EQ(window->OnMsg(11025, 0, 0), 1);
    EXPECT_TRUE(window->BuildMenu(nullptr, 0, 0, 0, {})->empty());
}

// Adds an instruction service that records what is executed instead of running it. The destructor
// of this class runs before the fixture's, so the windows end when the service is already
// unregistered and must not need it then.
class HotSortWindowCommands : public HotSortDisplay {
protected:
    HotSortWindowCommands() { stage.registry->RegisterAPI(instructions); }
    ~HotSortWindowCommands() override { stage.registry->UnregisterAPI(instructions); }

    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
};

TEST_F(HotSortWindowCommands, MaximizeSwitchesOnlyAWindowCreatedSimple)
{
    zrfunc::CWHotSort* full = Make();
    // "Normal" asks for the simple layout, but this window was not created simple and has none to
    // go back to, so it keeps its nine panes.
    full->DoCommand(L"MaximizeEvent", { { L"State", L"Normal" } });
    hl::PumpUntilIdle();
    EXPECT_FALSE(full->Display()->simple);
    EXPECT_EQ(full->Display()->panes.size(), 9u);

    zrfunc::CWHotSort* simple = Make(Simple({ L"一", L"二" }, { L"涨幅", L"跌幅", L"量比", L"振幅" }));
    ASSERT_TRUE(simple->CreatedSimple());
    simple->Move(0, 0, 600, 400);
    EXPECT_EQ(simple->Display()->panes.size(), 4u);
    simple->DoCommand(L"MaximizeEvent", { { L"State", L"Other" } });
    hl::PumpUntilIdle();
    EXPECT_EQ(simple->Display()->panes.size(), 4u);
    simple->DoCommand(L"MaximizeEvent", { { L"State", L"MAX" } });
    // The switch waits for the page's queue: the list that asked may still be running.
    EXPECT_TRUE(simple->Display()->simple);
    EXPECT_EQ(simple->Display()->panes.size(), 4u);
    hl::PumpUntilIdle();
    // The switch replaces the panes, so references to them from before it are no longer valid; the
    // test goes through Display() again each time.
    EXPECT_FALSE(simple->Display()->simple);
    ASSERT_EQ(simple->Display()->panes.size(), 9u);
    EXPECT_EQ(simple->Display()->stripTitles, std::vector<std::wstring> { L"综合排名-国内期货" });
    EXPECT_TRUE(simple->Display()->panes[8]->list.IsWindowVisible());
    simple->DoCommand(L"MaximizeEvent", { { L"State", L"Normal" } });
    hl::PumpUntilIdle();
    EXPECT_TRUE(simple->Display()->simple);
    // Going back restores the four categories and both titles from the configuration the window
    // was created with; nothing of the full page remains.
    EXPECT_EQ(Categories(*simple->Display()), (std::vector<int> { 1, 2, 8, 12 }));
    EXPECT_EQ(simple->Display()->stripTitles, (std::vector<std::wstring> { L"一", L"二" }));
}

TEST_F(HotSortWindowCommands, ChangeBlockOpensTheReportOnTheBlock)
{
    zrfunc::CWHotSort* window = Make();
    Json::Value command(Json::objectValue);
    command[L"Function"] = L"ChangeBlock";
    // A null, an empty text and a number all count as no block. The check that "ActiveBlock" is
    // absent matters as much as the one on the instructions: a rejected command must leave the
    // saved data alone.
    for (const Json::Value& empty : { Json::Value(), Json::Value(L""), Json::Value(7) }) {
        command[L"BlockID"] = empty;
        EXPECT_TRUE(window->Do(command).isNull());
    }
    EXPECT_TRUE(instructions->executed.empty());
    EXPECT_FALSE(Unit(persistentId)->GetData().isMember(L"ActiveBlock"));

    command[L"BlockID"] = L"SYSBLK_SHSE_上证A股";
    EXPECT_TRUE(window->Do(command).isNull());
    const Json::Value data = Unit(persistentId)->GetData();
    // The instruction carries only the new window type, so the block reaches the report through
    // the persistent data. The active stock is emptied along with it.
    EXPECT_EQ(data[L"ActiveBlock"].asString(), L"SYSBLK_SHSE_上证A股");
    EXPECT_EQ(data[L"ActiveStock"].asString(), L"");
    const auto changes = instructions->Named(L"ChangeCurCW");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].params, (Veko::Interface::InstructParams { { L"NewType", L"VekoReport" } }));

    // "BlockID" still holds a valid block here, so it is the function name alone that makes the
    // command do nothing.
    command[L"Function"] = L"Other";
    window->Do(command);
    EXPECT_EQ(instructions->executed.size(), 1u);
}

TEST_F(HotSortWindowCommands, ThePageMenuIsEmptiedAndItsCommandsGoToTheSelectionOwner)
{
    zrfunc::CWHotSort* window = Make();
    const HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 1, L"页面项");
    ::AppendMenuW(menu, MF_STRING, 2, L"页面项二");
    const auto rows = window->BuildMenu(menu, 100, 0, 0, { { { L"Identity", L"Given" } } });
    EXPECT_EQ(::GetMenuItemCount(menu), 0);
    ::DestroyMenu(menu);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows->at(0).at(L"Identity"), L"Given");
    EXPECT_EQ(rows->at(1).at(L"Identity"), L"NoDefaultMenu");

    // No list owns the selection: nothing happens.
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"AddToSelfStock" } }, 0), 1);
    EXPECT_TRUE(instructions->executed.empty());

    AddMarket(2000, 2);
    const STKPTR rb = AddItem(2000, L"rb2705", L"螺纹2705", Quote(3500));
    zrfunc::CDCHotSort& display = *window->Display();
    display.panes[3]->Fill({ EntryOf(rb) }, 1);
    display.panes[3]->list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    display.panes[3]->list.SetSelectionMark(0);
    // Set by hand because no click takes place. Menu commands go to the list that has this flag,
    // whatever pane it is in; here it is the fourth, and the selected row supplies the contract.
    display.panes[3]->list.selectionOwner = true;
    const std::size_t requests = subscriptions->FieldRequests().size();
    struct Case {
        const wchar_t* identity;
        const wchar_t* instruction;
    };
    // An identity without an instruction also returns 1 but executes nothing. The record is
    // cleared before each case, so the expected count is that of one command.
    for (const Case& c : { Case { L"AddToSelfStock", L"InsertCustomStock" }, { L"AddToSelfBlock", L"AddToSelfBlock" },
                           { L"加入预警", L"AddAlert" }, { L"未知", nullptr } }) {
        instructions->executed.clear();
        EXPECT_EQ(window->OnMenuCommand({ { L"Identity", c.identity } }, 0), 1);
        ASSERT_EQ(instructions->executed.size(), c.instruction ? 1u : 0u) << c.identity;
        if (c.instruction) { EXPECT_EQ(instructions->executed[0].name, c.instruction); }
    }
    window->OnMenuCommand({ { L"Identity", L"刷新" } }, 0);
    // Counted from before the loop, so exactly one more request also shows that none of the four
    // commands above asked for data.
    EXPECT_EQ(subscriptions->FieldRequests().size(), requests + 1);
}

TEST_F(HotSortWindowCommands, AnOptionChangeRestartsTheRefreshTimerOfAShownPageOnly)
{
    zrfunc::CWHotSort* window = Make();
    zrfunc::CDCHotSort& display = *window->Display();
    window->Move(0, 0, 600, 400);
    const Json::Value before = display.refreshTimer;
    // Changing the value does not touch the running timer. The display reads it again when the
    // posted message arrives, deletes the old timer and makes one with the new period.
    zrfunc::HotRankRefreshSeconds = 3;
    stage.kit.normal->Post(10000704, Json::Value(), nullptr);
    stage.kit.normal->Deliver();
    hl::PumpUntilIdle();
    ASSERT_TRUE(display.refreshTimer.isString());
    EXPECT_NE(display.refreshTimer, before);
    EXPECT_TRUE(time->timers[before.asString()].deleted);
    EXPECT_EQ(time->timers[display.refreshTimer.asString()].options[L"Period"].asInt(), 3000);
    EXPECT_EQ(zrfunc::CurrentRankingKind, 810);

    window->Move(0, 0, 0, 0);
    stage.kit.normal->Post(10000704, Json::Value(), nullptr);
    stage.kit.normal->Deliver();
    hl::PumpUntilIdle();
    EXPECT_TRUE(display.refreshTimer.isNull()) << "a hidden page gets no refresh timer";
}

TEST_F(HotSortWindowCommands, AThemeChangeRecoloursThePaneLists)
{
    zrfunc::CWHotSort* window = Make();
    zrfunc::QuoteTheme.background = RGB(1, 2, 3);
    zrfunc::QuoteTheme.selectedRowBackground = RGB(4, 5, 6);
    const std::int32_t notice[3] = { 4, 0, 0 };
    window->OnMsg(11026, 0, reinterpret_cast<LPARAM>(notice));
    for (const auto& pane : window->Display()->panes) {
        EXPECT_EQ(pane->list.m_style.m_clrRow, RGB(1, 2, 3));
        // Rows and alternate rows get the same background, so the lists show no stripes under any
        // theme colour.
        EXPECT_EQ(pane->list.m_style.m_clrAltRow, RGB(1, 2, 3));
        EXPECT_EQ(pane->list.m_style.m_clrSelect, RGB(4, 5, 6));
    }
    // The theme is shared by the whole process; without this the colours set here would carry over
    // into later tests.
    zrfunc::ResetThemeValuesForTesting();
}

}  // namespace dchotsorttest
