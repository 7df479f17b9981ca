// The foreign-futures and stock kinds in a process with the staged ZRSvc, ZRCom and ZRData,
// whose quote session is logged in to the quote simulator on 127.0.0.1 (the information
// panels' universe and a stock market SZSE): the broker's NYMEX contracts and the stock rules
// find their instruments through the real FindStock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "../support/HoldsWithin.h"
#include "../support/StagedQuoteSession.h"
#include "../support/StockUniverse.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "entity/kinds/FFBusinessAdapter.h"
#include "entity/kinds/ForFurEntityAccount.h"
#include "entity/kinds/StockEntityAccount.h"
#include "manager/EntityAccountMgr.h"
#include "manager/ExchangeMgr.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/JsonConvert.h"

namespace stagedforeigntest {
namespace {

using namespace std::chrono_literals;
using Veko::STKPTR;
using namespace Veko::Account;
using Veko::Utility::Handle;

constexpr const wchar_t* StandIn = L"VKTradeAPI_Sim.dll";
constexpr int Nymex = 3000;
constexpr int Szse = accounttest::StockUniverseSzse;

Json::Value J(const wchar_t* text) { return ParseJsonText(text); }

using accounttest::HoldsWithin;

class StagedForeignStockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto file = installation.Root() / "universe.json";
        std::ofstream(file) << accounttest::PanelsWithStocksUniverse();
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::StartTradingQuoteSession(installation, simulator, session,
            { "--universe", file.string(), "--account", "ff:pw:9", "--account", "stk:pw:0" }, { Nymex, Szse }));

        auto& container = installation.Container();
        container.SetJPathValue(ExchangeMgr::ExchangeMapPath, J(LR"({"NYMEX": [3000], "SZSE": [1100]})"));
        ExchangeMgr::Instance().Load();
        container.SetJPathValue(StockEntityAccount::ExchangeListPath, J(LR"(["SZSE"])"));
        container.SetJPathValue(StockEntityAccount::ExchangeCodeRulePath, J(LR"({"SZSE": "^(00|30)[0-9]{4}$"})"));
        container.SetJPathValue(StockEntityAccount::PriceTickRulePath, J(L"[{}]"));
        container.SetJPathValue(StockEntityAccount::VolUnitRulePath, J(L"[{}]"));
        // A broker product name that the quote data know under another.
        container.SetJPathValue(FFBusinessAdapter::ProductMapPath, J(LR"({"WTI": "CL"})"));
        GetAPIMgr()->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(manager.get()));
    }
    void TearDown() override
    {
        for (const Json::Value& id : ids) manager->DestroyEntityAccount(id);
        if (const auto registry = GetAPIMgr())
            registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(manager.get()));
        ExchangeMgr::DeleteInstance();
    }
    std::wstring TradeAddress()
    {
        int port = 0;
        HoldsWithin([&] {
            std::ifstream(installation.Root() / "trade.port") >> port;
            return port > 0;
        });
        return L"127.0.0.1:" + std::to_wstring(port);
    }
    // Files and logs the account in; false unless its status says "OK".
    bool LogIn(const Handle<BaseEntityAccount>& account, const wchar_t* user, const wchar_t* kind)
    {
        account->GetTradeApi().SetLibrary(StandIn, L"");
        ids.push_back(NewEAccountID());
        manager->AddEntityAccount(account, ids.back());
        if (!account->Open()) return false;
        Json::Value login = J(LR"([{}, {"53": "b1", "58": "pw"}])");
        login[1u][L"67"] = kind;
        login[1u][L"249"] = user;
        account->Connect(login, Json::Value(TradeAddress()));
        return HoldsWithin([&] { return account->GetStatus()[L"ConnectStatus"] == Json::Value(L"OK"); });
    }

    frametest::StagedInstallation installation { "accounts_foreign_staged", { "ZRCom", "ZRData" } };
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionI> session;
    Handle<EntityAccountMgr> manager { new EntityAccountMgr };
    std::vector<Json::Value> ids;
};

TEST_F(StagedForeignStockTest, TheBrokersNymexContractsMapToTheQuoteDataAsNetPositionContracts)
{
    Handle<ForFurEntityAccount> account(new ForFurEntityAccount);
    ASSERT_TRUE(LogIn(Handle<BaseEntityAccount>(account.get()), L"ff", L"9"));
    account->Request(Json::Value(6018), J(L"[{}]"), Json::Value());
    ASSERT_TRUE(HoldsWithin([&] { return !account->GetContractMap().empty(); }));

    const Json::Value key = J(LR"({"54": "NYMEX", "63": "CL2702"})");
    const STKPTR crude = account->FindSTKPTR(key);
    EXPECT_EQ(crude.MarketID, Nymex);
    EXPECT_EQ(crude.VKCode, L"CL2702");
    Json::Value parameters(Json::objectValue);
    parameters[L"Contract"] = key;
    EXPECT_EQ(account->GetData(Json::Value(L"NetPositionFlag"), parameters), Json::Value(true));
    EXPECT_EQ(account->FindContractByKey(crude, true)[L"999"], Json::Value(L"1"));
    // A renamed product finds the same instrument through the adapter.
    EXPECT_EQ(account->GetContractDB().LookupSTKPTR(J(LR"({"54": "NYMEX", "63": "WTI2702"})")).VKCode, L"CL2702");
    // A code the quote data do not know stays unmatched.
    EXPECT_EQ(account->GetContractDB().LookupSTKPTR(J(LR"({"54": "NYMEX", "63": "XX2702"})")).MarketID, -1);
}

TEST_F(StagedForeignStockTest, StockContractsComeFromTheRulesAndTheQuoteData)
{
    Handle<StockEntityAccount> account(new StockEntityAccount);
    const Json::Value info = account->GetContractInfo(J(LR"({"54": "SZSE", "63": "000651"})"));
    ASSERT_TRUE(info.isObject()) << JsonToFastText(info);
    EXPECT_EQ(info[L"245"], Json::Value(0.01));
    EXPECT_EQ(info[L"1008"], Json::Value(100));
    EXPECT_EQ(info[L"244"], Json::Value(L"1"));
    EXPECT_FALSE(info[L"64"].asString().empty());
    EXPECT_TRUE(account->GetContractInfo(J(LR"({"54": "SZSE", "63": "000002"})")).isNull());
    EXPECT_EQ(account->FindContractByKey(account->FindSTKPTR(J(LR"({"54": "SZSE", "63": "300750"})")), false),
              J(LR"({"54": "SZSE", "63": "300750"})"));
    ASSERT_TRUE(LogIn(Handle<BaseEntityAccount>(account.get()), L"stk", L"0"));
}

}  // namespace
}  // namespace stagedforeigntest
