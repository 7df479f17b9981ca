// A chart's order and position lines over a real futures account: the account logged in through
// the trade-API stand-in to the trade simulator beside `vksim quote --clock manual`, whose quote
// session maps its contracts to the chart's instrument, and the trade stand-in's engine as the
// lines' engine, and the chart component relaying the trade answers. Every figure is held
// against the simulator's record of the account ("book demo") and its request log.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../tradelines/trade_line_doubles.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "TradeStandIn.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/component/ZRGraphApp.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/PositionLine.h"
#include "charts/tradelines/PositionStopLine.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "entity/kinds/FuturesEntityAccount.h"
#include "market/live.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/module.h"
#include "platform/windlg.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"
#include "support/HoldsWithin.h"
#include "support/StagedQuoteSession.h"
#include "virtual/account/VirtualAccountMgr.h"
#include "virtual/ordersets/OrderSetRegistry.h"

namespace staged_order_position_lines_test {

using namespace std::chrono_literals;
using accounttest::HoldsWithin;
using Veko::Utility::Handle;

// 2027-01-05 10:00 in exchange milliseconds: SHFE's day session.
constexpr long long LinesMorning = 1799143200000;

std::string Show(const Json::Value& value) { return platform::WideToUtf8(JsonToFastText(value)); }

class LinesAccount : public Veko::Account::FuturesEntityAccount {
public:
    ~LinesAccount() override { *gone = true; }
    std::shared_ptr<std::atomic<bool>> gone { std::make_shared<std::atomic<bool>>(false) };
};

// The trade requests of one function in the simulator's JSON request log.
int LoggedTradeRequests(const std::filesystem::path& log, int function)
{
    std::ifstream in(log);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        const Json::Value entry = ParseJsonText(platform::Utf8ToWide(line).c_str());
        count += entry[L"server"] == Json::Value(L"trade") && entry[L"type"] == Json::Value(function);
    }
    return count;
}

// The request numbers of the 6022 answers on the normal centre.
class CancelAnswers : public Veko::Kernel::MsgHandler {
public:
    CancelAnswers() { AddMsg(58007020); }
    void OnVekoNotify(std::uint32_t, const Json::Value& payload, const Json::Value&) override
    {
        const Json::Value& raw = payload[L"RawContent"];
        const Json::Value header = raw.isArray() && raw.size() > 0 ? raw[0u] : raw;
        if (!header.isObject() || header[L"3"] != Json::Value(L"6022")) return;
        std::lock_guard guard(m_lock);
        m_numbers.push_back(header[L"5"].isString() ? header[L"5"].asString() : std::wstring());
        m_texts.push_back(header[L"2"].isString() ? header[L"2"].asString() : std::wstring());
    }
    std::wstring Number(std::size_t i)
    {
        std::lock_guard guard(m_lock);
        return i < m_numbers.size() ? m_numbers[i] : std::wstring();
    }
    std::wstring Text(std::size_t i)
    {
        std::lock_guard guard(m_lock);
        return i < m_texts.size() ? m_texts[i] : std::wstring();
    }
    int Count()
    {
        std::lock_guard guard(m_lock);
        return static_cast<int>(m_numbers.size());
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_numbers;
    std::vector<std::wstring> m_texts;
};

class StagedOrderPositionLines : public testing::Test {
protected:
    void SetUp() override
    {
        log = installation.Root() / "requests.json";
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::StartTradingQuoteSession(
            installation, simulator, session, { "--seed", "7", "--log-json", log.string() }, { 2000, 2100, 2200, 2300, 2400 }));
        ASSERT_NO_FATAL_FAILURE(Control("time " + std::to_string(now)));
        // The manager follows the account to the id its login gives.
        manager->OnStart();
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::FileStagedAccount(
            installation, manager, account, createdId,
            LR"({"SHFE": [2000], "DCE": [2100], "CZCE": [2200], "CFFEX": [2300], "INE": [2400]})"));
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::LogInStagedAccount(installation, account));
        ASSERT_TRUE(HoldsWithin([&] { return bool(manager->GetEntityAccount(account->GetAccountID())); }));
        GetAPIMgr()->RegisterAPI(engine);
        Json::Value active(Json::objectValue);
        active[L"EAccountID"] = account->GetAccountID();
        engine->SetActiveAccount(active);

        CUIPropertyMgr* ui = GetUIPropertyMgr();
        ui->settings.showOrderLines = true;
        ui->settings.showPositionLines = true;
        ui->settings.alarmLines = ui->settings.conditionOrderLines = ui->settings.stopLines = false;
        SetTradeLineFactory(&MakeLibraryTradeLine);
        lines.SetShowNowPriceLine(false);
        // The instrument a chart of rb2705 shows, as the quote data names it.
        relate.stock = Veko::STKPTR(2000, L"rb2705");
        ASSERT_EQ(account->FindSTKPTR(ParseJsonText(LR"({"54": "SHFE", "63": "RB2705"})")), relate.stock)
            << "the quote data maps the account's contract";
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        relate.item = item;

        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        const auto contract = model.GetUniverse().FindContract("rb2705");
        ASSERT_TRUE(contract);
        const auto day = model.Day("rb2705", sim::market::MarketTradingDay(model, contract->market, now));
        ASSERT_TRUE(day);
        ASSERT_EQ(contract->priceRate, 1);
        lower = day->lowerLimit;
        upper = day->upperLimit;

        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, 500, 320);
        ReleaseDC(HWND(), screen);
        oldBitmap = SelectObject(dc, bitmap);
    }
    void TearDown() override
    {
        if (dc) {
            SelectObject(dc, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(dc);
        }
        lines.ClearLines();
        SetTradeLineFactory(nullptr);
        platform::ClearDialogAnswers();
        if (const auto registry = GetAPIMgr()) registry->UnregisterAPI(engine);
        manager->RemoveAllMsgs();
        stagedkindstest::DropStagedAccount(manager, account, createdId);
    }

    void Control(const std::string& line) { ASSERT_TRUE(simulator->Tell(line)) << line; }
    Json::Value Book() { return stagedkindstest::StagedSimBook(*simulator, installation, "demo"); }
    // Moves the market clock half a second a round until the condition holds.
    bool Settles(const std::function<bool()>& condition)
    {
        return HoldsWithin([&] {
            if (condition()) return true;
            now += 500;
            simulator->Tell("time " + std::to_string(now));
            return false;
        }, 60s);
    }
    void Insert(const wchar_t* priceKind, int price, int volume)
    {
        Json::Value request = ParseJsonText(LR"([{}, {"54": "SHFE", "63": "rb2705", "112": "0", "117": "0"}])");
        request[1u][L"40"] = priceKind;
        if (price > 0) request[1u][L"129"] = std::to_wstring(price);
        request[1u][L"130"] = std::to_wstring(volume);
        account->InsertOrder(request, Json::Value());
    }
    static std::vector<Json::Value> Working(const Json::Value& book)
    {
        std::vector<Json::Value> working;
        for (const Json::Value& order : book[L"orders"])
            if (order[L"156"] != Json::Value(L"5") && order[L"113"] != order[L"130"]) working.push_back(order);
        return working;
    }
    // The account's cancellable orders of the contract, as the lines ask for them.
    std::size_t Cancellable()
    {
        const Json::Value orders = account->GetOrders(ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})"),
                                                      ParseJsonText(LR"({"CanBeCancelled": true})"));
        return orders.isArray() ? orders.size() : 0;
    }
    // Rebuilds and draws over the day's limits on 0..300 of the price area.
    void RebuildAndDraw()
    {
        ASSERT_TRUE(lines.RebuildLines(relate.stock));
        lines.DrawLines(dc, POINT { 50, 50 }, 0, main, double(upper), double(lower), true);
    }
    COderLine* Order(const Json::Value& record) { return dynamic_cast<COderLine*>(lines.FindLine(record[L"65"].asString())); }

    frametest::StagedInstallation installation { "charts_staged_order_position_lines", { "ZRCom", "ZRData" } };
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Account::EntityAccountMgr> manager { new Veko::Account::EntityAccountMgr };
    Handle<LinesAccount> account { new LinesAccount };
    const Json::Value createdId { Veko::Account::NewEAccountID() };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine() };
    std::filesystem::path log;
    long long now { LinesMorning };
    int lower { 0 };
    int upper { 0 };
    tradelinetest::RelateDouble relate;
    TradeLineMgr lines { &relate, true };
    const RECT main { 0, 0, 400, 300 };
    HDC dc {};
    HBITMAP bitmap {};
    HGDIOBJ oldBitmap {};
};

TEST_F(StagedOrderPositionLines, ThreeRestingOrdersAreThreeLinesOnTheirRowsAndOneConfirmedCancelEndsOne)
{
    const Handle<CancelAnswers> answers(new CancelAnswers());
    // The chart component relays the answer of the cancel to its box.
    const Handle<zrgraph::ThisComponent> component(
        new zrgraph::ThisComponent(Handle<Veko::Interface::ContainerI>(&installation.Container())));
    ASSERT_TRUE(component->Start());
    std::vector<std::wstring> boxes;
    zrgraph::SetCancelAnswerBoxForTesting([&](const std::wstring& text) { boxes.push_back(text); });
    ASSERT_NO_FATAL_FAILURE(Control("hold on"));
    for (const int price : { lower + 10, lower + 20, lower + 30 }) Insert(L"2", price, 1);
    Json::Value book;
    ASSERT_TRUE(Settles([&] {
        book = Book();
        return Working(book).size() == 3 && Cancellable() == 3;
    })) << Show(book);
    ASSERT_NO_FATAL_FAILURE(RebuildAndDraw());
    EXPECT_EQ(lines.LineCount(), 3u) << "one line for each working order";
    for (const Json::Value& order : Working(book)) {
        COderLine* line = Order(order);
        ASSERT_NE(line, nullptr) << Show(order);
        const double price = WStringToDouble(order[L"129"].asString());
        EXPECT_DOUBLE_EQ(line->GetOrderPrice(), price) << Show(order);
        EXPECT_EQ(line->GetOrderVolume(), 1);
        const int row = line->PriceToY(false, price, double(lower), double(upper), 0, main, 0);
        const auto onRow = lines.m_orderRows.find(row);
        ASSERT_NE(onRow, lines.m_orderRows.end()) << row;
        EXPECT_EQ(onRow->second, std::vector<std::wstring> { order[L"65"].asString() }) << row;
    }

    zrgraph::CZRGraphApp app;
    const Json::Value cancelled = Working(book)[1];
    const std::wstring number = cancelled[L"65"].asString();
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
    lines.DeleteLine(number);
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    lines.DeleteLine(number);
    const auto status = [&](const Json::Value& record) {
        for (const Json::Value& order : record[L"orders"])
            if (order[L"65"] == cancelled[L"65"]) return order[L"156"].asString();
        return std::wstring();
    };
    ASSERT_TRUE(Settles([&] {
        book = Book();
        return status(book) == L"5" && Cancellable() == 2;
    })) << Show(book);
    EXPECT_EQ(Working(book).size(), 2u) << "the others still rest";
    // The answer carries the request number the line left for the answer box, and the relay
    // takes it: the answer's text (if any) in one box, the entry emptied.
    std::wstring request;
    ASSERT_TRUE(HoldsWithin([&] { return !(request = answers->Number(0)).empty(); })) << "the 6022 answer";
    EXPECT_TRUE(HoldsWithin([&] {
        platform::headless::PumpUntilIdle();
        return !zrgraph::IsPendingCancel(request);
    })) << platform::WideToUtf8(request);
    EXPECT_TRUE(HoldsWithin([&] { return LoggedTradeRequests(log, 6022) >= 1; }));
    EXPECT_EQ(LoggedTradeRequests(log, 6022), 1) << "Cancel sent nothing, OK sent one";
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(boxes, std::vector<std::wstring>()) << "a cancel that went through has no answer text";

    // The line stays until the next rebuild: a second cancel of the ended order is refused, and
    // the refusal comes up in the box.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    lines.DeleteLine(number);
    ASSERT_TRUE(HoldsWithin([&] { return answers->Count() == 2; })) << "the second 6022 answer";
    const std::wstring refusal = answers->Text(1);
    EXPECT_FALSE(refusal.empty());
    EXPECT_TRUE(HoldsWithin([&] {
        platform::headless::PumpUntilIdle();
        return boxes.size() == 1;
    }));
    EXPECT_EQ(boxes, std::vector<std::wstring> { refusal });
    EXPECT_FALSE(zrgraph::IsPendingCancel(answers->Number(1)));
    EXPECT_EQ(status(Book()), L"5");

    ASSERT_NO_FATAL_FAILURE(RebuildAndDraw());
    EXPECT_EQ(lines.LineCount(), 2u);
    EXPECT_EQ(lines.FindLine(number), nullptr);
    EXPECT_EQ(LoggedTradeRequests(log, 6022), 2) << "one for each confirmed cancel";
    answers->RemoveAllMsgs();
    component->Stop();
    zrgraph::SetCancelAnswerBoxForTesting(nullptr);
}

TEST_F(StagedOrderPositionLines, AFilledBuyIsOnePositionLineOfTheBooksVolume)
{
    // A buy at the day's upper limit trades at once.
    Insert(L"2", upper, 2);
    Json::Value book;
    const auto booked = [](const Json::Value& positions) {
        long long lots = 0;
        for (const Json::Value& p : positions)
            if (p.isObject() && p[L"63"] == Json::Value(L"rb2705") && p[L"112"] == Json::Value(L"0"))
                lots += WStringToInt(p[L"135"].asString());
        return lots;
    };
    ASSERT_TRUE(Settles([&] {
        book = Book();
        return booked(book[L"positions"]) == 2 && booked(account->GetPositions(Json::Value())) == 2;
    })) << Show(book) << "\n" << Show(account->GetPositions(Json::Value()));

    ASSERT_NO_FATAL_FAILURE(RebuildAndDraw());
    ASSERT_EQ(lines.m_positions.size(), 1u) << Show(lines.m_positions);
    const Json::Value held = lines.m_positions[0u];
    const std::wstring id = held[L"63"].asString() + L"|" + held[L"112"].asString() + L"|" + held[L"742"].asString() +
                            L"|" + held[L"119"].asString() + L"|" + held[L"125"].asString();
    auto* line = dynamic_cast<CPositionLine*>(lines.FindLine(id));
    ASSERT_NE(line, nullptr) << platform::WideToUtf8(id);
    EXPECT_EQ(lines.LineCount(), 1u);
    EXPECT_EQ(WStringToInt(line->GetData()[L"135"].asString()), booked(book[L"positions"]));
    const std::wstring label = line->LabelText();
    EXPECT_NE(label.find(L" 买 2手"), std::wstring::npos) << platform::WideToUtf8(label);

    // The charts of other contracts, known to the account or not, show none of these lots.
    for (const Veko::STKPTR& other : { Veko::STKPTR(2000, L"au2702"), Veko::STKPTR(2000, L"xx9999") }) {
        Json::Value params(Json::objectValue);
        params[L"STKPTR"] = other.ToJson();
        Json::Value positions;
        engine->QueryRate(positions, engine->GetActiveAccount(), L"Position", params);
        EXPECT_EQ(positions, Json::Value(Json::arrayValue)) << platform::WideToUtf8(other.VKCode);
    }
}

// A chart whose stop lines show.
class StopLinesRelate : public tradelinetest::RelateDouble {
public:
    bool IsShowStopLines() override { return true; }
};

// The virtual account's local stops, as the account lists them.
std::vector<Json::Value> LocalStops(Veko::Interface::VirtualAccountI& account)
{
    std::vector<Json::Value> stops;
    for (const Json::Value& record : account.Invoke(L"EnumStopPosition", Json::Value(), Json::Value()))
        if (record.isObject()) stops.push_back(record);
    return stops;
}

// A local stop of a filled long position of 2, placed and then dragged on the chart over the
// trade stand-in and the real virtual account: the account ends with one stop at the dropped
// price and none at the old one, and a line of what it holds stands at the new price. A move the
// price check refuses keeps the stop as it was.
TEST_F(StagedOrderPositionLines, ADraggedLocalStopIsOneStopAtTheDroppedPriceInTheVirtualAccount)
{
    Insert(L"2", upper, 2);
    Json::Value book;
    ASSERT_TRUE(Settles([&] {
        book = Book();
        Json::Value held;
        engine->QueryRate(held, engine->GetActiveAccount(), L"Position",
                          ParseJsonText((L"{\"STKPTR\": " + JsonToFastText(relate.stock.ToJson()) + L"}").c_str()));
        return held.isArray() && held.size() == 1 && held[0u][L"135"] == Json::Value(L"2");
    })) << Show(book);

    const Handle<Veko::Account::VirtualAccountMgr> virtuals(new Veko::Account::VirtualAccountMgr);
    GetAPIMgr()->RegisterAPI(virtuals);
    struct Cleanup {
        Handle<Veko::Account::VirtualAccountMgr> virtuals;
        ~Cleanup()
        {
            if (const auto registry = GetAPIMgr()) registry->UnregisterAPI(virtuals);
            virtuals->OnStop();
            Veko::Account::OrderSetRegistry::Destroy();
        }
    } cleanup { virtuals };
    const auto virtualAccount = virtuals->CreateVirtualAccount(ParseJsonText(LR"({"VAccountType": "Base"})"));
    ASSERT_TRUE(virtualAccount);
    Json::Value active = engine->GetActiveAccount();
    active[L"VAccountID"] = virtualAccount->GetAccountID();
    engine->SetActiveAccount(active);

    StopLinesRelate chart;
    chart.stock = relate.stock;
    chart.item = relate.item;
    TradeLineMgr stopLines { &chart, true };
    stopLines.SetShowNowPriceLine(false);
    ASSERT_TRUE(stopLines.RebuildLines(chart.stock));
    ASSERT_EQ(stopLines.m_positions.size(), 1u) << Show(stopLines.m_positions);
    const Json::Value held = stopLines.m_positions[0u];

    // The stop placed as a move places it: the engine builds the record and the account files it.
    const int loss = lower + 10, profit = upper - 10;
    Json::Value closing = held;
    closing[L"112"] = L"1";
    closing[L"117"] = L"1";
    closing[L"40"] = L"2";
    closing[L"130"] = L"2";
    Json::Value stop = ParseJsonText(LR"({"AbsoluteStopLoss": true, "AbsoluteStopProfit": true, "OrderMode": 2, "Volume": 2})");
    stop[L"StopLossPrice"] = loss;
    stop[L"StopProfitPrice"] = profit;
    stop[L"Position"] = held;
    Json::Value placed, answer;
    ASSERT_TRUE(engine->BuildStopPositionAction(placed, active, closing, stop));
    ASSERT_TRUE(engine->CallAccountFunction(answer, active, placed, L"CreateStopPosition"));
    std::vector<Json::Value> stops = LocalStops(*virtualAccount);
    ASSERT_EQ(stops.size(), 1u);
    const std::wstring oldId = stops[0][L"Id"].asString();

    // The line of that stop, dragged by its take-profit grip to the day's upper limit (never
    // under the market, whatever the quote).
    const auto drawStop = [&](const Json::Value& record) {
        auto* line = new CPositionStopLine(&stopLines);
        line->SetId(record[L"Id"].asString());
        line->SetData(record);
        stopLines.AddLine(line);
        stopLines.DrawLines(dc, POINT { 50, 50 }, 0, main, double(upper), double(lower), true);
        return dynamic_cast<CPositionStopLine*>(stopLines.FindLine(record[L"Id"].asString()));
    };
    const auto rowOf = [&](double price) {
        return stopLines.FindLine(oldId)->PriceToY(false, price, double(lower), double(upper), 0, main, 0);
    };
    CPositionStopLine* line = drawStop(stops[0]);
    ASSERT_NE(line, nullptr);
    const int from = rowOf(profit);
    ASSERT_EQ(stopLines.OnLButtonDown(0, POINT { 50, from }), 2) << "the take-profit grip at row " << from;
    chart.cursorText = std::to_wstring(upper);
    platform::ClearDialogAnswers();
    ASSERT_EQ(stopLines.OnLButtonDown(0, POINT { 50, rowOf(upper) }), 1) << "the drop";

    stops = LocalStops(*virtualAccount);
    ASSERT_EQ(stops.size(), 1u) << "exactly one stop after the move";
    EXPECT_NE(stops[0][L"Id"].asString(), oldId);
    EXPECT_FALSE(virtualAccount->Invoke(L"QueryStopPosition", ParseJsonText((L"{\"Id\": \"" + oldId + L"\"}").c_str()),
                                        Json::Value()).isObject())
        << "none at the old price";
    const Json::Value& moved = stops[0][L"ConditionList"][0u][L"PositionStop"];
    EXPECT_EQ(moved[L"StopProfitPrice"].asDouble(), double(upper));
    EXPECT_EQ(moved[L"StopLossPrice"].asDouble(), double(loss)) << "the other side stays";
    EXPECT_TRUE(moved[L"AbsoluteStopLoss"].asBool() && moved[L"AbsoluteStopProfit"].asBool());
    EXPECT_EQ(stops[0][L"OrderAction"][L"SmartOrder"][L"Order"][L"Volume"], Json::Value(2));
    EXPECT_EQ(stops[0][L"AttachObject"][0u][L"Direction"], held[L"112"]);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty()) << platform::WideToUtf8(platform::ShownMessageBoxes().back().text);

    // The chart's line of what the account now holds stands at the new price.
    stopLines.ClearLines();
    ASSERT_TRUE(stopLines.RebuildLines(chart.stock));
    CPositionStopLine* shown = drawStop(stops[0]);
    ASSERT_NE(shown, nullptr);
    const std::wstring label = shown->TakeProfitSide().LabelText();
    EXPECT_EQ(label.rfind(std::to_wstring(upper) + L" 多头止盈 2手", 0), 0u) << platform::WideToUtf8(label);
    const RECT grip = shown->TakeProfitSide().LabelRect();
    EXPECT_EQ((grip.top + grip.bottom) / 2, shown->PriceToY(false, upper, double(lower), double(upper), 0, main, 0));

    // A stop-loss dragged over the upper limit lies above any last price: refused, the stop kept.
    const std::wstring keptId = stops[0][L"Id"].asString();
    const int lossRow = shown->PriceToY(false, loss, double(lower), double(upper), 0, main, 0);
    ASSERT_EQ(stopLines.OnLButtonDown(0, POINT { 50, lossRow }), 2) << "the stop-loss grip";
    chart.cursorText = std::to_wstring(upper + 5);
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    ASSERT_EQ(stopLines.OnLButtonDown(0, POINT { 50, 1 }), 1);
    ASSERT_FALSE(platform::ShownMessageBoxes().empty());
    EXPECT_EQ(platform::ShownMessageBoxes().back().text.rfind(L"止损价不能高于", 0), 0u)
        << platform::WideToUtf8(platform::ShownMessageBoxes().back().text);
    stops = LocalStops(*virtualAccount);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0][L"Id"].asString(), keptId);
    EXPECT_EQ(stops[0][L"ConditionList"][0u][L"PositionStop"][L"StopLossPrice"].asDouble(), double(loss));
    EXPECT_EQ(stops[0][L"ConditionList"][0u][L"PositionStop"][L"StopProfitPrice"].asDouble(), double(upper));
    stopLines.ClearLines();
    platform::ClearDialogAnswers();
}

// A page window with a time-sharing chart cell of `stock`, made from the chart component's window
// table as a page makes it: its contract in its data, parented, placed, shown and activated.
HWND MakeLinesPage()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing;
    if (!GetClassInfoExW(instance, L"TradeLinesTestPage", &existing)) {
        WNDCLASSEXW wc {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = instance;
        wc.lpszClassName = L"TradeLinesTestPage";
        RegisterClassExW(&wc);
    }
    return CreateWindowExW(0, L"TradeLinesTestPage", L"page", WS_POPUP | WS_VISIBLE, 50, 50, 600, 400, HWND(), HMENU(),
                           instance, nullptr);
}

Handle<CWTrend> MakeTrendCell(HWND page, const Veko::STKPTR& stock)
{
    Json::Value persistent(Json::objectValue);
    persistent[L"ActiveStock"] = stock.ToText();
    const Veko::Interface::ContentWindowParams params {
        { L"PersistentDataID", SaveJsonDataUnit(persistent) },
        { L"TransientDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) },
        { L"PageHwnd", std::to_wstring(page.value) } };
    const zrgraph::ChartWindowMakers makers = zrgraph::GetChartWindowMakers();
    if (!makers.trend) return {};
    Handle<CWTrend> cell(dynamic_cast<CWTrend*>(makers.trend(params)));
    if (!cell) return cell;
    cell->SetParent(page);
    cell->Move(0, 0, 600, 400);
    cell->Show(true);
    cell->DoCommand(L"NewParam", {});
    cell->DoCommand(L"UpdateState", { { L"State", L"Active" } });
    return cell;
}

// The demonstration's road: a time-sharing chart of rb2705 is open when a buy fills; the trade
// push the account handled reaches the chart component, which tells the charts that the trade
// changed, and the chart rebuilds its lines with the new position.
TEST_F(StagedOrderPositionLines, AFilledBuyReachesAnOpenTimeSharingChartAsAPositionLine)
{
    const Handle<zrgraph::ThisComponent> component(
        new zrgraph::ThisComponent(Handle<Veko::Interface::ContainerI>(&installation.Container())));
    ASSERT_TRUE(component->Start());
    GetWndMsgAgent();
    const HWND page = MakeLinesPage();
    ASSERT_TRUE(page);
    Handle<CWTrend> trend = MakeTrendCell(page, relate.stock);
    ASSERT_TRUE(trend);
    platform::headless::PumpUntilIdle();
    CTrendGraph& chart = *trend->m_chart;
    ASSERT_EQ(chart.m_stock, relate.stock);
    ASSERT_TRUE(chart.m_mainGraph);
    auto* chartLines = dynamic_cast<TradeLineMgr*>(chart.m_mainGraph->m_tradeLines);
    ASSERT_NE(chartLines, nullptr) << "the chart has its trade lines";
    const auto positionLines = [&] {
        std::size_t shown = 0;
        for (const Json::Value& held : chartLines->m_positions) {
            const std::wstring id = held[L"63"].asString() + L"|" + held[L"112"].asString() + L"|" +
                                    held[L"742"].asString() + L"|" + held[L"119"].asString() + L"|" +
                                    held[L"125"].asString();
            shown += dynamic_cast<CPositionLine*>(chartLines->FindLine(id)) != nullptr;
        }
        return shown;
    };
    EXPECT_EQ(positionLines(), 0u);

    Insert(L"2", upper, 2);
    Json::Value book;
    ASSERT_TRUE(Settles([&] {
        platform::headless::PumpUntilIdle();
        book = Book();
        return book[L"positions"].size() == 1 && positionLines() == 1;
    })) << Show(book) << "\n" << Show(chartLines->m_positions);
    EXPECT_EQ(chartLines->m_positions[0u][L"135"], book[L"positions"][0u][L"135"]);

    // The chart's own paint draws the line (its label is laid out as it is drawn).
    const Json::Value held = chartLines->m_positions[0u];
    const std::wstring id = held[L"63"].asString() + L"|" + held[L"112"].asString() + L"|" + held[L"742"].asString() +
                            L"|" + held[L"119"].asString() + L"|" + held[L"125"].asString();
    ASSERT_NE(dynamic_cast<CPositionLine*>(chartLines->FindLine(id)), nullptr);
    // No quote login here: the chart's price scale is the day's range the simulator set.
    ASSERT_TRUE(chart.m_coordinate);
    // A later trade notice rebuilds the lines while the pump runs, so the line is looked up by
    // its id every round.
    std::wstring label;
    ASSERT_TRUE(Settles([&] {
        TrendChartModel& model = chart.m_coordinate->m_model;
        if (model.scaleMin == INT_MAX || model.scaleMax == INT_MIN) {
            model.scaleMin = lower;
            model.scaleMax = upper;
        }
        chart.RepaintChart();
        platform::headless::PumpUntilIdle();
        auto* drawn = dynamic_cast<CPositionLine*>(chartLines->FindLine(id));
        label = drawn ? drawn->LabelText() : std::wstring();
        return label.find(L" 买 2手") != std::wstring::npos;
    })) << "the time-sharing chart never drew its position line: " << platform::WideToUtf8(label);

    trend->PreDestroy({});
    trend = {};
    platform::headless::PumpUntilIdle();
    DestroyWindow(page);
    component->Stop();
}

}  // namespace staged_order_position_lines_test
