// The info-panel subscriber over the real services: the staged ZRSvc, ZRCom and ZRData in
// process, a default quote session logged in to `vksim quote --clock manual` on 127.0.0.1, and a panel element wanting rb2701 and its ticks while a request alone
// names rb2705. The simulator's pushes reach the panel as 1025 with the instrument's text in
// the container's string table, and only for the wanted instrument.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "market/calendar.h"
#include "platform/headless.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace staged_intake_test {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Records the instruments of the 1025 posts, reading and removing their entries as a panel does.
class StagedPanel : public CBaseUI {
public:
    StagedPanel() : CBaseUI(nullptr, nullptr) {}
    int PostMsg(UINT message, WPARAM, LPARAM lParam) override
    {
        if (message != IIQuoteUpdateMsg) return 1;
        const auto container = GetContainer();
        if (!container) return 1;
        const std::wstring text = container->GetString(static_cast<std::int32_t>(lParam));
        container->RemoveString(static_cast<std::int32_t>(lParam));
        std::lock_guard guard(m_lock);
        m_quotes.push_back(text);
        return 1;
    }
    std::vector<std::wstring> Quotes()
    {
        std::lock_guard guard(m_lock);
        return m_quotes;
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_quotes;
};

TEST(StagedIntake, SimulatorQuotesReachTheWantedPanelAsItsInstrumentsText)
{
    frametest::StagedInstallation installation("charts_staged_intake", { "ZRCom", "ZRData" });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));

    frametest::QuoteSimulator simulator(installation.Root(), "0", { "--clock", "manual", "--seed", "7" });
    ASSERT_TRUE(simulator.Tell("time " + std::to_string(sim::market::TimeOf(20261229, 10 * 60))));
    const std::pair<int, int> ports = simulator.Ports();
    ASSERT_GT(ports.first, 0) << "the simulator wrote no ports";

    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto session = frametest::LogInDemoSession(*sessions, ports);
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    ASSERT_TRUE(session->CheckNameTable(2000, sync));

    SetDataQueueControl(true);
    StagedPanel panel;
    const Handle<IIQuoteSubscriber> subscriber(new IIQuoteSubscriber);
    subscriber->SetOwner(&panel);
    const STKPTR wanted(2000, L"rb2701");
    const STKPTR requestOnly(2000, L"rb2705");
    Veko::DataKey ticks;
    ticks.Stock = wanted;
    ticks.DataType = L"Tick";
    Veko::DataKey otherTicks = ticks;
    otherTicks.Stock = requestOnly;
    subscriber->AddStock(wanted);
    subscriber->AddRequest(ticks);
    subscriber->AddRequest(otherTicks);
    subscriber->Subscribe();

    const auto until = std::chrono::steady_clock::now() + 30s;
    while (panel.Quotes().empty() && std::chrono::steady_clock::now() < until) {
        if (!simulator.Tell("advance 3000") || !simulator.Tell("pump")) break;
        platform::headless::PumpUntilIdle();
        std::this_thread::sleep_for(50ms);
    }
    // A few more rounds, in which rb2705 would show if it got through.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(simulator.Tell("advance 3000") && simulator.Tell("pump")) << i;
        std::this_thread::sleep_for(50ms);
    }
    subscriber->DetachOwner();
    subscriber->Unsubscribe();
    const std::vector<std::wstring> quotes = panel.Quotes();
    ASSERT_FALSE(quotes.empty()) << "no quote arrived";
    for (const std::wstring& text : quotes) EXPECT_EQ(text, L"(2000,rb2701)");
    EXPECT_GT(subscriber->GetPending(IIQuoteUpdateKind), 0) << "counted while the control is on";

    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace staged_intake_test
