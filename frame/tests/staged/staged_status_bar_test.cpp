// The status bar against the quote simulator run as its own program (`vksim quote` on
// 127.0.0.1): the staged ZRSvc, ZRCom and ZRData, a default quote session logged in as demo
// with the name tables of the ticker's markets loaded, and the bar's ticker subscribing
// through the real subscription service, so that the simulator's quotes reach its index items;
// a dropped connection shows as broken and, after the session reconnects, normal again, with
// the bar's Logout and Login bodies on the normal centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "frame/bars/DlgStatusBar.h"
#include "frame/bars/StatusQuoteSubscriber.h"
#include "frame/panels/StatebarCfg.h"
#include "frame/panels/StatusBarMessage.h"
#include "frame/panels/StatusBarStatic.h"
#include "frame/theme/FrameTheme.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionI.h"
#include "sdk/component/SessionMgrI.h"

namespace {

using namespace std::chrono_literals;
namespace hl = platform::headless;
using Veko::Utility::Handle;

std::wstring ShownPrice(CDlgStatusBar& bar, int key)
{
    const auto& messages = bar.GetItem(key)->Messages();
    if (messages.empty()) return {};
    const auto segments = ReadStatusBarSegments(messages[0]);
    return segments.size() == 5 ? segments[1].text : std::wstring();
}

// The quote login states posted on the normal centre, in order.
class LoginStates : public Veko::Kernel::MsgHandler {
public:
    void OnVekoNotify(std::uint32_t, const Json::Value& payload, const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        if (payload[L"SessionType"] == Json::Value(L"QuoteSession")) m_states.push_back(payload[L"State"].asString());
    }
    std::vector<std::wstring> States()
    {
        std::lock_guard lock(m_lock);
        return m_states;
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_states;
};

TEST(StagedStatusBar, TheTickerShowsTheSimulatorsPricesAndTheConnectionFollowsTheSession)
{
    frametest::StagedInstallation installation("frame_staged_statusbar", { "ZRCom", "ZRData" });
    frametest::QuoteSimulator simulator(installation.Root(), "200");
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
    // The login component's post-login work, reduced to the tables the ticker needs.
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    for (int market : { 2000, 2100, 2300 }) EXPECT_TRUE(session->CheckNameTable(market, sync)) << market;

    StatebarCfg::Release();
    ResetFrameThemeForTesting();
    LoadFrameTheme();
    const HWND host = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 24, HWND(), HMENU(),
                                        HINSTANCE(), nullptr);
    {
        // The shipped statebarCfg.json: rb2705, i2705, IF2706 and two more.
        CDlgStatusBar bar;
        ASSERT_TRUE(bar.Create(CWnd::FromHandle(host)));
        bar.MoveWindow(0, 0, 1200, 24);
        bar.ShowWindow(SW_SHOW);
        EXPECT_TRUE(bar.ConnectionNormal());
        const std::wstring tip = bar.GetItem(CDlgStatusBar::Connection)->TipText();
        EXPECT_EQ(tip.rfind(L"行情站点：", 0), 0u);
        EXPECT_NE(tip.find(L"  状态：已连接\r\n"), std::wstring::npos);
        EXPECT_EQ(tip.find(L"未知"), std::wstring::npos) << "the server's name";
        ASSERT_GE(bar.Rows().size(), 3u);
        EXPECT_EQ(bar.Rows()[0].stock.VKCode, L"rb2705");
        const auto until = std::chrono::steady_clock::now() + 30s;
        auto priced = [](const std::wstring& text) { return !text.empty() && text != L"---"; };
        while (std::chrono::steady_clock::now() < until &&
               !(priced(ShownPrice(bar, CDlgStatusBar::Index0)) && priced(ShownPrice(bar, CDlgStatusBar::Index1)))) {
            hl::PumpUntilIdle();
            std::this_thread::sleep_for(20ms);
        }
        const std::wstring rb = ShownPrice(bar, CDlgStatusBar::Index0);
        EXPECT_TRUE(priced(rb)) << "rb2705: '" << std::string(rb.begin(), rb.end()) << "'";
        EXPECT_TRUE(priced(ShownPrice(bar, CDlgStatusBar::Index1))) << "i2705";
        EXPECT_GT(std::wcstod(rb.c_str(), nullptr), 1000.0);
        // Each shipped item shows its percentage once: its extra value is another figure.
        for (const int item : { CDlgStatusBar::Index0, CDlgStatusBar::Index1 }) {
            const auto segments = ReadStatusBarSegments(bar.GetItem(item)->Messages()[0]);
            ASSERT_EQ(segments.size(), 5u);
            const std::wstring percent = segments[3].text, extra = segments[4].text;
            EXPECT_NE(std::wcstod(extra.c_str(), nullptr), std::wcstod(percent.c_str(), nullptr))
                << platform::WideToUtf8(segments[0].text) << ": " << platform::WideToUtf8(percent) << " and "
                << platform::WideToUtf8(extra);
        }
        EXPECT_FALSE(bar.Subscriber()->GetStocks().empty());
        const auto subscriptions = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
        ASSERT_TRUE(subscriptions);
        EXPECT_TRUE(subscriptions->IsStockSubscribed(bar.Rows()[0].stock));

        // A dropped connection shows as broken; the session's own reconnection makes it normal again.
        const auto waitFor = [&](bool normal) {
            const auto limit = std::chrono::steady_clock::now() + 60s;
            while (bar.ConnectionNormal() != normal && std::chrono::steady_clock::now() < limit) {
                hl::PumpUntilIdle();
                std::this_thread::sleep_for(10ms);
            }
            hl::PumpUntilIdle();
            return bar.ConnectionNormal() == normal;
        };
        const Handle<LoginStates> states(new LoginStates);
        states->AddMsg(10000103);
        session->SetFlag(true);  // as the login component leaves it
        simulator.Say("drop");
        EXPECT_TRUE(waitFor(false));
        EXPECT_TRUE(waitFor(true));
        std::this_thread::sleep_for(200ms);
        const auto seen = states->States();
        const auto logout = std::find(seen.begin(), seen.end(), L"Logout");
        EXPECT_NE(logout, seen.end());
        EXPECT_NE(std::find(logout, seen.end(), L"Login"), seen.end());
        states->RemoveAllMsgs();
        bar.DestroyWindow();
    }
    ::DestroyWindow(host);
    StatebarCfg::Release();
    ResetFrameThemeForTesting();
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace
