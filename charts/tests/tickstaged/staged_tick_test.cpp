// The tick chart over the real services: the staged ZRSvc, ZRCom and ZRData in process, a
// default quote session logged in to `vksim quote --clock manual` on 127.0.0.1 with market
// 2000's name table loaded, and the chart's own subscriber, whose deliveries reach the chart as
// element messages through the message agent and a content window that stands for the page's
// cell. The market model in process, with the simulator's seed and universe, tells what the
// chart must show.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/tick/TickGraph.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/window/ContentWindow.h"
#include "testing/HostWindow.h"

namespace staged_tick_test {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int TradingDay = 20261229;

class ChartCell : public Veko::Kernel::ContentWindow, public TickGraphOwner {
public:
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 1026) ++deliveries;
        return chart ? chart->OnMsg(message, nullptr, wParam, lParam) : 0;
    }
    Json::Value GetParams() override { return params; }
    void SetParam(const std::wstring& name, const Json::Value& value) override { params[name] = value; }
    void Relayout() override {}
    Handle<Veko::Interface::ContentWindowI> GetCallTarget() override { return Handle<Veko::Interface::ContentWindowI>(this); }

    CTickGraph* chart { nullptr };
    Json::Value params { Json::objectValue };
    int deliveries { 0 };
};

// Polls `done` for up to 30 seconds, pumping the user-interface thread.
template <class Done>
bool WaitFor(Done done)
{
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        platform::headless::PumpUntilIdle();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(StagedTick, TheDaysTicksArriveAndAPumpBringsTheNewestToTheChart)
{
    frametest::StagedInstallation installation("charts_staged_tick", { "ZRCom", "ZRData" });
    const std::int64_t first = sim::market::TimeOf(TradingDay, 10 * 60);
    frametest::QuoteSimulator simulator(installation.Root(), "0", { "--clock", "manual" });
    simulator.Say("time " + std::to_string(first));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto ports = simulator.Ports();
    ASSERT_GT(ports.first, 0);
    const auto session = frametest::LogInDemoSession(*sessions, ports);
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    ASSERT_TRUE(session->CheckNameTable(2000, sync));
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    auto market = quotes->GetMarketData(2000);
    ASSERT_TRUE(market);
    market->TradeDate = VirDate(TradingDay / 10000, TradingDay / 100 % 100, TradingDay % 100);
    ASSERT_TRUE(quotes->SetMarketData(*market));

    sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
    const auto ticks = model.Ticks("rb2705", TradingDay);
    const auto lastAt = [&ticks](std::int64_t clock) {
        const sim::market::Tick* last = nullptr;
        for (const sim::market::Tick& tick : ticks)
            if (tick.timeMs <= clock) last = &tick;
        return last;
    };
    ASSERT_TRUE(lastAt(first));

    GetWndMsgAgent();
    GetUIPropertyMgr()->settings.dataQueueControl = false;
    SetDataQueueControl(false);
    chartstest::HostWindow host;
    const Handle<ChartCell> cell(new ChartCell);
    auto chart = std::make_unique<CTickGraph>(&host.record);
    cell->chart = chart.get();
    chart->SetOwner(cell.get());
    const STKPTR rb(2000, L"rb2705");
    cell->params[L"ActiveStock"] = rb.ToText();
    chart->Initialize();
    chart->OnMsg(1035, nullptr, 0, 0);
    chart->SetPos(0, 0, 400, 300);
    ASSERT_TRUE(chart->Item()) << "the contract's item from the name table";

    const auto newest = [&chart] {
        const TickChartModel& m = chart->Model();
        return m.ticks && m.tickCount > 0 ? &m.ticks[m.tickCount - 1] : nullptr;
    };
    const sim::market::Tick* expected = lastAt(first);
    EXPECT_TRUE(WaitFor([&] { return newest() && newest()->Now == expected->price && newest()->Serial == expected->serial; }))
        << (newest() ? newest()->Serial : -1) << " not " << expected->serial;
    EXPECT_GT(cell->deliveries, 0) << "the subscriber woke the chart";
    EXPECT_GT(chart->Model().tickCount, 100);
    EXPECT_TRUE(chart->Paint(host.record.dc, nullptr));
    const int firstSerial = newest() ? newest()->Serial : 0;

    // The clock moves on and the simulator pushes: the newest point is the day's last tick then.
    const std::int64_t later = first + 5 * 60 * 1000;
    simulator.Say("time " + std::to_string(later));
    simulator.Say("pump");
    expected = lastAt(later);
    ASSERT_TRUE(expected);
    // A pushed quote becomes a tick of its own serial: the time and price tell it.
    const std::int64_t ofDay = expected->timeMs % sim::market::kDayMs;
    const auto isExpected = [&] {
        const TickPoint* tick = newest();
        return tick && tick->DateTime.Hour == ofDay / 3600000 && tick->DateTime.Minute == ofDay / 60000 % 60 &&
               tick->DateTime.Second == ofDay / 1000 % 60;
    };
    EXPECT_TRUE(WaitFor([&] {
        simulator.Say("pump");
        return isExpected();
    })) << (newest() ? newest()->DateTime.Minute : -1) << ":" << (newest() ? newest()->DateTime.Second : -1);
    ASSERT_TRUE(newest());
    EXPECT_EQ(newest()->Now, expected->price);
    EXPECT_GT(newest()->Serial, firstSerial) << "numbered on from the day's ticks";
    ASSERT_TRUE(chart->Paint(host.record.dc, nullptr));
    const TickChartModel& m = chart->Model();
    EXPECT_EQ(m.lastIndex, m.tickCount - 1) << "the chart follows the newest tick";

    cell->chart = nullptr;
    chart.reset();
    platform::headless::PumpUntilIdle();
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace staged_tick_test
