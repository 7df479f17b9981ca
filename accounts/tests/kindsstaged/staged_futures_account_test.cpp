// The futures account in a process with the staged ZRSvc, ZRCom and ZRData, logged in as a
// kind-8 account to the trade simulator behind the quote simulator of the panels' market, whose
// quotes and option base data the data component holds: its contracts map to the quote data's
// instruments, an option's product is tested through the subject the real options data names,
// and trades of the one market model are booked as the simulator records them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "../support/HoldsWithin.h"
#include "../support/StagedQuoteSession.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "entity/kinds/FuturesEntityAccount.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace stagedfuturestest {
namespace {

using namespace std::chrono_literals;
using accounttest::HoldsWithin;
using Veko::STKPTR;
using Veko::Utility::Handle;

// 2027-01-05 10:00 in exchange milliseconds: SHFE's day session.
constexpr long long FuturesMorning = 1799143200000;

class StagedFutures : public Veko::Account::FuturesEntityAccount {
public:
    ~StagedFutures() override { *gone = true; }
    std::shared_ptr<std::atomic<bool>> gone { std::make_shared<std::atomic<bool>>(false) };
};

Json::Value Product(const wchar_t* code, const wchar_t* product)
{
    Json::Value argument(Json::objectValue);
    argument[L"ExchangeCode"] = L"SHFE";
    argument[L"ContractCode"] = code;
    argument[L"ProductCode"] = product;
    return argument;
}

int Volume(const Json::Value& value) { return value.isString() ? WStringToInt(value.asString()) : 0; }

class StagedFuturesAccountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::StartTradingQuoteSession(installation, simulator, session, { "--panels" },
                                                                          { 2000, 2100, 2200, 2300, 2400 }));
        ASSERT_NO_FATAL_FAILURE(Control("time " + std::to_string(now)));
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::FileStagedAccount(
            installation, manager, account, createdId,
            LR"({"SHFE": [2000], "DCE": [2100], "CZCE": [2200], "CFFEX": [2300], "INE": [2400]})"));
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::LogInStagedAccount(installation, account));
    }
    void TearDown() override { stagedkindstest::DropStagedAccount(manager, account, createdId); }

    void Control(const std::string& line) { ASSERT_TRUE(simulator->Tell(line)) << line; }
    Json::Value SimBook() { return stagedkindstest::StagedSimBook(*simulator, installation, "demo"); }
    std::size_t Booked()
    {
        const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
        return trades.isArray() && trades.size() > 0 ? trades.size() - 1 : 0;
    }
    // Sends an order at the market and moves the simulator's clock a second a round until the
    // simulator made `trades` trades in all and the account booked as many.
    void Trade(const wchar_t* direction, const wchar_t* openClose, int volume, std::size_t trades)
    {
        Json::Value request = ParseJsonText(LR"([{}, {"54": "SHFE", "63": "rb2701", "40": "1"}])");
        request[1u][L"112"] = direction;
        request[1u][L"117"] = openClose;
        request[1u][L"130"] = std::to_wstring(volume);
        account->InsertOrder(request, Json::Value());
        ASSERT_TRUE(HoldsWithin(
            [&] {
                if (SimBook()[L"trades"].size() >= trades && Booked() >= trades) return true;
                now += 1000;
                simulator->Tell("time " + std::to_string(now));
                return false;
            },
            30s))
            << "simulator " << SimBook()[L"trades"].size() << " booked " << Booked();
    }
    // Every simulator trade booked once, the positions held as the simulator holds them, and the
    // fund's available money the simulator's.
    void ExpectAgreesWithSimulator(const char* step)
    {
        SCOPED_TRACE(step);
        const Json::Value book = SimBook();
        std::multiset<std::wstring> simulated, booked;
        for (const Json::Value& t : book[L"trades"]) simulated.insert(t[L"66"].asString() + L"/" + t[L"112"].asString());
        const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
        for (Json::ArrayIndex i = 1; trades.isArray() && i < trades.size(); ++i)
            booked.insert(trades[i][L"66"].asString() + L"/" + trades[i][L"112"].asString());
        EXPECT_EQ(booked, simulated);
        const auto held = [](const Json::Value& positions) {
            std::map<std::wstring, int> volumes;
            for (const Json::Value& p : positions)
                if (p.isObject() && Volume(p[L"135"]) != 0)
                    volumes[p[L"63"].asString() + L"/" + p[L"112"].asString()] += Volume(p[L"135"]);
            return volumes;
        };
        EXPECT_EQ(held(account->GetPositions(ParseJsonText(LR"({"OnlyPosData": true})"))), held(book[L"positions"]));
        account->Request(Json::Value(6012), ParseJsonText(L"[{}]"), Json::Value());
        const std::wstring available = book[L"fund"][L"93"].asString();
        EXPECT_TRUE(HoldsWithin([&] {
            const Json::Value fund = account->GetFund(Json::Value(), Json::Value());
            return fund.isArray() && fund.size() > 1 &&
                   std::abs(WStringToDouble(fund[1u][L"93"].asString()) - WStringToDouble(available)) < 1e-6;
        }, 30s)) << JsonToFastText(account->GetFund(Json::Value(), Json::Value())) << " simulator " << JsonToFastText(book[L"fund"]);
    }

    frametest::StagedInstallation installation { "accounts_futures_staged", { "ZRCom", "ZRData" } };
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Account::EntityAccountMgr> manager { new Veko::Account::EntityAccountMgr };
    Handle<StagedFutures> account { new StagedFutures };
    const Json::Value createdId { Veko::Account::NewEAccountID() };
    long long now { FuturesMorning };
};

TEST_F(StagedFuturesAccountTest, AnOptionsProductIsTestedThroughTheSubjectTheOptionsDataNames)
{
    const STKPTR option = account->FindSTKPTR(ParseJsonText(LR"({"54": "SHFE", "63": "AU2704C580"})"));
    ASSERT_EQ(option, STKPTR(2000, L"au2704C580"));
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    ASSERT_TRUE(options);
    // Until the options centre holds the market's option base data, the option is tested by its
    // own code, which names no product.
    ASSERT_FALSE(options->IsOption(option));
    EXPECT_FALSE(account->IsMatchedProduct(Product(L"au2704C580", L"AU_O")));

    // What the login's plan does for an option market: its option base data, then the centres.
    Json::Value market(Json::objectValue);
    market[L"MarketID"] = 2000;
    market[L"SerialFlag"] = 1;
    Json::Value parameters(Json::arrayValue);
    parameters.append(market);
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->CallFunction(Json::Value(L"OptionBaseData"), parameters, sync));
    options->ResetDataCenters();
    ASSERT_TRUE(HoldsWithin([&] { return options->IsOption(option); }, 30s));
    const auto subject = options->GetSubjectStock(option);
    ASSERT_TRUE(subject);
    EXPECT_EQ(*subject, STKPTR(2000, L"au2704"));

    struct Case {
        const wchar_t* code;
        const wchar_t* product;
        bool matched;
    };
    const Case cases[] = {
        { L"au2704C580", L"AU_O", true },
        { L"AU2704P620", L"au_o", true },
        { L"au2704C580", L"CU_O", false },
        { L"au2704C580", L"AU2704C", false },
        { L"rb2701", L"RB", true },
        { L"rb2701", L"AU_O", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(account->IsMatchedProduct(Product(c.code, c.product)), c.matched)
            << testing::PrintToString(c.code) << " " << testing::PrintToString(c.product);
}

TEST_F(StagedFuturesAccountTest, TradesOfTheQuotedMarketAreBookedAsTheSimulatorRecordsThem)
{
    ASSERT_NO_FATAL_FAILURE(Trade(L"0", L"0", 2, 1));
    ASSERT_NO_FATAL_FAILURE(ExpectAgreesWithSimulator("buy 2"));
    ASSERT_NO_FATAL_FAILURE(Control("roll"));
    now += 24 * 3600 * 1000LL;
    ASSERT_NO_FATAL_FAILURE(Control("time " + std::to_string(now)));
    ASSERT_TRUE(account->RefreshAllData(ParseJsonText(LR"({"BlockMode": true})")));
    ASSERT_NO_FATAL_FAILURE(Trade(L"1", L"1", 1, 1));
    ASSERT_NO_FATAL_FAILURE(ExpectAgreesWithSimulator("close 1 of the older position"));
    const Json::Value positions = account->GetPositions(ParseJsonText(LR"({"OnlyPosData": true})"));
    ASSERT_EQ(positions.size(), 1u) << JsonToFastText(positions);
    EXPECT_EQ(positions[0u][L"742"], Json::Value(L"1"));
    EXPECT_EQ(positions[0u][L"135"], Json::Value(L"1"));
}

}  // namespace
}  // namespace stagedfuturestest
