// The time-sharing window over the real services: the staged ZRSvc, ZRCom and ZRData in
// process, a default quote session logged in to `vksim quote --clock manual` on 127.0.0.1 on
// a Monday, and the "TrendChart" window on a headless host. It follows rb's variety in a
// custom block to the model's dominant contract, draws a past day's minutes when their key
// arrives, and takes a Saturday chosen in the date dialog back to the Friday before it.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include "../../../login/tests/support/ModalScript.h"
#include "QuoteSimulator.h"
#include "TradingDaySession.h"
#include "StagedInstallation.h"
#include "charts/common/MainContractChoice.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/DlgSelectDate.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/commctrl_datetime.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "testing/HostWindow.h"

namespace staged_trend_following_test {

using namespace std::chrono_literals;
namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int Monday = 20261228;
constexpr int Friday = 20261225;

template <class Done>
bool WaitUntil(Done done)
{
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        hl::PumpUntilIdle();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(StagedTrendFollowing, TheDominantContractAPastDayAndASaturdayChosenInTheDialog)
{
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    frametest::StagedInstallation installation("charts_staged_trend_following", { "ZRCom", "ZRData" });
    const std::int64_t clock = sim::market::TimeOf(Monday, 10 * 60);
    frametest::QuoteSimulator simulator(installation.Root(), "0", { "--clock", "manual" });
    simulator.Say("time " + std::to_string(clock));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const VirDate today(Monday / 10000, Monday / 100 % 100, Monday % 100);
    const frametest::TradingDaySession opened = frametest::OpenTradingDay(installation, simulator.Ports(), today);
    const auto& sessions = opened.sessions;
    const auto& session = opened.session;
    ASSERT_TRUE(session);
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    ASSERT_TRUE(options);

    // rb's three contracts in a block of the user's.
    std::vector<STKPTR> variety;
    for (const wchar_t* code : { L"rb2701", L"rb2705", L"rb2710" }) {
        const auto found = quotes->FindStock(2000, code, Json::Value());
        ASSERT_TRUE(found) << code;
        variety.push_back(*found);
    }
    quotes->GetOrCreateBlock(L"CUSTOM_TREND_RB")->SetStocks(variety);

    GetWndMsgAgent();
    GetUIPropertyMgr();
    chartstest::HostWindow host;
    Json::Value page(Json::objectValue);
    Json::Value follow(Json::objectValue);
    follow[L"Block"] = L"CUSTOM_TREND_RB";
    follow[L"Prefix"] = L"rb";
    page[L"MaxStock"] = follow;
    const std::wstring persistent = SaveJsonDataUnit(page);
    const auto unit = Handle<Veko::Utility::JsonDataUnit>::DynamicCast(installation.Container().GetService(persistent));
    ASSERT_TRUE(unit);
    Handle<CWTrend> window(new CWTrend({ { L"PersistentDataID", persistent } }));
    window->SetParent(host.hwnd);
    window->Show(true);
    window->Move(0, 0, 800, 500);
    CTrendGraph& chart = *window->m_chart;
    ASSERT_EQ(chart.ChangeStock(variety[0], VirDate()), 1);

    // The candidates' volume and open interest come with the market's pushes and the fields'
    // answer; the candidate timer asks again until the choice is made.
    chart.OnMsg(TrendReloginMsg, nullptr, 0, 0);
    ASSERT_EQ(chart.m_mainCandidates.size(), 3u);
    EXPECT_TRUE(WaitUntil([&] {
        simulator.Say("pump");
        return chart.m_candidatesComplete && chart.m_stock.VKCode == L"rb2705";
    })) << chart.m_stock.ToText();
    EXPECT_EQ(unit->GetData()[L"ActiveStock"].asString(), L"(2000,rb2705)");
    const Json::Value remembered = options->GetOptions()[L"品种主力"][L"CUSTOM_TREND_RB|rb"];
    EXPECT_EQ(remembered[L"stk"].asString(), L"(2000,rb2705)");
    EXPECT_EQ(remembered[L"Date"].asString(), MainContractToday());

    // A past day: its key reaches the chart as 9999 and the day's minutes are the model's.
    sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
    const auto trend = model.Trend("rb2705", Friday);
    ASSERT_FALSE(trend.empty());
    const VirDate friday(Friday / 10000, Friday / 100 % 100, Friday % 100);
    ASSERT_EQ(chart.ChangeStock(chart.m_stock, friday), 1);
    ASSERT_TRUE(chart.m_historyMode);
    const auto loaded = [&] {
        const TrendDay* day = chart.m_coordinate->m_model.FindDay(friday);
        return day && day->count > 0 ? day : nullptr;
    };
    ASSERT_TRUE(WaitUntil([&] { return loaded() != nullptr; })) << "no history key arrived";
    const TrendDay& day = *loaded();
    EXPECT_GT(day.count, 300);
    double volume = 0;
    for (int i = 0; i < day.count; ++i) volume += day.points[static_cast<std::size_t>(i)].Volume;
    EXPECT_EQ(volume, static_cast<double>(trend.back().totalVolume));
    EXPECT_EQ(day.points[static_cast<std::size_t>(day.count - 1)].Close, trend.back().close);

    // A Saturday from the date dialog shows the Friday before it.
    const bool unattended = hl::IsUnattended();
    hl::SetUnattended(false);
    HWND dialog {};
    const int spy = logintest::PlayModalScript(
        [&dialog](HWND shown) {
            wchar_t text[64] {};
            GetWindowTextW(shown, text, 64);
            if (std::wstring(text) != L"选择日期") return false;
            dialog = shown;
            return true;
        },
        { [&dialog] {
             SYSTEMTIME saturday {};
             saturday.wYear = 2026;
             saturday.wMonth = 12;
             saturday.wDay = 26;
             SendMessageW(GetDlgItem(dialog, zrgraph::CDlgSelectDate::IdCalendar), MCM_SETCURSEL, 0,
                          reinterpret_cast<LPARAM>(&saturday));
             return true;
         },
          logintest::ClickOn([&dialog] { return GetDlgItem(dialog, IDOK); }) });
    chart.ChangeStock(chart.m_stock, VirDate());
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"选择日期" } }, 0), 1);
    hl::RemoveMessageSpy(spy);
    hl::SetUnattended(unattended);
    EXPECT_EQ(window->m_trendDays, 0);
    EXPECT_EQ(chart.m_shownDays, (std::vector<VirDate> { friday }));

    window->PreDestroy({});
    hl::PumpUntilIdle();
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace staged_trend_following_test
