// The trade lines of a chart on a headless 1200 x 700 surface at 96 DPI (a K-line's price area
// of 1140 x 700 with its value-axis strip): 100 working orders, 20 positions and 20 stop
// settings from an in-memory trade engine.
// - DrawLines (row layout and every line) against the same lines, boxes and labels drawn
//   straight with the platform's GDI over Cairo: at most 2 times, at most 1 ms a frame.
// - RebuildLines with 500 working orders: at most 2 ms.
// - The same frame with 20 price alarms (both limits on) and 20 condition orders besides:
//   against the same straight drawing with their rows, at most 2 times, at most 1 ms.
// - The frame with the cursor over the chart: the frame above, then every line drawn again
//   under the clip of the cursor's price label on the value axis, as the K-line chart does for
//   that label; against the straight rows drawn again under the same clip.
// Each frame, lines and straight rows alike, starts from a cleared picture: the K-line chart
// restores its whole picture before it draws the lines (a fill and its graphs when it renders,
// a copy of the kept chart when the cursor moves), never the lines alone over the last frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/AlarmDataLine.h"
#include "charts/tradelines/ConditionLine.h"
#include "charts/tradelines/PositionStopLine.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/TrendServiceFakes.h"
#include "tradelines/trade_line_doubles.h"

namespace {

using Veko::Utility::Handle;

constexpr int LinesWidth = 1200;
constexpr int LinesHeight = 700;
constexpr RECT LinesArea { 0, 0, 1140, 700 };

Json::Value LinesOrders(int count)
{
    Json::Value orders(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        Json::Value order(Json::objectValue);
        order[L"65"] = L"O" + std::to_wstring(i);
        order[L"129"] = std::to_wstring(3000 + (i * 7) % 1000);
        order[L"112"] = i % 2 ? L"1" : L"0";
        order[L"130"] = std::to_wstring(1 + i % 5);
        order[L"117"] = L"0";
        orders.append(order);
    }
    return orders;
}

Json::Value LinesPositions(int count)
{
    Json::Value positions(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        Json::Value position(Json::objectValue);
        position[L"63"] = L"rb2705";
        position[L"112"] = i % 2 ? L"1" : L"0";
        position[L"742"] = L"0";
        position[L"119"] = L"1";
        position[L"125"] = std::to_wstring(i);
        position[L"135"] = L"2";
        position[L"136"] = std::to_wstring(3100 + i * 37);
        positions.append(position);
    }
    return positions;
}

Json::Value LinesStop(int i)
{
    Json::Value record = tradelinetest::ParseRecord(LR"({"ConditionList": [{"PositionStop": {}}],
        "AttachObject": [{"Direction": "0"}], "OrderAction": {"SmartOrder": {"Order": {"Volume": 2}}}})");
    record[L"ConditionID"] = i;
    Json::Value& stop = record[L"ConditionList"][0u][L"PositionStop"];
    stop[L"AbsoluteStopLoss"] = true;
    stop[L"StopLossPrice"] = 3050 + i * 11;
    stop[L"AbsoluteStopProfit"] = true;
    stop[L"StopProfitPrice"] = 3600 + i * 13;
    return record;
}

// An alarm with both limits on, 250 apart.
Json::Value LinesAlarm(int i)
{
    Json::Value record = tradelinetest::ParseRecord(LR"({"Source": "PC", "Status": "22",
        "Stock": {"MarketID": 1, "VKCode": "rb2705"}, "ConditionList": [{"PriceUpLimit": {"Enabled": true},
        "PriceDownLimit": {"Enabled": true}}]})");
    record[L"ConditionID"] = 100 + i;
    record[L"ConditionList"][0u][L"PriceUpLimit"][L"Value"] = 3520 + i * 17;
    record[L"ConditionList"][0u][L"PriceDownLimit"][L"Value"] = 3270 + i * 9;
    return record;
}

// A draw-line condition order at a plain price, buys and sells by turns.
Json::Value LinesCondition(int i)
{
    Json::Value record = tradelinetest::ParseRecord(LR"({"ConditionChoiced": 1, "ConditionList": [{"Price": {}}],
        "OrderAction": {"ActionType": 1, "SmartOrder": {"Order": {"OffsetFlag": "0", "Volume": 2}}}})");
    record[L"ConditionID"] = 200 + i;
    record[L"ConditionList"][0u][L"Price"][L"Value"] = 3010 + i * 47;
    record[L"ConditionList"][0u][L"Price"][L"Operator"] = i % 2 ? L"<=" : L">=";
    record[L"OrderAction"][L"SmartOrder"][L"Order"][L"Direction"] = i % 2 ? L"1" : L"0";
    return record;
}

struct LinesWorld {
    LinesWorld()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        stage = new chartstest::ChartStage;
        stage->Color(L"背景色", RGB(0, 0, 0));
        stage->Color(L"价格涨颜色", RGB(255, 0, 0));
        stage->Color(L"价格跌颜色", RGB(0, 255, 0));
        stage->Color(L"价格平颜色", RGB(250, 250, 250));
        stage->Color(L"文字颜色", RGB(250, 250, 250));
        stage->Pen(L"买入委托线画笔", RGB(0, 0, 220), 0, 1);
        stage->Pen(L"卖出委托线画笔", RGB(0, 160, 0), 0, 1);
        stage->Pen(L"买入持仓线画笔", RGB(220, 0, 0), 0, 1);
        stage->Pen(L"卖出持仓线画笔", RGB(0, 220, 0), 0, 1);
        stage->Pen(L"画线下单画笔", RGB(220, 220, 0), 0, 1);
        stage->Pen(L"预警线画笔", RGB(220, 120, 0), 0, 1);
        stage->Font(L"辅助功能线信息字体", L"DejaVu Sans", 12);
        CUIPropertyMgr* ui = GetUIPropertyMgr();
        ui->ReloadTheme();
        ui->settings.showOrderLines = ui->settings.showPositionLines = true;
        ui->settings.alarmLines = ui->settings.conditionOrderLines = ui->settings.stopLines = false;
        ui->settings.profitLossAvgPriceField = L"136";
        SetTradeLineFactory(&MakeLibraryTradeLine);
        engine->account = tradelinetest::ParseRecord(LR"({"EAccountID": "E1"})");
        engine->contractInfo = tradelinetest::ParseRecord(LR"({"54": "SHFE", "63": "rb2705", "245": "1", "244": "10"})");
        engine->positions = LinesPositions(20);
        engine->orders = LinesOrders(100);
        engine->accountType = 8;
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        relate.item = item;
        relate.mainRect = LinesArea;
        relate.axisRect = RECT { 1140, 0, 1200, 700 };
        quotes->Item(relate.stock, 0, {}, {}, 1, 0, 1);
        quotes->quotes[relate.stock].Now = 3500;
        stage->stage.registry->RegisterAPI(engine);
        stage->stage.registry->RegisterAPI(quotes);
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, LinesWidth, LinesHeight);
        ReleaseDC(HWND(), screen);
        SelectObject(dc, bitmap);
    }
    chartstest::ChartStage* stage { nullptr };
    Handle<tradelinetest::EngineDouble> engine { new tradelinetest::EngineDouble };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    tradelinetest::RelateDouble relate;
    HDC dc;
    HBITMAP bitmap;
};

LinesWorld& World()
{
    static LinesWorld* world = new LinesWorld;
    return *world;
}

void BM_TradeLinesDraw(benchmark::State& state)
{
    LinesWorld& world = World();
    world.engine->orders = LinesOrders(100);
    TradeLineMgr lines(&world.relate, true);
    lines.SetShowNowPriceLine(false);
    lines.RebuildLines(world.relate.stock);
    for (int i = 0; i < 20; ++i) {
        auto* stop = new CPositionStopLine(&lines);
        stop->SetData(LinesStop(i));
        stop->SetId(L"S" + std::to_wstring(i));
        lines.AddLine(stop);
    }
    GetUIPropertyMgr()->settings.stopLines = true;
    for (auto _ : state) {
        PatBlt(world.dc, 0, 0, LinesWidth, LinesHeight, BLACKNESS);
        lines.DrawLines(world.dc, POINT { 10, 10 }, 0, LinesArea, 4000, 3000, true);
    }
    state.counters["lines"] = static_cast<double>(lines.LineCount());
}
BENCHMARK(BM_TradeLinesDraw)->Unit(benchmark::kMicrosecond);

// The rows the lines draw, drawn straight: the 100 orders, 20 positions and 40 stop sides, with
// the 40 alarm limits and 20 condition orders when asked.
struct ReferenceRow {
    int y;
    std::wstring label, tag;
    HPEN pen;
    HBRUSH frame;
};

std::vector<ReferenceRow> ReferenceRows(bool alarmsAndConditions)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    std::vector<ReferenceRow> rows;
    const auto rowOf = [](double price) { return static_cast<int>((4000 - price) * 699 / 1000); };
    const Json::Value orders = LinesOrders(100);
    for (Json::ArrayIndex i = 0; i < orders.size(); ++i) {
        const bool buy = orders[i][L"112"].asString() == L"0";
        rows.push_back({ rowOf(std::stod(orders[i][L"129"].asString())),
                         orders[i][L"129"].asString() + (buy ? L" 买 开 " : L" 卖 开 ") + orders[i][L"130"].asString() + L"手",
                         L"委托", buy ? ui->themePens.buyOrder.pen : ui->themePens.sellOrder.pen,
                         buy ? ui->brushes.buyOrderLine : ui->brushes.sellOrderLine });
    }
    const Json::Value positions = LinesPositions(20);
    for (Json::ArrayIndex i = 0; i < positions.size(); ++i)
        rows.push_back({ rowOf(std::stod(positions[i][L"136"].asString())), positions[i][L"136"].asString() + L".0 买 2手盈200.00",
                         L"持仓", ui->themePens.buyPosition.pen, ui->brushes.priceUp });
    for (int i = 0; i < 20; ++i) {
        rows.push_back({ rowOf(3050 + i * 11), std::to_wstring(3050 + i * 11) + L" 多头止损 2手", L"止损",
                         ui->themePens.drawOrder.pen, ui->brushes.drawOrderLine });
        rows.push_back({ rowOf(3600 + i * 13), std::to_wstring(3600 + i * 13) + L" 多头止盈 2手", L"止盈",
                         ui->themePens.drawOrder.pen, ui->brushes.drawOrderLine });
        if (!alarmsAndConditions) continue;
        rows.push_back({ rowOf(3520 + i * 17), L"价格预警 >= " + std::to_wstring(3520 + i * 17), L"预警",
                         ui->themePens.alarm.pen, ui->brushes.alarmLine });
        rows.push_back({ rowOf(3270 + i * 9), L"价格预警 <= " + std::to_wstring(3270 + i * 9), L"预警",
                         ui->themePens.alarm.pen, ui->brushes.alarmLine });
        rows.push_back({ rowOf(3010 + i * 47), (i % 2 ? L"<=" : L">=") + std::to_wstring(3010 + i * 47) +
                                                   (i % 2 ? L" 卖 开 2手" : L" 买 开 2手"),
                         L"条件", ui->themePens.drawOrder.pen, ui->brushes.drawOrderLine });
    }
    return rows;
}

// Each row's line, label box, axis button and tag, drawn straight.
void DrawRowsStraight(const std::vector<ReferenceRow>& rows)
{
    LinesWorld& world = World();
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(world.dc, ui->fonts.aidLineInfo.font);
    SetBkMode(world.dc, TRANSPARENT);
    for (const ReferenceRow& row : rows) {
        const HGDIOBJ oldPen = SelectObject(world.dc, row.pen);
        MoveToEx(world.dc, 0, row.y - 1, nullptr);
        LineTo(world.dc, 1140, row.y - 1);
        SelectObject(world.dc, oldPen);
        SIZE extent {};
        GetTextExtentPoint32W(world.dc, row.label.c_str(), static_cast<int>(row.label.size()), &extent);
        RECT box { 1, row.y - extent.cy - 6, extent.cx + 8, row.y };
        FillRect(world.dc, &box, ui->brushes.background);
        FrameRect(world.dc, &box, row.frame);
        SetTextColor(world.dc, ui->colors.priceUp);
        DrawTextW(world.dc, row.label.c_str(), -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        RECT button { 1141, box.top, 1169, box.bottom };
        FillRect(world.dc, &button, ui->brushes.background);
        FrameRect(world.dc, &button, row.frame);
        DrawTextW(world.dc, L"撤单", -1, &button, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SIZE tagExtent {};
        GetTextExtentPoint32W(world.dc, row.tag.c_str(), 2, &tagExtent);
        RECT tag { 1170, box.top, 1170 + tagExtent.cx, box.bottom };
        FillRect(world.dc, &tag, ui->brushes.background);
        DrawTextW(world.dc, row.tag.c_str(), -1, &tag, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(world.dc, oldFont);
}

void DrawReferenceRows(benchmark::State& state, const std::vector<ReferenceRow>& rows)
{
    LinesWorld& world = World();
    for (auto _ : state) {
        PatBlt(world.dc, 0, 0, LinesWidth, LinesHeight, BLACKNESS);
        DrawRowsStraight(rows);
    }
    state.counters["lines"] = static_cast<double>(rows.size());
}

// The 160 rows of the manager's lines (100 orders, 20 positions, 40 stop sides), drawn straight.
void BM_TradeLinesGdiReference(benchmark::State& state)
{
    World();
    DrawReferenceRows(state, ReferenceRows(false));
}
BENCHMARK(BM_TradeLinesGdiReference)->Unit(benchmark::kMicrosecond);

void BM_TradeLinesRebuild500(benchmark::State& state)
{
    LinesWorld& world = World();
    world.engine->orders = LinesOrders(500);
    TradeLineMgr lines(&world.relate, true);
    lines.SetShowNowPriceLine(false);
    for (auto _ : state) benchmark::DoNotOptimize(lines.RebuildLines(world.relate.stock));
    state.counters["lines"] = static_cast<double>(lines.LineCount());
    world.engine->orders = LinesOrders(100);
}
BENCHMARK(BM_TradeLinesRebuild500)->Unit(benchmark::kMicrosecond);

// The orders and positions from the engine, and 20 stops, 20 alarms and 20 condition orders.
void AddAllLines(TradeLineMgr& lines)
{
    LinesWorld& world = World();
    world.engine->orders = LinesOrders(100);
    lines.SetShowNowPriceLine(false);
    lines.RebuildLines(world.relate.stock);
    for (int i = 0; i < 20; ++i) {
        auto* stop = new CPositionStopLine(&lines);
        stop->SetData(LinesStop(i));
        stop->SetId(L"S" + std::to_wstring(i));
        lines.AddLine(stop);
        auto* alarm = new CAlarmDataLine(&lines);
        alarm->SetData(LinesAlarm(i));
        alarm->SetId(L"A" + std::to_wstring(i));
        lines.AddLine(alarm);
        auto* condition = new CConditionLine(&lines);
        condition->SetData(LinesCondition(i));
        lines.AddLine(condition);
    }
}

// The frame above with 20 alarms (40 limit lines) and 20 condition orders added; with the cursor
// over the chart, the lines' price labels again under the clip of the cursor's label.
void DrawLinesWithAlarmsAndConditions(benchmark::State& state, bool underTheCursor);

void BM_TradeLinesDrawWithAlarmsAndConditions(benchmark::State& state)
{
    DrawLinesWithAlarmsAndConditions(state, false);
}
BENCHMARK(BM_TradeLinesDrawWithAlarmsAndConditions)->Unit(benchmark::kMicrosecond);

// The reference's 160 rows and the 40 alarm limits and 20 condition orders, drawn straight.
void BM_TradeLinesGdiReferenceWithAlarmsAndConditions(benchmark::State& state)
{
    World();
    DrawReferenceRows(state, ReferenceRows(true));
}
BENCHMARK(BM_TradeLinesGdiReferenceWithAlarmsAndConditions)->Unit(benchmark::kMicrosecond);

// The cursor's price label on the value axis, halfway down.
constexpr RECT LinesCursorLabel { 1140, 340, 1200, 360 };

// Runs `draw` under the clip of the cursor's price label.
template <class Draw>
void UnderTheCursorLabel(Draw draw)
{
    LinesWorld& world = World();
    HRGN clip = CreateRectRgnIndirect(&LinesCursorLabel);
    SelectClipRgn(world.dc, clip);
    draw();
    SelectClipRgn(world.dc, HRGN());
    DeleteObject(clip);
}

void DrawLinesWithAlarmsAndConditions(benchmark::State& state, bool underTheCursor)
{
    LinesWorld& world = World();
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    TradeLineMgr lines(&world.relate, true);
    AddAllLines(lines);
    ui->settings.stopLines = ui->settings.alarmLines = ui->settings.conditionOrderLines = true;
    for (auto _ : state) {
        PatBlt(world.dc, 0, 0, LinesWidth, LinesHeight, BLACKNESS);
        lines.DrawLines(world.dc, POINT { 10, 10 }, 0, LinesArea, 4000, 3000, true);
        if (underTheCursor) UnderTheCursorLabel([&] { lines.DrawPriceLabels(world.dc, LinesArea, 0, 3000, 4000); });
    }
    ui->settings.alarmLines = ui->settings.conditionOrderLines = false;
    state.counters["lines"] = static_cast<double>(lines.LineCount());
}

// The frame with alarms and condition orders, then the lines again for the cursor's label.
void BM_TradeLinesDrawUnderTheCursor(benchmark::State& state)
{
    DrawLinesWithAlarmsAndConditions(state, true);
}
BENCHMARK(BM_TradeLinesDrawUnderTheCursor)->Unit(benchmark::kMicrosecond);

// The straight rows with alarms and condition orders, then again under the label's clip.
void BM_TradeLinesGdiReferenceUnderTheCursor(benchmark::State& state)
{
    LinesWorld& world = World();
    const std::vector<ReferenceRow> rows = ReferenceRows(true);
    for (auto _ : state) {
        PatBlt(world.dc, 0, 0, LinesWidth, LinesHeight, BLACKNESS);
        DrawRowsStraight(rows);
        UnderTheCursorLabel([&] { DrawRowsStraight(rows); });
    }
    state.counters["lines"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_TradeLinesGdiReferenceUnderTheCursor)->Unit(benchmark::kMicrosecond);

}  // namespace
