// The price-volume distribution against the quote simulator run as its own program (`vksim
// quote` on 127.0.0.1, manual clock), on the staged ZRSvc, ZRCom and ZRData: its content window
// made by the library's provider on a page desktop asks for au2702's distribution and its
// whole day of ticks, which the data component pages in from the simulator.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "MultiStockPageStage.h"
#include "controls/CustomGrid.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/CMsg.h"
#include "shell/ZRFuncCW.h"
#include "ticks/DCPriceVolumeDetail.h"
#include "ticks/WPriceVolumeDetail.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace pricevolumelivetest {

using namespace std::chrono_literals;
namespace hl = platform::headless;
using Veko::Utility::Handle;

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

class PriceVolumeLive : public testing::Test {
protected:
    PriceVolumeLive()
    {
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 600,
                       HWND(), HMENU());
    }
    ~PriceVolumeLive() override
    {
        if (made) made->PreDestroy({});
        made = {};
        desktop.reset();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
        zrfunc::CMsg::GetInstance()->ResetForTesting();
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
    }

    void Connect()
    {
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        std::vector<Veko::STKPTR> stocks;
        multistockpagestage::ConnectTenFutures(installation, simulator, sessions, session, stocks);
    }
    void Open()
    {
        desktop = std::make_unique<CDlgDesktop>();
        ASSERT_TRUE(desktop->CreateAsChild(&frame));
        desktop->MoveWindow(0, 0, 880, 580);
        Json::Value data(Json::objectValue);
        data[L"ActiveStock"] = L"(2000,au2702)";
        Veko::Interface::ContentWindowParams params {
            { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())) },
            { L"PersistentDataID", SaveJsonDataUnit(data) },
            { L"TransientDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) },
        };
        made = provider->CreateContentWindow(L"PriceVolumeDetail", params);
        auto* window = dynamic_cast<zrfunc::CWPriceVolumeDetail*>(made.get());
        ASSERT_TRUE(window && window->Display());
        display = window->Display();
        made->Move(0, 0, 860, 560);
        made->Show(true);
        made->DoCommand(L"UpdateState", { { L"State", L"Active" } });
        made->DoCommand(L"NewParam", {});
    }
    Handle<Veko::Interface::BaseQuoteDataSvcI> Quotes() const
    {
        return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    }
    double QuoteVolume() const
    {
        Veko::DynItemData quote;
        if (const auto quotes = Quotes()) quotes->CopyQuote(Veko::STKPTR(2000, L"au2702"), &quote, sizeof quote);
        return quote.Volume;
    }
    long long NatureSum() const
    {
        return std::accumulate(std::begin(display->natureCounts), std::end(display->natureCounts), 0LL);
    }
    std::vector<Veko::TickRecord> CachedTicks() const
    {
        Veko::DataKey key;
        key.Stock = Veko::STKPTR(2000, L"au2702");
        key.DataType = L"Tick";
        std::int32_t n = 0;
        const auto quotes = Quotes();
        if (!quotes) return {};
        quotes->GetCachedSeriesData(key, nullptr, 0, &n);
        std::vector<Veko::TickRecord> ticks(static_cast<std::size_t>(std::max(n, 0)));
        std::int32_t read = 0;
        if (n > 0) quotes->GetCachedSeriesData(key, ticks.data(), static_cast<std::uint32_t>(n) * Veko::TickRecord::Size, &read);
        ticks.resize(static_cast<std::size_t>(std::clamp(read, 0, n)));
        return ticks;
    }
    frametest::StagedInstallation installation { "quotefunc_price_volume_live", { "ZRCom", "ZRData" } };
    frametest::QuoteSimulator simulator { installation.Root(), "0", { "--clock", "manual" } };
    Handle<Veko::Interface::SessionMgrI> sessions;
    Handle<Veko::Interface::SessionI> session;
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    Handle<Veko::Interface::ContentWindowI> made;
    zrfunc::CDCPriceVolumeDetail* display { nullptr };
};

TEST_F(PriceVolumeLive, TheNaturesOfAuCountTheWholeDayOnceItIsCached)
{
    ASSERT_TRUE(simulator.Tell("advance " + std::to_string(4 * 3600000 + 30 * 60000)));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Open());

    // The day comes in runs of the simulator's pages; once it is whole the natures count it all.
    std::size_t ticks = 0;
    ASSERT_TRUE(WaitFor([&] {
        ticks = CachedTicks().size();
        return !display->levels.empty() && ticks > 3000 && NatureSum() > 0 &&
            NatureSum() == static_cast<long long>(QuoteVolume());
    })) << ticks << " ticks cached, natures " << NatureSum() << ", quote volume " << QuoteVolume();
    EXPECT_GT(display->mainGrid->GetRows(), 1);
}

}  // namespace pricevolumelivetest
