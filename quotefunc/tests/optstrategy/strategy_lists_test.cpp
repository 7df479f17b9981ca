// The strategy result list and the option pair list over the strategy stage: the per-leg bands
// and row heights, the header's sort states, the filter, the summaries of reloaded strategies,
// the distinct keys; the pair list's marks, check-box hits and its limit of 32 sides.
#include <gtest/gtest.h>

#include "options/strategy/analysis/StrategyAnalysis.h"
#include "options/strategy/lists/OptPairList.h"
#include "options/strategy/lists/StgyResultList.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"
#include "support/ShippedTheme.h"
#include "support/StrategyChainStage.h"

namespace strategyliststest {

namespace hl = platform::headless;
using zrfunc::QuoteTheme;
using zrfunc::stgy::ContractKey;
using zrfunc::stgy::StrategyRecord;
using Veko::STKPTR;
using Veko::Utility::VirDate;

const VirDate March2027(2027, 3, 1);

// Builds a record with one leg per code, each in market 2000 with volume 1 and side '0'. LegCount
// is both the next free index and the count, so it must start at 0, and the codes must fit into
// Legs.
StrategyRecord Record(std::initializer_list<const wchar_t*> codes)
{
    StrategyRecord record;
    for (const wchar_t* code : codes) {
        record.Legs[record.LegCount] = ContractKey(2000, code);
        record.BS[record.LegCount] = '0';
        record.Volume[record.LegCount] = 1;
        ++record.LegCount;
    }
    return record;
}

// The fixture for both lists: the chain stage with one strategy template, the theme and a visible
// parent window. The pair list tests build on it too.
class StrategyLists : public testing::Test, protected strategystage::StrategyChainStage {
protected:
    StrategyLists()
    {
        hl::SetScreenDpi(96);
        parent.CreateEx(0, AfxDefaultWndClass(), L"lists", WS_POPUP | WS_VISIBLE, 0, 0, 900, 400, HWND(), HMENU());
        // The condition asks for A's strike below B's. From the strikes 580, 600 and 620 that
        // leaves three strategies: 580 with 600, 580 with 620 and 600 with 620.
        Use(strategystage::MakeTemplate(L"测试", L"牛市", { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", false, 'C', true } },
                                        L"A.行权价<B.行权价"));
    }
    ~StrategyLists() override
    {
        parent.DestroyWindow();
        hl::PumpUntilIdle();
    }
    void SetQuote(const wchar_t* code, int now, int ask, int bid, double volume)
    {
        // The lock gives a pointer to the live quote, and the unlock belongs to a lock that
        // succeeded, so both are under the same condition. A code the service does not find
        // changes nothing.
        if (Veko::DynItemData* q = quotes.service->LockQuote(STKPTR(2000, code))) {
            q->Now = now;
            q->Levels[0].AskPrice = ask;
            q->Levels[0].BidPrice = bid;
            q->Volume = volume;
            quotes.service->UnlockQuote(STKPTR(2000, code));
        }
    }
    void ClickHeader(zrfunc::stgy::CStgyResultList& list, int column)
    {
        // Stores the column the way the handler expects to find it, then calls the handler
        // directly, so no header window has to be clicked.
        list.view.clickedHeaderColumn = column;
        list.OnHeaderClick();
    }
    // Reads the premiums in the order the rows are shown, which lets a test check a sort by
    // looking at neighbours only.
    static std::vector<double> Premiums(const zrfunc::stgy::CStgyResultList& list)
    {
        std::vector<double> values;
        for (const StrategyRecord& r : list.shownStrategies) values.push_back(r.Computed[zrfunc::stgy::SummaryNetPremium]);
        return values;
    }

    zrfunctest::ShippedTheme<decltype(stage.registry)> theme { stage.registry };
    CWnd parent;
};

TEST_F(StrategyLists, AThreeLegRecordHasThreeBandsInARowThreeUnitsHigh)
{
    zrfunc::stgy::CStgyResultList list;
    list.Create(&parent, 0, 0, 880, 380);
    // The records are put straight into the full list. ApplyFilter then makes the shown rows from
    // it and tells the painter their number, so it has to follow.
    list.allStrategies = { Record({ L"au2704C580", L"au2704C600", L"au2704C620" }), Record({ L"au2704C580" }) };
    list.ApplyFilter();
    // A row is as high as its legs need, 28 units each: 3 * 28 = 84 pixels at 96 dpi, and 28 for
    // the single leg.
    EXPECT_EQ(list.view.painter->GetRowHeight(0), 3 * ScaleY(28));
    EXPECT_EQ(list.view.painter->GetRowHeight(1), ScaleY(28));
    EXPECT_EQ(list.view.painter->rowCount, 2);
    // Each band of a per-leg column is framed in the separator colour.
    const HDC dc = ::CreateCompatibleDC(HDC());
    // At 120 rows the bitmap has room for the whole cell, which is 84 high. A new memory context
    // has no usable drawing surface until a bitmap is selected into it.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, 100, 120);
    const auto old = ::SelectObject(dc, bitmap);
    RECT cell { 10, 0, 70, 3 * ScaleY(28) };
    zrfunc::stgy::CStgyResultList::DrawStrategyCell(dc, 0, 4, &cell, HFONT(), &parent, &list, &list.view);
    const int band = ScaleY(28);
    // The bands meet at y 28 and 56, and x 12 lies just inside the cell, whose left edge is 10.
    // Halfway down the first band, at y 14, the separator must not show.
    for (int leg = 1; leg < 3; ++leg) EXPECT_EQ(::GetPixel(dc, 12, leg * band), QuoteTheme.separator) << leg;
    EXPECT_NE(::GetPixel(dc, 12, band / 2), QuoteTheme.separator);
    // A row past the records draws nothing.
    ::SetPixel(dc, 12, 5, RGB(1, 2, 3));
    zrfunc::stgy::CStgyResultList::DrawStrategyCell(dc, 5, 4, &cell, HFONT(), &parent, &list, &list.view);
    EXPECT_EQ(::GetPixel(dc, 12, 5), RGB(1, 2, 3));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

TEST_F(StrategyLists, TheHeaderChoosesThenSortsDescendingAscendingAndLeavesTheOrder)
{
    // The prices fall and the volumes do not follow them, so sorting by premium and by volume
    // needs different orders.
    SetQuote(L"au2704C580", 3000, 3010, 2990, 10);
    SetQuote(L"au2704C600", 2000, 2010, 1990, 30);
    SetQuote(L"au2704C620", 1000, 1010, 990, 20);
    zrfunc::stgy::CStgyResultList list;
    list.Create(&parent, 0, 0, 880, 380);
    // Default settings filter nothing, so all three generated strategies are shown.
    list.SetFilter({});
    list.Generate(L"黄金", L"测试", L"牛市", March2027, 0.25);
    ASSERT_EQ(list.shownStrategies.size(), 3u);
    const std::vector<double> generated = Premiums(list);
    ClickHeader(list, 7);
    EXPECT_EQ(list.sortColumn, 7);
    EXPECT_EQ(list.sortState, 0);
    EXPECT_EQ(Premiums(list), generated) << "the first click only chooses";
    ClickHeader(list, 7);
    auto premiums = Premiums(list);
    // Sorted when read backwards means descending. Equal neighbours are allowed, which matters
    // here: 580 with 600 and 600 with 620 have the same price differences.
    EXPECT_TRUE(std::is_sorted(premiums.rbegin(), premiums.rend()));
    // Column 8 keeps the state: volume, descending at once.
    zrfunc::stgy::CStgyResultList other;
    other.Create(&parent, 0, 0, 880, 380);
    other.SetFilter({});
    other.Generate(L"黄金", L"测试", L"牛市", March2027, 0.25);
    ClickHeader(other, 7);
    ClickHeader(other, 7);
    ClickHeader(other, 8);
    EXPECT_EQ(other.sortColumn, 8);
    EXPECT_EQ(other.sortState, 1);
    // The volume of a strategy is worked out here again as the sum over its legs: 10 + 30 = 40, 10
    // + 20 = 30 and 30 + 20 = 50, so the order wanted is 50, 40, 30.
    std::vector<double> volumes;
    for (const StrategyRecord& r : other.shownStrategies) {
        double sum = 0;
        for (int leg = 0; leg < r.LegCount; ++leg) {
            Veko::DynItemData q;
            zrfunc::stgy::GetQuote(r.Legs[leg], q);
            sum += q.Volume;
        }
        volumes.push_back(sum);
    }
    EXPECT_TRUE(std::is_sorted(volumes.rbegin(), volumes.rend())) << testing::PrintToString(volumes);
    // The third click on this column, which turns the order to ascending.
    ClickHeader(list, 7);
    premiums = Premiums(list);
    EXPECT_TRUE(std::is_sorted(premiums.begin(), premiums.end()));
    const std::vector<double> ascending = premiums;
    ClickHeader(list, 7);
    EXPECT_EQ(list.sortState, 0);
    // The state is back at 0, yet the rows stay ascending: it stops sorting and does not bring
    // back the generated order.
    EXPECT_EQ(Premiums(list), ascending) << "the fourth click leaves the order";
    // Other columns are not sort columns.
    list.view.clickedHeaderColumn = 3;
    EXPECT_FALSE(list.OnHeaderClick());
}

TEST_F(StrategyLists, TheFilterKeepsWhatItsSwitchesAllowAndBothOffKeepEverything)
{
    SetQuote(L"au2704C580", 3000, 3010, 2990, 10);
    SetQuote(L"au2704C600", 2000, 2010, 1990, 30);
    SetQuote(L"au2704C620", 1000, 1010, 990, 20);
    zrfunc::stgy::CStgyResultList list;
    list.Create(&parent, 0, 0, 880, 380);
    zrfunc::stgy::_tagOptStgyFilterInfo settings;
    // With both switches off the list holds no active filter, whatever limits the settings carry.
    list.SetFilter(settings);
    EXPECT_FALSE(list.filter);
    list.Generate(L"黄金", L"测试", L"牛市", March2027, 0.25);
    EXPECT_EQ(list.shownStrategies.size(), 3u);
    EXPECT_EQ(list.view.painter->selectedRow, 0);
    // Each leg must reach the limit, not the sum: 580 with 600 trades 40 together but goes,
    // because the 580 leg has only 10.
    settings.volumeFilterOn = 1;
    settings.minVolume = 15;
    list.SetFilter(settings);
    // SetFilter stores the settings; the rows are chosen again by ApplyFilter, so every change is
    // followed by it.
    list.ApplyFilter();
    // Only C600 with C620 has both legs at 15 or more.
    ASSERT_EQ(list.shownStrategies.size(), 1u);
    EXPECT_EQ(std::wstring(list.shownStrategies[0].Legs[0].Code), L"au2704C600");
    settings.minVolume = 9999999;
    list.SetFilter(settings);
    list.ApplyFilter();
    EXPECT_TRUE(list.shownStrategies.empty());
    // The painter's count must follow down to 0, or it would ask for rows that no longer exist.
    EXPECT_EQ(list.view.painter->rowCount, 0);
}

TEST_F(StrategyLists, AQuoteOfALegWorksOutTheRowsSummaryAgain)
{
    zrfunc::stgy::CStgyResultList list;
    list.Create(&parent, 0, 0, 880, 380);
    list.allStrategies = { Record({ L"au2704C580", L"au2704C600" }), Record({ L"au2706C600" }) };
    list.ApplyFilter();
    for (const StrategyRecord& r : list.shownStrategies) EXPECT_EQ(r.Computed[zrfunc::stgy::SummarySlippage], 0);
    SetQuote(L"au2704C600", 2000, 2010, 1990, 30);
    // The code is written in other letter cases on purpose: the quote must still find the leg
    // au2704C600.
    list.OnQuote(STKPTR(2000, L"AU2704c600"), 0.25);
    EXPECT_NEAR(list.shownStrategies[0].Computed[zrfunc::stgy::SummarySlippage], 0.1, 1e-9);
    // The full list and the shown rows hold separate copies of a record. Both are worked out
    // again, or the next ApplyFilter would bring the old figure back.
    EXPECT_NEAR(list.allStrategies[0].Computed[zrfunc::stgy::SummarySlippage], 0.1, 1e-9);
    EXPECT_EQ(list.shownStrategies[1].Computed[zrfunc::stgy::SummarySlippage], 0) << "another contract's row";
}

TEST_F(StrategyLists, TheDistinctKeysComeByMarketThenByCodeIgnoringCase)
{
    // This list is never created as a window, as collecting the keys needs only the records.
    zrfunc::stgy::CStgyResultList list;
    StrategyRecord a = Record({ L"b2", L"A1" });
    a.Legs[1].MarketID = 3000;
    list.allStrategies = { a, Record({ L"a1", L"B2", L"c3" }) };
    std::vector<std::pair<int, std::wstring>> keys;
    for (const STKPTR& key : list.GetDistinctKeys()) keys.emplace_back(key.MarketID, key.VKCode);
    // b2 and B2 are one contract and appear in the spelling met first. The market counts before
    // the code, so A1 of market 3000 comes last and stays apart from a1 of market 2000.
    EXPECT_EQ(keys, (std::vector<std::pair<int, std::wstring>> { { 2000, L"a1" }, { 2000, L"b2" }, { 2000, L"c3" }, { 3000, L"A1" } }));
}

// Adds the pair list over one month's options. Its list is destroyed before the base fixture
// closes the parent window, since derived parts go first.
class PairList : public StrategyLists {
protected:
    PairList()
    {
        list.Create(&parent);
        list.view.MoveWindow(0, 0, 880, 380);
        // The pairs are built from the index, so the index must be there first. It outlives the
        // fixture, which is why the destructor clears it for the next test.
        zrfunc::stgy::BuildOptionChainIndex();
        list.pairs = zrfunc::stgy::BuildOptionPairs(L"黄金", L"黄金2704");
    }
    ~PairList() override { zrfunc::stgy::ClearOptionChainIndexForTesting(); }
    // A click that completes on the check box of a column of a row.
    bool Toggle(int column, int row, std::uint8_t& mark)
    {
        // The position is given as column, then row. ToggleSide reads it from the view, writes the
        // new mark through its first argument and fills in the pair, which these tests do not look
        // at.
        list.view.lastClicked = { column, row };
        zrfunc::stgy::OptionPair pair;
        return list.ToggleSide(mark, pair);
    }
    zrfunc::stgy::COptPairList list;
};

TEST_F(PairList, AGivenLegMarksItsSideAndTheCheckBoxesToggleTheirMarks)
{
    ASSERT_EQ(list.pairs.size(), 2u);
    zrfunc::stgy::OrderLeg put;
    put.Key = ContractKey(2000, L"au2704P600");
    put.BS = '1';
    list.MarkPairSide(put);
    // A mark is 0 for none, 1 for buy and 2 for sell. The sold put lands in the second pair and
    // leaves the call beside it unmarked.
    EXPECT_EQ(list.pairs[1].PutMark, 2);
    EXPECT_EQ(list.pairs[1].CallMark, 0);
    // 9 is no mark, so a later 0, 1 or 2 must have been written by the call.
    std::uint8_t mark = 9;
    // Column 5 is the call's buy box and column 4 its sell box. Both work on the same mark, so a
    // side can never be bought and sold at once.
    EXPECT_TRUE(Toggle(5, 0, mark));
    EXPECT_EQ(mark, 1);
    EXPECT_EQ(list.pairs[0].CallMark, 1);
    EXPECT_TRUE(Toggle(4, 0, mark));
    EXPECT_EQ(mark, 2) << "sell replaces buy";
    EXPECT_TRUE(Toggle(4, 0, mark));
    EXPECT_EQ(mark, 0) << "the same box again clears it";
    EXPECT_FALSE(Toggle(5, 7, mark)) << "a row past the pairs";
}

TEST_F(PairList, APressOutsideTheBoxSetsTheIdleState)
{
    RECT cell { 100, 0, 125, 28 };
    struct Case {
        int column, x, y, state;
    };
    // The box is 13 pixels wide and centred in the cell of 25 by 28: it starts at 100 + 6 = 106
    // and 0 + 7 = 7, with the halves cut off.
    const int cx = 100 + (25 - 13) / 2, cy = (28 - 13) / 2;
    const Case cases[] = {
        { 4, cx + 6, cy + 6, zrfunc::stgy::COwerDrawListView::Pressed },
        { 4, cx, cy + 6, zrfunc::stgy::COwerDrawListView::Idle },  // on the box's edge
        { 4, cx + 6, cy + 14, zrfunc::stgy::COwerDrawListView::Idle },
        { 6, cx + 6, cy + 6, zrfunc::stgy::COwerDrawListView::Idle },  // the strike has no box
    };
    for (const Case& c : cases) {
        // Starting from Pressed means that an Idle result was really set by the call and not left
        // over.
        int state = zrfunc::stgy::COwerDrawListView::Pressed;
        zrfunc::stgy::COptPairList::HitPairCheckBox(HDC(), c.x, c.y, c.column, 0, &cell, &state, &list);
        EXPECT_EQ(state, c.state) << c.column << " " << c.x << "," << c.y;
    }
}

TEST_F(PairList, AThirtyThirdSideIsRefusedAndItsBoxShowsWhatItShowedBefore)
{
    // 32 sides on 16 pairs of the same two options, then one more.
    ASSERT_FALSE(list.pairs.empty());
    std::vector<zrfunc::stgy::OptionPair> many(17, list.pairs[0]);
    // Both sides of 16 pairs make 32. The 17th pair stays unmarked and supplies the side that is
    // one too many.
    for (std::size_t i = 0; i < 16; ++i) many[i].CallMark = many[i].PutMark = 1;
    list.pairs = many;
    platform::ClearDialogAnswers();
    std::uint8_t mark = 9;
    EXPECT_FALSE(Toggle(5, 16, mark));
    // The refused click reports 0, not the buy mark it asked for, so the caller's value agrees
    // with the pair's.
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(list.pairs[16].CallMark, 0) << "the refused box is unchecked again";
    EXPECT_EQ(list.CountSides(), 32);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"自定义组合不能超过 32 个品种!");
    EXPECT_EQ(boxes[0].caption, L"提示");
    // Changing the side of a marked one stays allowed at 32.
    EXPECT_TRUE(Toggle(4, 0, mark));
    EXPECT_EQ(mark, 2);
}

// No price is set for the contract in this test. Both sides must then give exactly 0, so that such
// a leg adds nothing to a total.
TEST_F(PairList, ALegWithoutAPriceExpectsNothing)
{
    EXPECT_EQ(zrfunc::stgy::LegExpectedProfit(ContractKey(2000, L"au2704C600"), '0', 0.25, 3), 0);
    EXPECT_EQ(zrfunc::stgy::LegExpectedProfit(ContractKey(2000, L"au2704C600"), '1', 0.25, 3), 0);
}

}  // namespace strategyliststest
