// The staged controller tests' common ground: an installation of their own with the account
// component, the quote simulator's trade simulator on 127.0.0.1 with a manual clock, the trade
// stand-in's engine and contracts registered, the stand-in's login of the installation's trade
// login file, and a controller `Probe` whose answers a tap hands over on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "../support/HoldsWithin.h"
#include "../support/TradeSimAddress.h"
#include "ControllerAnswerTap.h"
#include "StagedInstallation.h"
#include "StagedTradeAccounts.h"
#include "TradeConfig.h"
#include "TradeContracts.h"
#include "TradeSession.h"
#include "TradeStandIn.h"
#include "controls/ZRCtrlsApp.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonConvert.h"

namespace stagedtrade {

// 2027-01-05 10:00 in exchange milliseconds, and a day.
constexpr long long StagedMorning = 1799143200000;
constexpr long long StagedDayMs = 24 * 3600 * 1000LL;

template <class Probe>
class StagedTradeLogin : public ::testing::Test {
protected:
    using Tap = ControllerAnswerTap<Probe>;

    explicit StagedTradeLogin(const char* name) : installation { name, { "ZRAccount", "ZRData" } } {}

    // Logs in and waits until the account knows the contracts of `codes`; a failed assertion
    // when not. The derived set-up then configures and makes its controllers.
    void LogIn(std::initializer_list<const wchar_t*> codes)
    {
        platform::headless::SetUnattended(true);
        // The controller lives in the control library, which reaches the services through a
        // container of its own.
        SetControlsContainer(Veko::Utility::Handle<Veko::Interface::ContainerI>(&installation.Container()));
        platform::ClearDialogAnswers();
        LinkSimulatorTradeApi(installation.Root());
        log = installation.Root() / "requests.json";
        ASSERT_NO_FATAL_FAILURE(StartQuoteTradeSimulator(installation.Root(), log, sim));
        Control("time " + std::to_string(now));
        ASSERT_NO_FATAL_FAILURE(LoadTradingAccounts(installation, entities, virtuals));
        ASSERT_TRUE(GetAPIMgr());
        GetAPIMgr()->RegisterAPI(engine);
        GetAPIMgr()->RegisterAPI(contracts);
        const std::wstring cfg = (installation.Root() / "Cfg").wstring();
        session = std::make_unique<Veko::TradeStandIn::TradeSession>(entities, virtuals, engine, cfg);
        const Veko::TradeStandIn::TradeLoginFile file = Veko::TradeStandIn::ReadTradeLoginFile(cfg);
        ASSERT_TRUE(file.error.empty()) << platform::WideToUtf8(file.error);
        ASSERT_EQ(session->LogIn(file.user, L"739204"), L"");
        account = engine->GetActiveAccount();
        ASSERT_TRUE(engine->IsTradeConnected(account, 0)) << platform::WideToUtf8(JsonToFastText(account));
        ASSERT_TRUE(accounttest::HoldsWithin([&] {
            Json::Value found;
            for (const wchar_t* code : codes)
                if (!contracts->FindContractOfCode(found, account, code)) return false;
            return true;
        })) << "the account's contracts";
    }
    // The stand-in's configuration over `document` ({"OrderDefaults", "AccountOptions"}).
    void Configure(const Json::Value& document)
    {
        config = Veko::Utility::Handle<Veko::TradeStandIn::TradeConfig>(new Veko::TradeStandIn::TradeConfig(document));
        GetAPIMgr()->RegisterAPI(config);
    }
    // Controllers a derived fixture keeps besides `control`, let go before it.
    virtual void ReleaseControllers() {}
    void TearDown() override
    {
        platform::ClearDialogAnswers();
        if (tap) tap->Detach();
        tap = {};
        ReleaseControllers();
        control.reset();
        session.reset();
        if (const auto registry = GetAPIMgr()) {
            registry->UnregisterAPI(engine);
            registry->UnregisterAPI(contracts);
            if (config) registry->UnregisterAPI(config);
        }
        if (entities) installation.Container().UnloadComponent(L"ZRAccount");
        SetControlsContainer({});
    }

    void Control(const std::string& line) { ASSERT_NO_FATAL_FAILURE(accounttest::ControlTradeSim(*sim, line)); }
    Json::Value Book() { return accounttest::TradeSimBook(*sim, "tester"); }
    // The simulator's logged trade requests of a function.
    int LoggedCount(int function) { return LoggedTradeRequests(log, function); }
    // Moves the market clock and hands the answers to the controllers until the condition holds.
    bool Settles(const std::function<bool()>& condition)
    {
        return accounttest::HoldsWithin([&] {
            now += 500;
            accounttest::ControlTradeSim(*sim, "time " + std::to_string(now));
            tap->Dispatch();
            return condition();
        });
    }
    // Hands over answers until none came for a few rounds of the clock.
    void Quiet()
    {
        for (int idle = 0, round = 0; idle < 6 && round < 200; ++round) {
            now += 200;
            accounttest::ControlTradeSim(*sim, "time " + std::to_string(now));
            idle = tap->Dispatch() == 0 ? idle + 1 : 0;
        }
    }

    frametest::StagedInstallation installation;
    std::unique_ptr<simtest::SpawnedVksim> sim;
    std::filesystem::path log;
    Veko::Utility::Handle<Veko::Interface::EntityAccountMgrI> entities;
    Veko::Utility::Handle<Veko::Interface::VirtualAccountMgrI> virtuals;
    Veko::Utility::Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine() };
    Veko::Utility::Handle<Veko::TradeStandIn::TradeContracts> contracts { new Veko::TradeStandIn::TradeContracts() };
    Veko::Utility::Handle<Veko::TradeStandIn::TradeConfig> config;
    std::unique_ptr<Veko::TradeStandIn::TradeSession> session;
    Json::Value account;
    std::unique_ptr<Probe> control;
    Veko::Utility::Handle<Tap> tap;
    long long now { StagedMorning };
};

}  // namespace stagedtrade
