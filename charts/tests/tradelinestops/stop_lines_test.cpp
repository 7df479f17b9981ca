/*
 * Drives the stop-loss and take-profit lines of a chart through test doubles and checks what a
 * drag, a delete or a repaint leads to. The fixture registers the doubles with a shared chart
 * stage, and a test feeds a JSON stop record into a line and then drops, deletes or draws one of
 * its sides. The results are read back from three logs: account calls on the engine, functions
 * invoked on the virtual account, and removal messages posted through the stage's centre. Message
 * box texts show which refusal was reached. Baseline prices are a last price of 3500 and a
 * previous settlement of 3450.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/PositionStopLine.h"
#include "charts/tradelines/PositionStopTemp.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/VirtualAccountI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "testing/ChartTheme.h"
#include "testing/HostWindow.h"
#include "testing/TrendServiceFakes.h"
#include "../kline/kline_world.h"
#include "../tradelines/trade_line_doubles.h"
#include "../../../sdk/tests/component/VirtualAccountStubs.h"

namespace {

using namespace tradelinetest;
using Veko::Utility::Handle;

// The lambda runs once, on the first call, and calls World() before it asks for the stage.
// Current() is called again on each use, so callers should fetch the stage through this function
// and not keep the reference across tests.
chartstest::ChartStage& StopLinesStage()
{
    static chartstest::ChartStage* stage = [] {
        kline_world::World();
        return kline_world::Stage();
    }();
    return stage->Current();
}

// The engine double that records the stop actions it builds and the account calls.
class StopLinesEngine : public EngineDouble {
public:
    // One account call as the engine received it. The params are copied, so a test can compare
    // them with the old record after the line has moved on.
    struct Call {
        Json::Value params;
        std::wstring function;
    };
    std::vector<Call> calls;
    // Inputs of the latest build attempt, stored even when the build is told to fail; a second
    // build overwrites them.
    Json::Value builtOrder, builtStop;
    bool builds { true };
    std::vector<bool> answers;  // the results of the next account calls, in order; then true
    // Copies the order and stop for inspection, then yields a marker object instead of a real
    // action. With builds set to false the output stays null and the result is false. The marker
    // {"Built": true} differs from a stop record, which lets a test tell a new stop from a
    // restored one.
    bool BuildStopPositionAction(Json::Value& out, const Json::Value&, const Json::Value& order, const Json::Value& stop) override
    {
        builtOrder = order;
        builtStop = stop;
        out = Json::Value();
        if (!builds) return false;
        out = Json::Value(Json::objectValue);
        out[L"Built"] = true;
        return true;
    }
    // Logs the call before choosing its answer, so refused calls count too. With answers {false,
    // true} the first call fails, the second succeeds, and the third succeeds because the queue is
    // empty.
    bool CallAccountFunction(Json::Value&, const Json::Value&, const Json::Value& params, const std::wstring& function) override
    {
        calls.push_back({ params, function });
        if (answers.empty()) return true;
        // Taken as a plain bool before the erase: front() of a vector<bool> gives a proxy into the
        // storage that erase then shifts.
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

// A virtual account that records what it is asked to run.
class StopLinesAccount : public virtualtest::NullVirtualAccount {
public:
    std::vector<std::pair<std::wstring, Json::Value>> invoked;
    // Returns a null JSON value for whatever function is asked for; the tests look only at the
    // recorded name and count.
    Json::Value Invoke(const std::wstring& function, const Json::Value& params, const Json::Value&) override
    {
        invoked.push_back({ function, params });
        return {};
    }
};

// Account manager that knows a single account. The id "V1" must match the VAccountID set in SetUp,
// since any other id gets an empty handle and no removal would be recorded.
class StopLinesAccounts : public Veko::Kernel::ServiceInterface, public Veko::Interface::VirtualAccountMgrI {
public:
    StopLinesAccounts() : ServiceInterface(L"Veko.Platform.Service.VirtualAccountMgr", 1) {}
    void DeleteVirtualAccount(const Json::Value&) override {}
    Handle<Veko::Interface::VirtualAccountI> GetVirtualAccount(const Json::Value& id) override
    {
        return id == Json::Value(L"V1") ? Handle<Veko::Interface::VirtualAccountI>(account.get())
                                        : Handle<Veko::Interface::VirtualAccountI>();
    }
    std::set<Json::Value> GetVirtualAccountIDs() override { return {}; }
    Handle<Veko::Interface::VirtualAccountI> CreateVirtualAccount(const Json::Value&) override { return {}; }
    // Kept public and alive for the whole fixture, so tests read its log directly after the code
    // under test has used it.
    Handle<StopLinesAccount> account { new StopLinesAccount };
};

// A stop record: the protected position's direction, the two sides (a side without a price is off).
Json::Value StopRecord(const wchar_t* direction, double loss, double profit, int volume = 2)
{
    // The fixed skeleton carries the nested objects that the lines below fill in. Direction,
    // volume and the four price members vary by test; the rest stays the same.
    Json::Value record = ParseRecord(LR"({"ConditionID": 41, "TimeCondition": {"T": 1},
        "ConditionList": [{"PositionStop": {"FlowPrice": 0, "Fallback": 0}}],
        "AttachObject": [{}], "OrderAction": {"SmartOrder": {"Order": {}}}})");
    record[L"AttachObject"][0u][L"Direction"] = direction;
    record[L"OrderAction"][L"SmartOrder"][L"Order"][L"Volume"] = volume;
    Json::Value& stop = record[L"ConditionList"][0u][L"PositionStop"];
    // The on flag follows from the price: loss 3450 with profit 0 gives an active stop-loss and a
    // take-profit that is off with price 0.
    stop[L"AbsoluteStopLoss"] = loss > 0;
    stop[L"StopLossPrice"] = loss;
    stop[L"AbsoluteStopProfit"] = profit > 0;
    stop[L"StopProfitPrice"] = profit;
    return record;
}

// Builds fresh doubles for each test but registers them with the stage's registry, which outlives
// the test. That is why TearDown has to take them out again.
class StopLinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto& registry = *StopLinesStage().stage.registry;
        platform::ClearDialogAnswers();
        engine->account = ParseRecord(LR"({"EAccountID": "E1", "VAccountID": "V1"})");
        // One position with direction "0" in field 112 and 3400 in field 136. Tests that need
        // another set replace it.
        engine->positions = ParseRecord(LR"([{"63": "rb2705", "54": "SHFE", "112": "0", "119": "1", "742": "0",
                                              "135": "2", "136": "3400"}])");
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        relate.item = item;
        quotes->Item(relate.stock, 0, {}, {}, 1, 0, 1);
        // Drops are judged against 3500 while Now is set; the lower 3450 comes into play only when
        // a test sets Now to 0.
        quotes->quotes[relate.stock].Now = 3500;
        quotes->quotes[relate.stock].LastClear = 3450;
        registry.RegisterAPI(engine);
        registry.RegisterAPI(quotes);
        registry.RegisterAPI(advance);
        registry.RegisterAPI(virtuals);
        // Selects field 136 as the average price, which is how 3400 ends up as the OpenPrice
        // expected in a built stop.
        GetUIPropertyMgr()->settings.profitLossAvgPriceField = L"136";
        // The line manager has its own position list. A test that changes engine->positions must
        // assign this one again, or the two disagree.
        lines.m_positions = engine->positions;
    }
    void TearDown() override
    {
        auto& registry = *StopLinesStage().stage.registry;
        // Unregisters in the reverse order of SetUp.
        registry.UnregisterAPI(virtuals);
        registry.UnregisterAPI(advance);
        registry.UnregisterAPI(quotes);
        registry.UnregisterAPI(engine);
        platform::ClearDialogAnswers();
    }
    // Counts removal messages in the centre's log, whatever variant of Post was used. The stage is
    // shared, so posts from earlier tests may be included; compare with a count taken beforehand
    // rather than with a fixed number.
    std::size_t Removals() const
    {
        std::size_t count = 0;
        for (const auto& call : StopLinesStage().stage.centre->calls)
            if (call.msgId == MsgTradeLinesStopRemoved && call.operation.starts_with("Post")) ++count;
        return count;
    }
    // Text of the newest box, or an empty string when none was shown, so a test can also check
    // that something was said.
    std::wstring LastBoxText() const
    {
        const auto boxes = platform::ShownMessageBoxes();
        return boxes.empty() ? std::wstring() : boxes.back().text;
    }

    Handle<StopLinesEngine> engine { new StopLinesEngine };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    Handle<StopLinesAccounts> virtuals { new StopLinesAccounts };
    RelateDouble relate;
    // Holds a pointer to relate and therefore has to be declared after it: members are destroyed
    // in reverse order.
    TradeLineMgr lines { &relate, true };
};

// Tries both sides for both directions around the last price of 3500. For a long position a
// stop-loss at 3510 is refused and 3490 is sent; for a short one the limits are mirrored.
TEST_F(StopLinesTest, ThePriceCheckRefusesEachWrongSideAndSendsNothing)
{
    struct Case {
        const wchar_t* held;  // the protected position's direction
        int side;
        double drop;
        const wchar_t* refusal;  // null: sent
    } cases[] = {
        { L"0", 0, 3510, L"止损价不能高于最新价" },
        { L"0", 1, 3490, L"止盈价不能低于最新价" },
        { L"1", 0, 3490, L"止损价不能低于最新价" },
        { L"1", 1, 3510, L"止盈价不能高于最新价" },
        { L"0", 0, 3490, nullptr },
        { L"0", 1, 3510, nullptr },
    };
    // Holds a position in both directions, so a refusal comes from the price check and not from a
    // missing position.
    engine->positions = ParseRecord(LR"([{"63": "rb2705", "54": "SHFE", "112": "0", "119": "1", "742": "0", "135": "2", "136": "3400"},
                                          {"63": "rb2705", "54": "SHFE", "112": "1", "119": "1", "742": "0", "135": "2", "136": "3600"}])");
    lines.m_positions = engine->positions;
    for (const Case& c : cases) {
        engine->calls.clear();
        virtuals->account->invoked.clear();
        // A new line per case, so a price moved by one case cannot become the starting price of
        // the next.
        CPositionStopLine stop(&lines);
        stop.SetData(StopRecord(c.held, 3450, 3550));
        CSubPositionStopLine& side = c.side == 0 ? stop.StopLossSide() : stop.TakeProfitSide();
        const double before = side.GetStopPrice();
        const bool sent = side.OnDropAtPrice(c.drop);
        if (c.refusal) {
            EXPECT_FALSE(sent) << c.refusal;
            EXPECT_EQ(LastBoxText(), c.refusal);
            EXPECT_TRUE(engine->calls.empty()) << c.refusal;
            EXPECT_TRUE(virtuals->account->invoked.empty()) << "the stop is kept: " << c.refusal;
            // A refused drop must leave the side at its old price and idle, as if the drag had not
            // happened.
            EXPECT_EQ(side.GetStopPrice(), before);
            EXPECT_EQ(side.GetState(), TradeLineIdle);
            continue;
        }
        EXPECT_TRUE(sent) << c.drop;
        // ASSERT rather than EXPECT, because the next line indexes the first element and would
        // read past an empty vector.
        ASSERT_EQ(engine->calls.size(), 1u);
        EXPECT_EQ(engine->calls[0].function, L"CreateStopPosition");
        ASSERT_EQ(virtuals->account->invoked.size(), 1u);
        EXPECT_EQ(virtuals->account->invoked[0].first, L"RemoveStopPosition");
        const wchar_t* key = c.side == 0 ? L"StopLossPrice" : L"StopProfitPrice";
        EXPECT_EQ(engine->builtStop[key].asDouble(), c.drop);
        EXPECT_EQ(engine->builtStop[L"Volume"].asInt(), 2);
        EXPECT_EQ(engine->builtStop[L"OrderMode"].asInt(), 2);
        EXPECT_EQ(engine->builtOrder[L"112"].asString(), L"1") << "the closing order sells a long position";
        EXPECT_EQ(engine->builtOrder[L"117"].asString(), L"1");
        EXPECT_EQ(engine->builtOrder[L"130"].asString(), L"2");
        // 3400 belongs to the long position; 3600 here would mean the short one was matched.
        EXPECT_EQ(engine->builtStop[L"Position"][L"Contract"][L"OpenPrice"].asDouble(), 3400);
    }
    // Without a last price the previous settlement is the reference.
    quotes->quotes[relate.stock].Now = 0;
    CPositionStopLine stop(&lines);
    stop.SetData(StopRecord(L"0", 3400, 0));
    // 3460 lies between the settlement of 3450 and the former last price of 3500, so only a check
    // against the settlement refuses it.
    EXPECT_FALSE(stop.StopLossSide().OnDropAtPrice(3460));
    EXPECT_EQ(LastBoxText(), L"止损价不能高于昨结价");
}

TEST_F(StopLinesTest, ALocalMoveWithoutAPositionOfItsDirectionKeepsTheStop)
{
    // Only a short position is held, while the record protects direction "0".
    engine->positions = ParseRecord(LR"([{"63": "rb2705", "54": "SHFE", "112": "1", "119": "1", "742": "0", "135": "2", "136": "3600"}])");
    lines.m_positions = engine->positions;
    CPositionStopLine stop(&lines);
    stop.SetData(StopRecord(L"0", 3450, 0));
    const std::size_t posts = Removals();
    // 3480 is below 3500 and passes the price check for a long stop-loss, which leaves the missing
    // position as the reason for refusal.
    EXPECT_FALSE(stop.StopLossSide().OnDropAtPrice(3480));
    EXPECT_TRUE(virtuals->account->invoked.empty()) << "the local stop is not removed";
    EXPECT_TRUE(engine->calls.empty());
    EXPECT_EQ(Removals(), posts);
    EXPECT_FALSE(LastBoxText().empty()) << "the user is told";
}

// The new stop is built before the old one is removed, and a stop the account did not take
// brings the old one back: a move never leaves the position without its stop unsaid.
TEST_F(StopLinesTest, ALocalMoveThatCannotBeBuiltOrCreatedKeepsOrRestoresTheOldStop)
{
    // A row scripts the build result and the account answers, then lists the traces expected. In
    // the second row the new stop is refused and the old record accepted; in the third both are
    // refused, so the calls are the same and only the box text tells the outcomes apart.
    struct Case {
        const char* what;
        bool builds;
        std::vector<bool> answers;
        std::size_t removals;           // "RemoveStopPosition" on the virtual account
        std::vector<bool> recreatedOld; // each "CreateStopPosition": the old record (else the built one)
        const wchar_t* box;
    } cases[] = {
        { "not built", false, {}, 0, {}, L"止损止盈设置无法生成，不能修改" },
        { "not created, the old restored", true, { false, true }, 1, { false, true }, L"止损止盈设置修改失败，已保留原设置" },
        { "neither", true, { false, false }, 1, { false, true }, L"止损止盈设置修改失败，原设置已删除，请重新设置" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->calls.clear();
        virtuals->account->invoked.clear();
        platform::ClearDialogAnswers();
        engine->builds = c.builds;
        // Replaces the whole queue, so answers left over from one row cannot reach the next.
        engine->answers = c.answers;
        CPositionStopLine stop(&lines);
        // Kept as a separate copy, because the restoring call must carry exactly this record.
        const Json::Value old = StopRecord(L"0", 3450, 3550);
        stop.SetData(old);
        EXPECT_FALSE(stop.StopLossSide().OnDropAtPrice(3480));
        EXPECT_EQ(virtuals->account->invoked.size(), c.removals);
        // Stops here on a count mismatch, since the loop indexes calls by the expected length.
        ASSERT_EQ(engine->calls.size(), c.recreatedOld.size());
        for (std::size_t i = 0; i < c.recreatedOld.size(); ++i) {
            EXPECT_EQ(engine->calls[i].function, L"CreateStopPosition");
            // Compares the call's params with the old record: false stands for the newly built
            // stop, true for the restored one.
            EXPECT_EQ(engine->calls[i].params == old, c.recreatedOld[i]) << i;
        }
        EXPECT_EQ(LastBoxText(), c.box);
        EXPECT_EQ(stop.StopLossSide().GetState(), TradeLineIdle);
    }
}

// Deleting a local side removes the whole stop, then creates it again from what is left. Only when
// no side remains is the removal posted.
TEST_F(StopLinesTest, DeletingOneLocalSideRecreatesTheOtherAndTheLastSidePostsTheRemoval)
{
    CPositionStopLine both(&lines);
    both.SetData(StopRecord(L"0", 3450, 3550));
    const std::size_t posts = Removals();
    // Scripts the answer to the confirmation before OnDelete asks for it.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    both.StopLossSide().OnDelete();
    ASSERT_EQ(virtuals->account->invoked.size(), 1u);
    ASSERT_EQ(engine->calls.size(), 1u);
    EXPECT_EQ(engine->calls[0].function, L"CreateStopPosition");
    // Refers into the engine's log, so it is valid only until another call is recorded.
    const Json::Value& left = engine->calls[0].params[L"ConditionList"][0u][L"PositionStop"];
    EXPECT_FALSE(left[L"AbsoluteStopLoss"].asBool());
    // The deleted side is cleared in both members, flag and price, the same form StopRecord gives
    // a side that is off.
    EXPECT_EQ(left[L"StopLossPrice"].asInt(), 0);
    EXPECT_TRUE(left[L"AbsoluteStopProfit"].asBool());
    EXPECT_EQ(left[L"StopProfitPrice"].asDouble(), 3550);
    EXPECT_EQ(Removals(), posts) << "no notice while a side is left";

    CPositionStopLine last(&lines);
    last.SetData(StopRecord(L"0", 0, 3550));
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    last.TakeProfitSide().OnDelete();
    // Still the one call made for the first line; the log is not cleared in between.
    EXPECT_EQ(engine->calls.size(), 1u) << "nothing re-created";
    ASSERT_EQ(Removals(), posts + 1);

    // Cancel deletes nothing.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
    last.TakeProfitSide().OnDelete();
    // One removal from each of the two confirmed deletions; the cancelled one adds none.
    EXPECT_EQ(virtuals->account->invoked.size(), 2u);
}

// A side reads its record when it is given one, not at each repaint: a record given again is
// what the next repaint and the row layout show.
TEST_F(StopLinesTest, AStopGivenAgainDrawsItsNewSides)
{
    // A null window gives the screen's DC, needed only to create a compatible memory DC. It is
    // released at once, while the memory DC lives until DeleteDC at the end.
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(HWND(), screen);
    const RECT main { 0, 0, 400, 300 };
    CPositionStopLine stop(&lines);
    // Draws both sides with the same bounds and rectangle each time, so a label that moves or
    // changes does so because of the record.
    const auto draw = [&] {
        stop.StopLossSide().Draw(dc, POINT {}, 4000, 3000, 0, main);
        stop.TakeProfitSide().Draw(dc, POINT {}, 4000, 3000, 0, main);
    };
    stop.SetData(StopRecord(L"0", 3450, 3550));
    draw();
    ASSERT_EQ(stop.StopLossSide().LabelText(), L"3450 多头止损 2手");
    ASSERT_EQ(stop.TakeProfitSide().LabelText(), L"3550 多头止盈 2手");
    // Saved by value before the record changes. Rows grow downward, so the later label at 3300
    // must have a larger top than this one at 3450.
    const LONG lossRow = stop.StopLossSide().LabelRect().top;
    // Changes direction, price and volume together and switches the take-profit off, so a value
    // kept from the first record would show up.
    const Json::Value changed = StopRecord(L"1", 3300, 0, 5);
    stop.SetData(changed);
    draw();
    EXPECT_EQ(stop.StopLossSide().LabelText(), L"3300 空头止损 5手");
    EXPECT_GT(stop.StopLossSide().LabelRect().top, lossRow) << "a lower price lies lower";
    EXPECT_EQ(stop.TakeProfitSide().LabelText(), L"") << "a side switched off draws nothing";
    const auto sides = stop.ActiveSides();
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(sides[0].price, 3300);
    EXPECT_EQ(sides[0].volume, 5);
    EXPECT_EQ(stop.GetData(), changed) << "drawing leaves the record as it was given";
    Json::Value bare = StopRecord(L"0", 3450, 0);
    // Removes the volume along with its parents. The non-const operator[] of a JSON value inserts
    // missing members, so a careless read while drawing would make the record differ from bare.
    bare.removeMember(L"OrderAction");
    stop.SetData(bare);
    draw();
    EXPECT_EQ(stop.StopLossSide().GetData(), bare) << "a record without a volume gains no members by being drawn";
    DeleteDC(dc);
}

// Feeds records with missing, empty or wrongly typed parts. The getters must answer with empty
// text, and a drop must send nothing and leave the existing stop alone.
TEST_F(StopLinesTest, SidesAndBadStopRecords)
{
    CPositionStopLine stop(&lines);
    stop.SetData(StopRecord(L"0", 3450, 0));
    EXPECT_TRUE(stop.StopLossSide().IsActive());
    EXPECT_FALSE(stop.TakeProfitSide().IsActive()) << "only the stop-loss is on";
    ASSERT_EQ(stop.ActiveSides().size(), 1u);
    EXPECT_EQ(stop.StopLossSide().GetClosingDirection(), L"1");
    EXPECT_EQ(stop.StopLossSide().GetStopVolumeText(), L"2");

    Json::Value record = StopRecord(L"0", 3450, 3550);
    record[L"ConditionList"] = Json::Value(Json::arrayValue);
    record.removeMember(L"AttachObject");
    // Text instead of a number: the volume getter then gives an empty string, although the text
    // reads "2".
    record[L"OrderAction"][L"SmartOrder"][L"Order"][L"Volume"] = L"2";
    CPositionStopLine bad(&lines);
    bad.SetData(record);
    EXPECT_TRUE(bad.ActiveSides().empty()) << "an empty condition list has no side";
    EXPECT_EQ(bad.StopLossSide().GetClosingDirection(), L"");
    EXPECT_EQ(bad.StopLossSide().GetStopVolumeText(), L"");
    // Restores a usable condition, this time under a key instead of an index. The volume is still
    // text, so the drop below fails although the side is active.
    record[L"ConditionList"] = ParseRecord(LR"({"a": {"PositionStop": {"AbsoluteStopLoss": true, "StopLossPrice": 3450}}})");
    bad.SetData(record);
    EXPECT_EQ(bad.ActiveSides().size(), 1u) << "a list given as an object";
    EXPECT_FALSE(bad.StopLossSide().OnDropAtPrice(3480)) << "a volume given as text sends nothing";
    EXPECT_TRUE(engine->calls.empty());
    EXPECT_TRUE(virtuals->account->invoked.empty());
    // A price divisor of 0: nothing is sent.
    relate.item->PriceRate = 0;
    // A well-formed record again, with a drop price that passes for a long stop-loss, so the zero
    // divisor is what blocks the sending.
    stop.SetData(StopRecord(L"0", 3450, 0));
    EXPECT_FALSE(stop.StopLossSide().OnDropAtPrice(3480));
    EXPECT_TRUE(engine->calls.empty());
}

// A new stop has no side of its own yet; the cursor's price relative to the reference of 3500
// decides it. A long position at 3480 gives a stop-loss, at 3520 a take-profit, and a short one
// the opposite. A price equal to the reference counts as a stop-loss for both.
TEST_F(StopLinesTest, ANewStopNamesItsSideAgainstTheLastPriceAndItsPosition)
{
    CPositionStopTemp temp(&lines);
    temp.SetData(ParseRecord(LR"({"63": "rb2410", "54": "SHFE", "112": "0", "119": "1", "135": "2", "742": "0"})"));
    temp.SetupFromPosition(3500, L"0", 2);
    EXPECT_EQ(temp.PositionId(), L"rb2410_SHFE_0_1_2_0");
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(HWND(), screen);
    const RECT main { 0, 0, 400, 300 };
    struct Case {
        const wchar_t* direction;
        const wchar_t* cursor;
        const wchar_t* side;
    } cases[] = {
        { L"0", L"3480", L"止损" }, { L"0", L"3520", L"止盈" }, { L"0", L"3500", L"止损" },
        { L"1", L"3480", L"止盈" }, { L"1", L"3520", L"止损" }, { L"1", L"3500", L"止损" },
    };
    for (const Case& c : cases) {
        // Run again for each case because the direction changes with it.
        temp.SetupFromPosition(3500, c.direction, 2);
        relate.cursorText = c.cursor;
        // The side text is read only after drawing, with the cursor text already set, so keep this
        // order.
        temp.Draw(dc, POINT { 10, 100 }, 4000, 3000, 0, main);
        EXPECT_EQ(temp.SideText(), c.side) << c.direction << " " << c.cursor;
    }
    // Describes the last row of the table, direction "1" at 3500; reordering the rows changes this
    // expectation.
    EXPECT_EQ(temp.LabelText(), L"3500 空头止损 2手");
    DeleteDC(dc);
}

TEST_F(StopLinesTest, WithoutTheCloudServiceANewStopPlacesNothing)
{
    engine->lock = 1;
    CPositionStopTemp temp(&lines);
    temp.SetData(ParseRecord(LR"({"63": "rb2410", "54": "SHFE", "112": "0", "119": "1", "135": "2", "742": "0"})"));
    // Without the cloud service nothing is placed and nothing is shown.
    EXPECT_FALSE(temp.OnDropAtPrice(3480));
    // The refusal is silent, unlike a local move without a matching position, where the user is
    // told.
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    // The side text is empty as well, so the line does not offer a stop that could not be placed.
    EXPECT_EQ(temp.SideTextAt(3480, 0), L"");
}

}  // namespace
