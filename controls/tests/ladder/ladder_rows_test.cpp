// The ladder's rows, depth, order tags and re-centring: what the quote, the contract's tick and the
// order records make of the rows, the bad inputs that give no rows or skip a record, and the
// countdown that follows a drifting last price.
#include <climits>

#include "controls/CustomScrollBar.h"
#include "ladder_fixture.h"
#include "lists/ListViewCore.h"
#include "platform/afx/afxctrls.h"

namespace laddertest {
namespace {

struct RowsCase {
    const char* name;
    const wchar_t* tick;  // "245"; null for none
    int rate;
    int rise, fall, close;
    size_t rows;
    int first, last;  // when there are rows
};

class LadderRows : public LadderTest, public testing::WithParamInterface<RowsCase> {};

TEST_P(LadderRows, FollowTheLimitsTheTickAndTheRate)
{
    const RowsCase& c = GetParam();
    item->PriceRate = c.rate;
    if (c.tick)
        contract[L"245"] = c.tick;
    else
        contract.removeMember(L"245");
    ladder->ChangeContract(contract);
    ladder->SetPriceTypeSort(false);
    Veko::DynItemData quote = Quote(0, {}, {}, c.close);
    quote.RiseLimit = c.rise;
    quote.FallLimit = c.fall;
    Push(quote);
    const std::vector<int>& prices = ladder->Prices();
    ASSERT_EQ(prices.size(), c.rows);
    if (c.rows == 0) return;
    EXPECT_EQ(prices.front(), c.first);
    EXPECT_EQ(prices.back(), c.last);
    for (size_t i = 1; i < prices.size(); ++i) ASSERT_LT(prices[i], prices[i - 1]) << i;
    EXPECT_EQ(ladder->RowOfPrice(c.last), static_cast<int>(c.rows) - 1);
    EXPECT_EQ(ladder->RowOfPrice(static_cast<long long>(c.first) + 1), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LadderRows,
    testing::Values(
        // Zero limits take the fall at one step and the rise at twice the previous close.
        RowsCase { "ZeroLimits", L"1", 1, 0, 0, 3000, 6001, 6001, 1 },
        RowsCase { "Limits", L"1", 1, 3300, 2700, 3000, 602, 3301, 2700 },
        RowsCase { "TickOfTwo", L"2", 1, 3300, 2700, 3000, 302, 3302, 2700 },
        // 0.57 x 100 is a hair below 57 in binary: still a step of 57.
        RowsCase { "BinaryTick", L"0.57", 100, 57 * 10, 57, 0, 11, 57 * 11, 57 },
        RowsCase { "NoTickTakesOneHundredth", nullptr, 100, 3300, 2700, 0, 602, 3301, 2700 },
        RowsCase { "TickZero", L"0", 1, 3300, 2700, 3000, 0, 0, 0 },
        RowsCase { "TickNegative", L"-1", 1, 3300, 2700, 3000, 0, 0, 0 },
        RowsCase { "TickNaN", L"nan", 1, 3300, 2700, 3000, 0, 0, 0 },
        RowsCase { "TickText", L"abc", 1, 3300, 2700, 3000, 0, 0, 0 },
        RowsCase { "RateZero", L"1", 0, 3300, 2700, 3000, 0, 0, 0 },
        RowsCase { "RiseBelowFall", L"1", 1, 2700, 3300, 3000, 0, 0, 0 },
        // The row a step above the rise limit would pass INT_MAX: the rows start at it.
        RowsCase { "NearIntMax", L"1", 1, INT_MAX, INT_MAX - 10, 0, 11, INT_MAX, INT_MAX - 10 },
        RowsCase { "NearIntMaxByFives", L"5", 1, INT_MAX - 1, INT_MAX - 21, 0, 5, INT_MAX - 1, INT_MAX - 21 }),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

TEST_F(LadderTest, RowsAreCappedRoundTheLastPriceAndFoundBySteps)
{
    item->PriceRate = 100;
    contract[L"245"] = L"0.01";
    ladder->ChangeContract(contract);
    ladder->SetPriceTypeSort(false);
    Push(Quote(300000, { { 299999, 5 } }, { { 300001, 5 } }, 300000));  // 600001 rows uncapped
    const std::vector<int>& prices = ladder->Prices();
    ASSERT_EQ(prices.size(), static_cast<size_t>(CFastMouseOrderList2::MaxRows));
    EXPECT_EQ(prices.front() - prices.back(), CFastMouseOrderList2::MaxRows - 1);
    const int row = ladder->RowOfPrice(300000);
    EXPECT_NEAR(row, CFastMouseOrderList2::MaxRows / 2, 1);
    EXPECT_EQ(prices[static_cast<size_t>(row)], 300000);
    EXPECT_EQ(ladder->RowOfPrice(prices.front() + 1), -1);
    EXPECT_EQ(ladder->RowOfPrice(prices.back() - 1), -1);
    EXPECT_EQ(ladder->CentreRow(), row);  // the first quote centres
}

TEST_F(LadderTest, CompactRowsKeepOnlyQuotedPricesAndTheLastInsideTheQuotedRange)
{
    Push(Quote(101, { { 100, 5 }, { 98, 7 } }, { { 101, 3 }, { 103, 4 } }, 100));
    const std::vector<int>& prices = ladder->Prices();
    ASSERT_EQ(prices.front(), 201);  // twice the close, plus a step
    const int at103 = ladder->RowOfPrice(103);
    ASSERT_GE(at103, 0);
    EXPECT_EQ(std::vector<int>(prices.begin() + at103 - 1, prices.begin() + at103 + 5),
              (std::vector<int> { 104, 103, 101, 100, 98, 97 }));
    EXPECT_EQ(ladder->RowOfPrice(102), -1);
    EXPECT_EQ(ladder->RowOfPrice(99), -1);
    EXPECT_EQ(ladder->RowOfPrice(97), at103 + 4);  // below the range: steps again, four rows on
    EXPECT_EQ(prices.back(), 1);

    ladder->SetPriceTypeSort(false);
    EXPECT_EQ(ladder->RowOfPrice(102), ladder->RowOfPrice(103) + 1);
}

TEST_F(LadderTest, DepthTakesPositiveLevelsInShownLots)
{
    item->VolShowUnit = 10;
    Veko::DynItemData quote = Quote(3500, { { 3499, 120 }, { 0, 50 }, { 3497, 44 } }, { { 3501, 1234 } });
    Push(quote);
    ASSERT_EQ(ladder->Bids().size(), 2u);
    EXPECT_EQ(ladder->Bids()[0].volume, 12);
    EXPECT_EQ(ladder->Bids()[1].price, 3497);
    EXPECT_EQ(ladder->Bids()[1].volume, 4);
    ASSERT_EQ(ladder->Asks().size(), 1u);
    EXPECT_EQ(ladder->Asks()[0].volume, 123);

    // A quote block of another contract changes nothing.
    Json::Value other = contract;
    other[L"ContractCode"] = L"rb2505";
    ladder->UpdataDynData(other, Quote(4000, { { 3999, 1 } }, {}));
    ladder->UpdataDrawData();
    EXPECT_EQ(ladder->Bids()[0].price, 3499);

    // No item record: no rows and no depth.
    ladder->UpdataBaseData(nullptr);
    ladder->UpdataDrawData();
    EXPECT_TRUE(ladder->Prices().empty());
    EXPECT_TRUE(ladder->Bids().empty());
    hl::PumpUntilIdle();  // and the list paints nothing
}

struct TagCase {
    const char* name;
    std::vector<Json::Value> orders;
    std::vector<std::pair<int, int>> buys, sells;  // price, volume
};

class LadderTags : public LadderTest, public testing::WithParamInterface<TagCase> {};

TEST_P(LadderTags, CountRemainingLotsOfLiveOrdersOfTheContract)
{
    Push(Book());
    Orders(GetParam().orders);
    std::vector<std::pair<int, int>> buys, sells;
    int buyTotal = 0, sellTotal = 0;
    for (const auto& [price, tag] : ladder->BuyTags()) {
        buys.push_back({ price, tag.volume });
        buyTotal += tag.volume;
    }
    for (const auto& [price, tag] : ladder->SellTags()) {
        sells.push_back({ price, tag.volume });
        sellTotal += tag.volume;
    }
    EXPECT_EQ(buys, GetParam().buys);
    EXPECT_EQ(sells, GetParam().sells);
    EXPECT_EQ(ladder->BuyOrderTotal(), buyTotal);
    EXPECT_EQ(ladder->SellOrderTotal(), sellTotal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LadderTags,
    testing::Values(
        TagCase { "TwoSellsAtOnePrice", { Order(L"3510", L"5", L"2", L"1"), Order(L"3510", L"2", L"0", L"1") }, {}, { { 3510, 5 } } },
        TagCase { "DirectionCodes",
                  { Order(L"3495", L"4", L"0", L"a"), Order(L"3494", L"1", L"0", L"c"), Order(L"3508", L"6", L"0", L"h"),
                    Order(L"3507", L"6", L"0", L"2") },
                  { { 3494, 1 }, { 3495, 4 } },
                  { { 3508, 6 } } },
        TagCase { "FinishedOrFullyTraded",
                  { Order(L"3495", L"4", L"4", L"0"), Order(L"3496", L"4", L"0", L"0", L"3"), Order(L"3497", L"4", L"0", L"0", L"2") },
                  { { 3497, 4 } },
                  {} },
        TagCase { "BadRecordsAreSkipped",
                  { Order(L"abc", L"4", L"0", L"0"), Order(L"3495", L"4", L"9", L"0"), Order(L"3495", L"x", L"0", L"0"),
                    Order(L"3496", L"4", L"0", L"0", L"1", L"rb2505"), Order(L"3493", L"3", L"", L"0"), Json::Value(7) },
                  { { 3493, 3 } },
                  {} },
        // Prices in decimals: the key is the price in raw units, truncated.
        TagCase { "DecimalPrice", { Order(L"3495.0", L"2", L"0", L"g"), Order(L"3508.00", L"1", L"0", L"d") }, { { 3495, 2 } }, { { 3508, 1 } } }),
    [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST_F(LadderTest, ADriftOfMoreThanThreeRowsRecentresAfterFiftyStepsWhileTheBarFills)
{
    ladder->SetPriceTypeSort(false);
    ladder->SetNowPriceHCentreParam(true);
    Push(Book());
    const int centred = ladder->RowOfPrice(3500);
    ASSERT_EQ(ladder->CentreRow(), centred);
    CProgressCtrl& bar = *ladder->Progress();
    EXPECT_FALSE(bar.IsWindowVisible());

    Veko::DynItemData quote = Book();
    quote.Now = 3497;  // three rows: no countdown
    Push(quote);
    EXPECT_FALSE(bar.IsWindowVisible());
    quote.Now = 3504;  // four rows
    Push(quote);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_FALSE(ladder->CentreIdle());
    // Steps of two fill the bar of 100 in fifty steps; the centre stays until the next one.
    int ticks = 0;
    while (bar.GetPos() < 100 && ticks < 60) {
        Tick(ticks == 0 ? 5 : 100);
        ++ticks;
    }
    EXPECT_NEAR(ticks, 50, 1);
    EXPECT_EQ(ladder->CentreRow(), centred);
    EXPECT_TRUE(bar.IsWindowVisible());
    Tick(100);
    Tick(100);
    EXPECT_EQ(ladder->CentreRow(), ladder->RowOfPrice(3504));
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_TRUE(ladder->CentreIdle());
    // The centred row sits in the middle of the visible ones.
    const int h = List().FirstRowHeight();
    EXPECT_EQ(List().GetRowStart() / h, ladder->CentreRow() - ladder->VisibleRows() / 2);
    EXPECT_EQ(List().VerticalBar()->GetPos(), List().GetRowStart());

    // Without following, a drift starts nothing.
    ladder->SetNowPriceHCentreParam(false);
    quote.Now = 3490;
    Push(quote);
    EXPECT_FALSE(bar.IsWindowVisible());
}

TEST_F(LadderTest, ZeroRowHeightsNeitherCentreNorBreakTheMouse)
{
    ladder->SetPriceTypeSort(false);
    Push(Book());
    const int start = List().GetRowStart();
    std::vector<int> none(static_cast<size_t>(ladder->Prices().size()), 0);
    List().SetItemsHeight(none.data(), static_cast<int>(none.size()));
    ladder->SetNewPriceHCentre();
    EXPECT_EQ(List().GetRowStart(), start);
    ctltest::Click(List(), 100, 100);
    ctltest::Move(List(), 150, 300);
    ladder->SetSweepOrderTypeParam(true);
    ladder->UpdataDrawData();
    EXPECT_TRUE(Requests().empty());
}

TEST_F(LadderTest, TheTagStripLoadsOnceFromTheInstallation)
{
    const HBITMAP strip = CFastMouseOrderList2::GethBitmap(0);
    ASSERT_NE(strip, nullptr);
    BITMAP info {};
    ASSERT_TRUE(::GetObjectW(strip, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 48);
    EXPECT_EQ(info.bmHeight, 16);
    CFastMouseOrderList2 second;
    EXPECT_EQ(CFastMouseOrderList2::GethBitmap(0), strip);
    EXPECT_EQ(CFastMouseOrderList2::GethBitmap(1), nullptr);
}

}  // namespace
}  // namespace laddertest
