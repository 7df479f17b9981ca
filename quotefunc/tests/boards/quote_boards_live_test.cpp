// The quote boards against the quote simulator run as its own program (`vksim quote --panels
// --clock manual`): the staged ZRSvc, ZRCom and ZRData in process, a default session logged in
// as demo with its name tables, two own stocks added through the component's "InsertCustomStock"
// instruction, and the boards' subscriptions going through the real subscription service.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "boards/WQuoteBoards.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "shell/CMsg.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ZRFuncCW.h"
#include "shell/ZRFuncInstruct.h"

namespace quoteboardslivetest {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
namespace hl = platform::headless;

// Polls `done` for up to `limit`, pumping the user-interface thread.
template <class Done>
bool WaitFor(Done done, std::chrono::seconds limit = 60s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        hl::PumpUntilIdle();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class QuoteBoardsLive : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        const auto ports = simulator.Ports();
        ASSERT_GT(ports.first, 0);
        session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        ASSERT_TRUE(session->CheckNameTable(2000, sync));
        quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        ASSERT_TRUE(quotes);
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 700, 400, HWND(),
                       HMENU());
        ASSERT_TRUE(desktop.CreateAsChild(&frame));
        desktop.MoveWindow(0, 0, 680, 380);
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        if (made) made->PreDestroy({});
        made = {};
        desktop.DestroyWindow();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
        zrfunc::CMsg::GetInstance()->ResetForTesting();
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::ResetQuoteOptionsForTesting();
        for (const wchar_t* component : { L"ZRData", L"ZRCom" }) installation.Container().UnloadComponent(component);
        hl::PumpUntilIdle();
    }
    zrfunc::CWQuoteBoards* Open()
    {
        Veko::Interface::ContentWindowParams params {
            { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop.GetSafeHwnd())) } };
        made = provider->CreateContentWindow(L"QuoteBoard", params);
        auto* window = dynamic_cast<zrfunc::CWQuoteBoards*>(made.get());
        if (!window) return nullptr;
        window->Move(0, 0, 660, 360);
        window->Show(true);
        window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
        return window;
    }
    static zrfunc::CDCQuoteBoard* Board(const zrfunc::CWQuoteBoards& window, const STKPTR& stock)
    {
        const auto found = window.Page()->boards.find(stock);
        return found == window.Page()->boards.end() ? nullptr : found->second.get();
    }

    frametest::StagedInstallation installation { "quotefunc_boards_live", { "ZRCom", "ZRData" } };
    frametest::QuoteSimulator simulator { installation.Root(), "0", { "--clock", "manual", "--panels" } };
    Handle<Veko::Interface::SessionMgrI> sessions;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Interface::BaseQuoteDataSvcI> quotes;
    CWnd frame;
    CDlgDesktop desktop;
    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    Handle<zrfunc::ZRFuncInstruct> instructions { new zrfunc::ZRFuncInstruct };
    Handle<Veko::Interface::ContentWindowI> made;
};

TEST_F(QuoteBoardsLive, TwoOwnStocksShowTwoBoardsAndAPushRedrawsOnlyItsBoard)
{
    // Two futures of the simulator's name table.
    std::vector<STKPTR> futures;
    for (const Veko::BaseItemData& item : quotes->GetMarketItems(2000))
        if (futures.size() < 2 && item.VKCode.find(L'C') == std::wstring::npos && item.VKCode.find(L'P') == std::wstring::npos &&
            item.VKCode.rfind(L"SP", 0) != 0)
            futures.emplace_back(item.MarketID, item.VKCode);
    ASSERT_EQ(futures.size(), 2u);

    zrfunc::CWQuoteBoards* window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Page()->boards.empty()) << "no own stocks yet";
    for (const STKPTR& stock : futures) instructions->Execute(L"InsertCustomStock", { { L"Stock", stock.ToText() } }, {});
    ASSERT_TRUE(WaitFor([&] { return window->Page()->boards.size() == 2; }))
        << "the block's notice did not bring the two boards";
    zrfunc::CDCQuoteBoard* first = Board(*window, futures[0]);
    zrfunc::CDCQuoteBoard* second = Board(*window, futures[1]);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(WaitFor([&] { return first->bid.value > 0 && second->bid.value > 0; }))
        << "the boards never showed the simulator's prices";

    // A fixed price for the first instrument only; the manual clock leaves the other still.
    hl::PumpUntilIdle();
    const int secondDraws = second->drawCount;
    const int firstDraws = first->drawCount;
    const double price = first->bid.value + 5;
    ASSERT_TRUE(simulator.Tell(platform::WideToUtf8(platform::FormatW(L"price %s %g", futures[0].VKCode.c_str(), price))));
    EXPECT_TRUE(WaitFor([&] {
        simulator.Say("pump");
        return first->drawCount > firstDraws;
    })) << "no push redrew the first board";
    hl::PumpUntilIdle();
    EXPECT_EQ(second->drawCount, secondDraws) << "the other board is redrawn only by its own pushes";
}

}  // namespace quoteboardslivetest
