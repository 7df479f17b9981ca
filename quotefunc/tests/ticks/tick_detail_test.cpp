// The tick detail display over the real quote data: its pages and their title, the runs it
// asks for, the keys, the wheel and the menu, its cells (natures, opening and closing volumes,
// colours against the reference price, unit conversion, times) and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/winmenu.h"
#include "futures/FuturesInfo.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "TradeStandIn.h"
#include "support/NullOptionsData.h"
#include "support/TickDetailStage.h"
#include "ticks/TickPaging.h"

namespace tickdetailtest {

using namespace tickdetailstage;
using zrfunc::CDCTransactionDetail;

// Runs the display over ticks stored in the quote service and compares its state and cell texts
// with numbers worked out by hand. A test stores a series with SetTicks, opens the instrument with
// Show, may fix the layout with Place, then sends input or calls Page and reads the anchor, the
// serial at which the view starts. A series replaced under a shown display is taken over by
// LoadTicks. TickCells adds markets of other kinds for the cell texts, and some checks are shared
// functions that run at both 96 and 144 dpi.
class TickDetail : public TickDetailStage {
public:
    explicit TickDetail(int dpi = 96) : TickDetailStage(dpi) {}

    // The rectangle of `groups` column groups of `perGroup` ticks for the shown instrument.
    RECT SizeFor(int groups, int perGroup) const
    {
        int weights = 0;
        for (const float weight : display->columnWeights) weights += static_cast<int>(weight);
        // Half a group is added so that rounding cannot tip the count either way: for two groups
        // the width is two and a half groups. The weights depend on the instrument, so it must be
        // shown before the size is asked for.
        const int width = groups * weights * display->unitWidth + weights * display->unitWidth / 2;
        const int title = static_cast<int>(display->titleFactor * static_cast<float>(display->unitHeight));
        // One and a half rows are added to the ticks, so 20 ticks give 21.5 rows below the title.
        const int rows = static_cast<int>((perGroup + 1.5f) * display->rowFactor * static_cast<float>(display->unitHeight));
        return { 0, 0, width, title + rows };
    }
    // A failed ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well. The layout is checked here because the anchors expected by the tests are
    // computed from it.
    void Place(int groups, int perGroup)
    {
        const RECT r = SizeFor(groups, perGroup);
        desktop->MoveWindow(0, 0, r.right + 20, r.bottom + 20);
        display->SetRect(0, 0, r.right, r.bottom);
        ASSERT_EQ(display->columnGroups, groups);
        ASSERT_EQ(display->ticksPerGroup, perGroup);
        hl::PumpUntilIdle();
    }
    void Key(UINT message, WPARAM key)
    {
        MSG msg {};
        msg.hwnd = desktop->GetSafeHwnd();
        msg.message = message;
        msg.wParam = key;
        // The message bypasses the queue and is handed over as it is, so the result tells at once
        // whether the display took it.
        consumed = display->HandleInput(&msg);
    }
    void Wheel(short delta)
    {
        MSG msg {};
        msg.hwnd = desktop->GetSafeHwnd();
        msg.message = WM_MOUSEWHEEL;
        // The delta travels in the high word. The cast keeps the bits of a negative one: -120
        // becomes 0xFF88, which the receiver reads back as a signed value.
        msg.wParam = MAKEWPARAM(0, static_cast<WORD>(delta));
        consumed = display->HandleInput(&msg);
    }

    // The answer to the latest Key or Wheel call; it keeps its value until the next one.
    bool consumed { false };
};

class TickDetail144 : public TickDetail {
public:
    TickDetail144() : TickDetail(144) {}
};

// The acceptance's page: 600 ticks, a page of 100, the anchor at 250.
void ExpectPageFourOfSix(TickDetail& test, CDCTransactionDetail& display)
{
    EXPECT_EQ(display.Layout().Page(), 100);
    EXPECT_EQ(display.count, 600);
    // Three groups of 25 stand before the last one, so the view starts at 599 - 75 = 524 and the
    // newest tick is in the first row of the fourth group.
    EXPECT_EQ(display.anchor, 599 - 75) << "the newest tick opens the last of four groups";
    // Set by hand to a place between two page starts. The view from 250 to 349 straddles the third
    // and the fourth hundred, and the title counts it as the fourth page.
    display.anchor = 250;
    display.Repaint();
    const std::vector<std::wstring> texts = display.TitleTexts();
    // The fourth text is left unchecked; the page number comes last and is the one that drops out
    // when there are no ticks.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], L" 成交明细-");
    EXPECT_EQ(texts[1], L"螺纹2705");
    EXPECT_EQ(texts[2], L"(rb2705)");
    EXPECT_EQ(texts[4], L"   第4页/共6页");
    (void)test;
}

TEST_F(TickDetail, SixHundredTicksOnPagesOfAHundred)
{
    SetTicks(L"rb2705", TickRun(0, 600));
    Show(L"rb2705");
    ASSERT_NO_FATAL_FAILURE(Place(4, 25));
    // Place has already moved the anchor for the new size. With -1 it counts as unset, and
    // LoadTicks chooses the starting position afresh.
    display->anchor = -1;
    display->LoadTicks();
    ExpectPageFourOfSix(*this, *display);
}

TEST_F(TickDetail144, SixHundredTicksOnPagesOfAHundred)
{
    SetTicks(L"rb2705", TickRun(0, 600));
    Show(L"rb2705");
    EXPECT_GT(display->unitHeight, 16) << "the fonts were measured at 144 dpi";
    ASSERT_NO_FATAL_FAILURE(Place(4, 25));
    display->anchor = -1;
    display->LoadTicks();
    ExpectPageFourOfSix(*this, *display);
}

// Serials 5 to 9 then 12 ask for the run before 12; 0 to 9 then 12 leave it to the pages.
void ExpectTheGapRequests(TickDetail& test)
{
    const struct {
        const char* what;
        // Each pair is a first and a last serial, both included: 5 to 9 then 12 leaves out 10 and
        // 11.
        std::vector<std::pair<int, int>> runs;
        int requests;
    } cases[] = {
        { "serials 5 to 9, then 12", { { 5, 9 }, { 12, 12 } }, 1 },
        { "serials 0 to 9, then 12: the pages fetch it", { { 0, 9 }, { 12, 12 } }, 0 },
        { "no gap", { { 5, 12 } }, 0 },
    };
    for (const auto& c : cases) {
        std::vector<TickRecord> ticks;
        for (const auto& [from, to] : c.runs) {
            auto run = TickRun(from, to - from + 1);
            ticks.insert(ticks.end(), run.begin(), run.end());
        }
        test.SetTicks(L"rb2705", ticks);
        // Cleared in each round, so the count covers this Show alone and not the cases before it.
        test.subscriptions->requests.clear();
        CDCTransactionDetail& display = test.Show(L"rb2705");
        const auto requests = test.TickRequests();
        ASSERT_EQ(static_cast<int>(requests.size()), c.requests) << c.what;
        if (requests.empty()) continue;
        EXPECT_EQ(requests[0].key, display.TickKey());
        // At least 250 ticks are asked for, however small the page is; a page larger than that
        // raises the number.
        EXPECT_EQ(requests[0].options[L"Count"].asInt(), std::max(display.Layout().Page(), 250)) << c.what;
        // The start position is the first serial after the gap, not the first one missing.
        EXPECT_EQ(requests[0].options[L"StartPos"].asInt(), 12) << c.what;
    }
}

TEST_F(TickDetail, AGapAfterALaterStartAsksForTheRunBeforeIt) { ExpectTheGapRequests(*this); }

TEST_F(TickDetail144, AGapAfterALaterStartAsksForTheRunBeforeIt) { ExpectTheGapRequests(*this); }

void ExpectTheWheelToPageForward(TickDetail& test)
{
    test.SetTicks(L"rb2705", TickRun(0, 600));
    CDCTransactionDetail& display = test.Show(L"rb2705");
    // Two groups of 20 make a page of 40, from which the 39 below follows: 0 + 40 - 1.
    ASSERT_NO_FATAL_FAILURE(test.Place(2, 20));
    display.Page(zrfunc::PageFirst);
    ASSERT_EQ(display.anchor, 0);
    // One wheel notch is 120; a negative delta is a turn toward the user.
    test.Wheel(-120);
    EXPECT_TRUE(test.consumed);
    EXPECT_EQ(display.anchor, 39) << "one page on, its last tick kept";
    test.Wheel(120);
    EXPECT_EQ(display.anchor, 0) << "away from the user: back";
}

TEST_F(TickDetail, TheWheelTowardTheUserPagesForward) { ExpectTheWheelToPageForward(*this); }

TEST_F(TickDetail144, TheWheelTowardTheUserPagesForward) { ExpectTheWheelToPageForward(*this); }

TEST_F(TickDetail, KeysRunThePageActions)
{
    SetTicks(L"rb2705", TickRun(0, 600));
    Show(L"rb2705");
    ASSERT_NO_FATAL_FAILURE(Place(2, 20));
    // 569 + 20 = 589 opens the last group, so serial 599 lies ten rows below its top. The End key
    // instead puts the newest tick in the top row of that group, at 579.
    EXPECT_EQ(display->anchor, 569) << "the resize put the newest tick in the middle of the last group";
    const struct {
        WPARAM key;
        int anchor;
    } steps[] = { { VK_HOME, 0 }, { VK_NEXT, 39 }, { VK_NEXT, 78 }, { VK_PRIOR, 39 }, { VK_END, 579 }, { VK_PRIOR, 540 } };
    for (const auto& step : steps) {
        Key(WM_KEYDOWN, step.key);
        EXPECT_TRUE(consumed) << step.key;
        EXPECT_EQ(display->anchor, step.anchor) << step.key;
        // The release of a page key is swallowed but must not page a second time, hence the same
        // anchor again.
        Key(WM_KEYUP, step.key);
        EXPECT_TRUE(consumed) << "its key up too: " << step.key;
        EXPECT_EQ(display->anchor, step.anchor) << step.key;
    }
    Key(WM_KEYDOWN, VK_LEFT);
    EXPECT_FALSE(consumed);
    Key(WM_KEYUP, 'A');
    EXPECT_FALSE(consumed);
    // As a character this value is the dollar sign and not the Home key, so only the key messages
    // may be matched against the key codes.
    Key(WM_CHAR, VK_HOME);
    EXPECT_FALSE(consumed);
    // Still the anchor of the last step: none of the three refused messages moved the view.
    EXPECT_EQ(display->anchor, 540);
}

TEST_F(TickDetail, TheMenuPutsThePageItemsOnTopWithTheCallersIds)
{
    SetTicks(L"rb2705", TickRun(0, 600));
    Show(L"rb2705");
    ASSERT_NO_FATAL_FAILURE(Place(2, 20));
    // The result is optional, and a null menu gives the empty one rather than an empty list of
    // rows.
    EXPECT_FALSE(display->BuildMenu(nullptr, 100, {})) << "no menu, no rows";
    const HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 7, L"关闭窗口");
    // The caller passes one row of its own. It keeps place 0 in the returned rows, and the four
    // page items are added behind it, although in the menu they go above the caller's items.
    const auto rows = display->BuildMenu(menu, 100, { { { L"Identity", L"联动设置" } } });
    ASSERT_TRUE(rows);
    const std::vector<std::wstring> identities { L"联动设置", L"显示首页", L"显示末页", L"向前翻页", L"向后翻页" };
    ASSERT_EQ(rows->size(), identities.size());
    for (std::size_t i = 0; i < identities.size(); ++i) EXPECT_EQ(rows->at(i).at(L"Identity"), identities[i]);
    ASSERT_EQ(::GetMenuItemCount(menu), 5);
    for (int position = 0; position < 4; ++position) {
        MENUITEMINFOW info {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_DATA;
        ASSERT_TRUE(::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info));
        // Place 0 belongs to the caller's row, so the page items take the places 1 to 4 and with
        // the first id 100 become 101 to 104. The item data holds the same place, which leads from
        // a menu item back to its row.
        EXPECT_EQ(info.wID, static_cast<UINT>(101 + position)) << "the first id plus the row's place";
        EXPECT_EQ(info.dwItemData, static_cast<ULONG_PTR>(1 + position));
    }
    EXPECT_EQ(::GetMenuItemID(menu, 4), 7u) << "the caller's items follow";
    ::DestroyMenu(menu);

    const struct {
        const wchar_t* identity;
        int anchor;
    } commands[] = { { L"显示首页", 0 }, { L"向后翻页", 39 }, { L"向前翻页", 0 }, { L"显示末页", 579 } };
    // Commands are recognised by the identity in the row, not by the menu id, and give the same
    // anchors as the keys: 0, 39, 0, 579.
    for (const auto& command : commands) {
        EXPECT_TRUE(display->OnMenuCommand({ { L"Identity", command.identity } }));
        EXPECT_EQ(display->anchor, command.anchor);
    }
    // A row that belongs to the caller, or one without an identity, is refused so that the caller
    // can handle it.
    EXPECT_FALSE(display->OnMenuCommand({ { L"Identity", L"联动设置" } }));
    EXPECT_FALSE(display->OnMenuCommand({}));
}

// Makes au2702 of market 2000 the one option, so the enquiry depends on the instrument as well as
// on the account.
class OneTickOption : public logintest::NullOptionsDataSvc {
public:
    bool IsOption(const Veko::STKPTR& stock) override { return stock == Veko::STKPTR(2000, L"au2702"); }
};

// With a trade account logged in, an option's menu starts with the enquiry, which runs the
// instruction for the shown instrument; the page items follow with their ids moved on.
TEST_F(TickDetail, AnOptionsMenuOffersTheEnquiryFirstWithALoggedInAccount)
{
    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    stage.Add<OneTickOption>();
    const auto instructions = stage.Add<frametest::RecordingInstructSvc>();
    SetTicks(L"au2702", TickRun(0, 10));
    Show(L"au2702");
    // Builds a fresh menu on each call and lists id and text of its items in order, so calling it
    // before and after the login shows what the account changes. An item without text, such as a
    // separator, is listed as a dash.
    const auto identities = [&] {
        const HMENU menu = ::CreatePopupMenu();
        const auto rows = display->BuildMenu(menu, 100, {});
        std::vector<std::wstring> found;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[32] {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 31, MF_BYPOSITION);
            found.push_back(std::to_wstring(::GetMenuItemID(menu, i)) + L" " + (text[0] ? text : L"-"));
        }
        ::DestroyMenu(menu);
        // One item more than there are rows is allowed, for the separator, which has no row.
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(rows && rows->size() + 1 >= found.size());
        return found;
    };
    // Without rows of the caller the page items start at place 0, so their ids begin with 100
    // itself.
    EXPECT_EQ(identities(), (std::vector<std::wstring> { L"100 显示首页", L"101 显示末页", L"102 向前翻页", L"103 向后翻页" }))
        << "no account logged in";

    Json::Value account(Json::objectValue);
    account[L"AccountID"] = L"8001";
    engine->SetActiveAccount(account);
    const std::vector<std::wstring> withEnquiry = identities();
    // The enquiry, one item that uses up no id, and the four page items. The enquiry takes 100,
    // which moves the page items to 101 through 104.
    ASSERT_EQ(withEnquiry.size(), 6u);
    EXPECT_EQ(withEnquiry[0], L"100 期权询价");
    EXPECT_EQ(withEnquiry[2], L"101 显示首页");
    EXPECT_EQ(withEnquiry[5], L"104 向后翻页");
    EXPECT_TRUE(display->OnMenuCommand({ { L"Identity", L"期权询价" } }));
    const auto calls = instructions->Named(L"OptionEnquiry");
    ASSERT_EQ(calls.size(), 1u);
    // The instruction carries the shown instrument as market and code in brackets.
    EXPECT_EQ(calls[0].params, (Veko::Interface::InstructParams { { L"Stock", L"(2000,au2702)" } }));
}

// Market 2000 counts one side of a trade (the built-in list), 2300 always, 2600 neither.
class TickCells : public TickDetail {
protected:
    TickCells()
    {
        // Both new markets are of kind 100, so only the market number can account for a difference
        // in how volumes are counted.
        AddMarket(2300, L"大商所", 8, 100);
        AddMarket(2600, L"外盘", 8, 100);
        AddItem(2300, L"m2705", L"豆粕2705", 1, 0, 3000, 0);
        AddItem(2600, L"cl2705", L"原油2705", 1, 0, 3000, 0);
    }
    // Ticks each giving (volume, change of the position total, direction), after a first one.
    void ShowTrades(const std::wstring& code, int market, const std::vector<std::tuple<double, double, int>>& trades)
    {
        // The first tick has nothing before it to be compared with, so it only sets the starting
        // totals. The trades therefore begin in row 1.
        std::vector<TickRecord> ticks { Tick(0, 3000, 5, 1000) };
        double cumulative = 5, amount = 1000;
        for (const auto& [volume, change, direct] : trades) {
            cumulative += volume;
            amount += change;
            ticks.push_back(Tick(static_cast<int>(ticks.size()), 3000, cumulative, amount, direct));
        }
        SetTicks(code, ticks);
        // The display is built on the first call and reused after that; ChangeStock then moves it
        // to the instrument in its own market, which Show is not told.
        if (!display) Show(code);
        display->ChangeStock(Veko::STKPTR(market, code));
        display->Page(zrfunc::PageFirst);
        // Row 0 must hold serial 0, because the tests address the trades by row.
        display->anchor = 0;
        display->LoadTicks();
        hl::PumpUntilIdle();
    }
};

TEST_F(TickCells, NaturesAndTheOpeningAndClosingVolumes)
{
    // Volume is 10 throughout, so the nature depends on the change and the direction: a change
    // equal to the volume is 双开, its negative 双平, and 0.05 counts as no change, 多换.
    const std::vector<std::tuple<double, double, int>> trades {
        { 10, 10, 1 }, { 10, -10, 2 }, { 10, 4, 2 }, { 10, 0.05, 1 }, { 10, -4, 1 }, { 10, 4, 1 },
    };
    const struct {
        const wchar_t* code;
        int market;
        // The opening volume is volume plus change: 10 + 10 = 20, 10 - 10 = 0, 10 + 4 = 14, and
        // 10.05 is shown as 10. Where both sides are counted it is halved, so 14 becomes 7 and 6
        // becomes 3.
        const wchar_t* open[6];  // 开仓 of the six trades
    } markets[] = {
        { L"rb2705", 2000, { L"20", L"0", L"14", L"10", L"6", L"14" } },
        { L"m2705", 2300, { L"20", L"0", L"14", L"10", L"6", L"14" } },
        { L"cl2705", 2600, { L"10", L"0", L"7", L"5", L"3", L"7" } },
    };
    const wchar_t* natures[] = { L"双开", L"双平", L"空开", L"多换", L"空平", L"多开" };
    for (const auto& m : markets) {
        // Names the contract in each failure message, as the same rows are checked for three
        // markets.
        SCOPED_TRACE(platform::WideToUtf8(m.code));
        ShowTrades(m.code, m.market, trades);
        ASSERT_EQ(display->columnIds.size(), 7u) << "a futures group shows every column";
        for (int i = 0; i < 6; ++i) {
            const int row = i + 1;
            EXPECT_EQ(Cell(0, row, 3), L"10") << "现手 " << row;
            EXPECT_EQ(Cell(0, row, 4), m.open[i]) << "开仓 " << row;
            EXPECT_EQ(Cell(0, row, 6), natures[i]) << "性质 " << row;
        }
        // 平仓: V - dA, halved where the market counts both sides.
        EXPECT_EQ(Cell(0, 1, 5), L"0");
        // The second trade closes only: 10 - (-10) = 20, or 10 after halving.
        EXPECT_EQ(Cell(0, 2, 5), m.market == 2600 ? L"10" : L"20");
    }
}

TEST_F(TickCells, ColoursFollowTheDirectionAndThePositionChange)
{
    // Three trades pick out the cases: a buy that raises the position, a sale that lowers it, and
    // one without direction whose change is below one lot. Volume and nature take the colour of
    // the direction, the opening and closing volumes that of the change.
    ShowTrades(L"rb2705", 2000, { { 10, 10, 1 }, { 10, -10, 2 }, { 10, 0.5, 0 } });
    COLORREF colour {};
    Cell(0, 1, 3, &colour);
    EXPECT_EQ(colour, Rise) << "现手 of a buy";
    Cell(0, 2, 6, &colour);
    EXPECT_EQ(colour, Fall) << "性质 of a sale";
    Cell(0, 3, 3, &colour);
    EXPECT_EQ(colour, Flat) << "without direction";
    Cell(0, 1, 4, &colour);
    EXPECT_EQ(colour, Rise) << "开仓 of a rising position";
    Cell(0, 2, 5, &colour);
    EXPECT_EQ(colour, Fall) << "平仓 of a falling one";
    Cell(0, 3, 4, &colour);
    EXPECT_EQ(colour, Flat) << "a change of 0.5 truncates to 0";
    Cell(0, 1, 0, &colour);
    EXPECT_EQ(colour, Text) << "the time";
}

TEST_F(TickCells, VolumesAreEachTicksOwnAndANegativeOneShowsDashes)
{
    // Running volumes 7, 9, 12, 11 give differences of 2, 3 and -1. A volume below zero cannot be
    // a trade, so dashes stand in its place.
    SetTicks(L"rb2705", { Tick(0, 3000, 7), Tick(1, 3000, 9), Tick(2, 3000, 12), Tick(3, 3000, 11) });
    Show(L"rb2705");
    display->Page(zrfunc::PageFirst);
    display->anchor = 0;
    display->LoadTicks();
    EXPECT_EQ(Cell(0, 0, 3), L"7") << "the first loaded tick keeps the day's volume";
    EXPECT_EQ(Cell(0, 1, 3), L"2");
    EXPECT_EQ(Cell(0, 2, 3), L"3");
    EXPECT_EQ(Cell(0, 3, 3), L"--") << "the running volume went back";
}

// With 合约计算涨跌方式 1 the reference is the previous settlement: 3000.
TEST_F(TickCells, PricesAndChangesAgainstThePreviousSettlement)
{
    SetTicks(L"rb2705", { Tick(0, 3010, 1), Tick(1, 3000, 2), Tick(2, 2990, 3) });
    Show(L"rb2705");
    display->Page(zrfunc::PageFirst);
    display->anchor = 0;
    display->LoadTicks();
    hl::PumpUntilIdle();
    EXPECT_EQ(display->list.ReferencePrice(), 3000);
    // Price and change share one colour, taken from the side of the reference the price lies on:
    // 3010 - 3000 = 10 rises, 2990 gives -10 and falls, and equality is flat.
    const struct {
        int row;
        const wchar_t *price, *change;
        COLORREF colour;
    } rows[] = { { 0, L"3010", L"10", Rise }, { 1, L"3000", L"0", Flat }, { 2, L"2990", L"-10", Fall } };
    for (const auto& r : rows) {
        COLORREF price {}, change {};
        EXPECT_EQ(Cell(0, r.row, 1, &price), r.price);
        EXPECT_EQ(Cell(0, r.row, 2, &change), r.change);
        EXPECT_EQ(price, r.colour) << r.row;
        EXPECT_EQ(change, r.colour) << r.row;
    }
    // Kind 2, the previous close (0 here): every price is above it.
    zrfunc::PriceChangeMode = 2;
    // The display takes up the new kind through this message; the pump lets the list follow before
    // its reference price is read.
    display->OnWindowMsg(zrfunc::DetailOptionsCode);
    hl::PumpUntilIdle();
    EXPECT_EQ(display->list.ReferencePrice(), 0);
    // The tick in row 1 trades at 3000, and 3000 - 0 leaves the whole price as its change.
    EXPECT_EQ(Cell(0, 1, 2), L"3000");
}

TEST_F(TickCells, TheHundredthsOfAuAndItsFallbacks)
{
    // Stored prices are whole numbers in hundredths: 300010 is 3000.10. Against a reference of
    // 3000.00 the two ticks give 0.10 and -0.10, and both decimals must survive the division.
    SetTicks(L"au2702", { Tick(0, 300010, 1), Tick(1, 299990, 2) });
    Show(L"au2702");
    display->Page(zrfunc::PageFirst);
    display->anchor = 0;
    display->LoadTicks();
    hl::PumpUntilIdle();
    EXPECT_EQ(display->priceFormat, L"%.2f");
    EXPECT_EQ(Cell(0, 0, 1), L"3000.10");
    EXPECT_EQ(Cell(0, 0, 2), L"0.10");
    EXPECT_EQ(Cell(0, 1, 2), L"-0.10");
}

TEST_F(TickCells, ARateOfZeroOrNegativeDecimalsShowWholeNumbersWithoutDividingByZero)
{
    // The two numbers after the name are the price rate and the decimals. zz01 has a rate of 0
    // with 2 decimals, nd01 a rate of 1 with -1 decimals.
    AddItem(2000, L"zz01", L"零", 0, 2, 3000, 0);
    AddItem(2000, L"nd01", L"负", 1, -1, 3000, 0);
    SetTicks(L"zz01", { Tick(0, 3010, 1), Tick(1, 3020, 2) });
    SetTicks(L"nd01", { Tick(0, 3010, 1), Tick(1, 3020, 2) });
    Show(L"zz01");
    display->Page(zrfunc::PageFirst);
    EXPECT_EQ(display->columnWeights[1], 5.0f) << "the least price width";
    // A rate of 0 gives a price of zero in the instrument's own format instead of a division by
    // it.
    EXPECT_EQ(Cell(0, 0, 1), L"0.00");
    display->ChangeStock(Veko::STKPTR(2000, L"nd01"));
    display->Page(zrfunc::PageFirst);
    // Negative decimals fall back to the whole-number format, so 3020 against 3000 shows a change
    // of 20.
    EXPECT_EQ(display->priceFormat, L"%d");
    EXPECT_EQ(Cell(0, 0, 1), L"3010");
    EXPECT_EQ(Cell(0, 1, 2), L"20");
}

TEST_F(TickCells, AStockShowsTimePriceAndVolumeOnly)
{
    SetTicks(L"600000", { Tick(0, 1010, 100), Tick(1, 1020, 300) });
    Show(L"600000");
    // These are column ids: the three kept ones have their futures numbers, with gaps where
    // change, opening, closing and nature drop out.
    EXPECT_EQ(display->columnIds, (std::vector<int> { 0, 1, 3 }));
    EXPECT_EQ(display->columnWeights, (std::vector<float> { 8, 5, 6 }));
    display->Page(zrfunc::PageFirst);
    EXPECT_EQ(Cell(0, 1, 1), L"10.20");
    // Cell takes the place among the shown columns and not the id, so the volume, id 3, is found
    // at place 2: 300 - 100 = 200.
    EXPECT_EQ(Cell(0, 1, 2), L"200");
}

TEST_F(TickCells, TimesInTheBeijingClockConvertOncePerHour)
{
    AddMarket(2700, L"远方", 7, 100);
    AddItem(2700, L"x01", L"远方01", 1, 0, 3000, 0);
    std::vector<TickRecord> ticks;
    // One tick a minute from 10:00:05 to 11:59:05, so 120 ticks fall into just two clock hours.
    for (int i = 0; i < 120; ++i) ticks.push_back(Tick(i, 3000, i + 1, 1000, 1, 10 + i / 60, i % 60, 5));
    SetTicks(L"x01", ticks);
    // Set before Show, because the times are converted while the ticks are loaded.
    zrfunc::UseSystemTimeZone = true;
    Show(L"x01");
    // The offset found for an hour serves the other ticks of that hour; converting each tick would
    // count 120.
    EXPECT_EQ(time->conversions, 2) << "ticks of two hours";
    display->Page(zrfunc::PageFirst);
    EXPECT_EQ(Cell(0, 0, 0), L"11:00:05") << "zone 7 to Beijing";
    EXPECT_EQ(Cell(0, 1, 0), L"11:01:05");
    // Only the clock time is moved to the other zone; the day in the tick stays as delivered.
    EXPECT_EQ(display->ticks[119].DateTime.Day, 17) << "the market's date";

    zrfunc::UseSystemTimeZone = false;
    // The counter is cleared so that the zero below speaks for the reload alone.
    time->conversions = 0;
    display->LoadTicks();
    EXPECT_EQ(time->conversions, 0);
    EXPECT_EQ(Cell(0, 0, 0), L"10:00:05") << "the exchange's own clock";
}

// Group kind 130 with a product whose unit conversion is known: prices in the local unit.
TEST_F(TickCells, UnitConversionOfForeignFutures)
{
    AddMarket(2800, L"外汇期货", 8, 130);
    AddItem(2800, L"hg01", L"铜01", 100, 2, 30000, 0);
    AddItem(2800, L"zz99", L"无01", 100, 2, 30000, 0);
    // The conversion table is keyed by product, and only HG gets an entry. ZZ has none and serves
    // as the counterexample on the same market.
    Json::Value entry(Json::objectValue);
    entry[L"ConversionRate"] = 0.5;
    entry[L"ConversionType"] = L"USD";
    entry[L"ConversionDeci"] = 3;
    Json::Value table(Json::objectValue);
    table[L"HG"] = entry;
    stage.kit.container->SetJPathValue(L"jpath://KRLT/Veko/System/Quote/UnitConversion", table);
    Json::Value rates(Json::objectValue);
    rates[L"USD"] = 7.0;
    stage.kit.container->SetJPathValue(L"jpath://KRLT/Veko/System/Quote/ForexRate", rates);
    // The products of the exchange's futures descriptions, and the contracts' varieties.
    Json::Value descriptions(Json::arrayValue);
    // The product is given twice for each contract: in the list of descriptions from which the
    // groups are built, and in the contract's own base data, which ties the code to its variety.
    for (const auto& [code, variety] : { std::pair { L"hg01", L"HG" }, std::pair { L"zz99", L"ZZ" } }) {
        Json::Value description(Json::objectValue);
        description[L"12"] = L"外汇期货";
        description[L"2004"] = variety;
        descriptions.append(description);
        Veko::DataKey base;
        base.Stock = Veko::STKPTR(2800, code);
        base.DataType = L"FuturesBaseData";
        Json::Value data(Json::objectValue);
        data[L"2004"] = variety;
        quotes.service->SetExtDataRecord(base, data, false);
        SetTicks(code, { Tick(0, 30010, 1) });
    }
    Veko::FuturesInfo::Instance().BuildGroupInfo(descriptions);
    Show(L"hg01");
    // The switch is set after Show, so the instrument is chosen once more to have it evaluated.
    display->unitConversion = true;
    display->ChangeStock(Veko::STKPTR(2800, L"hg01"));
    display->Page(zrfunc::PageFirst);
    EXPECT_TRUE(display->unitConversion);
    EXPECT_EQ(display->displayDeci, 3);
    // Conversion rate times exchange rate: 0.5 x 7.0 = 3.5. The decimals shown are then those of
    // the entry, 3, and no longer the contract's own 2.
    EXPECT_DOUBLE_EQ(display->displayMultiplier, 3.5);
    EXPECT_EQ(Cell(0, 0, 1), L"1050.350") << "300.10 x 0.5 x 7";

    display->ChangeStock(Veko::STKPTR(2800, L"zz99"));
    display->Page(zrfunc::PageFirst);
    // ChangeStock itself switches the conversion off when the product cannot be converted, so the
    // price is only divided by its rate of 100: 30010 becomes 300.10.
    EXPECT_FALSE(display->unitConversion) << "no entry for the product";
    EXPECT_EQ(Cell(0, 0, 1), L"300.10");
    // The product groups live in a singleton that outlasts the fixture; destroying it keeps them
    // out of the tests that follow.
    Veko::FuturesInfo::DestroyInstance();
}

TEST_F(TickDetail, AnEmptySeriesFreesTheTicksAndShowsNoPage)
{
    SetTicks(L"rb2705", TickRun(0, 50));
    Show(L"rb2705");
    ASSERT_EQ(display->count, 50);
    EXPECT_FALSE(PageText().empty());
    // An empty series is a valid answer and not a failure to load: the old ticks must go instead
    // of staying on the screen.
    SetTicks(L"rb2705", {});
    display->LoadTicks();
    EXPECT_EQ(display->count, 0);
    EXPECT_TRUE(display->ticks.empty()) << "freed";
    EXPECT_EQ(display->TitleTexts().size(), 4u) << "no page text";
    // A cell beyond the loaded ticks is an empty text, so asking for one after the ticks were
    // freed is allowed.
    EXPECT_EQ(Cell(0, 0, 0), L"");
    hl::PumpUntilIdle();

    // A series that comes back is taken again.
    SetTicks(L"rb2705", TickRun(0, 5));
    display->LoadTicks();
    EXPECT_EQ(display->count, 5);
}

TEST_F(TickDetail, ActiveStockTextsThatAreNoInstrumentChangeNothing)
{
    SetTicks(L"rb2705", TickRun(0, 50));
    SetActiveStock(L"(2000,rb2705)");
    // Built directly and not through Show, so that the instrument can come only from the active
    // stock text.
    display = std::make_unique<CDCTransactionDetail>(Handle<Veko::Interface::ContentWindowI>(window.get()),
                                                     desktop->GetSafeHwnd());
    display->SetRect(0, 0, 600, 400);
    display->RefreshSubscription(true);
    ASSERT_EQ(display->stock.VKCode, L"rb2705");
    ASSERT_EQ(display->count, 50);
    // In turn: no text, no market and code, a text cut off after the market, a well-formed one
    // with an unknown code, and a negative market. Each must leave the instrument, its ticks and
    // the one request as they were.
    for (const wchar_t* text : { L"", L"(abc)", L"(2000,", L"(2000,nosuch)", L"(-1,rb2705)" }) {
        SetActiveStock(text);
        display->RefreshSubscription(true);
        EXPECT_EQ(display->stock.VKCode, L"rb2705") << platform::WideToUtf8(text);
        EXPECT_EQ(display->count, 50);
        EXPECT_EQ(display->GetSubscriber()->GetRequests().size(), 1u) << "still subscribed";
    }
    SetActiveStock(L"(2000,au2702)");
    display->RefreshSubscription(true);
    EXPECT_EQ(display->stock.VKCode, L"au2702");
    // Comparing whole sets shows that the request and the stock of rb2705 were dropped and not
    // just joined by the new ones.
    EXPECT_EQ(display->GetSubscriber()->GetRequests(), (std::set<Veko::DataKey> { display->TickKey() }));
    EXPECT_EQ(display->GetSubscriber()->GetStocks(), (std::set<Veko::STKPTR> { Veko::STKPTR(2000, L"au2702") }));
    display->RefreshSubscription(false);
    EXPECT_TRUE(display->GetSubscriber()->GetRequests().empty());
    EXPECT_EQ(display->stock.VKCode, L"au2702") << "only the subscription goes";
}

TEST_F(TickDetail, SerialsThatGoBackOrRepeatKeepTheAnchorOnTheLoadedTicks)
{
    // Serials that repeat, go back, jump down, are all equal, or lie near the ends of the int
    // range. In the last case the distance between the first two is 4294966000, more than a 32-bit
    // int can hold.
    const std::vector<std::vector<int>> cases { { 5, 6, 6, 7, 8 }, { 9, 3, 4, 2, 12 }, { 400, 401, 3, 2, 1 },
                                                { 7, 7, 7, 7 },    { 2147483000, -2147483000, 0 } };
    for (const auto& serials : cases) {
        std::vector<TickRecord> ticks;
        for (const int serial : serials) ticks.push_back(Tick(serial, 3000, static_cast<double>(ticks.size() + 1)));
        SetTicks(L"rb2705", ticks);
        Show(L"rb2705");
        for (const int action : { zrfunc::PageLast, zrfunc::PageFirst, zrfunc::PageNext, zrfunc::PagePrevious }) {
            display->Page(action);
            display->LoadTicks();
            // The bounds come from the first and last loaded ticks by position, and either may be
            // the smaller: 400, 401, 3, 2, 1 allows 1 to 400.
            const int low = std::min(display->ticks[0].Serial, display->ticks[display->count - 1].Serial);
            const int high = std::max(display->ticks[0].Serial, display->ticks[display->count - 1].Serial);
            EXPECT_GE(display->anchor, low) << serials[0] << " after " << action;
            EXPECT_LE(display->anchor, high) << serials[0] << " after " << action;
            // The texts are ignored here; asking for every cell of the layout shows that rows are
            // looked up within the loaded ticks even when the serials do not match their places.
            for (int group = 0; group < display->columnGroups; ++group)
                for (int row = 0; row < display->ticksPerGroup; ++row) Cell(group, row, 6);
        }
        display->Repaint();
        hl::PumpUntilIdle();
    }
}

TEST_F(TickDetail, AZeroRectangleKeepsTheLayoutAndANarrowOneHasOneGroup)
{
    SetTicks(L"rb2705", TickRun(0, 600));
    Show(L"rb2705");
    ASSERT_NO_FATAL_FAILURE(Place(3, 20));
    display->Page(zrfunc::PageFirst);
    // One page on from the start, at 59 with 60 ticks to a page, so a view wrongly reset to the
    // first or last page would be noticed.
    display->Page(zrfunc::PageNext);
    const int anchor = display->anchor;
    const std::vector<float> widths = display->groupWidths;
    // No width, no height, and neither. An empty rectangle must not be laid out, or the groups,
    // rows and anchor would be lost.
    for (const RECT r : { RECT { 0, 0, 0, 300 }, RECT { 0, 0, 500, 0 }, RECT { 0, 0, 0, 0 } }) {
        display->SetRect(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(display->columnGroups, 3);
        EXPECT_EQ(display->ticksPerGroup, 20);
        EXPECT_EQ(display->groupWidths, widths);
        EXPECT_EQ(display->anchor, anchor) << "the view comes back where it was";
    }
    // The counts have a floor of one: a width too small for a group still gives one group, which
    // then takes the whole 40 pixels.
    display->SetRect(0, 0, 40, 300);
    EXPECT_EQ(display->columnGroups, 1) << "narrower than a group";
    ASSERT_EQ(display->groupWidths.size(), 1u);
    EXPECT_EQ(display->groupWidths[0], 40.0f);
    display->SetRect(0, 0, 40, 10);
    EXPECT_EQ(display->ticksPerGroup, 1) << "room for less than two rows";
    hl::PumpUntilIdle();
}

TEST_F(TickDetail, GroupWidthsShareTheWidthAndTheLastTakesTheRest)
{
    SetTicks(L"rb2705", TickRun(0, 60));
    Show(L"rb2705");
    ASSERT_NO_FATAL_FAILURE(Place(3, 10));
    const float width = static_cast<float>(display->rect.right);
    ASSERT_EQ(display->groupWidths.size(), 3u);
    EXPECT_FLOAT_EQ(display->groupWidths[0], width / 3);
    // The last group starts after two groups cut to whole pixels and takes what is left: a width
    // of 100 would give strips of 33 and 34 for the last, with no gap at the right edge.
    EXPECT_FLOAT_EQ(display->groupWidths[2], width - 2 * std::trunc(width / 3));
    EXPECT_EQ(display->list.stripWidth, static_cast<int>(width / 3));
    // The strips and columns of the list are read only after the pending messages have run.
    hl::PumpUntilIdle();
    EXPECT_EQ(display->list.strips.size(), 3u);
    EXPECT_EQ(display->list.columnWidths.size(), 7u);
    // The time column has a weight of 8, and a weight times the unit width is the width in pixels.
    EXPECT_EQ(display->list.columnWidths[0], 8 * display->unitWidth);
    EXPECT_EQ(display->list.columnTitles[6], L"性质");
    EXPECT_EQ(display->list.headerHeight, static_cast<int>(display->unitHeight * 1.3f));
}

TEST_F(TickDetail, NewParamCountsItsEventAndReadsTheConversionSwitchAndTheInstrument)
{
    SetTicks(L"rb2705", TickRun(0, 10));
    SetActiveStock(L"(2000,rb2705)");
    Json::Value transient(Json::objectValue);
    transient[L"UnitConversion"] = true;
    // The switch for the conversion is passed in the window's transient data, which must be in
    // place before OnNewParam reads it.
    window->GetTransientDataUnit(0)->SetData(transient);
    display = std::make_unique<CDCTransactionDetail>(Handle<Veko::Interface::ContentWindowI>(window.get()),
                                                     desktop->GetSafeHwnd());
    display->OnNewParam();
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 203 }));
    EXPECT_EQ(display->stock.VKCode, L"rb2705");
    EXPECT_FALSE(display->unitConversion) << "kind 100 converts nothing";
    // With an empty owner handle the window can no longer be asked for its parameters, and the
    // call reports that by an exception.
    display->SetOwnerHandle({});
    EXPECT_THROW(display->OnNewParam(), Veko::Utility::NullHandleException);
}

TEST_F(TickDetail, TheSeriesCallbackAndTheOptionChangePostForTheOwner)
{
    SetTicks(L"rb2705", TickRun(0, 10));
    Show(L"rb2705");
    // Showing the instrument may have posted messages already; clearing them leaves only what the
    // calls below cause.
    window->received.clear();
    const Veko::DataKey key = display->TickKey();
    Veko::DataKey other = key;
    // The same key with another data type: an answer for different data must not refresh the
    // ticks.
    other.DataType = L"Trend";
    display->OnSeriesData(&other, {});
    display->OnSeriesData(&key, {});
    display->OnVekoNotify(10000704, {}, {});
    display->OnVekoNotify(10000705, {}, {});
    hl::PumpUntilIdle();
    // Four calls, two messages: one for the matching series and one for the option change. They
    // are posted and not handled inside the callback, which is why the queue has to be pumped
    // first.
    ASSERT_EQ(window->received.size(), 2u);
    EXPECT_EQ(window->received[0].message, 11027u);
    EXPECT_EQ(window->received[0].words, (std::vector<std::int32_t> { 3, 0, 0 }));
    EXPECT_EQ(window->received[1].message, 11026u);
    EXPECT_EQ(window->received[1].words, (std::vector<std::int32_t> { 3, 0, 0 }));

    display->SetOwnerHandle({});
    // The same two calls that posted before, now without an owner; they must return quietly,
    // unlike OnNewParam, which throws.
    display->OnSeriesData(&key, {});
    display->OnVekoNotify(10000704, {}, {});
    hl::PumpUntilIdle();
    EXPECT_EQ(window->received.size(), 2u) << "nothing after the back reference went";
}

TEST_F(TickDetail, SetActiveSubscribesAndShowsTheList)
{
    SetTicks(L"rb2705", TickRun(0, 10));
    Show(L"rb2705");
    ASSERT_TRUE(display->list.GetSafeHwnd());
    EXPECT_TRUE(subscriptions->IsRequestSubscribed(display->TickKey()));
    // Hiding the list and giving up the request go together, so a display in the background
    // receives no series; activating it again restores both without choosing the instrument anew.
    display->SetActive(false);
    EXPECT_FALSE(display->list.IsWindowVisible());
    EXPECT_FALSE(subscriptions->IsRequestSubscribed(display->TickKey()));
    display->SetActive(true);
    EXPECT_TRUE(display->list.IsWindowVisible());
    EXPECT_TRUE(subscriptions->IsRequestSubscribed(display->TickKey()));
}

}  // namespace tickdetailtest
