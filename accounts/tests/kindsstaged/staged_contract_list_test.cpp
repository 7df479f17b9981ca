// A contract-list account in a process with the staged ZRSvc, ZRCom and ZRData, whose quote
// session is logged in to the quote simulator on 127.0.0.1: the account's contracts, from the
// trade simulator behind the same quote server or delivered by the trade-API stand-in's script,
// map to the quote data's instruments through the real FindStock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <thread>

#include "../support/HoldsWithin.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "../support/StagedQuoteSession.h"
#include "entity/kinds/ContractListEntityAccount.h"
#include "manager/EntityAccountMgr.h"
#include "manager/ExchangeMgr.h"
#include "platform/module.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/JsonConvert.h"
#include "steptrade/step_script.h"

namespace stagedkindstest {
namespace {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Account::ContractListEntityAccount;
using Veko::Utility::Handle;

// Brings up a quote session and a filed account, lets contracts arrive, then checks the account's
// tables in both directions, from contract key to instrument and back. Each test calls Start
// first, since the account can only map contracts once the session and the exchange table are
// there. Results arrive asynchronously, so the tests poll with HoldsWithin before they read.
// WatchedAccount and RebuiltWatch observe the same rebuilt message from two ends: the watch
// collects the ids it carries, and the account counts the data handed back to it.
constexpr const wchar_t* StandIn = L"VKTradeAPI_Sim.dll";

Json::Value JsonOf(const wchar_t* text) { return ParseJsonText(text); }

using accounttest::HoldsWithin;

class WatchedAccount : public ContractListEntityAccount {
public:
    // The flag is shared, not a plain member, so whoever copied the pointer can still read it
    // after the account has been destroyed.
    ~WatchedAccount() override { *gone = true; }
    void Recycle(std::uint32_t msgId, void* data) override
    {
        // Only the rebuilt message with data counts. The base call must still follow for every
        // message, because the override replaces the base class's own recycling.
        if (msgId == EAccountContractDBRebuiltMsg && data) ++recycled;
        ContractListEntityAccount::Recycle(msgId, data);
    }
    std::shared_ptr<std::atomic<bool>> gone { std::make_shared<std::atomic<bool>>(false) };
    // Atomic because a test polls it while another thread may be raising it.
    std::atomic<int> recycled { 0 };
};

// The ids that 50001 carried, as a receiver of the high-performance centre sees them.
class RebuiltWatch : public Veko::Kernel::MsgHandler {
public:
    // The id is copied under the lock, so nothing kept here points into the message's data once
    // the handler has returned and the data is recycled.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&) override
    {
        if (msgId != ContractListEntityAccount::EAccountContractDBRebuiltMsg || !data) return;
        std::lock_guard guard(m_lock);
        m_ids.push_back(*static_cast<const Json::Value*>(data));
    }
    // Returns a copy, so a caller can walk the ids without holding the lock while further messages
    // come in.
    std::vector<Json::Value> Ids()
    {
        std::lock_guard guard(m_lock);
        return m_ids;
    }

private:
    std::mutex m_lock;
    std::vector<Json::Value> m_ids;
};

class StagedContractListTest : public ::testing::Test {
protected:
    // The simulator with `extra` options, the quote session logged in with every name table.
    void Start(const std::vector<std::string>& extra)
    {
        // A fatal assertion only leaves the function it stands in; the wrapper makes Start stop as
        // well, so no account is filed on a session that failed.
        ASSERT_NO_FATAL_FAILURE(StartTradingQuoteSession(installation, simulator, session, extra, { 2000, 2100, 2200, 2300, 2400 }));
        ASSERT_NO_FATAL_FAILURE(FileStagedAccount(
            installation, manager, account, createdId,
            LR"({"SHFE": [2000], "DCE": [2100], "CZCE": [2200], "CFFEX": [2300], "INE": [2400]})"));
        // Shows that the exchange table has taken in the mapping filed above before any contract
        // is looked up through it.
        ASSERT_EQ(Veko::Account::ExchangeMgr::Instance().GetMarkets(L"INE"), std::vector<int> { 2400 });
    }
    // Runs after a failed assertion too, so a test may stop at any point and still have its
    // account dropped.
    void TearDown() override { DropStagedAccount(manager, account, createdId); }

    std::wstring TradeAddress() { return StagedTradeAddress(installation); }
    // Waits for the first contract and gives false if none comes in time. It does not wait for a
    // complete list.
    bool HasContracts()
    {
        return HoldsWithin([&] { return !account->GetContractMap().empty(); });
    }

    // Members are destroyed in reverse order: the account and manager handles go before the
    // session, the session before the simulator, and the installation last.
    frametest::StagedInstallation installation { "accounts_kinds_staged", { "ZRCom", "ZRData" } };
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Account::EntityAccountMgr> manager { new Veko::Account::EntityAccountMgr };
    Handle<WatchedAccount> account { new WatchedAccount };
    // Filing and dropping both use this id, so TearDown removes exactly the account that Start
    // filed.
    const Json::Value createdId { Veko::Account::NewEAccountID() };
};

TEST_F(StagedContractListTest, EveryContractOfTheTradeSimulatorMapsToItsInstrument)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    const Json::Value login = JsonOf(LR"([{}, {"67": "8", "53": "b1", "249": "demo", "58": "demo"}])");
    account->Connect(login, Json::Value(TradeAddress()));
    ASSERT_TRUE(HoldsWithin([&] { return account->GetStatus()[L"ConnectStatus"] == Json::Value(L"OK"); }))
        << JsonToFastText(account->GetStatus());
    // The watch counts from here, while the account's counter has run since construction. A
    // rebuild before this point would set the two apart and fail the check for 1 and 1.
    Handle<RebuiltWatch> watch(new RebuiltWatch);
    watch->AddHPMsg(ContractListEntityAccount::EAccountContractDBRebuiltMsg);
    account->Request(Json::Value(6018), JsonOf(L"[{}]"), Json::Value());
    ASSERT_TRUE(HasContracts());
    ASSERT_TRUE(HoldsWithin([&] { return watch->Ids().size() == 1u && account->recycled == 1; }));
    // A log-out drops every registration; the next log-in makes the account's own again.
    account->Logout(Json::Value());
    ASSERT_TRUE(account->Open());
    account->Connect(login, Json::Value(TradeAddress()));
    ASSERT_TRUE(HoldsWithin([&] { return account->GetStatus()[L"ConnectStatus"] == Json::Value(L"OK"); }));
    // This rebuild is asked for by message, not by a contract request, so it depends on the
    // account's registration being in place again.
    PostHPMsg(ContractListEntityAccount::MsgRebuildContractDB, nullptr, nullptr, {});
    ASSERT_TRUE(HoldsWithin([&] { return watch->Ids().size() == 2u && account->recycled == 2; }))
        << watch->Ids().size() << " " << account->recycled;
    for (const Json::Value& id : watch->Ids()) EXPECT_EQ(id, account->GetAccountID());
    // The watch is taken off the message before its handle goes out of scope.
    watch->RemoveAllMsgs();

    // A copy of the table, nested as exchange, then contract key, then instrument.
    const auto keys = account->GetContractDB().GetKeyToInstrument();
    std::size_t contracts = 0;
    for (const auto& [exchange, onExchange] : keys)
        for (const auto& [key, instrument] : onExchange) {
            ++contracts;
            // An unmatched contract has MarketID -1, so this fails for any contract without an
            // instrument.
            EXPECT_GE(instrument.MarketID, 2000) << JsonToFastText(key);
        }
    // Equal totals show that no listed contract was lost on the way into the table; the lower
    // bound below keeps a nearly empty list from passing.
    EXPECT_EQ(contracts, account->GetContractMap().size());
    EXPECT_GT(contracts, 10u);
    EXPECT_EQ(account->GetContractDB().GetMarketIDs(), (std::set<int> { 2000, 2100, 2200, 2300, 2400 }));

    // With true the lookup gives the contract's record, here read for its field "244"; with false
    // it gives only the key.
    const Json::Value rebar = account->FindContractByKey(STKPTR(2000, L"rb2701"), true);
    EXPECT_EQ(rebar[L"244"], Json::Value(L"10")) << JsonToFastText(rebar);
    // The key's code is in capitals, yet the result carries the quote data's own spelling, rb2701.
    EXPECT_EQ(account->FindSTKPTR(JsonOf(LR"({"54": "SHFE", "63": "RB2701"})")).VKCode, L"rb2701");

    // The simulator's commission rates land in the table and in the contract records of the
    // next contract list.
    account->Request(Json::Value(6078), JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701"}])"), Json::Value());
    const Json::Value contract = JsonOf(LR"({"54": "SHFE", "63": "rb2701"})");
    // The rates must be in the table before the list is requested again, since the new list's
    // records take them from there.
    ASSERT_TRUE(HoldsWithin([&] { return account->GetExtData(Json::Value(L"CommissionRate"), contract).isObject(); }));
    account->Request(Json::Value(6018), JsonOf(L"[{}]"), Json::Value());
    const Json::Value commission = account->GetExtData(Json::Value(L"CommissionRate"), contract);
    ASSERT_TRUE(HoldsWithin([&] {
        // Fetched anew each round, because the record is replaced when the new list arrives. Only
        // the presence of each rate field is checked, not its value.
        const Json::Value info = account->GetContractInfo(JsonOf(LR"({"54": "SHFE", "63": "RB2701"})"));
        for (const std::wstring& name : commission.getMemberNames())
            if (!info.isMember(name)) return false;
        return true;
    }));
}

TEST_F(StagedContractListTest, AScriptedOptionCodeWithDashesFindsTheQuoteInstrument)
{
    ASSERT_NO_FATAL_FAILURE(Start({ "--panels" }));
    // There is no Connect in this test: the contract list is handed straight to the account's user
    // handle by the exported function below.
    account->GetTradeApi().SetAddress(L"TRADEIP", L"script:");
    // GetModuleHandleW finds only a library that is already loaded. Taking the type from the
    // declared function keeps the cast in step with its signature.
    const auto deliver = reinterpret_cast<decltype(&StepScript_Deliver)>(
        ::GetProcAddress(::GetModuleHandleW(StandIn), "StepScript_Deliver"));
    ASSERT_TRUE(deliver);
    // The first element is the answer's head, naming function 6018; the two after it are
    // contracts, one with dashes in its code and one without.
    ASSERT_EQ(deliver(account->GetUserHandle(), R"([{"1":"0","3":"6018"},{"54":"SHFE","63":"au2704-C-580","244":"1000"},
        {"54":"SHFE","63":"rb2701","244":"10"}])"),
              0);
    ASSERT_TRUE(HasContracts());

    const Json::Value key = JsonOf(LR"({"54": "SHFE", "63": "AU2704-C-580"})");
    // The dashed code takes this path: au2704-C-580 is listed, AU2704-C-580 is its key, and
    // au2704C580 is the instrument found.
    const STKPTR option = account->FindSTKPTR(key);
    EXPECT_EQ(option.MarketID, 2000);
    EXPECT_EQ(option.VKCode, L"au2704C580");
    // Taken after the lookup, so it shows that finding the option did not fill in this direction
    // of the table.
    const auto keys = account->GetContractDB().GetKeyToInstrument();
    EXPECT_EQ(keys.at(L"SHFE").at(key).MarketID, -1) << "the listed contract's entry stays unmatched";
    // The two directions differ for this contract: the way back from the instrument leads to the
    // dashed key, although the key's own entry still says -1.
    EXPECT_EQ(account->GetContractDB().GetInstrumentToKey().at(2000).at(option), key);
    EXPECT_EQ(account->FindContractByKey(option, false), key);
    EXPECT_EQ(account->FindContractByKey(option, true)[L"244"], Json::Value(L"1000"));
    // The contract without dashes is the counterpart: its entry was matched directly.
    EXPECT_EQ(keys.at(L"SHFE").at(JsonOf(LR"({"54": "SHFE", "63": "RB2701"})")).VKCode, L"rb2701");
}

}  // namespace
}  // namespace stagedkindstest
