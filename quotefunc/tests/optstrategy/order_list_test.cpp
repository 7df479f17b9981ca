// The strategy order list over the strategy stage's chain: legs from a strategy row with their
// lot rounding and the stepping of their quantities, picks merged from the option pairs and
// ordered by expiry, and the combination order's record and body as a fake public add-in gets
// them after the login tool's check.
#include <gtest/gtest.h>

#include <cstring>

#include "HeadlessEnvironment.h"
#include "options/strategy/legs/CombinationOrder.h"
#include "options/strategy/legs/OptOrderList.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "support/StrategyChainStage.h"
#include "support/TradeAddinFakes.h"

namespace orderlisttest {

namespace hl = platform::headless;
using zrfunc::stgy::ContractKey;
using zrfunc::stgy::OrderLeg;
using zrfunc::stgy::StrategyRecord;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Reads the name as 16-bit units starting at byte 272 and stops at the first zero or after 128
// units. Going by bytes pins the layout the add-in receives, whatever the record's fields are
// called, and whatever the width of wchar_t on the platform.
std::u16string NameAt272(const Veko::Interface::VKTFunctionRecord& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record) + 272;
    std::u16string text;
    for (std::size_t i = 0; i < 128; ++i) {
        char16_t unit = 0;
        std::memcpy(&unit, bytes + 2 * i, 2);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::int32_t WordAt(const Veko::Interface::VKTFunctionRecord& record, std::size_t offset)
{
    std::int32_t value = 0;
    // Copying the bytes avoids reading through a cast pointer, which would bring alignment and
    // aliasing rules into play.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}

StrategyRecord Record(const std::vector<std::tuple<std::wstring, char, int, int>>& legs)
{
    StrategyRecord record;
    for (const auto& [code, side, volume, covered] : legs) {
        // LegCount serves as the next free index and ends as the number of legs, so the parallel
        // arrays are filled from 0 without gaps.
        const int i = record.LegCount++;
        record.Legs[i] = ContractKey(2000, code);
        record.BS[i] = side;
        record.Volume[i] = volume;
        record.BDFlag[i] = covered;
    }
    return record;
}

class OrderList : public testing::Test, protected strategystage::StrategyChainStage {
protected:
    OrderList()
    {
        // The resolution is fixed before any window exists, so the cell rectangles that the clicks
        // rely on don't vary with the screen.
        hl::SetScreenDpi(96);
        parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 900, 300, HWND(), HMENU());
        list.Create(&parent);
        list.view.MoveWindow(0, 0, 900, 300);
        // The rebar future trades in lots of 100.
        Veko::BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = L"rb2705";
        item.Name = L"螺纹2705";
        item.PriceRate = 1;
        item.GroupID = FuturesGroupId;
        // This lot size is what the rounding and the stepping by lot work from in the tests with
        // rb2705.
        item.MinTradeUnit = 100;
        quotes.AddItem(item, Veko::DynItemData());
    }
    ~OrderList() override
    {
        // The view goes before the parent it lives in, and the messages left by both are drained
        // before the next test.
        list.view.DestroyWindow();
        parent.DestroyWindow();
        hl::PumpUntilIdle();
    }
    std::vector<std::pair<std::wstring, char>> Sides() const
    {
        std::vector<std::pair<std::wstring, char>> sides;
        for (const OrderLeg& leg : list.Legs()) sides.emplace_back(leg.Key.Code, leg.BS);
        return sides;
    }
    std::vector<int> Volumes() const
    {
        std::vector<int> volumes;
        for (const OrderLeg& leg : list.Legs()) volumes.push_back(leg.Volume);
        return volumes;
    }
    // The mouse in the upper or lower half of the clicked quantity cell of `row`, then a step.
    bool Step(int row, bool up, bool allLegs)
    {
        // The clicked cell is held as column and then row. StepVolume takes no position, so both
        // this cell and the cursor have to be set before it is called.
        list.view.lastClicked = { zrfunc::stgy::COptOrderList::KnobColumn, row };
        const RECT cell = list.view.painter->GetCellRect(zrfunc::stgy::COptOrderList::KnobColumn, row);
        // Two pixels inside the top or the bottom edge lies clearly in one half of the cell, and
        // the middle of its width keeps clear of the side borders. The point is turned into screen
        // coordinates because SetCursorPos expects them.
        POINT at { (cell.left + cell.right) / 2, up ? cell.top + 2 : cell.bottom - 2 };
        ::ClientToScreen(list.view.m_hWnd, &at);
        ::SetCursorPos(at.x, at.y);
        return list.StepVolume(allLegs);
    }

    CWnd parent;
    zrfunc::stgy::COptOrderList list;
};

TEST_F(OrderList, AStrategysQuantitiesRoundToTheLotAndBecomeTheirSteps)
{
    struct Case {
        int volume;
        int rounded;
    };
    // Rounding goes to the nearest lot with halves going up: 150 gives 200 and 149 gives 100. A
    // quantity under half a lot, such as 7, becomes 0, yet its leg stays in the result.
    for (const Case c : { Case { 150, 200 }, Case { 149, 100 }, Case { 50, 100 }, Case { 200, 200 }, Case { 7, 0 } }) {
        const auto legs = zrfunc::stgy::StrategyToOrderLegs(Record({ { L"rb2705", '0', c.volume, 0 } }));
        ASSERT_EQ(legs.size(), 1u);
        EXPECT_EQ(legs[0].Volume, c.rounded) << c.volume;
        EXPECT_EQ(legs[0].VolumeStep, c.rounded) << c.volume;
    }
    // Without a lot size the quantity stays; the side and the covered flag carry over.
    const auto legs = zrfunc::stgy::StrategyToOrderLegs(Record({ { L"au2704C600", '1', 3, 1 } }));
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].Volume, 3);
    EXPECT_EQ(legs[0].BS, '1');
    EXPECT_EQ(legs[0].BDFlag, 1);
}

TEST_F(OrderList, StrategyLegsStepTogetherAndRefuseToReachZero)
{
    const std::vector<StrategyRecord> records { Record({ { L"au2704C580", '0', 2, 0 }, { L"au2704C600", '1', 1, 0 } }) };
    ASSERT_TRUE(list.AddLegs(records, 0));
    // Index 1 is past the only record, so the call is refused, and the two quantities read below
    // show that no leg was added.
    EXPECT_FALSE(list.AddLegs(records, 1));
    // Each leg's step is the quantity it came with, so stepping keeps the ratio of the strategy: 2
    // and 1 become 4 and 2, and then go back.
    EXPECT_TRUE(Step(0, true, true));
    EXPECT_EQ(Volumes(), (std::vector<int> { 4, 2 }));
    EXPECT_TRUE(Step(0, false, true));
    EXPECT_EQ(Volumes(), (std::vector<int> { 2, 1 }));
    // The refusal covers all legs at once, and neither quantity moves.
    EXPECT_FALSE(Step(0, false, true)) << "2 lots less a step of 2 is nothing";
    EXPECT_EQ(Volumes(), (std::vector<int> { 2, 1 }));
    // In custom-strategy mode only the clicked leg moves.
    EXPECT_TRUE(Step(1, true, false));
    // Only the second leg moved, by its own step of 1, so the ratio of 2 to 1 is given up here.
    EXPECT_EQ(Volumes(), (std::vector<int> { 2, 2 }));
    // A row past the legs, or the mouse outside the clicked cell, changes nothing.
    list.view.lastClicked = { 3, 5 };
    // Row 5 doesn't exist in a list of two legs.
    EXPECT_FALSE(list.StepVolume(true));
    list.view.lastClicked = { 3, 0 };
    ::SetCursorPos(899, 299);
    EXPECT_FALSE(list.StepVolume(true));
    EXPECT_EQ(Volumes(), (std::vector<int> { 2, 2 }));
}

TEST_F(OrderList, ALegSteppedByItsLotNeverGoesBelowOneLot)
{
    const std::vector<StrategyRecord> records { Record({ { L"rb2705", '0', 100, 0 } }) };
    ASSERT_TRUE(list.AddLegs(records, 0));
    list.MergePair({});  // sorts only: the leg stays
    ASSERT_EQ(list.GetLegCount(), 1);
    OrderLeg leg;
    ASSERT_TRUE(list.GetLeg(0, leg));
    // An index past the end or below 0 is answered with false, so callers can probe a row without
    // checking the count first.
    EXPECT_FALSE(list.GetLeg(1, leg));
    EXPECT_FALSE(list.GetLeg(-1, leg));
    // A step of -1 moves by the lot.
    std::vector<StrategyRecord> byLot = records;
    list.Clear();
    ASSERT_TRUE(list.AddLegs(byLot, 0));
    // The step is overwritten after AddLegs, which has just set it to the rounded quantity. Legs()
    // gives read access only, hence the cast.
    const_cast<OrderLeg&>(list.Legs()[0]).VolumeStep = zrfunc::stgy::StepByLot;
    // One lot of 100 less a lot of 100 would leave nothing, so the step is refused. From 200 the
    // same step is allowed and ends at 100.
    EXPECT_FALSE(Step(0, false, true));
    EXPECT_EQ(Volumes(), (std::vector<int> { 100 }));
    EXPECT_TRUE(Step(0, true, true));
    EXPECT_EQ(Volumes(), (std::vector<int> { 200 }));
    EXPECT_TRUE(Step(0, false, true));
    EXPECT_EQ(Volumes(), (std::vector<int> { 100 }));
}

// A mark of 1 is a buy and gives side '0', a mark of 2 is a sell and gives side '1', and 0 means
// the option isn't picked. Each merge brings the legs of both options of the pair in line with
// their marks.
TEST_F(OrderList, PicksReplaceTheirInstrumentsLegAndSortOptionsByExpiry)
{
    const ContractKey later(2000, L"au2706C600"), call(2000, L"au2704C600"), put(2000, L"au2704P600");
    zrfunc::stgy::OptionPair pair;
    pair.Call = later;
    pair.CallMark = 1;
    // The later expiry is merged first, so the order seen afterwards can only come from sorting.
    list.MergePair(pair);
    pair = {};
    pair.Call = call;
    // The put is named but its mark is still 0, so this merge adds no leg for it.
    pair.Put = put;
    pair.CallMark = 1;
    list.MergePair(pair);
    EXPECT_EQ(Sides(), (std::vector<std::pair<std::wstring, char>> { { L"au2704C600", '0' }, { L"au2706C600", '0' } }));
    OrderLeg leg;
    ASSERT_TRUE(list.GetLeg(0, leg));
    EXPECT_EQ(leg.Volume, 1);
    EXPECT_EQ(leg.VolumeStep, 1);
    EXPECT_EQ(list.EarliestExpiryLeg(), 0);
    // Sell on the same call leaves one leg for it; a put pick joins it.
    pair.CallMark = 2;
    pair.PutMark = 1;
    list.MergePair(pair);
    // The count of three shows that the sell took the place of the buy. With the same expiry and
    // strike the call comes before the put.
    EXPECT_EQ(Sides(), (std::vector<std::pair<std::wstring, char>> {
                           { L"au2704C600", '1' }, { L"au2704P600", '0' }, { L"au2706C600", '0' } }));
    // Clearing the picks removes both; a code in another case is the same instrument.
    pair.CallMark = pair.PutMark = 0;
    std::wcscpy(pair.Call.Code, L"AU2704C600");
    list.MergePair(pair);
    // The leg of the other month is no part of this pair, so clearing the marks leaves it in
    // place.
    EXPECT_EQ(Sides(), (std::vector<std::pair<std::wstring, char>> { { L"au2706C600", '0' } }));
    EXPECT_TRUE(list.HasStock(STKPTR(2000, L"AU2706c600")));
    // Case is ignored in the code only; the same code in another market is a different instrument.
    EXPECT_FALSE(list.HasStock(STKPTR(2001, L"au2706C600")));
    // The painter's row count has to follow the legs after a merge and after Clear, or rows would
    // be drawn for legs that are gone.
    EXPECT_EQ(list.view.painter->rowCount, 1);
    list.Clear();
    EXPECT_EQ(list.view.painter->rowCount, 0);
    EXPECT_EQ(list.EarliestExpiryLeg(), -1);
}

TEST_F(OrderList, ACoveredCallKeepsItsRecordOrderAndAMergeSortsTheUnderlyingLast)
{
    const std::vector<StrategyRecord> records { Record({ { L"au2704", '0', 100, 0 }, { L"au2704C600", '1', 1, 1 } }) };
    ASSERT_TRUE(list.AddLegs(records, 0));
    EXPECT_EQ(Sides(), (std::vector<std::pair<std::wstring, char>> { { L"au2704", '0' }, { L"au2704C600", '1' } }));
    // The underlying has no option expiry to compare, so the search passes over row 0 and answers
    // with the call in row 1.
    EXPECT_EQ(list.EarliestExpiryLeg(), 1);
    zrfunc::stgy::OptionPair pair;
    pair.Call = ContractKey(2000, L"au2706C620");
    pair.CallMark = 2;
    // AddLegs keeps the order of the record, while a merge sorts the whole list, so legs already
    // there move too and the underlying goes from first to last.
    list.MergePair(pair);
    EXPECT_EQ(Sides(), (std::vector<std::pair<std::wstring, char>> {
                           { L"au2704C600", '1' }, { L"au2706C620", '1' }, { L"au2704", '0' } }));
}

// The combination order against a recording public add-in and login tool.
class CombinationOrder : public OrderList {
protected:
    CombinationOrder()
    {
        stage.registry->RegisterAPI(addin);
        stage.registry->RegisterAPI(tool);
    }
    ~CombinationOrder() override
    {
        // This body runs before the base fixture's destructor, so both fakes leave the registry
        // while the stage still exists.
        stage.registry->UnregisterAPI(tool);
        stage.registry->UnregisterAPI(addin);
    }
    // Unlike the record helper above, this one takes the market, so a test can make a leg without
    // one by passing -1.
    static OrderLeg Leg(int market, const wchar_t* code, char side, int volume, int covered = 0)
    {
        OrderLeg leg;
        leg.Key = ContractKey(market, code);
        leg.BS = side;
        leg.Volume = volume;
        leg.BDFlag = covered;
        return leg;
    }

    Handle<zrfunctest::TradingAddin> addin { new zrfunctest::TradingAddin(L"VKTAddinPublic") };
    Handle<zrfunctest::TradingLoginTool> tool { new zrfunctest::TradingLoginTool };
};

TEST_F(CombinationOrder, TheRecordAndBodyNameEveryLegWithAMarketAndTheLoginCheckSeesThemAll)
{
    // The fourth leg has no market. It stands in the middle, so a body that stopped there or left
    // a hole would be noticed.
    std::vector<OrderLeg> legs { Leg(2000, L"au2704C580", '0', 1), Leg(2000, L"au2704C600", '1', 2, 1),
                                 Leg(2000, L"au2704P580", '0', 3), Leg(-1, L"", '0', 1), Leg(2000, L"au2704P600", '1', 4),
                                 Leg(2000, L"au2706C600", '0', 5) };
    zrfunc::stgy::PlaceCombinationOrder(legs, 3, L"基本策略-牛市");
    ASSERT_EQ(addin->records.size(), 1u);
    const auto& record = addin->records[0];
    EXPECT_EQ(record.window, 0u);
    EXPECT_EQ(record.command, 1001);
    EXPECT_EQ(WordAt(record, 8), 7);
    EXPECT_EQ(NameAt272(record), u"-706-@");
    const Json::Value& body = addin->calls[0].parameters;
    EXPECT_EQ(body[L"Type"], Json::Value(0));
    EXPECT_EQ(body[L"CombinationName"].asString(), L"基本策略-牛市");
    EXPECT_EQ(body[L"CombinationVolume"], Json::Value(3));
    const Json::Value& list = body[L"OrderList"];
    // Six legs went in and five come out. The legs after the dropped one close up, so au2704P600
    // is found at index 3.
    ASSERT_EQ(list.size(), 5u);
    struct Expected {
        const wchar_t* code;
        int bs, bd, volume;
    };
    // Side and covered flag travel as character codes. The side '1' is sent as 49, and the flag, a
    // number in the leg, is sent as 48 for 0 and 49 for 1.
    const Expected expected[] = { { L"au2704C580", 48, 48, 1 }, { L"au2704C600", 49, 49, 2 }, { L"au2704P580", 48, 48, 3 },
                                  { L"au2704P600", 49, 48, 4 }, { L"au2706C600", 48, 48, 5 } };
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i][L"STK"], STKPTR(2000, expected[i].code, -1, -1).ToJson());
        EXPECT_EQ(list[i][L"OC"], Json::Value(48));
        EXPECT_EQ(list[i][L"BS"], Json::Value(expected[i].bs));
        EXPECT_EQ(list[i][L"BD"], Json::Value(expected[i].bd));
        EXPECT_EQ(list[i][L"Volume"], Json::Value(expected[i].volume));
    }
    ASSERT_EQ(tool->checks.size(), 1u);
    EXPECT_EQ(tool->checks[0].size(), 6u) << "the leg without a market is checked too";
    EXPECT_EQ(tool->checks[0][3].MarketID, -1);
}

TEST_F(CombinationOrder, TheWindowNameCountsAtMostThreeLegsAndAnEmptyNameIsTheCustomOne)
{
    struct Case {
        int legs;
        std::u16string name;
    };
    // The number in the name goes up with the legs from 704 for one to 706 for three and stays
    // there, so four legs share the name of three.
    for (const Case& c : { Case { 1, u"-704-@" }, Case { 2, u"-705-@" }, Case { 3, u"-706-@" }, Case { 4, u"-706-@" } }) {
        // The legs are copies of one another and still count one by one; equal contracts are not
        // merged.
        std::vector<OrderLeg> legs(static_cast<std::size_t>(c.legs), Leg(2000, L"au2704C580", '0', 1));
        zrfunc::stgy::CombinationRequest request;
        ASSERT_TRUE(zrfunc::stgy::BuildCombinationRequest(legs, 1, L"", request));
        EXPECT_EQ(NameAt272(request.record), c.name);
        EXPECT_EQ(request.body[L"CombinationName"].asString(), L"自定义策略");
    }
    zrfunc::stgy::CombinationRequest request;
    // A request needs at least one leg with a market, so a list made only of legs without one
    // fails just as an empty list does.
    EXPECT_FALSE(zrfunc::stgy::BuildCombinationRequest({ Leg(-1, L"x", '0', 1) }, 1, L"", request));
    EXPECT_FALSE(zrfunc::stgy::BuildCombinationRequest({}, 1, L"", request));
}

// Each step takes away one condition and puts it back before the next, so the missing order has a
// single cause each time.
TEST_F(CombinationOrder, NothingGoesWithoutAValidLegTheToolsYesTheToolOrTheAddin)
{
    const std::vector<OrderLeg> legs { Leg(2000, L"au2704C580", '0', 1) };
    zrfunc::stgy::PlaceCombinationOrder({ Leg(-1, L"", '0', 1) }, 1, L"");
    EXPECT_TRUE(addin->calls.empty());
    tool->loggedIn = false;
    zrfunc::stgy::PlaceCombinationOrder(legs, 1, L"");
    EXPECT_TRUE(addin->calls.empty());
    // One check after two attempts shows that the first, with no valid leg, ended before the login
    // tool was asked.
    EXPECT_EQ(tool->checks.size(), 1u);
    tool->loggedIn = true;
    stage.registry->UnregisterAPI(tool);
    zrfunc::stgy::PlaceCombinationOrder(legs, 1, L"");
    EXPECT_TRUE(addin->calls.empty());
    stage.registry->RegisterAPI(tool);
    stage.registry->UnregisterAPI(addin);
    // The tool is registered and would agree, so its unchanged count shows that the add-in is
    // looked up first.
    zrfunc::stgy::PlaceCombinationOrder(legs, 1, L"");
    EXPECT_TRUE(addin->calls.empty());
    EXPECT_EQ(tool->checks.size(), 1u) << "without the add-in the tool is not asked";
    stage.registry->RegisterAPI(addin);
    list.AddLegs({ Record({ { L"au2704C580", '0', 1, 0 } }) }, 0);
    // The list's own method sends the legs it holds, and the volume it is given arrives as the
    // combination's volume.
    list.PlaceCombinationOrder(2, L"");
    ASSERT_EQ(addin->calls.size(), 1u);
    EXPECT_EQ(addin->calls[0].parameters[L"CombinationVolume"], Json::Value(2));
}

}  // namespace orderlisttest
