// The foreign-futures and stock kinds against the trade simulator on 127.0.0.1, through the
// staged trade-API stand-in and the real manager: a net position on NYMEX CL2702 that is
// reversed and closed, and a stock bought by polling alone and with pushes beside the polling,
// each step checked against the simulator's own record of the account.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "../entity/online_account_support.h"
#include "../support/JsonPrint.h"
#include "../support/KindBooks.h"
#include "../support/StockUniverse.h"
#include "../support/TradeSimAddress.h"
#include "common/AccountMessages.h"
#include "entity/kinds/ForFurEntityAccount.h"
#include "entity/kinds/StockEntityAccount.h"
#include "kind_support.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/TextFormat.h"

namespace kindsvksim_test {

using namespace std::chrono_literals;
using namespace Veko::Account;
using Veko::Utility::Handle;

constexpr long long Morning = 1799143200000;  // 2027-01-05 10:00 in exchange milliseconds
constexpr int NymexMarket = 3100;
constexpr int SzseMarket = accounttest::StockUniverseSzse;

Json::Value J(const wchar_t* text) { return ParseJsonText(text); }

using accounttest::NetLots;

struct Folder {
    Folder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("kindsvksim_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::ofstream(path / "universe.json") << accounttest::PanelsWithStocksUniverse();
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

template <class Kind>
using Exposed = accounttest::KindBooks<Kind>;

class KindsVksimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Started());
        std::string ready;
        address = accounttest::ReadTradeAddress(sim, ready);
        ASSERT_FALSE(address.empty()) << ready;
        Control("time " + std::to_string(now));
        stage.Add(quotes);
        quotes->Know(NymexMarket, L"CL2702", L"原油2702");
        quotes->Know(SzseMarket, L"000651", L"格力电器");
        quotes->Know(SzseMarket, L"300750", L"宁德时代");
        Set(ExchangeMgr::ExchangeMapPath, LR"({"NYMEX": [3100], "SZSE": [1100]})");
        ExchangeMgr::Instance().Load();
        Set(StockEntityAccount::ExchangeListPath, LR"(["SZSE"])");
        Set(StockEntityAccount::ExchangeCodeRulePath, LR"({"SZSE": "^(00|30)[0-9]{4}$"})");
        Set(StockEntityAccount::PriceTickRulePath, L"[{}]");
        Set(StockEntityAccount::VolUnitRulePath, L"[{}]");
    }
    void TearDown() override { ExchangeMgr::DeleteInstance(); }

    void Set(const std::wstring& path, const wchar_t* json) { stage.container->SetStoredJPath(path, J(json)); }
    void Control(const std::string& line) { accounttest::ControlTradeSim(sim, line); }
    Json::Value Book(const std::string& user) { return accounttest::TradeSimBook(sim, user); }

    // Files, opens and logs the account in; false when the login did not say "OK".
    template <class Kind>
    bool LogIn(const Handle<Kind>& account, const wchar_t* user, const wchar_t* kind)
    {
        account->GetTradeApi().SetLibrary(accounttest::TradeApiAccount::StandIn, L"");
        stage.manager->AddEntityAccount(account, NewEAccountID());
        account->ApplyCreationOptions(Json::Value(Json::objectValue));
        if (!account->Open()) return false;
        Json::Value login = J(LR"([{}, {"53": "b1", "58": "pw"}])");
        login[1u][L"67"] = kind;
        login[1u][L"249"] = user;
        const std::size_t before = stage.centre->Posts(EAccountStatusChangedMsg).size();
        account->Connect(login, Json::Value(address));
        const auto status = stage.centre->WaitFor(EAccountStatusChangedMsg, before + 1);
        if (status.size() != before + 1 || status.back()[L"NewStatus"] != Json::Value(L"OK")) return false;
        // The terminal's first full query after a login (the polling's auto-check starts with it).
        return account->RefreshAllData(J(LR"({"BlockMode": true})"));
    }
    // One tick of every live timer of the account (the timed tasks and the query pacing), after
    // the synthetic pushes it posted to itself since the last round, as the centre delivers them.
    void TickTimers(Veko::Account::BaseEntityAccount& account)
    {
        for (const std::uint32_t msgId : { EAccountRawPushMsg, EAccountRawPushMsg2 }) {
            const std::vector<Json::Value> posts = stage.centre->Posts(msgId);
            for (std::size_t i = delivered[msgId]; i < posts.size(); ++i) account.OnVekoNotify(msgId, posts[i], Json::Value());
            delivered[msgId] = posts.size();
        }
        const Json::Value timers = stage.time->GetTimers();
        for (const Json::Value& id : timers)
            account.OnVekoNotify(Veko::Interface::MsgTimerFired, accounttest::AccountTimeSvc::Tick(id.asString()),
                                 Json::Value());
    }
    // Sends a market order of the account and moves the clock and the account's timers until the
    // simulator holds the order finished and the account has booked `trades` trade details.
    template <class Kind>
    bool Trade(Exposed<Kind>& account, const std::string& user, const wchar_t* exchange, const wchar_t* code,
               const wchar_t* direction, int volume, std::size_t trades)
    {
        const Json::Value request = accounttest::MarketOrderRecords(exchange, code, direction, volume);
        const std::size_t orders = Book(user)[L"orders"].size();
        account.GetTradeApi().SendRequest(request, 6021);
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < until) {
            const Json::Value book = Book(user);
            const bool finished = book[L"orders"].size() == orders + 1 &&
                                  book[L"orders"][Json::ArrayIndex(orders)][L"156"] == Json::Value(L"3");
            const Json::Value booked = account.Trades();
            if (finished && booked.isArray() && booked.size() == trades + 1) return true;
            now += 1000;
            Control("time " + std::to_string(now));
            TickTimers(account);
            std::this_thread::yield();
        }
        std::wstring functions;
        for (const Json::Value& message : stage.centre->Posts(EAccountRawAnswerMsg))
            functions += JsonToFastText(message[L"RawContent"][0u]).substr(0, 60) + L" ";
        ADD_FAILURE() << "the order never finished or was not booked; answers: " << WideToUtf8(functions)
                      << " trades: " << testing::PrintToString(account.Trades())
                      << " timers: " << testing::PrintToString(stage.time->GetTimers())
                      << " book: " << testing::PrintToString(Book(user));
        return false;
    }

    accounttest::OnlineStage stage;
    Folder folder;
    simtest::SpawnedVksim sim { { "trade", "--clock", "manual", "--universe", (folder.path / "universe.json").string(),
                                  "--account", "ff:pw:9", "--account", "stk:pw:0" } };
    Handle<kindtest::RecordingQuotes> quotes { new kindtest::RecordingQuotes };
    std::wstring address;
    long long now { Morning };
    std::map<std::uint32_t, std::size_t> delivered;
};

TEST_F(KindsVksimTest, ANetForeignFuturesPositionFollowsTheSimulatorThroughAReversal)
{
    Handle<Exposed<ForFurEntityAccount>> account(new Exposed<ForFurEntityAccount>);
    ASSERT_TRUE(LogIn(account, L"ff", L"9"));
    struct Step {
        const wchar_t* direction;
        int lots;
        long long net;
    };
    long long traded = 0;
    std::size_t trades = 0;
    for (const Step& s : { Step { L"0", 2, 2 }, Step { L"1", 3, -1 }, Step { L"0", 1, 0 } }) {
        SCOPED_TRACE(s.net);
        ASSERT_TRUE(Trade(*account, "ff", L"NYMEX", L"CL2702", s.direction, s.lots, trades + 1));
        const Json::Value book = Book("ff");
        // The average of a position this step opened: its trades' volume-weighted price.
        const double average = accounttest::AveragePrice(book[L"trades"], Json::ArrayIndex(trades));
        trades = book[L"trades"].size();
        traded = NetLots(account->Trades(), 1, L"CL2702", L"113");
        const Json::Value positions = account->Positions();
        EXPECT_EQ(NetLots(positions, 1, L"CL2702"), s.net) << testing::PrintToString(positions);
        EXPECT_EQ(NetLots(book[L"positions"], 0, L"CL2702"), s.net);
        EXPECT_EQ(traded, s.net);
        // One net position at most, with the simulator's direction, volume and average.
        EXPECT_EQ(accounttest::NetPositionDisagrees(positions, book[L"positions"], average), "");
        // The broker's own answer agrees.
        ASSERT_TRUE(account->RefreshAllData(J(LR"({"BlockMode": true})")));
        EXPECT_EQ(NetLots(account->Positions(), 1, L"CL2702"), s.net);
    }
    // The sell of 3 against a long 2 destroyed it and opened a short 1: two messages.
    std::vector<std::wstring> events;
    for (const Json::Value& post : stage.centre->Posts(EAccountPositionChangedMsg))
        if (post.isMember(L"VolumeChanged")) events.push_back(post[L"VolumeChanged"].asString());
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(std::vector<std::wstring>(events.begin(), events.begin() + 3),
              (std::vector<std::wstring> { L"Created", L"Destroyed", L"Created" }));
}

TEST_F(KindsVksimTest, AStockBuyIsFoundByPollingAloneAndBookedOnceBesidePushes)
{
    Handle<Exposed<StockEntityAccount>> account(new Exposed<StockEntityAccount>);
    ASSERT_TRUE(LogIn(account, L"stk", L"0"));
    EXPECT_TRUE(account->ServerHasNoPush);
    const Json::Value info = account->GetContractInfo(J(LR"({"54": "SZSE", "63": "000651"})"));
    EXPECT_EQ(info[L"1008"], Json::Value(100));

    Control("pushes off");
    ASSERT_TRUE(Trade(*account, "stk", L"SZSE", L"000651", L"0", 100, 1));
    EXPECT_EQ(NetLots(account->Positions(), 1, L"000651"), 100) << testing::PrintToString(account->Positions());
    EXPECT_EQ(NetLots(Book("stk")[L"positions"], 0, L"000651"), 100);

    Control("pushes on");
    ASSERT_TRUE(Trade(*account, "stk", L"SZSE", L"000651", L"0", 100, 2));
    // More polling rounds find nothing new: each trade stays booked once.
    for (int i = 0; i < 5; ++i) {
        now += 1000;
        Control("time " + std::to_string(now));
        TickTimers(*account);
    }
    EXPECT_EQ(account->Trades().size(), 3u) << testing::PrintToString(account->Trades());
    EXPECT_EQ(NetLots(account->Positions(), 1, L"000651"), 200) << testing::PrintToString(account->Positions());
    EXPECT_EQ(NetLots(Book("stk")[L"positions"], 0, L"000651"), 200);
}

}  // namespace kindsvksim_test
