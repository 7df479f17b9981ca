// The option T-quote dialog over fake options data and the real quote data of the process: the
// underlyings and months it lists, the chain it loads, the quote road (pushes, marks, flashes,
// the nearest-strike row and the row at the underlying's price), the contracts it locates, the
// sort, the saved page state, the re-initialised markets, and the content window's commands.
#include <gtest/gtest.h>

#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "support/TQuoteStage.h"

namespace tquotemodeltest {

using tquotestage::TQuoteStage;
using Veko::STKPTR;
namespace hl = platform::headless;

// The two months of 黄金 in the staged data, as market and code. Both are futures contracts, the
// underlyings of the option series, so locating one brings up its month.
const STKPTR Au2704(2000, L"au2704");
const STKPTR Au2706(2000, L"au2706");

// The tests open the window through the stage, call the dialog's handlers directly and read its
// members. Work the dialog posts to itself runs only when a test pumps the queue, so where a pump
// stands, or is left out, is part of what is tested.
class TQuoteModel : public TQuoteStage {
protected:
    // EXPECT and not ASSERT, since an ASSERT cannot stand in a function that returns a value.
    // After a failed open the call still goes on to Dialog().
    zrfunc::CDlgTReport& OpenDialog(Veko::Interface::ContentWindowParams params = {})
    {
        zrfunc::CWTReport* made = Open(std::move(params));
        EXPECT_TRUE(made && made->Dialog());
        return Dialog();
    }
    // The codes of one side in the order shown. RowAt counts from 0 without the heading row, while
    // the grids' active cells count it, so index 2 here is grid row 3. A row that is not found
    // gives "?" instead of being skipped, which keeps the positions aligned.
    std::vector<std::wstring> OrderCodes(bool calls)
    {
        std::vector<std::wstring> codes;
        for (int i = 0; i < static_cast<int>(Dialog().rowOrder.size()); ++i) {
            const zrfunc::OptionTQuoteRow* row = Dialog().RowAt(i);
            codes.push_back(row ? (calls ? row->call : row->put).row.key.VKCode : L"?");
        }
        return codes;
    }
    // Each WM_TIMER is sent, not posted, so the flash step has run when the call returns and no
    // real time has to pass.
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i) ::SendMessageW(Dialog().GetSafeHwnd(), WM_TIMER, zrfunc::TQuoteFlashTimer, 0);
    }
    // The cast to a reference throws std::bad_cast if the window is of another type, which fails
    // the test at once instead of returning a null answer.
    Json::Value Do(const Json::Value& input) { return dynamic_cast<zrfunc::CWTReport&>(*window).Do(input); }
    static Json::Value Function(const wchar_t* name)
    {
        Json::Value input(Json::objectValue);
        input[L"Function"] = name;
        return input;
    }
};

TEST_F(TQuoteModel, OpensOnTheFirstUnderlyingByItsBytesAndLoadsItsFirstMonth)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    // In GBK 黄 is BB C6 and 铁 is CC FA, so 黄金 comes first. By code points, U+9EC4 against U+94C1,
    // the order would be the reverse.
    EXPECT_EQ(d.underlyingNames, (std::vector<std::wstring> { L"黄金", L"铁矿石" })) << "GBK bytes, not code points";
    EXPECT_EQ(d.underlyingIndex, 0);
    EXPECT_EQ(d.monthNames, (std::vector<std::wstring> { L"黄金2704", L"黄金2706" }));
    EXPECT_EQ(d.monthIndex, 0);
    EXPECT_EQ(d.underlyingCombo.GetCount(), 2);
    EXPECT_EQ(d.underlyingCombo.GetCurSel(), 0);
    EXPECT_EQ(d.underlyingItem.key, Au2704);
    EXPECT_EQ(d.underlyingItem.item.Name, L"黄金2704");
    // The keys are strikes in hundredths: the 580 of au2704C580 is 58000 here. Prices pushed for
    // the underlying use the same scale.
    EXPECT_EQ(d.rowOrder, (std::vector<int> { 58000, 60000, 62000 })) << "the strike ascending";
    EXPECT_EQ(OrderCodes(true), (std::vector<std::wstring> { L"au2704C580", L"au2704C600", L"au2704C620" }));
    EXPECT_EQ(OrderCodes(false), (std::vector<std::wstring> { L"au2704P580", L"au2704P600", L"au2704P620" }));
    EXPECT_GE(d.daysToExpiry, 0);
    EXPECT_EQ(d.columnLayout.titleId, L"期权行情");
    // Four rows are the heading and three strikes. The three grids must agree on this, because one
    // row index addresses all of them.
    for (CCustomGrid* grid : { &d.callGrid, &d.strikeGrid, &d.putGrid }) {
        EXPECT_EQ(grid->GetRows(), 4);
        EXPECT_EQ(grid->GetFixedRows(), 1);
    }
    EXPECT_EQ(d.callGrid.GetCols(), 10);
    EXPECT_EQ(d.putGrid.GetCols(), 10);
    EXPECT_EQ(d.strikeGrid.GetCols(), 1);
    const auto subscriber = d.GetSubscriber();
    ASSERT_TRUE(subscriber);
    EXPECT_EQ(subscriber->GetStocks().size(), 7u) << "the underlying and six options";
    EXPECT_TRUE(subscriber->IsStockWanted(Au2704, false));
}

TEST_F(TQuoteModel, TheChainLeavesOutOptionsWithoutSeriesOrSideAndKeepsDaysWithoutAValidExpiry)
{
    // Puts first, an option without series text, one of no side, and expiries no calendar has.
    options->series[0].options = { STKPTR(2000, L"au2704P600"), STKPTR(2000, L"au2704P580"), STKPTR(2000, L"au2704C600"),
                                   STKPTR(2000, L"au2704C580"), STKPTR(2000, L"au2704C620"), STKPTR(2000, L"au2704P620") };
    // Without its series text the 620 call is left out, and without a side so is the 620 put.
    // Either one alone would still give strike 62000 a row, so both must go for the row to vanish.
    options->records[L"au2704C620"].SeriesText.clear();
    options->records[L"au2704P620"].SetCallPut(0);
    // 30 February exists in no year, so no option of the chain can supply an expiry and the days
    // stay at -1.
    for (auto& [code, expiry] : options->expiries) expiry = Veko::Utility::VirDate(2099, 2, 30);
    // The data has to be changed before this line, as opening the dialog already loads the chain.
    zrfunc::CDlgTReport& d = OpenDialog();
    ASSERT_EQ(d.rows.size(), 2u);
    for (const auto& [strike, row] : d.rows) {
        EXPECT_TRUE(row.hasCall && row.hasPut) << strike;
    }
    EXPECT_FALSE(d.rows.count(62000));
    EXPECT_EQ(d.daysToExpiry, -1);
}

TEST_F(TQuoteModel, AnUnderlyingPushMovesTheNearestRowAndLeavesTheSides)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    // The quotes alone do not reach the rows; the push that follows makes the dialog take one
    // over.
    for (const auto& [code, strike] : options->strikes) SetLast(STKPTR(2000, code), strike / 20);
    Push(STKPTR(2000, L"au2704C600"));
    const Veko::DynItemData call = d.rows[60000].call.row.quote;
    // Clears what the option's own push may have marked, so that a bit found later could only come
    // from the underlying's push.
    d.rows[60000].call.row.flashBits = 0;
    SetLast(Au2704, 61950);
    Push(Au2704);
    EXPECT_EQ(d.underlyingItem.quote.Now, 61950);
    // 61950 is 50 away from 62000 and 1950 from 60000, so the nearest is the third strike, index 2
    // without the heading row.
    EXPECT_EQ(d.nearestStrikeRow, 2);
    EXPECT_EQ(d.rows[60000].call.row.quote.Now, call.Now) << "the sides keep their blocks";
    EXPECT_EQ(d.rows[60000].call.row.flashBits, 0) << "and their marks";

    // A contract no row holds changes nothing.
    const auto before = d.rows;
    SetLast(STKPTR(2000, L"i2705"), 700);
    Push(STKPTR(2000, L"i2705"));
    for (const auto& [strike, row] : d.rows) {
        EXPECT_EQ(row.call.row.quote.Now, before.at(strike).call.row.quote.Now);
        EXPECT_EQ(row.put.row.flashBits, before.at(strike).put.row.flashBits);
    }
}

TEST_F(TQuoteModel, AMarkSetAcrossTheWrapLivesSixteenTicks)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    const STKPTR put(2000, L"au2704P600");
    // The first price is the base. Only the second one, pushed after the counter is set, is the
    // change whose mark gets the stamp under test.
    SetLast(put, 1200);
    Push(put);
    d.flashCounter = 64995;
    SetLast(put, 1250);
    Push(put);
    EXPECT_EQ(d.rows[60000].put.row.flashBits & zrfunc::TQuoteMarkLast, zrfunc::TQuoteMarkLast);
    EXPECT_EQ(d.rows[60000].put.row.display.updateStamp, 64995);
    Tick(15);
    // The counter starts again at 0 on reaching 65000: five ticks take it from 64995 to 0, ten
    // more to 10. The mark's age has to be reckoned across that step, 10 - 64995 + 65000 = 15, as
    // a plain difference would be negative.
    EXPECT_EQ(d.flashCounter, 10);
    EXPECT_NE(d.rows[60000].put.row.flashBits, 0) << "15 ticks: still live";
    Tick(1);
    EXPECT_EQ(d.flashCounter, 11);
    EXPECT_EQ(d.rows[60000].put.row.flashBits, 0) << "16 ticks: cleared";
}

TEST_F(TQuoteModel, TheRowAtTheUnderlyingsPriceWaitsForAPriceThatEqualsAStrike)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    // Opening leaves the dialog waiting for a price, since no quote of the underlying has matched
    // a strike yet.
    ASSERT_TRUE(d.pendingPriceRow);
    // 600.10 is close to the 600 strike, but the nearest strike is not enough here. The row is
    // chosen only on an equal price, and until then the wait goes on.
    SetLast(Au2704, 60010);
    Push(Au2704);
    int row = -1, column = -1;
    d.callGrid.GetActiveCell(row, column);
    EXPECT_EQ(row, 0) << "no strike of 600.10";
    EXPECT_TRUE(d.pendingPriceRow);
    SetLast(Au2704, 62000);
    Push(Au2704);
    for (CCustomGrid* grid : { &d.callGrid, &d.strikeGrid, &d.putGrid }) {
        grid->GetActiveCell(row, column);
        // Strike 62000 is index 2 of the ladder, and the heading makes it grid row 3. All three
        // grids move together.
        EXPECT_EQ(row, 3) << "the highest strike's row";
    }
    EXPECT_FALSE(d.pendingPriceRow);
    hl::PumpUntilIdle();
    ASSERT_FALSE(LinkedStocks().empty());
    EXPECT_EQ(LinkedStocks().back(), STKPTR(2000, L"au2704C620").ToText()) << "the call of the row, the call grid active";
}

TEST_F(TQuoteModel, ABurstOfPushesPostsOnceAndADialogThatGoesLeavesNoText)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    Veko::QuotePush push;
    push.Stock = STKPTR(2000, L"au2704C600");
    // The handler is called directly and nothing is pumped before the dialog goes, so the post and
    // its text are still pending when they are counted.
    for (int i = 0; i < 50; ++i) d.OnQuoteUpdate(&push, Json::Value());
    push.Stock = STKPTR(2000, L"i2705");
    d.OnQuoteUpdate(&push, Json::Value());
    EXPECT_EQ(d.PendingQuoteCount(), 1u) << "one pending post a contract; an unwanted one posts none";
    const auto container = GetContainer();
    ASSERT_TRUE(container);
    // The container hands out its ids in sequence, so the id before the probe's is that of the
    // text the dialog added last. This holds only while nothing else adds a string in between.
    const std::int32_t probe = container->AddString(L"probe");
    container->RemoveString(probe);
    EXPECT_EQ(container->GetString(probe - 1), STKPTR(2000, L"au2704C600").ToText());
    window->PreDestroy({});
    // The window is destroyed with its post still in the queue. The dialog object outlives its
    // window here, so its pending count can still be read.
    d.DestroyWindow();
    EXPECT_EQ(d.PendingQuoteCount(), 0u);
    EXPECT_EQ(container->GetString(probe - 1), L"") << "the destroyed dialog took its pending text";
    // Pumped last, to show that what remains in the queue does no harm once the window is gone.
    hl::PumpUntilIdle();
}

TEST_F(TQuoteModel, LocatingAShownPutSelectsThePutGridWithoutReloading)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    // Taken after the open, which loads the chain itself, so that only a load caused by the
    // locating would change the count.
    const int loads = options->chainLoads;
    EXPECT_TRUE(d.LocateContract(STKPTR(2000, L"au2704P620")));
    EXPECT_EQ(options->chainLoads, loads);
    EXPECT_EQ(d.activeGrid, zrfunc::TQuotePutGrid);
    int row = -1, column = -1;
    d.putGrid.GetActiveCell(row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(d.activeContract, STKPTR(2000, L"au2704P620"));
    // A contract chosen by hand ends the wait for the underlying's price; otherwise a later push
    // could move the selection away again.
    EXPECT_FALSE(d.pendingPriceRow);

    const Veko::STKPTR before = d.activeContract;
    // The same code exists in market 2000, so the market alone is the reason for the refusal.
    EXPECT_FALSE(d.LocateContract(STKPTR(-1, L"au2704C600")));
    EXPECT_EQ(d.activeContract, before) << "a negative market changes nothing";
    EXPECT_EQ(d.monthIndex, 0);
}

TEST_F(TQuoteModel, LocatingAnotherMonthsOptionOrAnUnderlyingSwitchesTheMonthAndKeepsTheSort)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    // The arguments are grid, direction and column: 0 is descending and 4 the column.
    d.SetSort(zrfunc::TQuoteCallGrid, 0, 4);
    EXPECT_TRUE(d.LocateContract(STKPTR(2000, L"au2706P600")));
    EXPECT_EQ(d.monthIndex, 1);
    EXPECT_EQ(d.monthCombo.GetCurSel(), 1);
    EXPECT_EQ(d.underlyingItem.key, Au2706);
    EXPECT_EQ(d.activeContract, STKPTR(2000, L"au2706P600"));
    // The month changed by locating, not through the combo, so the sort stays. A month chosen in
    // the combo resets it.
    EXPECT_EQ(d.sortGrid, zrfunc::TQuoteCallGrid);
    EXPECT_EQ(d.sortAscending, 0);
    EXPECT_EQ(d.sortColumn, 4);

    // The underlying futures contract of a month brings up that month.
    EXPECT_TRUE(d.LocateContract(Au2704));
    EXPECT_EQ(d.monthIndex, 0);
    EXPECT_EQ(d.underlyingItem.key, Au2704);
    EXPECT_TRUE(d.LocateContract(Au2706));
    EXPECT_EQ(d.monthNames[static_cast<std::size_t>(d.monthIndex)], L"黄金2706");
}

TEST_F(TQuoteModel, HeadingClicksToggleTheStrikeAndKeepTheDirectionOnANewColumn)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    // The ladder opens sorted by strike, ascending, so this click falls on the column already
    // sorted and turns the direction round.
    d.OnHeadingClick(zrfunc::TQuoteStrikeGrid, 0);
    EXPECT_EQ(d.rowOrder, (std::vector<int> { 62000, 60000, 58000 })) << "the first click descends";
    d.OnHeadingClick(zrfunc::TQuoteStrikeGrid, 5);
    EXPECT_EQ(d.rowOrder, (std::vector<int> { 58000, 60000, 62000 })) << "any column of the strike grid";
    d.OnHeadingClick(zrfunc::TQuoteCallGrid, 3);
    EXPECT_EQ(d.sortGrid, zrfunc::TQuoteCallGrid);
    EXPECT_EQ(d.sortColumn, 3);
    EXPECT_EQ(d.sortAscending, 1) << "a first click on a call column keeps the direction";
    d.OnMonthChanged();
    // SetCurSel sends no change notification, so the handler has to be called by hand after it.
    d.monthCombo.SetCurSel(1);
    d.OnMonthChanged();
    EXPECT_EQ(d.sortGrid, zrfunc::TQuoteStrikeGrid) << "a month chosen resets the sort";
    EXPECT_EQ(d.sortColumn, 0);
    EXPECT_EQ(d.sortAscending, 1);
}

TEST_F(TQuoteModel, TheSavedSortTakesEffectAtTheNextLoadThatNoComboStarted)
{
    Json::Value saved(Json::objectValue);
    // Grid 2 is the puts, and 0 for "up" is descending. All three values differ from the defaults
    // 1, 0 and 1, so each one taken over can be seen.
    saved[L"OptionSortGrid"] = 2;
    saved[L"OptionSortCol"] = 3;
    saved[L"OptionSortUp"] = 0;
    const std::wstring id = SaveJsonDataUnit(saved);
    zrfunc::CDlgTReport& d = OpenDialog({ { L"PersistentDataID", id } });
    // The puts' ask volumes (column 3 of "期权行情").
    const std::pair<const wchar_t*, double> volumes[] = { { L"au2704P580", 5 }, { L"au2704P600", 9 }, { L"au2704P620", 1 } };
    for (const auto& [code, volume] : volumes) {
        Veko::DynItemData quote;
        quote.Now = 100;
        quote.Levels[0].AskVolume = volume;
        SetQuote(STKPTR(2000, code), quote);
        Push(STKPTR(2000, code));
    }
    // The command only posts the load of the saved state, hence the pump before the checks.
    window->DoCommand(L"NewParam", {});
    hl::PumpUntilIdle();
    EXPECT_EQ(d.sortGrid, zrfunc::TQuotePutGrid);
    EXPECT_EQ(d.rowOrder, (std::vector<int> { 58000, 60000, 62000 })) << "stored only";
    // A load by names is not started by a combo, so it keeps the stored sort and applies it:
    // volumes 9, 5 and 1 put 600 before 580 and 620.
    d.SwitchByNames(L"黄金", L"黄金2704");
    EXPECT_EQ(d.rowOrder, (std::vector<int> { 60000, 58000, 62000 })) << "the puts by their ask volume, descending";
    EXPECT_EQ(d.columnLayout.sortPosition, 3);
    EXPECT_EQ(d.columnLayout.sortAscending, 0);
}

TEST_F(TQuoteModel, SaveParamRightAfterNewParamSavesBeforeTheLoadRuns)
{
    Json::Value saved(Json::objectValue);
    saved[L"OptionSortGrid"] = 2;
    saved[L"ActiveStock"] = L"(2000,au2706C600)";
    const std::wstring id = SaveJsonDataUnit(saved);
    zrfunc::CDlgTReport& d = OpenDialog({ { L"PersistentDataID", id } });
    // Makes the page differ from the saved unit, so that the checks can tell which of the two was
    // stored.
    d.LocateContract(STKPTR(2000, L"au2704C580"));
    window->DoCommand(L"NewParam", {});
    // Runs at once, while the load from the line above still waits in the queue. It therefore
    // overwrites the saved grid 2 and au2706C600 with the page's present state.
    window->DoCommand(L"SaveParam", {});
    const Json::Value stored = window->GetPersistentDataUnit(0)->GetData();
    EXPECT_EQ(stored[L"OptionSortGrid"].asInt(), 1) << "saved before the posted load";
    EXPECT_EQ(stored[L"ActiveStock"].asString(), L"(2000,au2704C580)");
    EXPECT_TRUE(stored[L"ActiveBlock"].isString());
    EXPECT_TRUE(stored[L"GetDefaultStk"].asBool());
    hl::PumpUntilIdle();
    EXPECT_EQ(d.sortGrid, 1) << "the load then reads what was saved";
    EXPECT_EQ(d.activeContract, STKPTR(2000, L"au2704C580"));
}

TEST_F(TQuoteModel, ASavedUnitOfOtherTypesOrAnUnreadableStockKeepsTheDefaults)
{
    Json::Value saved(Json::objectValue);
    // A string, an array and a fraction stand where whole numbers belong. None is converted, not
    // even the "2" that reads as a number.
    saved[L"OptionSortGrid"] = L"2";
    saved[L"OptionSortCol"] = Json::Value(Json::arrayValue);
    saved[L"OptionSortUp"] = 0.5;
    saved[L"ActiveStock"] = L"not a stock";
    zrfunc::CDlgTReport& d = OpenDialog({ { L"PersistentDataID", SaveJsonDataUnit(saved) } });
    const int loads = options->chainLoads;
    window->DoCommand(L"NewParam", {});
    hl::PumpUntilIdle();
    EXPECT_EQ(d.sortGrid, 1);
    EXPECT_EQ(d.sortColumn, 0);
    EXPECT_EQ(d.sortAscending, 1);
    EXPECT_EQ(options->chainLoads, loads) << "nothing located";
}

TEST_F(TQuoteModel, AReinitialisedMarketReloadsOnlyTheUnderlyingsAndKeepsTheComboPosition)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    d.underlyingCombo.SetCurSel(1);
    d.OnUnderlyingChanged();
    ASSERT_EQ(d.underlyingIndex, 1);
    const int loads = options->chainLoads;
    const std::set<int> other { 2300 };
    // The message passes its set of markets as a pointer without const. The set itself is const,
    // so the handler may only read it.
    d.OnHPMsg(30007, const_cast<std::set<int>*>(&other), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(options->chainLoads, loads) << "another market";
    options->groups.push_back(L"白银");
    const std::set<int> own { 2000 };
    d.OnHPMsg(30007, const_cast<std::set<int>*>(&own), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_GT(options->chainLoads, loads);
    EXPECT_EQ(d.underlyingNames.size(), 3u);
    // 白 is B0 D7 in GBK and sorts before 黄, so 白银 takes position 0. Position 1, which was 铁矿石, is
    // now 黄金.
    EXPECT_EQ(d.underlyingIndex, 1) << "the same position, not the same name";
    EXPECT_EQ(d.underlyingCombo.GetCurSel(), 1);
}

TEST_F(TQuoteModel, TheWindowsFunctionCommands)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    Json::Value change = Function(L"ChangeStock");
    change[L"Stock"] = L"";
    EXPECT_FALSE(Do(change)[L"Result"].asBool()) << "an empty stock";
    change[L"Stock"] = L"garbage";
    EXPECT_FALSE(Do(change)[L"Result"].asBool());
    change[L"Stock"] = STKPTR(2000, L"au2706C600").ToText();
    EXPECT_TRUE(Do(change)[L"Result"].asBool());
    EXPECT_EQ(d.monthIndex, 1);

    Json::Value linkage = Function(L"Linkage");
    linkage[L"ActivityParam"][L"Stock"] = STKPTR(2000, L"au2704").ToText();
    AddItem(L"gold", L"黄金");
    Json::Value noDigit = Function(L"Linkage");
    noDigit[L"ActivityParam"][L"Stock"] = STKPTR(2000, L"gold").ToText();
    // Sent before the valid linkage, while month 1 is still shown, so a switch to the first month
    // would be noticed.
    Do(noDigit);
    EXPECT_EQ(d.monthIndex, 1) << "a name without a digit changes nothing";
    Do(linkage);
    EXPECT_EQ(d.monthIndex, 0);

    Do(Function(L"ToLastPage"));
    // Moves on from wherever the last page left the active row. The second call then has to leave
    // it there, without wrapping to the top.
    Do(Function(L"NextStock"));
    int last = -1, column = -1;
    d.callGrid.GetActiveCell(last, column);
    Do(Function(L"NextStock"));
    int row = -1;
    d.callGrid.GetActiveCell(row, column);
    EXPECT_EQ(row, last) << "the last page stays";
    for (CCustomGrid* grid : { &d.strikeGrid, &d.putGrid }) {
        grid->GetActiveCell(row, column);
        EXPECT_EQ(row, last);
    }
    EXPECT_TRUE(Do(Function(L"CycleReport")).isNull());

    // Asserted first, since the check after the change of state would prove nothing if the
    // contract had never been subscribed.
    ASSERT_TRUE(subscriptions->IsStockSubscribed(Au2704));
    window->DoCommand(L"UpdateState", { { L"State", L"x" } });
    hl::PumpUntilIdle();
    EXPECT_FALSE(subscriptions->IsStockSubscribed(Au2704)) << "any state but Active unsubscribes";
    window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
    hl::PumpUntilIdle();
    EXPECT_TRUE(subscriptions->IsStockSubscribed(Au2704));
}

TEST_F(TQuoteModel, WithoutUnderlyingsTheLadderStaysEmpty)
{
    // Has to be emptied before the open, which reads the groups and would otherwise select the
    // first one.
    options->groups.clear();
    zrfunc::CDlgTReport& d = OpenDialog();
    EXPECT_TRUE(d.underlyingNames.empty());
    EXPECT_EQ(d.underlyingIndex, -1);
    EXPECT_TRUE(d.rows.empty());
    // A string id no dialog posted changes nothing.
    ::SendMessageW(d.GetSafeHwnd(), zrfunc::TQuoteQuoteMsg, 987654, 0);
    EXPECT_TRUE(d.rows.empty());
}

}  // namespace tquotemodeltest
