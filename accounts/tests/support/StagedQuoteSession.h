// The quote simulator of a staged test with its trade simulator beside it (manual clock, the
// trade port written into the installation), and ZRCom and ZRData loaded with their quote
// session logged in to it and holding the name tables of `markets`; the trade simulator's
// address and its record of a user's account, an account filed, logged in and dropped there,
// and waits on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HoldsWithin.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "manager/EntityAccountMgr.h"
#include "manager/ExchangeMgr.h"
#include "platform/clock.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/JsonConvert.h"

namespace stagedkindstest {

inline void StartTradingQuoteSession(frametest::StagedInstallation& installation,
                                     std::unique_ptr<frametest::QuoteSimulator>& simulator,
                                     Veko::Utility::Handle<Veko::Interface::SessionI>& session,
                                     const std::vector<std::string>& extra, const std::vector<int>& markets)
{
    std::vector<std::string> options { "--clock", "manual", "--trade-port", "0", "--trade-port-file",
                                       (installation.Root() / "trade.port").string() };
    options.insert(options.end(), extra.begin(), extra.end());
    simulator = std::make_unique<frametest::QuoteSimulator>(installation.Root(), "0", options);
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const auto sessions = Veko::Utility::Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    session = frametest::LogInDemoSession(*sessions, simulator->Ports());
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5);
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    for (const int market : markets) ASSERT_TRUE(session->CheckNameTable(market, sync)) << market;
}

// "127.0.0.1:port" of the trade simulator, once it wrote its port into the installation.
inline std::wstring StagedTradeAddress(frametest::StagedInstallation& installation)
{
    int port = 0;
    accounttest::HoldsWithin([&] {
        std::ifstream(installation.Root() / "trade.port") >> port;
        return port > 0;
    });
    return L"127.0.0.1:" + std::to_wstring(port);
}

// Maps the exchanges to their markets, registers the manager and files the account with it under
// `createdId` as an account of the staged trade-API stand-in, opened.
template <class Account>
void FileStagedAccount(frametest::StagedInstallation& installation,
                       const Veko::Utility::Handle<Veko::Account::EntityAccountMgr>& manager,
                       const Veko::Utility::Handle<Account>& account, const Json::Value& createdId,
                       const wchar_t* exchangeMap)
{
    installation.Container().SetJPathValue(Veko::Account::ExchangeMgr::ExchangeMapPath, ParseJsonText(exchangeMap));
    Veko::Account::ExchangeMgr::Instance().Load();
    GetAPIMgr()->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(manager.get()));
    account->GetTradeApi().SetLibrary(L"VKTradeAPI_Sim.dll", L"");
    manager->AddEntityAccount(account, createdId);
    ASSERT_TRUE(account->Open());
}

// Logs the filed account in to the trade simulator as demo, of kind 8, and waits until it holds
// the simulator's contracts.
template <class Account>
void LogInStagedAccount(frametest::StagedInstallation& installation, const Veko::Utility::Handle<Account>& account)
{
    using namespace std::chrono_literals;
    account->Connect(ParseJsonText(LR"([{}, {"67": "8", "53": "b1", "249": "demo", "58": "demo"}])"),
                     Json::Value(StagedTradeAddress(installation)));
    ASSERT_TRUE(accounttest::HoldsWithin([&] { return account->GetStatus()[L"ConnectStatus"] == Json::Value(L"OK"); }, 30s))
        << JsonToFastText(account->GetStatus());
    account->Request(Json::Value(6018), ParseJsonText(L"[{}]"), Json::Value());
    ASSERT_TRUE(accounttest::HoldsWithin([&] { return !account->GetContractMap().empty(); }, 30s));
}

// Destroys the account under the id it was filed with and the one its login gave, unregisters
// the manager, and waits until the account is gone (the posts on their way hold it until they
// are delivered); `account->gone` turns true in its destructor.
template <class Account>
void DropStagedAccount(const Veko::Utility::Handle<Veko::Account::EntityAccountMgr>& manager,
                       Veko::Utility::Handle<Account>& account, const Json::Value& createdId)
{
    using namespace std::chrono_literals;
    if (!account) return;
    const auto gone = account->gone;
    manager->DestroyEntityAccount(account->GetAccountID());
    manager->DestroyEntityAccount(createdId);
    if (const auto registry = GetAPIMgr())
        registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(manager.get()));
    account = {};
    EXPECT_TRUE(accounttest::HoldsWithin([&] { return gone->load(); }, 30s));
    Veko::Account::ExchangeMgr::DeleteInstance();
}

// The trade simulator's record of the user's account: the JSON line just before the last
// "DONE book USER" of the simulator's output.
inline Json::Value StagedSimBook(const frametest::QuoteSimulator& simulator,
                                 frametest::StagedInstallation& installation, const std::string& user)
{
    EXPECT_TRUE(simulator.Tell("book " + user));
    std::ifstream in(installation.Root() / "vksim.txt");
    std::string previous, json;
    for (std::string line; std::getline(in, line); previous = line)
        if (line == "DONE book " + user) json = previous;
    return ParseJsonText(std::wstring(json.begin(), json.end()).c_str());
}

// Moves the virtual clock in steps of 100 ms, at most `budgetMs`, giving the components a moment
// after each step; the virtual milliseconds it took `done` to hold, or -1.
inline long long VirtualUntil(const std::function<bool()>& done, long long budgetMs,
                              std::chrono::milliseconds tail = std::chrono::seconds(10))
{
    for (long long advanced = 0;; advanced += 100) {
        if (accounttest::HoldsWithin(done, std::chrono::milliseconds(30))) return advanced;
        if (advanced >= budgetMs) break;
        platform::AdvanceVirtualClock(100);
    }
    // A request sent at the last step may still be on its way.
    return accounttest::HoldsWithin(done, tail) ? budgetMs : -1;
}

}  // namespace stagedkindstest
