// BaseEntityAccount: one broker trading account driven through its platform's trade-API
// library. It keeps the account's identity, login and status records, options and the JSON
// caches of funds, orders, trade details, trade accounts, contracts and positions, its
// trade-API user (tradeApi), the dispatcher that paces its queries and the table of its
// blocking requests. The kinds specialise it through the kind hooks; the four contract hooks
// have no body here, so only a kind is ever made.
//
// This holds the account's state, accessors and hooks. Connection and log-in, the request
// operations and the answer dispatch build on it; until they do, those operations keep the
// interface's answers and the hooks that they call are empty.
//
// Threads: any thread calls the operations; answers come on the library's callback thread. Each
// lock is a counted critical section (re-entrant per thread). accountLock guards loginRecord,
// statusRecord, the six caches and resultCache; identityLock guards identity and
// identityAliases; optionsLock guards options; refreshThreadLock guards refreshThread. Option
// flags and numbers are atomics read without a lock. Getters hand out copies. LockOptions and
// UnlockOptions hold optionsLock between them and must run on one thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "entity/TListBuffer.h"
#include "gateway/ScriptTradeAPI.h"
#include "gateway/TradeApiOwnerI.h"
#include "gateway/TradeRequestDispatcher.h"
#include "manager/FiledEntityAccountI.h"
#include "manager/RefreshThread.h"
#include "manager/RequestWaitTable.h"
#include "sdk/matrix/CCSLock.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/MsgFilter.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Account {

// {"Type": "EAccountID", "Generator": "UUID", "Identity": a new GUID text}.
Json::Value NewEAccountID();
// Copies at most capacity - 1 characters and always ends the destination; the count copied.
std::size_t CopyWideBounded(wchar_t* destination, std::size_t capacity, const wchar_t* source);

class BaseEntityAccount : public virtual Interface::EntityAccountI,
                          public Kernel::MsgReceiver,
                          public virtual Kernel::MsgFilter,
                          public FiledEntityAccountI,
                          public TradeApiOwnerI {
public:
    BaseEntityAccount();
    ~BaseEntityAccount() override;

    // EntityAccountI: identity, records and options.
    Json::Value GetAccountID() override;
    Json::Value GetLoginInfo() override;
    Json::Value GetStatus() override;
    Json::Value GetOption(const std::wstring& key) override;
    void SetOption(const std::wstring& key, const Json::Value& value) override;
    void SetOptions(const Json::Value& value) override;
    Json::Value& LockOptions() override;
    void UnlockOptions() override;
    std::int32_t GetLogID() override { return logId; }

    // EntityAccountI: the caches.
    Json::Value GetData(const Json::Value& type, const Json::Value& parameters) override;
    Json::Value GetContracts(const Json::Value& parameters, const Json::Value& unused) override;
    Json::Value FindContract(const Json::Value& code) override;
    Json::Value GetFund(const Json::Value& parameters, const Json::Value& unused) override;
    // Selection null: the orders the filter matches; a selection without "CanBeCancelled": the
    // whole cache; with it: the matching orders whose cancellable state equals it.
    Json::Value GetOrders(const Json::Value& filter, const Json::Value& selection) override;
    // Null: the whole cache; {"OnlyPosData": true}: every record with "63"; else the matches.
    Json::Value GetPositions(const Json::Value& parameters) override;
    Json::Value GetTradeDetails(const Json::Value& parameters, const Json::Value& unused) override;
    Json::Value Invoke(const Json::Value& name, const Json::Value& argument, const Json::Value& second) override;
    bool IsSupported(const Json::Value&) override { return true; }
    Json::Value GetFeatures() override;
    Json::Value GetFeature(const std::wstring& name) override;

    // The manager's side.
    std::int32_t GetUserHandle() override { return tradeApi.GetUserHandle(); }
    int OnStepResponse(int response) override;
    // Another identity the account is known under (the manager's creation identity).
    void AddAccountID(const Json::Value& id) override;
    // Until the connection's own log-out joins: closes the trade-API user and clears loggedIn.
    Json::Value Logout(const Json::Value& unused) override;
    ScriptTradeAPI& GetTradeApi() override { return tradeApi; }

    // The trading date, "75" of the status record; empty until the log-in answer gave it.
    std::wstring GetTradingDate();
    // The manager's creation steps.
    void SetLoginRecord(const Json::Value& record);
    // Under accountLock: the dispatcher's copy of the options, then ApplyOptions.
    void ApplyCreationOptions(const Json::Value& options);

    // The kind hooks, in their order.
    virtual void SetLogger(std::int32_t logId, const std::wstring& logPath);
    virtual void OnQuoteData(const Json::Value& quote) { (void)quote; }
    virtual void OnPositionChanged(const Json::Value& trade) { (void)trade; }
    virtual void RecalcFrozenVolumes() {}
    virtual void OnLoginAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnFundAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnTradeAccountAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnTradeDetailAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnNewTradeAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnPositionAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnContractAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnOrderAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnOrderChangeAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnInsertOrderAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnCancelOrderAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnCommissionRateAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnMarginRateAnswer(const Json::Value& answer) { (void)answer; }
    virtual void OnOpenTradeInfo(const Json::Value& answer) { (void)answer; }
    virtual bool OnOrderPush(const Json::Value& push)
    {
        (void)push;
        return false;
    }
    virtual bool OnTradePush(const Json::Value& push)
    {
        (void)push;
        return false;
    }
    virtual void OnAnswer57002(const Json::Value& answer) { (void)answer; }
    virtual void OnConnectError(const Json::Value& answer) { (void)answer; }
    virtual void OnAnswer56084(const Json::Value& answer) { (void)answer; }
    // The contract hooks of the kinds.
    virtual STKPTR FindSTKPTR(const Json::Value& contractKey) = 0;
    virtual Json::Value FindContractByKey(const STKPTR& instrument, bool withInformation) = 0;
    virtual Json::Value GetContractInfo(const Json::Value& contractKey) = 0;
    virtual Json::Value GetPositionKey(const Json::Value& record)
    {
        (void)record;
        return {};
    }
    virtual bool MatchPositionKey(const Json::Value& key, const Json::Value& other)
    {
        (void)key, (void)other;
        return false;
    }
    virtual Json::Value EnumContractByCode(const std::wstring& code) = 0;
    virtual bool PreDispatchAnswer(int function, const Json::Value& answer)
    {
        (void)function, (void)answer;
        return false;
    }
    void RefreshAll(Utility::Handle<RefreshThread> thread) override { (void)thread; }
    virtual bool IsMatchedProduct(const Json::Value& argument)
    {
        (void)argument;
        return false;
    }
    virtual bool GroupPositionVolumeByToday(const Json::Value& filter, std::int64_t& today, std::int64_t& total,
                                            std::int64_t& todayCount, std::int64_t& totalCount)
    {
        (void)filter, (void)today, (void)total, (void)todayCount, (void)totalCount;
        return false;
    }
    // Reads the option table into the flags and numbers; a missing or mistyped member takes
    // the table's default.
    virtual void ApplyOptions(const Json::Value& options);
    virtual void OnContractsUpdated() {}

    // Option flags, in their order.
    std::atomic<bool> AllowFilterPush { false };
    std::atomic<bool> StrongConsistencyPush { false };
    std::atomic<bool> EmuPushByQuery { false };
    std::atomic<bool> EmuPushOnTestAcount { true };
    std::atomic<bool> RefreshAfterUnknownTrade { false };
    std::atomic<bool> ServerHasNoPush { false };
    std::atomic<bool> billingEnabled { false };
    std::atomic<bool> StepCompatibility { false };
    // Option numbers, in their order (milliseconds for delays and intervals).
    std::atomic<std::int32_t> BatchQueryCountT { 200 };
    std::atomic<std::int32_t> BatchQueryCountO { 200 };
    std::atomic<std::int32_t> CheckNewOrderDelay { 500 };
    std::atomic<std::int32_t> CheckExistOrderDelay { 1000 };
    std::atomic<std::int32_t> AutoQueryMoneyDelay { 2000 };
    std::atomic<std::int32_t> AutoCheckInterval { 10000 };
    std::atomic<std::int32_t> CheckNewTradeDetailDelay { 500 };
    // 3000 until options are applied, whose default is 5000.
    std::atomic<std::int32_t> BackgroundRefreshDelay { 3000 };

protected:
    // Under accountLock: the members of a cache that `keep` accepts, as an array.
    template <class Keep>
    Json::Value SelectFromCache(const Json::Value& cache, Keep keep);

    ScriptTradeAPI tradeApi;
    std::set<Json::Value> identityAliases;
    Json::Value identity;
    Matrix::CCSLock identityLock;
    Json::Value loginRecord { Json::objectValue };
    Json::Value statusRecord { Json::objectValue };
    std::map<Json::Value, Json::Value> resultCache;
    std::atomic<bool> loggedIn { false };
    RequestWaitTable blockTable;
    TradeRequestDispatcher dispatcher { *this };
    std::int32_t logId { 1000 };
    std::wstring logPath;
    Utility::Handle<RefreshThread> refreshThread;
    Matrix::CCSLock refreshThreadLock;
    Json::Value fundCache;
    Json::Value orderCache;
    Json::Value tradeDetailCache;
    Json::Value tradeAccountCache;
    Json::Value contractCache;
    Json::Value positionCache;
    // Raw trade and order records; the third is kept as the accounts always had it.
    TListBuffer tradeBuffer;
    TListBuffer orderBuffer;
    TListBuffer spareBuffer;
    Matrix::CCSLock accountLock;
    Json::Value options;
    Matrix::CCSLock optionsLock;
    Matrix::CCSLock connectLock;
};

}  // namespace Veko::Account
