// The quote simulator of a staged test with its trade simulator beside it (manual clock, the
// trade port written into the installation), and ZRCom and ZRData loaded with their quote
// session logged in to it and holding the name tables of `markets`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "sdk/component/SessionMgrI.h"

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

}  // namespace stagedkindstest
