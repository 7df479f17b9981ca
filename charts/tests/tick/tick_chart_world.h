// The tick chart element's test world: the tick tests' stage with a base quote data fake that
// also serves "FullTick" and "Trend" series, a time service with a settable market time and
// minute index, an owner that records its parameters and hands the message agent's calls to the
// chart, a recording trade-line manager and instruction service, and the chart's pens in
// colours a probe can tell apart. Test thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/component/ChartWindowMakers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/tick/TickGraph.h"
#include "charts/tick/TickQuoteSubscriber.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/headless.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/window/ContentWindow.h"
#include "testing/HostWindow.h"
#include "tick_world.h"
#include "../../../quotecom/tests/support/service_stage.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tick_chart_world {

using Veko::TickRecord;
using Veko::Utility::VirDate;

// CountPage compares pixels by exact equality, so these three must differ from each other and from
// whatever else the chart paints on its page.
inline constexpr COLORREF TickPen = RGB(255, 255, 0);
inline constexpr COLORREF VolumePen = RGB(0, 200, 255);
inline constexpr COLORREF AveragePen = RGB(255, 0, 255);

// The date is fixed to the day ChartTime starts on, so ticks and market time fall on one day.
// Volume carries the running total, not the size of this trade. The open interest goes into Amount
// and stays flat at 1000 unless the caller varies it.
inline TickRecord Tick(int serial, int hour, int minute, int second, int now, double cumulative, double interest = 1000)
{
    TickRecord tick;
    tick.Serial = serial;
    tick.DateTime = VirDate(2026, 12, 17, hour, minute, second);
    tick.Now = now;
    tick.Volume = cumulative;
    tick.Amount = interest;
    tick.TradeDirect = 1;
    return tick;
}

// Instruments of tick_world plus the series, in zone 8; the read after the count may find more
// ticks than counted (`grownBy`), as a series that grew meanwhile.
class ChartQuotes : public tick_world::TickQuotes {
public:
    // Serves both halves of a size-then-read exchange: a null buffer asks for the count, a buffer
    // asks for records. With 5 ticks and grownBy 2, the first call reports 3; a read into room for
    // 3 then reports 5 but writes only 3. The reported count can thus exceed what was written.
    std::int32_t GetSeriesData(const Veko::DataKey& key, void* buf, std::int32_t len, std::int32_t* count) override
    {
        ++seriesCalls;
        if (key.DataType == L"FullTick") {
            const int have = static_cast<int>(ticks.size());
            // The clamp keeps a grownBy larger than the series from giving a negative count.
            const int told = buf ? have : std::max(have - grownBy, 0);
            if (count) *count = told;
            if (buf) {
                // Integer division drops a partial record at the end of the buffer, so nothing is
                // written past len.
                const int fit = std::min(have, len / static_cast<int>(TickRecord::Size));
                for (int i = 0; i < fit; ++i) ticks[i].Encode(static_cast<std::uint8_t*>(buf) + i * TickRecord::Size);
            }
            // The size covers the records reported, not those that fitted the buffer.
            return told * static_cast<int>(TickRecord::Size);
        }
        // The trend series does not use grownBy: both calls report the same count.
        if (key.DataType == L"Trend") {
            const int have = static_cast<int>(trend.size());
            if (count) *count = have;
            if (buf) {
                const int fit = std::min(have, len / static_cast<int>(Veko::TrendPoint::Size));
                for (int i = 0; i < fit; ++i)
                    trend[i].Encode(static_cast<std::uint8_t*>(buf) + i * Veko::TrendPoint::Size);
            }
            return have * static_cast<int>(Veko::TrendPoint::Size);
        }
        // Any other data type answers as an empty series, and the buffer is left as it was.
        if (count) *count = 0;
        return 0;
    }
    std::shared_ptr<Veko::BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        auto market = std::make_shared<Veko::BaseMarketData>();
        market->MarketID = marketId;
        market->TimeZone = 8;
        return market;
    }
    // The call is counted and the hook runs before the length check, so a copy refused for a short
    // buffer still shows up in both.
    std::int32_t CopyQuote(const Veko::STKPTR&, void* dst, std::uint32_t len) override
    {
        ++quoteCopies;
        // The hook runs before the price is read: if it sets now to 345100, this very copy already
        // carries 345100.
        if (onCopyQuote) onCopyQuote();
        if (len < sizeof(Veko::DynItemData)) return 0;
        Veko::DynItemData quote {};
        quote.Now = now;
        *static_cast<Veko::DynItemData*>(dst) = quote;
        return static_cast<std::int32_t>(sizeof(Veko::DynItemData));
    }
    // Only the key is recorded. The ticks and trend stay, so a later read serves the same data
    // again.
    void DropSeries(const Veko::DataKey& key) override { dropped.push_back(key); }
    // One block is shared by all ids. It is made on the first request unless the test has put its
    // own in place, and repeated ids are recorded again each time.
    BlockHandle GetOrCreateBlock(std::wstring blockId) override
    {
        if (!block) block = BlockHandle(new Veko::Block);
        blockIds.push_back(blockId);
        return block;
    }

    std::vector<TickRecord> ticks;
    std::vector<Veko::TrendPoint> trend;
    int grownBy { 0 };
    int seriesCalls { 0 };
    int quoteCopies { 0 };
    // The quote's last price; none by default.
    std::int32_t now { 0 };
    std::function<void()> onCopyQuote;
    std::vector<Veko::DataKey> dropped;
    BlockHandle block;
    std::vector<std::wstring> blockIds;
};

class ChartTime : public quotetest::RecordingTimeService {
public:
    VirDate GetMarketTime(const Veko::STKPTR&) override { return now; }
    std::int32_t GetMinuteIndex(const VirDate&, const Veko::STKPTR&) override { return minuteIndex; }
    // Zones are whole hours: from 8 to 9, 10:00 becomes 11:00. The difference is widened to 64
    // bits before it is multiplied into seconds.
    VirDate ConvertMarketTime(const Veko::STKPTR&, const VirDate& t, std::int32_t from, std::int32_t to, bool) override
    {
        return t.PlusSeconds(std::int64_t(to - from) * 3600);
    }

    // One hour after the first tick that Ticks makes by default. The same time is given for every
    // instrument until the test changes it.
    VirDate now { 2026, 12, 17, 10, 0, 0 };
    int minuteIndex { -1 };
};

// Records the instructions run with their parameters.
class Instructions : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    Instructions() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}
    void RegisterProvider(Veko::Utility::Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void UnregisterProvider(Veko::Utility::Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void ReloadInstructs(const Veko::Interface::InstructParams&) override { ++reloads; }
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return nullptr; }
    Veko::Utility::Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    // Every name is reported as present, although the list above is null and the provider handle
    // is empty.
    bool HasInstruct(const std::wstring&) override { return true; }
    // The result argument is left untouched, so the caller sees whatever it passed in.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        run.push_back({ name, params });
    }
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams&, const Veko::Interface::InstructParams&) override
    {
        // The parameters of this form are not kept. A null value in the record marks the name as
        // run without JSON parameters.
        run.push_back({ name, Json::Value() });
        return {};
    }
    void RunDeferredCall(std::uint32_t) override {}

    std::vector<std::pair<std::wstring, Json::Value>> run;
    int reloads { 0 };
};

// The window the message agent's calls go to: it records them and hands them to the chart.
class CallWindow : public Veko::Kernel::ContentWindow {
public:
    // The message is recorded before it is handed on, so one sent from inside the chart's handler
    // comes after its cause in calls. The chart's own result is dropped and 1 returned, with or
    // without a chart.
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back(message);
        if (chart) chart->OnMsg(message, nullptr, wParam, lParam);
        return 1;
    }
    int Count(UINT message) const { return static_cast<int>(std::count(calls.begin(), calls.end(), message)); }

    // Not owned. ChartFixture sets it in Make and clears it before destroying the chart.
    CTickGraph* chart { nullptr };
    std::vector<UINT> calls;
};

class Owner : public TickGraphOwner {
public:
    // Returns a copy, so the chart can change the stored parameters only through SetParam.
    Json::Value GetParams() override { return params; }
    void SetParam(const std::wstring& name, const Json::Value& value) override { params[name] = value; }
    // Only counts; a test that wants a new layout has to call SetPos itself.
    void Relayout() override { ++relayouts; }
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetCallTarget() override
    {
        return Veko::Utility::Handle<Veko::Interface::ContentWindowI>(window);
    }

    Json::Value params { Json::objectValue };
    int relayouts { 0 };
    Veko::Utility::Handle<CallWindow> window { new CallWindow };
};

class RecordedLine : public CTradeLineI {
public:
    int GetKind() override { return 2; }
    // Keeps every value in call order, so a test can see a flag that was set and then cleared.
    void SetFlag(int flag) override { flags.push_back(flag); }
    std::vector<int> flags;
};

// A manager whose line under the pointer, selection and answers the test sets.
class RecordingTradeLines : public TradeLineMgrI {
public:
    void Lock() override {}
    void Unlock() override {}
    std::wstring GetCurrentLineId() override { return selected ? L"L1" : L""; }
    // Points at the manager's own member: the caller must not delete it, and it is valid only
    // while the manager lives. It follows the same switch as the id, so the two always agree.
    CTradeLineI* GetCurrentLineEntry() override { return selected ? &line : nullptr; }
    bool IsDragging() override { return false; }
    bool HasLines() override { return true; }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnLButtonUp(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int& hotKind, int, int) override
    {
        // Written even without a hit. Kind 0 already counts as a line under the pointer; only
        // negative values mean none.
        hotKind = hoverKind;
        return hoverKind >= 0 ? 1 : 0;
    }
    int OnRButtonUp() override { return 0; }
    // The argument-free call is counted as a deselection, but selected keeps its value, so the
    // current line is still reported afterwards.
    void SelectLine() override { ++deselections; }
    int OnMenuCommand(POINT, Json::Value& out) override
    {
        // The output is overwritten even when there is no line: with the default null hotLine it
        // becomes null and the result is 0.
        out = hotLine;
        return hotLine.isObject() ? 1 : 0;
    }
    void BuildContextMenu(const std::wstring&) override {}
    bool RebuildLines(const Veko::DataKey& key) override
    {
        rebuilt.push_back(key.Stock);
        return true;
    }
    void DrawLines(HDC, POINT, int, const RECT& mainRect, double low, double high) override
    {
        // Only the latest rectangle is kept; draws tells how often it was replaced.
        drawnRect = mainRect;
        ++draws;
    }
    void DrawPriceLabels(HDC, const RECT&, int, double, double) override {}
    std::wstring AddTempAlarmLine() override
    {
        ++alarmLines;
        return L"alarm";
    }
    void ReloadSettings() override { ++reloads; }
    void ResetSettingsFlag() override {}

    bool selected { false };
    int hoverKind { -1 };
    RecordedLine line;
    Json::Value hotLine;
    int deselections { 0 };
    int alarmLines { 0 };
    std::vector<Veko::STKPTR> rebuilt;
    RECT drawnRect {};
    int draws { 0 };
    int reloads { 0 };
};

// A chart of au2702 (price rate 100, 2 decimals, an open-interest kind) over a host window,
// its pens in the colours above.
class ChartFixture {
public:
    ChartFixture()
    {
        tick_world::Stage();
        CUIPropertyMgr& ui = *GetUIPropertyMgr();
        // Pens and settings are process-wide, so they are saved before the first change for the
        // destructor to put back.
        savedPens = ui.themePens;
        savedSettings = ui.settings;
        ui.themePens.tick.color = TickPen;
        ui.themePens.tick.pen = CreatePen(PS_SOLID, 1, TickPen);
        ui.themePens.volume.pen = CreatePen(PS_SOLID, 1, VolumePen);
        ui.themePens.averageLine.pen = CreatePen(PS_SOLID, 1, AveragePen);
        ui.themePens.averageLine.color = AveragePen;
        ui.settings.dataQueueControl = false;
        // The switch is held in two places, the settings and this call, and both have to be turned
        // off together.
        SetDataQueueControl(false);
        // The registry belongs to this stage, so it must exist before the fakes are registered.
        world = std::make_unique<chartstest::ChartStage>();
        world->stage.registry->RegisterAPI(quotes);
        world->stage.registry->RegisterAPI(advance);
        world->stage.registry->RegisterAPI(time);
        world->stage.registry->RegisterAPI(instructions);
        quotes->Add(tick_world::Au, 100, 2, 100);
        // At a price rate of 100 this is 3450.00, the price at which Ticks starts.
        advance->refs[1] = 345000;
        owner.params[L"ActiveStock"] = tick_world::Au.ToText();
    }
    ~ChartFixture()
    {
        // The link is cut first, so messages still arriving during teardown or the pump below are
        // recorded but never reach a destroyed chart.
        if (chart) owner.window->chart = nullptr;
        chart.reset();
        platform::headless::PumpUntilIdle();
        CUIPropertyMgr& ui = *GetUIPropertyMgr();
        // Deleted only after the chart that draws with them is gone. This takes the pens now in
        // the theme, so a test must not swap these three; the saved ones are restored next and not
        // deleted.
        for (HPEN pen : { ui.themePens.tick.pen, ui.themePens.volume.pen, ui.themePens.averageLine.pen }) DeleteObject(pen);
        ui.themePens = savedPens;
        ui.settings = savedSettings;
        SetDataQueueControl(savedSettings.dataQueueControl);
        // These switches go back to their defaults, not to the values they had before the fixture.
        GetTickChartSwitches() = TickChartSwitches {};
        GetTickLineSwitches() = TickLineSwitches {};
        // The library keeps some services once found (the alarms): this test's go with its world.
        world.reset();
        Veko::Kernel::g_containerGeneration.fetch_add(1, std::memory_order_acq_rel);
    }

    // Makes the chart, shows the contract and lays it out at that size.
    CTickGraph& Make(int width = 400, int height = 300, bool withLines = false, bool libraryLines = false,
                     bool libraryLens = false)
    {
        chart = std::make_unique<CTickGraph>(&host.record);
        chart->SetOwner(&owner);
        owner.window->chart = chart.get();
        if (withLines) {
            // The raw pointer is taken before the move, because the chart owns the manager from
            // then on. It is valid only while that chart lives.
            auto made = std::make_unique<RecordingTradeLines>();
            lines = made.get();
            chart->SetTradeLines(std::move(made));
        }
        // Without lines asked for, the chart gets no manager of the library either, unless asked.
        // Nor the library's lens.
        const zrgraph::ChartPartMakers parts = zrgraph::GetChartPartMakers();
        // The makers are global, so an altered copy is installed just for Initialize and the
        // original set is put back right after.
        zrgraph::ChartPartMakers none = parts;
        if (!withLines && !libraryLines) none.tickTradeLines = nullptr;
        if (!libraryLens) none.tickMagnifier = nullptr;
        zrgraph::SetChartPartMakers(none);
        chart->Initialize();
        zrgraph::SetChartPartMakers(parts);
        // Sent straight to the chart, not through the owner's window, so it does not appear in the
        // recorded calls.
        chart->OnMsg(1035, nullptr, 0, 0);
        chart->SetPos(0, 0, width, height);
        return *chart;
    }
    // Ticks a second apart from 09:00:00 at rising prices, cumulative volumes 2 a tick.
    void Ticks(int count, int firstMinute = 0)
    {
        // Replaces the earlier ticks in the fake only; the chart sees them when it next reads the
        // series.
        quotes->ticks.clear();
        // With firstMinute 59, tick 125 falls at 10:01:05, priced 345600 with a cumulative volume
        // of 252. Prices climb by 100 for seven ticks and then drop back to 345000. The hour is
        // not wrapped, so the minutes must stay below 900 in total.
        for (int i = 0; i < count; ++i)
            quotes->ticks.push_back(Tick(i, 9 + (firstMinute + i / 60) / 60, (firstMinute + i / 60) % 60, i % 60,
                                         345000 + (i % 7) * 100, 2.0 * (i + 1)));
    }
    // Needs a chart from Make. The right and bottom edges are excluded: a box from 0,0 to 10,5
    // looks at 50 pixels.
    int CountPage(RECT box, COLORREF colour) const
    {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) n += GetPixel(chart->PageDC(), x, y) == colour;
        return n;
    }

    chartstest::HostWindow host;
    std::unique_ptr<chartstest::ChartStage> world;
    Veko::Utility::Handle<ChartQuotes> quotes { new ChartQuotes };
    Veko::Utility::Handle<tick_world::TickAdvance> advance { new tick_world::TickAdvance };
    Veko::Utility::Handle<ChartTime> time { new ChartTime };
    Veko::Utility::Handle<Instructions> instructions { new Instructions };
    Owner owner;
    std::unique_ptr<CTickGraph> chart;
    // Null unless Make was asked for lines; the chart owns the object.
    RecordingTradeLines* lines { nullptr };
    ChartThemePens savedPens;
    QuoteSettings savedSettings;
};

}  // namespace tick_chart_world

#pragma GCC diagnostic pop
