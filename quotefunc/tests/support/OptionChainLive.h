// The staged ZRSvc, ZRCom and ZRData logged in to `vksim quote --options --clock manual`, the
// clock pinned to Tuesday 2026-11-10 10:00, before the chain's first expiry, with the post-login
// work of the option windows done here (the login component is not loaded): market 2000's name
// table, the option markets' "OptionBaseData" and the futures markets' "FuturesBaseData", then
// the data centres rebuilt. The simulator is stopped by its own end at the fixture's end.
// OptionWindowLive adds one of the component's windows in a page desktop.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"
#include "shell/CMsg.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ZRFuncCW.h"

namespace optionlive {

using namespace std::chrono_literals;

// Exchange milliseconds of a day and a minute of it, as the simulator's "time" line takes them.
inline long long ExchangeMs(std::chrono::year_month_day day, int minute)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::sys_days(day).time_since_epoch()).count() +
           minute * 60000LL;
}

// Polls `done` for up to `limit`, pumping the user-interface thread.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 60s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        platform::headless::PumpUntilIdle();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class OptionChainLive : public testing::Test {
protected:
    explicit OptionChainLive(const std::string& name) : installation(name, { "ZRCom", "ZRData" }) {}

    void SetUp() override
    {
        ASSERT_TRUE(simulator.Tell("time " + std::to_string(ExchangeMs(std::chrono::year(2026) / 11 / 10, 600))));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        sessions = Veko::Utility::Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        const auto ports = simulator.Ports();
        ASSERT_GT(ports.first, 0);
        session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5);
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        for (const int market : { 2000, 2300 }) ASSERT_TRUE(session->CheckNameTable(market, sync)) << market;
        quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
        ASSERT_TRUE(quotes && options);
        for (const std::int32_t market : quotes->GetMarketIDs()) {
            ASSERT_TRUE(BaseData(L"FuturesBaseData", market)) << market;
            if (options->IsOptionMarket(market)) {
                ASSERT_TRUE(BaseData(L"OptionBaseData", market)) << market;
            }
        }
        options->ResetDataCenters();
        ASSERT_TRUE(WaitFor([&] { return !options->GetGroupMonths(L"黄金").empty(); }, 30s))
            << "the options data centre lists no au month";
    }
    void TearDown() override
    {
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
        for (const wchar_t* component : { L"ZRData", L"ZRCom" }) installation.Container().UnloadComponent(component);
        platform::headless::PumpUntilIdle();
    }

    bool BaseData(const wchar_t* kind, std::int32_t market)
    {
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        Json::Value entry(Json::objectValue);
        entry[L"MarketID"] = market;
        entry[L"SerialFlag"] = 1;
        Json::Value parameters(Json::arrayValue);
        parameters.append(entry);
        return session->CallFunction(Json::Value(kind), parameters, sync);
    }
    Veko::STKPTR Stock(std::int32_t market, const wchar_t* code)
    {
        const auto found = quotes->FindStock(market, code, Json::Value());
        return found ? *found : Veko::STKPTR();
    }
    // The simulator's "price" line for a code, the price in its own units.
    bool FixPrice(const Veko::STKPTR& stock, int units)
    {
        const auto item = quotes->GetItemData(stock);
        if (!item || item->PriceRate <= 0) return false;
        return simulator.Tell(platform::WideToUtf8(
            platform::FormatW(L"price %s %.*f", stock.VKCode.c_str(), item->Deci, double(units) / item->PriceRate)));
    }

    frametest::StagedInstallation installation;
    frametest::QuoteSimulator simulator { installation.Root(), "0", { "--clock", "manual", "--options" } };
    Veko::Utility::Handle<Veko::Interface::SessionMgrI> sessions;
    Veko::Utility::Handle<Veko::Interface::SessionI> session;
    Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> quotes;
    Veko::Utility::Handle<Veko::Interface::OptionsDataSvcI> options;
};

// The same with one of the component's windows: made by its provider for a page desktop in a
// frame window, placed and shown as a page does and made active.
class OptionWindowLive : public OptionChainLive {
protected:
    explicit OptionWindowLive(const std::string& name) : OptionChainLive(name) {}

    // The window of `type`, null when it could not be made.
    Veko::Interface::ContentWindowI* OpenWindow(const wchar_t* type)
    {
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 600, HWND(),
                       HMENU());
        if (!desktop.CreateAsChild(&frame)) return nullptr;
        desktop.MoveWindow(0, 0, 880, 580);
        Veko::Interface::ContentWindowParams params {
            { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop.GetSafeHwnd())) } };
        made = provider->CreateContentWindow(type, params);
        if (!made || !made->GetHandle()) return nullptr;
        made->SetParent(desktop.GetSafeHwnd());
        made->Move(0, 0, 860, 560);
        made->Show(true);
        made->DoCommand(L"UpdateState", { { L"State", L"Active" } });
        return made.get();
    }
    void TearDown() override
    {
        if (made) made->PreDestroy({});
        made = {};
        desktop.DestroyWindow();
        frame.DestroyWindow();
        platform::headless::PumpUntilIdle();
        zrfunc::CMsg::GetInstance()->ResetForTesting();
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::ResetQuoteOptionsForTesting();
        OptionChainLive::TearDown();
    }

    CWnd frame;
    CDlgDesktop desktop;
    Veko::Utility::Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> made;
};

}  // namespace optionlive
