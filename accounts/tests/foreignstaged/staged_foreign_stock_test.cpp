// The foreign-futures and stock kinds in a process with the staged ZRSvc, ZRCom and ZRData,
// whose quote session is logged in to the quote simulator on 127.0.0.1 (the information
// panels' universe and a stock market SZSE): the broker's NYMEX contracts and the stock rules
// find their instruments through the real FindStock, and their trades on CL2702 and a stock
// follow the simulator's own record of the account, by pushes and by polling alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "../support/HoldsWithin.h"
#include "../support/JsonPrint.h"
#include "../support/KindBooks.h"
#include "../support/StagedQuoteSession.h"
#include "../support/StockUniverse.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "entity/kinds/FFBusinessAdapter.h"
#include "entity/kinds/ForFurEntityAccount.h"
#include "entity/kinds/StockEntityAccount.h"
#include "manager/EntityAccountMgr.h"
#include "manager/ExchangeMgr.h"
#include "platform/clock.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace stagedforeigntest {
namespace {

using namespace std::chrono_literals;
using Veko::STKPTR;
using namespace Veko::Account;
using Veko::Utility::Handle;

constexpr const wchar_t* StandIn = L"VKTradeAPI_Sim.dll";
constexpr int Nymex = 3000;
constexpr int Szse = accounttest::StockUniverseSzse;
// 2027-01-05 10:00 in exchange milliseconds: both markets are open.
constexpr long long StagedMorning = 1799143200000;

Json::Value J(const wchar_t* text) { return ParseJsonText(text); }

using accounttest::HoldsWithin;
using accounttest::KindBooks;
using accounttest::NetLots;

class StagedForeignStockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto file = installation.Root() / "universe.json";
        std::ofstream(file) << accounttest::PanelsWithStocksUniverse();
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::StartTradingQuoteSession(installation, simulator, session,
            { "--universe", file.string(), "--account", "ff:pw:9", "--account", "stk:pw:0" }, { Nymex, Szse }));
        ASSERT_NO_FATAL_FAILURE(Control("time " + std::to_string(now)));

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
        if (platform::IsVirtualClock()) platform::UseVirtualClock(false);
        for (const Json::Value& id : ids) manager->DestroyEntityAccount(id);
        if (const auto registry = GetAPIMgr())
            registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(manager.get()));
        ExchangeMgr::DeleteInstance();
    }
    std::wstring TradeAddress() { return stagedkindstest::StagedTradeAddress(installation); }
    void Control(const std::string& line) { ASSERT_TRUE(simulator->Tell(line)) << line; }
    void MoveMarket()
    {
        now += 1000;
        Control("time " + std::to_string(now));
    }
    Json::Value Book(const std::string& user) { return stagedkindstest::StagedSimBook(*simulator, installation, user); }
    // Sends a market order through the account; true once the simulator holds it filled.
    bool Fill(BaseEntityAccount& account, const std::string& user, const wchar_t* exchange, const wchar_t* code,
              const wchar_t* direction, int volume)
    {
        const Json::Value request = accounttest::MarketOrderRecords(exchange, code, direction, volume);
        const Json::ArrayIndex orders = Book(user)[L"orders"].size();
        account.InsertOrder(request, Json::Value());
        return HoldsWithin([&] {
            MoveMarket();
            const Json::Value book = Book(user);
            return book[L"orders"].size() == orders + 1 && book[L"orders"][orders][L"156"] == Json::Value(L"3");
        });
    }
    // The trade details the account booked, by trade number.
    template <class Kind>
    static std::map<std::wstring, int> Booked(KindBooks<Kind>& account)
    {
        std::map<std::wstring, int> booked;
        const Json::Value trades = account.Trades();
        for (Json::ArrayIndex i = 1; trades.isArray() && i < trades.size(); ++i) ++booked[trades[i][L"66"].asString()];
        return booked;
    }
    // Empty when the account booked each trade of the simulator's record once, and nothing else.
    template <class Kind>
    static std::string TradesDisagree(KindBooks<Kind>& account, const Json::Value& book)
    {
        std::map<std::wstring, int> booked = Booked(account);
        if (booked.size() != book[L"trades"].size()) return "trades booked " + std::to_string(booked.size());
        for (const Json::Value& t : book[L"trades"])
            if (booked[t[L"66"].asString()] != 1) return "trade " + testing::PrintToString(t);
        return {};
    }

    // Files and logs the account in; false unless its status says "OK".
    bool LogIn(const Handle<BaseEntityAccount>& account, const wchar_t* user, const wchar_t* kind)
    {
        account->GetTradeApi().SetLibrary(StandIn, L"");
        ids.push_back(NewEAccountID());
        manager->AddEntityAccount(account, ids.back());
        // As the account's creation would, before it opens: the kind's option defaults.
        account->ApplyCreationOptions(Json::Value(Json::objectValue));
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
    long long now { StagedMorning };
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

TEST_F(StagedForeignStockTest, ANetCrudePositionFollowsTheSimulatorThroughAReversal)
{
    Handle<KindBooks<ForFurEntityAccount>> account(new KindBooks<ForFurEntityAccount>);
    ASSERT_TRUE(LogIn(Handle<BaseEntityAccount>(account.get()), L"ff", L"9"));
    account->Request(Json::Value(6018), J(L"[{}]"), Json::Value());
    ASSERT_TRUE(HoldsWithin([&] { return !account->GetContractMap().empty(); }));
    struct Step {
        const wchar_t* direction;
        int lots;
        long long net;
    };
    Json::ArrayIndex seen = 0;
    for (const Step& s : { Step { L"0", 2, 2 }, Step { L"1", 3, -1 }, Step { L"0", 1, 0 } }) {
        SCOPED_TRACE(s.net);
        ASSERT_TRUE(Fill(*account, "ff", L"NYMEX", L"CL2702", s.direction, s.lots));
        const Json::Value book = Book("ff");
        std::string last;
        ASSERT_TRUE(HoldsWithin([&] { return (last = TradesDisagree(*account, book)).empty(); })) << last;
        // The average of the position this step leaves: the volume-weighted price of its trades.
        const double average = accounttest::AveragePrice(book[L"trades"], seen);
        seen = book[L"trades"].size();
        EXPECT_EQ(NetLots(account->Trades(), 1, L"CL2702", L"113"), s.net);
        EXPECT_EQ(NetLots(book[L"positions"], 0, L"CL2702"), s.net);
        // One net position at most, with the simulator's direction, volume and average.
        ASSERT_TRUE(HoldsWithin([&] { return NetLots(account->Positions(), 1, L"CL2702") == s.net; }))
            << testing::PrintToString(account->Positions());
        const Json::Value booked = account->Positions();
        EXPECT_EQ(accounttest::NetPositionDisagrees(booked, book[L"positions"], average), "");
        // The broker's own answer agrees, its costs on the contract's multiplier among it.
        ASSERT_TRUE(account->RefreshAllData(J(LR"({"BlockMode": true})")));
        const Json::Value answered = account->Positions();
        EXPECT_EQ(accounttest::NetPositionDisagrees(answered, book[L"positions"], average), "");
        if (s.net != 0 && booked.size() == 2 && answered.size() == 2) {
            EXPECT_NEAR(WStringToDouble(booked[1u][L"714"].asString()), WStringToDouble(answered[1u][L"714"].asString()), 1e-6)
                << testing::PrintToString(booked) << " answered " << testing::PrintToString(answered);
        }
    }
}

TEST_F(StagedForeignStockTest, AStockBuyAtTheAskIsFoundByPollingAloneAndBookedOnceBesidePushes)
{
    Handle<KindBooks<StockEntityAccount>> account(new KindBooks<StockEntityAccount>);
    ASSERT_TRUE(LogIn(Handle<BaseEntityAccount>(account.get()), L"stk", L"0"));
    ASSERT_TRUE(account->ServerHasNoPush);
    // The first full query starts the polling; then only the virtual clock moves it.
    ASSERT_TRUE(account->RefreshAllData(J(LR"({"BlockMode": true})")));
    platform::UseVirtualClock(true, platform::NowMs());
    const long long rounds = 3 * account->AutoCheckInterval;
    std::string last;

    ASSERT_NO_FATAL_FAILURE(Control("pushes off stk"));
    ASSERT_TRUE(Fill(*account, "stk", L"SZSE", L"000651", L"0", 100));
    Json::Value book = Book("stk");
    ASSERT_EQ(book[L"trades"].size(), 1u);
    ASSERT_GE(stagedkindstest::VirtualUntil([&] { return (last = TradesDisagree(*account, book)).empty(); }, rounds), 0)
        << last;
    EXPECT_EQ(NetLots(account->Positions(), 1, L"000651"), 100) << testing::PrintToString(account->Positions());
    EXPECT_EQ(NetLots(Book("stk")[L"positions"], 0, L"000651"), 100);

    ASSERT_NO_FATAL_FAILURE(Control("pushes on stk"));
    ASSERT_TRUE(Fill(*account, "stk", L"SZSE", L"000651", L"0", 100));
    book = Book("stk");
    ASSERT_EQ(book[L"trades"].size(), 2u);
    ASSERT_GE(stagedkindstest::VirtualUntil([&] { return (last = TradesDisagree(*account, book)).empty(); }, rounds), 0)
        << last;
    // Two more polling rounds find nothing new: each trade stays booked once.
    EXPECT_EQ(stagedkindstest::VirtualUntil([&] { return !TradesDisagree(*account, book).empty(); },
                                            2 * account->AutoCheckInterval, 300ms),
              -1)
        << TradesDisagree(*account, book);
    EXPECT_EQ(Booked(*account).size(), 2u);
    EXPECT_EQ(NetLots(account->Positions(), 1, L"000651"), 200) << testing::PrintToString(account->Positions());
    EXPECT_EQ(NetLots(Book("stk")[L"positions"], 0, L"000651"), 200);
}

}  // namespace
}  // namespace stagedforeigntest
