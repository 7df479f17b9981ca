// The staged installation's quote session on the simulator, logged in as demo, with market
// 2000's name table synced and its trading day set: what the chart tests on a fixed day start
// from.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/VirDate.h"

namespace frametest {

struct TradingDaySession {
    Veko::Utility::Handle<Veko::Interface::SessionMgrI> sessions;
    Veko::Utility::Handle<Veko::Interface::SessionI> session;
};

// Logs in on `ports` and makes `today` market 2000's trading day; a failure is the test's, and
// leaves the session empty.
inline TradingDaySession OpenTradingDay(StagedInstallation& installation, std::pair<int, int> ports,
                                        const Veko::Utility::VirDate& today)
{
    TradingDaySession out;
    out.sessions = Veko::Utility::Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    if (!out.sessions) {
        ADD_FAILURE() << "no quote session manager";
        return out;
    }
    auto session = LogInDemoSession(*out.sessions, ports);
    if (!session || session->GetStatus() != 5) {
        ADD_FAILURE() << "the demo session did not log in";
        return out;
    }
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    if (!session->RequestNameTables(sync) || !session->CheckNameTable(2000, sync)) {
        ADD_FAILURE() << "market 2000's name table did not arrive";
        return out;
    }
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    auto market = quotes ? quotes->GetMarketData(2000) : nullptr;
    if (!market) {
        ADD_FAILURE() << "market 2000's name table did not arrive";
        return out;
    }
    market->TradeDate = today;
    if (!quotes->SetMarketData(*market)) {
        ADD_FAILURE() << "the trading day was not taken";
        return out;
    }
    out.session = session;
    return out;
}

}  // namespace frametest
