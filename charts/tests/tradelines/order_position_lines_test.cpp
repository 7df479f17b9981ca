#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/ZRGraphApp.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/NowPriceLine.h"
#include "charts/tradelines/OrderMoves.h"
#include "charts/tradelines/PositionLine.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "testing/ChartTheme.h"
#include "testing/HostWindow.h"
#include "testing/TrendServiceFakes.h"
#include "../kline/kline_world.h"
#include "trade_line_doubles.h"

namespace {

using namespace tradelinetest;
using Veko::Utility::Handle;

chartstest::ChartStage& OrderLinesStage()
{
    static chartstest::ChartStage* stage = [] {
        kline_world::World();
        chartstest::ChartStage* made = kline_world::Stage();
        made->Pen(L"买入委托线画笔", RGB(0, 0, 220), PS_SOLID, 1);
        made->Pen(L"卖出委托线画笔", RGB(0, 160, 0), PS_SOLID, 1);
        GetUIPropertyMgr()->ReloadTheme();
        return made;
    }();
    return stage->Current();
}

// The trade engine double that also records its requests and answers them from a field.
class OrderLinesEngine : public EngineDouble {
public:
    struct Sent {
        int function;
        Json::Value record;
    };
    std::vector<Sent> requests;
    Json::Value reply;
    // Runs on a thread of its own, joined before the request returns: a worker that handles
    // the answer first.
    std::function<void()> answerFirst;
    bool Request(Json::Value& out, const Json::Value&, int function, const Json::Value& record, const Json::Value&) override
    {
        requests.push_back({ function, record });
        if (answerFirst) std::thread(answerFirst).join();
        out = reply;
        return !reply.isNull();
    }
};

class OrderLinesInstructions : public frametest::RecordingInstructSvc {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override
    {
        json.push_back({ name, params });
        if (during) during();
        // The add-in answers whether the move went out (the user confirmed it).
        if (sent) extra[L"Sent"] = *sent;
    }
    std::vector<std::pair<std::wstring, Json::Value>> json;
    std::optional<bool> sent;
    // What happens while the add-in asks its question.
    std::function<void()> during;
};

class OrderPositionLinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        OrderLinesStage();
        platform::ClearDialogAnswers();
        SetTradeLineFactory(&MakeLibraryTradeLine);
        CUIPropertyMgr* ui = GetUIPropertyMgr();
        ui->settings.showOrderLines = true;
        ui->settings.showPositionLines = true;
        ui->settings.alarmLines = ui->settings.conditionOrderLines = ui->settings.stopLines = false;
        ui->settings.profitLossAvgPriceField = L"136";
        engine->account = ParseRecord(LR"({"EAccountID": {"249": "8001"}})");
        engine->contractInfo = ParseRecord(LR"({"54": "SHFE", "63": "rb2705", "245": "1", "244": "10"})");
        engine->orders = Json::Value(Json::arrayValue);
        engine->positions = Json::Value(Json::arrayValue);
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        relate.item = item;
        OrderLinesStage().stage.registry->RegisterAPI(engine);
        OrderLinesStage().stage.registry->RegisterAPI(instructions);
        OrderLinesStage().stage.registry->RegisterAPI(quotes);
        quotes->Item(relate.stock, 0, {}, {}, 1, 0, 1);
        lines.SetShowNowPriceLine(false);
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, 500, 320);
        ReleaseDC(HWND(), screen);
        old = SelectObject(dc, bitmap);
    }
    void TearDown() override
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        OrderLinesStage().stage.registry->UnregisterAPI(quotes);
        OrderLinesStage().stage.registry->UnregisterAPI(instructions);
        OrderLinesStage().stage.registry->UnregisterAPI(engine);
        SetTradeLineFactory(nullptr);
        platform::ClearDialogAnswers();
        GetUIPropertyMgr()->settings.profitLossAvgPriceField = L"136";
        OrderMoves::Instance().Clear();
    }
    // Rebuilds from the engine and draws every line over 3000..4000 on 0..300.
    void RebuildAndDraw(int decimals = 0)
    {
        ASSERT_TRUE(lines.RebuildLines(relate.stock));
        lines.DrawLines(dc, POINT { 50, 50 }, decimals, main, 4000, 3000, true);
    }
    COderLine* Order(const wchar_t* id) { return dynamic_cast<COderLine*>(lines.FindLine(id)); }
    CPositionLine* Position(const wchar_t* id) { return dynamic_cast<CPositionLine*>(lines.FindLine(id)); }

    Handle<OrderLinesEngine> engine { new OrderLinesEngine };
    Handle<OrderLinesInstructions> instructions { new OrderLinesInstructions };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    RelateDouble relate;
    TradeLineMgr lines { &relate, true };
    const RECT main { 0, 0, 400, 300 };
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST_F(OrderPositionLinesTest, OrdersOnOneRowShowTheCoveredLotsOnTheLineListedLast)
{
    engine->orders = ParseRecord(LR"([{"65": "O1", "129": "3500", "112": "0", "130": "1", "117": "0"},
                                      {"65": "O2", "129": "3500", "112": "0", "130": "2", "117": "1"},
                                      {"65": "O3", "129": "3700", "112": "1", "130": "4", "117": "1"}])");
    RebuildAndDraw();
    ASSERT_NE(Order(L"O1"), nullptr);
    ASSERT_NE(Order(L"O2"), nullptr);
    EXPECT_EQ(Order(L"O1")->LabelText(), L"3500 买 1手");
    EXPECT_EQ(Order(L"O2")->LabelText(), L"3500 买 2手(覆盖3手)");
    EXPECT_EQ(Order(L"O3")->LabelText(), L"3700 卖 4手") << "alone on its row";
    // The line is drawn in the buy pen one pixel above its row, and the button sits in the strip.
    const int row = Order(L"O1")->LabelRect().top + 2;
    EXPECT_EQ(GetPixel(dc, 200, row - 1), RGB(0, 0, 220));
    EXPECT_GT(Order(L"O1")->CloseRect().left, main.right);
    EXPECT_EQ(Order(L"O1")->CloseRect().right - Order(L"O1")->CloseRect().left, TradeLineButtonWidth);
}

TEST_F(OrderPositionLinesTest, OpenCloseMarkersOnlyForFuturesAndOptionAccountsAndNoButtonWithoutAStrip)
{
    engine->orders = ParseRecord(LR"([{"65": "O1", "129": "3500", "112": "0", "130": "1", "117": "0"},
                                      {"65": "O2", "129": "3600", "112": "1", "130": "2", "117": "1"}])");
    struct Case {
        int type;
        const wchar_t* first;
        const wchar_t* second;
    } cases[] = {
        { 8, L"3500 买 开 1手", L"3600 卖 平 2手" },
        { 6, L"3500 买 开 1手", L"3600 卖 平 2手" },
        { 2, L"3500 买 1手", L"3600 卖 2手" },
    };
    for (const Case& c : cases) {
        engine->accountType = c.type;
        RebuildAndDraw();
        EXPECT_EQ(Order(L"O1")->LabelText(), c.first) << c.type;
        EXPECT_EQ(Order(L"O2")->LabelText(), c.second) << c.type;
    }
    relate.axisRect = RECT {};
    RebuildAndDraw();
    EXPECT_EQ(Order(L"O1")->LineRect().left, 10) << "the price at x = 10";
    EXPECT_TRUE(IsRectEmpty(&Order(L"O1")->CloseRect())) << "no 撤单";
}

TEST_F(OrderPositionLinesTest, ACancelConfirmedSendsOne6022AndTracksItsRequestNumber)
{
    zrgraph::CZRGraphApp app;
    const Json::Value order = ParseRecord(LR"({"65": "O1", "129": "3500", "112": "0", "130": "1"})");
    COderLine line(&lines);
    line.SetData(order);
    EXPECT_EQ(line.GetId(), L"O1");

    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
    line.OnDelete();
    EXPECT_TRUE(engine->requests.empty()) << "Cancel sends nothing";

    engine->reply = ParseRecord(LR"({"5": "R7"})");
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    line.OnDelete();
    ASSERT_EQ(engine->requests.size(), 1u);
    EXPECT_EQ(engine->requests[0].function, 6022);
    EXPECT_EQ(engine->requests[0].record, order);
    EXPECT_TRUE(zrgraph::IsPendingCancel(L"R7"));
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, L"确定要撤销该委托单？");
    EXPECT_EQ(boxes.back().caption, L"提醒");

    // Replies without a request number: the cancel goes, nothing is tracked.
    for (const wchar_t* reply : { L"null", L"{}", L"{\"5\": 12}", L"[\"R8\"]" }) {
        engine->reply = ParseRecord(reply);
        platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
        line.OnDelete();
    }
    EXPECT_EQ(engine->requests.size(), 5u);
    EXPECT_FALSE(zrgraph::IsPendingCancel(L"R8"));
    EXPECT_FALSE(zrgraph::IsPendingCancel(L""));
    zrgraph::RemovePendingCancel(L"R7");
}

// The worker can handle a cancel's answer before the request has returned its number to the line:
// the answer is still shown once and the number does not stay pending. Answers to other numbers
// are not taken for it, and none is kept once the cancel went.
TEST_F(OrderPositionLinesTest, AnAnswerHandledBeforeTheCancelReturnsIsShownOnceAndNothingStaysPending)
{
    zrgraph::CZRGraphApp app;
    std::vector<std::wstring> boxes;
    zrgraph::SetCancelAnswerBoxForTesting([&](const std::wstring& text) { boxes.push_back(text); });
    COderLine line(&lines);
    line.SetData(ParseRecord(LR"({"65": "O1", "129": "3500", "112": "0", "130": "1"})"));
    struct Case {
        const wchar_t* number;
        const wchar_t* answered;
        const wchar_t* text;
        bool shown;
        bool pending;
    } cases[] = {
        { L"R21", L"R21", L"撤单被拒绝：委托已成交", true, false },
        { L"R22", L"R22", L"", false, false },
        { L"R23", L"R99", L"another window's answer", false, true },
    };
    for (const Case& c : cases) {
        boxes.clear();
        engine->reply = ParseRecord((L"{\"5\": \"" + std::wstring(c.number) + L"\"}").c_str());
        const std::wstring answered = c.answered, text = c.text;
        engine->answerFirst = [&app, answered, text] { EXPECT_FALSE(app.TakePendingCancel(answered, text)); };
        platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
        line.OnDelete();
        platform::headless::PumpUntilIdle();
        EXPECT_EQ(boxes, c.shown ? std::vector<std::wstring> { c.text } : std::vector<std::wstring>())
            << platform::WideToUtf8(c.number);
        EXPECT_EQ(app.IsPendingCancel(c.number), c.pending) << platform::WideToUtf8(c.number);
    }
    engine->answerFirst = nullptr;
    EXPECT_TRUE(app.TakePendingCancel(L"R23", L"")) << "the late answer still finds its number";
    EXPECT_EQ(app.AddPendingCancel(L"R99"), std::nullopt) << "the stray answer went with the send";
    EXPECT_TRUE(app.IsPendingCancel(L"R99"));
    app.RemovePendingCancel(L"R99");
    // Outside a send an answer to a number not filed is dropped, as a second copy of one is.
    EXPECT_FALSE(app.TakePendingCancel(L"R24", L"x"));
    EXPECT_EQ(app.AddPendingCancel(L"R24"), std::nullopt);
    app.RemovePendingCancel(L"R24");
    zrgraph::SetCancelAnswerBoxForTesting(nullptr);
}

TEST_F(OrderPositionLinesTest, TheFactorScalesTheLabelAndADropSendsOneMoveInRecordUnits)
{
    relate.factor = 10;
    const Json::Value order = ParseRecord(LR"({"65": "O1", "129": "350.0", "112": "0", "130": "1", "7": "x"})");
    engine->orders = Json::Value(Json::arrayValue);
    engine->orders.append(order);
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    lines.DrawLines(dc, POINT { 50, 50 }, 1, main, 400, 300, true);
    COderLine* line = Order(L"O1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->LabelText(), L"3500.0 买 1手");

    struct Case {
        int decimals;
        double drop;
        const wchar_t* sent;  // null: nothing sent
    } cases[] = {
        { 1, 3600, L"360.0" },
        { -1, 3600, L"360" },
        { 2, 3601.5, L"360.15" },
        { 1, std::numeric_limits<double>::quiet_NaN(), nullptr },
        { 1, std::numeric_limits<double>::infinity(), nullptr },
        { 1, 0, nullptr },
        { 1, -5, nullptr },
    };
    for (const Case& c : cases) {
        instructions->json.clear();
        line->Draw(dc, POINT { 50, 50 }, 400, 300, c.decimals, main);
        EXPECT_FALSE(line->OnDropAtPrice(c.drop));
        if (!c.sent) {
            EXPECT_TRUE(instructions->json.empty()) << c.drop;
            continue;
        }
        ASSERT_EQ(instructions->json.size(), 1u) << c.drop;
        const auto& [name, params] = instructions->json[0];
        EXPECT_EQ(name, L"DragAndModifyOrder");
        EXPECT_EQ(params[L"STKPTR"], relate.stock.ToJson());
        EXPECT_TRUE(params[L"HWND"].isIntegral());
        ASSERT_EQ(params[L"OrdersToWithdraw"].size(), 1u);
        EXPECT_EQ(params[L"OrdersToWithdraw"][0u], order) << "the line's record unchanged";
        ASSERT_EQ(params[L"NewOrders"].size(), 1u);
        Json::Value expected = order;
        expected[L"129"] = c.sent;
        EXPECT_EQ(params[L"NewOrders"][0u], expected) << "one copy differing only in 129";
    }
    EXPECT_EQ(line->GetData(), order) << "the line never moves itself";
}

// A drop past the day's limits proposes the limit (the question then names it, and the broker
// takes the new order); a drop inside them, or without limits in the quote, its own price.
TEST_F(OrderPositionLinesTest, ADropPastTheDaysLimitsProposesTheLimit)
{
    const Json::Value order = ParseRecord(LR"({"65": "O1", "129": "3390", "112": "0", "130": "1"})");
    engine->orders = Json::Value(Json::arrayValue);
    engine->orders.append(order);
    RebuildAndDraw();
    COderLine* line = Order(L"O1");
    ASSERT_NE(line, nullptr);
    struct Case {
        int fall, rise;  // the quote's limits, raw units; 0: none
        double drop;
        const wchar_t* sent;
    } cases[] = {
        { 3147, 3643, 3097, L"3147" }, { 3147, 3643, 3700, L"3643" }, { 3147, 3643, 3371, L"3371" },
        { 3147, 3643, 3147, L"3147" }, { 0, 0, 3097, L"3097" },       { 3643, 3147, 3097, L"3097" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        Veko::DynItemData quote {};
        quote.FallLimit = c.fall;
        quote.RiseLimit = c.rise;
        quotes->quotes[relate.stock] = quote;
        instructions->json.clear();
        line->Draw(dc, POINT { 50, 50 }, 4000, 3000, 0, main);
        EXPECT_FALSE(line->OnDropAtPrice(c.drop));
        ASSERT_EQ(instructions->json.size(), 1u);
        EXPECT_EQ(instructions->json[0].second[L"NewOrders"][0u][L"129"], Json::Value(c.sent));
    }
}

// A line carried with the button held drops where it is let go, at the price under the
// pointer; one picked up by a click, or moved only by a few pixels of jitter, waits for the
// next click, as before. Each drop asks for one move.
TEST_F(OrderPositionLinesTest, ALineCarriedWithTheButtonHeldDropsAtTheRelease)
{
    engine->orders = ParseRecord(LR"([{"65": "O1", "129": "3390", "112": "0", "130": "1"}])");
    RebuildAndDraw();
    COderLine* line = Order(L"O1");
    ASSERT_NE(line, nullptr);
    const RECT label = line->LabelRect();
    const POINT grip { (label.left + label.right) / 2, (label.top + label.bottom) / 2 };
    struct Case {
        int moveBy;
        bool held;
        bool dropsAtRelease;
    } cases[] = { { 40, true, true }, { -10, true, true }, { 3, true, true }, { 2, true, false }, { 40, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveBy);
        SCOPED_TRACE(c.held);
        instructions->json.clear();
        relate.cursorText = L"3371";
        ASSERT_EQ(lines.OnLButtonDown(MK_LBUTTON, grip), 2);
        const POINT to { grip.x, grip.y + c.moveBy };
        int kind = 0;
        lines.OnMouseMove(c.held ? MK_LBUTTON : 0, kind, to);
        EXPECT_EQ(lines.IsCarried(), c.dropsAtRelease);
        lines.OnLButtonUp(0, to);
        if (c.dropsAtRelease) {
            ASSERT_EQ(instructions->json.size(), 1u);
            EXPECT_EQ(instructions->json[0].second[L"NewOrders"][0u][L"129"], Json::Value(L"3371"));
            EXPECT_TRUE(lines.GetCurrentLineId().empty());
            EXPECT_FALSE(lines.IsDragging());
            continue;
        }
        EXPECT_TRUE(instructions->json.empty());
        EXPECT_EQ(lines.GetCurrentLineId(), L"O1") << "still picked up";
        relate.cursorText = L"3380";
        EXPECT_EQ(lines.OnLButtonDown(MK_LBUTTON, POINT { 10, 10 }), 1);
        lines.OnLButtonUp(0, POINT { 10, 10 });
        ASSERT_EQ(instructions->json.size(), 1u);
        EXPECT_EQ(instructions->json[0].second[L"NewOrders"][0u][L"129"], Json::Value(L"3380"));
        EXPECT_TRUE(lines.GetCurrentLineId().empty());
    }
}

// A move the add-in sent is shown on its way at the new price on every rebuild, first as the old
// order whose cancel is out, then alone once the old order is gone, and can be neither carried
// nor cancelled again; it ends when the replacement is listed, when the broker refuses the
// cancel or the replacement, or when it waited too long, and the lines then show only what the
// engine lists. A move the add-in did not send leaves the line where it was.
TEST_F(OrderPositionLinesTest, AMoveOnItsWayIsShownPendingUntilTheEngineListsWhatBecameOfIt)
{
    const platform::headless::HeldClock clock;
    const wchar_t* const resting = LR"([{"65": "O1", "54": "SHFE", "63": "rb2705", "129": "3390", "112": "0", "130": "1"}])";
    const wchar_t* const replaced = LR"([{"65": "O2", "54": "SHFE", "63": "rb2705", "129": "3380", "112": "0", "130": "1"}])";
    const wchar_t* const none = L"[]";
    enum class End { Listed, CancelRefused, ReplacementRefused, GivenUp };
    struct Case {
        End end;
        const wchar_t* lastListed;  // what the engine lists once the move has ended
        const wchar_t* lineLeft;    // the line then drawn, null: none
        const wchar_t* label;
    } cases[] = {
        { End::Listed, replaced, L"O2", L"3380 买 1手" },
        { End::CancelRefused, resting, L"O1", L"3390 买 1手" },
        { End::ReplacementRefused, none, nullptr, nullptr },
        { End::GivenUp, none, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        OrderMoves::Instance().Clear();
        engine->orders = ParseRecord(resting);
        RebuildAndDraw();
        COderLine* line = Order(L"O1");
        ASSERT_NE(line, nullptr);
        instructions->json.clear();
        instructions->sent = false;
        line->OnDropAtPrice(3380);
        ASSERT_EQ(instructions->json.size(), 1u);
        EXPECT_FALSE(line->IsMoving()) << "a declined question leaves the line at the order's price";
        EXPECT_EQ(OrderMoves::Instance().Count(), 0u);

        instructions->sent = true;
        line->OnDropAtPrice(3380);
        EXPECT_TRUE(line->IsMoving());
        const auto pending = [&](const char* why) {
            SCOPED_TRACE(why);
            COderLine* shown = Order(L"O1");
            ASSERT_NE(shown, nullptr);
            lines.DrawLines(dc, POINT { 50, 50 }, 0, main, 4000, 3000, true);
            EXPECT_TRUE(shown->IsMoving());
            EXPECT_EQ(shown->LabelText(), L"改单中 3380 买 1手");
            EXPECT_EQ(shown->GetOrderPrice(), 3380);
            const RECT close = shown->CloseRect();
            EXPECT_TRUE(close.left == close.right) << "no 撤单 button while the move is on its way";
            const RECT grip = shown->LabelRect();
            EXPECT_EQ(lines.OnLButtonDown(MK_LBUTTON, POINT { (grip.left + grip.right) / 2, (grip.top + grip.bottom) / 2 }), 0)
                << "no second carry";
            Json::Value hit;
            EXPECT_EQ(lines.HitTestForMenu(POINT { (grip.left + grip.right) / 2, (grip.top + grip.bottom) / 2 }, hit), 0);
        };
        pending("as dropped");
        RebuildAndDraw();
        pending("the old order still listed");
        engine->orders = ParseRecord(none);
        RebuildAndDraw();
        pending("the old order withdrawn, its replacement not listed yet");
        if (c.end == End::CancelRefused) {
            // The cancel was refused before it went through: the old order is listed again.
            engine->orders = ParseRecord(resting);
            RebuildAndDraw();
            pending("listed again");
        }
        EXPECT_TRUE(engine->requests.empty()) << "the lines send nothing themselves";

        engine->orders = ParseRecord(c.lastListed);
        if (c.end == End::CancelRefused) OrderMoves::Instance().CancelRefused();
        if (c.end == End::ReplacementRefused) OrderMoves::Instance().ReplacementRefused();
        if (c.end == End::GivenUp) platform::headless::AdvanceClock(OrderMoves::GiveUpMs + 1);
        RebuildAndDraw();
        EXPECT_EQ(OrderMoves::Instance().Count(), 0u);
        EXPECT_EQ(lines.LineCount(), c.lineLeft ? 1u : 0u);
        if (!c.lineLeft) continue;
        COderLine* left = Order(c.lineLeft);
        ASSERT_NE(left, nullptr);
        EXPECT_FALSE(left->IsMoving());
        EXPECT_EQ(left->LabelText(), c.label);
    }
}

// The question's loop may rebuild the lines (a trade answer comes meanwhile): the move is then
// shown by the line built again, and the line the drop began on is not touched after it went.
TEST_F(OrderPositionLinesTest, AMoveWhoseQuestionRebuiltTheLinesIsShownByTheNewLine)
{
    engine->orders = ParseRecord(LR"([{"65": "O1", "54": "SHFE", "63": "rb2705", "129": "3390", "112": "0", "130": "1"}])");
    RebuildAndDraw();
    const RECT label = Order(L"O1")->LabelRect();
    const POINT grip { (label.left + label.right) / 2, (label.top + label.bottom) / 2 };
    instructions->sent = true;
    // Built again with another order filed first, which may take the memory of the old line.
    instructions->during = [&] {
        engine->orders = ParseRecord(LR"([{"65": "A0", "54": "SHFE", "63": "rb2705", "129": "3300", "112": "0", "130": "1"},
                                          {"65": "O1", "54": "SHFE", "63": "rb2705", "129": "3390", "112": "0", "130": "1"}])");
        ASSERT_TRUE(lines.RebuildLines(relate.stock));
    };
    relate.cursorText = L"3371";
    ASSERT_EQ(lines.OnLButtonDown(MK_LBUTTON, grip), 2);
    int kind = 0;
    lines.OnMouseMove(MK_LBUTTON, kind, POINT { grip.x, grip.y + 40 });
    lines.OnLButtonUp(0, POINT { grip.x, grip.y + 40 });
    ASSERT_EQ(instructions->json.size(), 1u);
    COderLine* after = Order(L"O1");
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->IsMoving());
    EXPECT_EQ(after->GetOrderPrice(), 3371);
    ASSERT_NE(Order(L"A0"), nullptr);
    EXPECT_FALSE(Order(L"A0")->IsMoving());
    EXPECT_TRUE(lines.GetCurrentLineId().empty());
    EXPECT_EQ(OrderMoves::Instance().Count(), 1u);
}

// A refusal that is another order's (it comes while the move's cancel is still out, or after
// the cancel of a move whose old order is listed) leaves the move on its way.
TEST_F(OrderPositionLinesTest, ARefusalOfAnotherOrderLeavesTheMoveOnItsWay)
{
    const wchar_t* const resting = LR"([{"65": "O1", "54": "SHFE", "63": "rb2705", "129": "3390", "112": "0", "130": "1"}])";
    engine->orders = ParseRecord(resting);
    RebuildAndDraw();
    instructions->sent = true;
    Order(L"O1")->OnDropAtPrice(3380);
    OrderMoves::Instance().ReplacementRefused();
    RebuildAndDraw();
    ASSERT_NE(Order(L"O1"), nullptr);
    EXPECT_TRUE(Order(L"O1")->IsMoving()) << "no replacement is sent before the cancel is through";
    engine->orders = ParseRecord(L"[]");
    OrderMoves::Instance().CancelRefused();
    RebuildAndDraw();
    ASSERT_NE(Order(L"O1"), nullptr);
    EXPECT_TRUE(Order(L"O1")->IsMoving()) << "the cancel went through";
    // A sell at the new price is no replacement of a buy.
    engine->orders = ParseRecord(LR"([{"65": "X9", "54": "SHFE", "63": "rb2705", "129": "3380", "112": "1", "130": "1"}])");
    RebuildAndDraw();
    EXPECT_EQ(OrderMoves::Instance().Count(), 1u);
}

// A drag holds the mouse with its host's capture, so that the release reaches the chart wherever
// it happens. Another window taking the capture ends the drag, carried or picked up by a click,
// with nothing dropped and the line at its order's price; the drag's own drop lets the capture go
// before the add-in asks, so the question's box taking the mouse does not undo the move.
TEST_F(OrderPositionLinesTest, AnotherWindowTakingTheMouseEndsADragWithNothingDropped)
{
    chartstest::HostWindow host(100, 100, 400, 300), other(600, 100, 100, 100);
    relate.hwnd = host.hwnd;
    engine->orders = ParseRecord(LR"([{"65": "O1", "54": "SHFE", "63": "rb2705", "129": "3390", "112": "0", "130": "1"}])");
    RebuildAndDraw();
    const RECT label = Order(L"O1")->LabelRect();
    const POINT grip { (label.left + label.right) / 2, (label.top + label.bottom) / 2 };
    relate.cursorText = L"3371";
    for (const bool carried : { true, false }) {
        SCOPED_TRACE(carried);
        instructions->json.clear();
        ASSERT_EQ(lines.OnLButtonDown(MK_LBUTTON, grip), 2);
        EXPECT_EQ(GetCapture(), host.hwnd);
        int kind = 0;
        lines.OnMouseMove(carried ? MK_LBUTTON : 0, kind, POINT { grip.x, grip.y + 40 });
        SetCapture(other.hwnd);
        EXPECT_FALSE(lines.IsDragging());
        EXPECT_TRUE(lines.GetCurrentLineId().empty());
        EXPECT_FALSE(lines.IsCursorClipped());
        lines.OnLButtonUp(0, POINT { grip.x, grip.y + 40 });
        EXPECT_EQ(lines.OnLButtonDown(MK_LBUTTON, POINT { 10, 10 }), 0);
        EXPECT_TRUE(instructions->json.empty()) << "nothing dropped";
        lines.DrawLines(dc, POINT { grip.x, grip.y + 40 }, 0, main, 4000, 3000, true);
        EXPECT_EQ(Order(L"O1")->LabelText(), L"3390 买 1手");
        EXPECT_EQ(Order(L"O1")->LabelRect().top, label.top);
        ReleaseCapture();
    }

    instructions->sent = true;
    instructions->during = [&] { SetCapture(other.hwnd); };
    ASSERT_EQ(lines.OnLButtonDown(MK_LBUTTON, grip), 2);
    int kind = 0;
    lines.OnMouseMove(MK_LBUTTON, kind, POINT { grip.x, grip.y + 40 });
    lines.OnLButtonUp(0, POINT { grip.x, grip.y + 40 });
    ASSERT_EQ(instructions->json.size(), 1u);
    EXPECT_TRUE(Order(L"O1")->IsMoving()) << "the question's box took the mouse after the drop";
    EXPECT_EQ(GetCapture(), other.hwnd);
    ReleaseCapture();
}

// A price past the shown range is drawn at the area's edge, inside it (never over the next
// pane's title), with its own price in the label; a price inside keeps its row.
TEST_F(OrderPositionLinesTest, ALinePastTheShownRangeStaysInsideTheAreaWithItsOwnPrice)
{
    struct Case {
        const wchar_t* price;
        const wchar_t* order;
        const wchar_t* position;
        LONG row;  // -1: at the top edge, -2: at the bottom edge
    } cases[] = {
        { L"2500", L"2500 买 1手", L"2500.0 买 1手", -2 },
        { L"4500", L"4500 买 1手", L"4500.0 买 1手", -1 },
        { L"3500", L"3500 买 1手", L"3500.0 买 1手", 151 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        engine->orders = Json::Value(Json::arrayValue);
        Json::Value order = ParseRecord(LR"({"65": "O1", "112": "0", "130": "1"})");
        order[L"129"] = c.price;
        engine->orders.append(order);
        engine->positions = Json::Value(Json::arrayValue);
        Json::Value position = ParseRecord(LR"({"63": "rb2705", "112": "0", "742": "0", "119": "1", "125": "k", "135": "1"})");
        position[L"136"] = c.price;
        engine->positions.append(position);
        RebuildAndDraw();
        COderLine* line = Order(L"O1");
        CPositionLine* held = Position(L"rb2705|0|0|1|k");
        ASSERT_TRUE(line && held);
        EXPECT_EQ(line->LabelText(), c.order);
        EXPECT_EQ(held->LabelText(), c.position);
        for (const RECT& grip : { line->LabelRect(), held->LabelRect() }) {
            const LONG row = (grip.top + grip.bottom) / 2;
            EXPECT_GE(row - 1, main.top);
            EXPECT_LT(row - 1, main.bottom) << "the line inside the area";
            if (c.row == -1) {
                EXPECT_LE(row, main.top + 2);
            } else if (c.row == -2) {
                EXPECT_GE(row, main.bottom - 2);
            } else {
                EXPECT_EQ(row, c.row);
            }
        }
        for (const RECT& tag : { line->CloseRect(), held->CloseRect() }) {
            EXPECT_GE(tag.top, main.top);
            EXPECT_LE(tag.bottom, main.bottom) << "the tags inside the area";
        }
    }
}

// The order's button and tag and the position's tag keep clear of the last price's tag in the
// strip, on either side of it as their lines are, whichever order the lines are filed in.
TEST_F(OrderPositionLinesTest, TheTagsInTheStripKeepClearOfTheLastPriceTag)
{
    Veko::DynItemData quote {};
    quote.Now = 3500;
    quotes->quotes[relate.stock] = quote;
    lines.SetShowNowPriceLine(true);
    // Some 6 rows over and under the last price: their tags would meet its tag.
    engine->orders = ParseRecord(LR"([{"65": "A", "129": "3520", "112": "0", "130": "1"},
                                      {"65": "Z", "129": "3480", "112": "1", "130": "1"}])");
    engine->positions = ParseRecord(LR"([{"63": "rb2705", "112": "0", "742": "0", "119": "1", "125": "k", "135": "1", "136": "3500"}])");
    RebuildAndDraw();
    auto* now = dynamic_cast<CNowPriceLine*>(lines.GetNowPriceLine());
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(now->DrawnBoxes().size(), 2u) << "the last price has its tag in the strip";
    const RECT last = now->DrawnBoxes()[1];
    struct Case {
        CTradeLine* line;
        bool above;
    } cases[] = { { Order(L"A"), true }, { Order(L"Z"), false }, { Position(L"rb2705|0|0|1|k"), false } };
    for (const Case& c : cases) {
        ASSERT_NE(c.line, nullptr);
        SCOPED_TRACE(c.line->GetId());
        RECT both = c.line->CloseRect(), meet {};
        UnionRect(&both, &both, &c.line->LineRect());
        EXPECT_FALSE(IntersectRect(&meet, &both, &last)) << "under the last price's tag";
        EXPECT_EQ(both.bottom <= last.top, c.above);
        EXPECT_GE(both.top, main.top);
        EXPECT_LE(both.bottom, main.bottom);
    }
}

// A rebuild while a line is carried (a trade notice came) hands the drag to the line built again:
// the release still drops it, once; a rebuild that no longer lists the order ends the drag with
// nothing dropped.
TEST_F(OrderPositionLinesTest, ARebuildWhileALineIsCarriedKeepsTheDragUntilTheRelease)
{
    const wchar_t* const resting = LR"([{"65": "O1", "54": "SHFE", "63": "rb2705", "129": "3390", "112": "0", "130": "1"}])";
    for (const bool stillListed : { true, false }) {
        SCOPED_TRACE(stillListed);
        engine->orders = ParseRecord(resting);
        RebuildAndDraw();
        instructions->json.clear();
        const RECT label = Order(L"O1")->LabelRect();
        const POINT grip { (label.left + label.right) / 2, (label.top + label.bottom) / 2 };
        relate.cursorText = L"3371";
        ASSERT_EQ(lines.OnLButtonDown(MK_LBUTTON, grip), 2);
        int kind = 0;
        lines.OnMouseMove(MK_LBUTTON, kind, POINT { grip.x, grip.y + 20 });
        if (!stillListed) engine->orders = ParseRecord(L"[]");
        ASSERT_TRUE(lines.RebuildLines(relate.stock));
        EXPECT_EQ(lines.IsDragging(), stillListed);
        lines.OnMouseMove(MK_LBUTTON, kind, POINT { grip.x, grip.y + 40 });
        lines.OnLButtonUp(0, POINT { grip.x, grip.y + 40 });
        EXPECT_EQ(instructions->json.size(), stillListed ? 1u : 0u);
        if (stillListed) {
            EXPECT_EQ(instructions->json[0].second[L"NewOrders"][0u][L"129"], Json::Value(L"3371"));
        }
        EXPECT_FALSE(lines.IsDragging());
        EXPECT_TRUE(lines.GetCurrentLineId().empty());
        EXPECT_FALSE(lines.IsCursorClipped());
    }
}

// A line reads its record when it is given one, not at each repaint: a record given again is
// what the next repaint and the row layout show, and a position's cost follows the option's field.
TEST_F(OrderPositionLinesTest, ALineGivenAgainDrawsItsNewRecord)
{
    engine->orders = ParseRecord(LR"([{"65": "O1", "129": "3500", "112": "0", "130": "1", "117": "0"},
                                      {"65": "O2", "129": "3600", "112": "0", "130": "2", "117": "0"}])");
    engine->positions = ParseRecord(LR"([{"63": "rb2705", "54": "SHFE", "112": "0", "742": "0", "119": "1",
                                          "125": "k", "135": "2", "136": "3500", "137": "3300"}])");
    engine->accountType = 8;
    RebuildAndDraw();
    COderLine* order = Order(L"O1");
    CPositionLine* position = Position(L"rb2705|0|0|1|k");
    ASSERT_TRUE(order && position);
    ASSERT_EQ(order->LabelText(), L"3500 买 开 1手");
    const LONG orderRow = order->LabelRect().top;
    Json::Value moved = engine->orders[0u];
    moved[L"129"] = L"3600";
    moved[L"130"] = L"3";
    moved[L"117"] = L"1";
    order->SetData(moved);
    lines.DrawLines(dc, POINT { 50, 50 }, 0, main, 4000, 3000, true);
    EXPECT_EQ(order->LabelText(), L"3600 买 平 3手");
    EXPECT_LT(order->LabelRect().top, orderRow) << "a higher price lies higher";
    EXPECT_EQ(Order(L"O2")->LabelText(), L"3600 买 开 2手(覆盖5手)") << "the row layout counts the new volume";
    EXPECT_EQ(order->GetOrderPrice(), 3600);
    EXPECT_EQ(order->GetData(), moved) << "drawing leaves the record as it was given";

    ASSERT_EQ(position->LabelText(), L"3500.0 买 2手");
    Json::Value sold = engine->positions[0u];
    sold[L"136"] = L"3700";
    sold[L"135"] = L"4";
    position->SetData(sold);
    lines.DrawLines(dc, POINT { 50, 50 }, 0, main, 4000, 3000, true);
    EXPECT_EQ(position->LabelText(), L"3700.0 买 4手");
    GetUIPropertyMgr()->settings.profitLossAvgPriceField = L"137";
    lines.DrawLines(dc, POINT { 50, 50 }, 0, main, 4000, 3000, true);
    EXPECT_EQ(position->LabelText(), L"3300.0 买 4手") << "the cost under the field the option names now";
}

TEST_F(OrderPositionLinesTest, RecordsWithoutPriceDirectionOrVolumeDrawNoLabel)
{
    engine->orders = ParseRecord(LR"([{"65": "A", "112": "0", "130": "1"}, {"65": "B", "129": "3500", "130": "1"},
                                      {"65": "C", "129": "3500", "112": "0"}, {"65": "D", "129": 3500, "112": "0", "130": "1"},
                                      {"65": "E", "129": "3500", "112": "0", "130": "abc"},
                                      {"65": "F", "129": "3500", "112": "5", "130": "1"}, {"129": "3500"}])");
    RebuildAndDraw();
    for (const wchar_t* id : { L"A", L"B", L"C", L"D" }) {
        ASSERT_NE(Order(id), nullptr) << id;
        EXPECT_EQ(Order(id)->LabelText(), L"") << id;
        EXPECT_EQ(Order(id)->GetOrderVolume(), id == std::wstring(L"C") ? 0 : 1) << id;
    }
    EXPECT_EQ(Order(L"E")->GetOrderVolume(), 0);
    EXPECT_EQ(Order(L"F")->LabelText(), L"") << "another direction has no label";
    EXPECT_EQ(Order(L"D")->GetOrderPrice(), 0) << "a number is not a price text";
}

TEST_F(OrderPositionLinesTest, APositionShowsItsFloatingProfitFromTheLastPrice)
{
    engine->positions = ParseRecord(LR"([{"63": "rb2705", "54": "SHFE", "112": "0", "742": "0", "119": "1",
                                          "125": "k", "135": "2", "136": "3500"}])");
    struct Case {
        int last, settle;
        const wchar_t* contract244;  // null: none in the contract record
        double unit;
        const wchar_t* profit;
    } cases[] = {
        { 3510, 0, L"10", 0, L"盈200.00" },
        { 3490, 0, L"10", 0, L"亏200.00" },
        { 3500, 0, L"10", 0, L" " },
        { 0, 3505, L"10", 0, L"盈100.00" },
        { 3510, 0, nullptr, 5, L"盈100.00" },
        { 3510, 0, L"0", 5, L"盈100.00" },
    };
    for (const Case& c : cases) {
        quotes->quotes[relate.stock].Now = c.last;
        quotes->quotes[relate.stock].LastClear = c.settle;
        engine->contractInfo = ParseRecord(LR"({"54": "SHFE", "63": "rb2705", "245": "1"})");
        if (c.contract244) engine->contractInfo[L"244"] = c.contract244;
        relate.item->ContractMultiple = c.unit;
        RebuildAndDraw();
        CPositionLine* line = Position(L"rb2705|0|0|1|k");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->ProfitText(), c.profit) << c.last << " " << c.unit;
        EXPECT_EQ(line->LabelText(), L"3500.0 买 2手") << "one decimal more than the chart";
    }
}

TEST_F(OrderPositionLinesTest, ShortPositionsAndBadPositionRecords)
{
    quotes->quotes[relate.stock].Now = 3490;
    engine->positions = ParseRecord(LR"([{"63": "rb2705", "112": "1", "742": "0", "119": "1", "125": "s", "135": "2", "136": "3500"},
                                          {"63": "rb2705", "112": "0", "742": "0", "119": "1", "125": "n", "135": "2"},
                                          {"63": "rb2705", "112": "0", "742": "0", "119": "1", "125": "v", "135": 2, "136": "3500"},
                                          {"63": "rb2705", "112": "1", "742": "0", "119": "1", "125": "s", "135": "9", "136": "1"}])");
    RebuildAndDraw();
    EXPECT_EQ(lines.LineCount(), 3u) << "a duplicate position key makes one line";
    EXPECT_EQ(Position(L"rb2705|1|0|1|s")->ProfitText(), L"盈200.00");
    EXPECT_EQ(Position(L"rb2705|0|0|1|n")->LabelText(), L"") << "no cost price";
    EXPECT_EQ(Position(L"rb2705|0|0|1|v")->LabelText(), L"") << "a volume that is not a text";
    // Another cost field moves the line's price.
    GetUIPropertyMgr()->settings.profitLossAvgPriceField = L"137";
    engine->positions[0u][L"137"] = L"3480";
    RebuildAndDraw();
    EXPECT_EQ(Position(L"rb2705|1|0|1|s")->LabelText(), L"3480.0 卖 2手");
    EXPECT_EQ(Position(L"rb2705|1|0|1|s")->ProfitText(), L"亏200.00");
}

}  // namespace
