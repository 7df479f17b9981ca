// BaseEntityAccount: one broker trading account driven through its platform's trade-API
// library. It keeps the account's identity, login and status records, options and the JSON
// caches of funds, orders, trade details, trade accounts, contracts and positions, its
// trade-API user (tradeApi), the dispatcher that paces its queries and the table of its
// blocking requests. The kinds specialise it through the kind hooks; the four contract hooks
// have no body here, so only a kind is ever made.
//
// Open, Connect, Login, Logout and MarkDead bring it online and take it off (AccountConnection.cpp);
// every answer passes STEPRequestCallBack (AnswerDispatch.cpp); the login answer starts the timed
// tasks, which the time service's ticks run through OnVekoNotify (TimedTasks.cpp). Logout and the
// destructor stop and delete every timer the account made.
//
// Threads: any thread calls the operations; answers come on the library's callback thread, timer
// ticks, raw pushes and the cloud's results and pushes on the normal centre's workers (through the message handler, whose lock is
// held during a delivery: no delivery waits for a thread that detaches the account). Each lock is
// a counted critical section (re-entrant per thread). accountLock guards loginRecord,
// statusRecord, the six caches, resultCache, the timed-task table, the watch list, the re-check
// set and the timer ids but conditionOrderTimerId (under movingStopLock, with the condition-order
// locks described at their fields); identityLock guards identity and identityAliases; optionsLock guards options;
// refreshThreadLock guards refreshThread; subscriberLock guards quoteSubscriber; pendingLock the
// three pending-request maps (held across a Request's send, so no answer comes before its
// request is filed; so accountLock, when held, comes before pendingLock, and pendingLock before
// the trade-API user's lock and the billing hand-off's); terminalInfoLock guards terminalInfo;
// awaitLock the answers awaited and those that came before their send was noted (taken last,
// also under the trade-API user's lock, where the send listener runs).
// connectLock serialises Connect and Logout, which take the others one
// at a time inside it; nothing asks for connectLock while it holds another lock of the account.
// Option flags and numbers are atomics read without a lock. Getters hand out copies. LockOptions
// and UnlockOptions hold optionsLock between them and must run on one thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "entity/ListedContractIndex.h"
#include "entity/TListBuffer.h"
#include "entity/books/AveragePrices.h"
#include "entity/books/BookRecords.h"
#include "entity/positions/PositionRecord.h"
#include "entity/positions/TradeDetailIndex.h"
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
#include "sdk/window/QuoteSubscriber.h"

namespace Veko::Account {

// {"Type": "EAccountID", "Generator": "UUID", "Identity": a new GUID text}.
Json::Value NewEAccountID();
// Copies at most capacity - 1 characters and always ends the destination; the count copied.
std::size_t CopyWideBounded(wchar_t* destination, std::size_t capacity, const wchar_t* source);
// The billing unit's name of an identity: MD5 of its compact JSON text in UTF-16LE, as 32
// upper-case hexadecimal digits.
std::wstring IdentityDigest(const Json::Value& identity);

class BaseEntityAccount : public virtual Interface::EntityAccountI,
                          public Kernel::MsgReceiver,
                          public virtual Kernel::MsgFilter,
                          public FiledEntityAccountI,
                          public TradeApiOwnerI {
public:
    // The account's quote subscription: forwards each quote push to the owner's OnQuoteData
    // while the owner is set. The owner is read and called under the subscriber's lock, so that
    // clearing it waits for a running call and none comes after.
    class MyQuoteSubscriber : public Kernel::QuoteSubscriber {
    public:
        void OnQuoteUpdate(const QuotePush* push, const Json::Value& flags) override;
        void SetOwner(BaseEntityAccount* owner);

    private:
        BaseEntityAccount* m_owner { nullptr };
        Matrix::CCSLock m_ownerLock;
    };

    BaseEntityAccount();
    ~BaseEntityAccount() override;

    // EntityAccountI: the connection.
    // Creates the trade-API user and files the account under it with the manager.
    bool Open() override;
    // Subscribes, takes the KeyElements identity, points the user at the address and sends 6011;
    // true at once while logged in, false for a login record without "67", "53" and "249".
    Json::Value Connect(const Json::Value& login, const Json::Value& address) override;
    // Sends the "PlatformInfo" option as 10100 first, when there is one.
    Json::Value Login(const Json::Value& login, const Json::Value& address) override;
    void MarkDead() override;

    // EntityAccountI: identity, records and options.
    Json::Value GetAccountID() override;
    Json::Value GetLoginInfo() override;
    Json::Value GetStatus() override;
    Json::Value GetStatusMember(const std::wstring& name) override;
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
    Json::Value FindListedContract(const std::wstring& exchange, const std::wstring& code, bool last) override;
    Json::Value FindListedContractMember(const std::wstring& exchange, const std::wstring& code, bool last,
                                         const wchar_t* name) override;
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
    // The terminal's information for the brokers' supervision, merged into `info` (its own
    // members stay, same-named ones are replaced). Collected once through the library; false,
    // with `info` unchanged, while the library fails (the next call tries again).
    bool QueryTransparentInfo(Json::Value& info) override;

    // EntityAccountI: the requests (Requests.cpp).
    // Sends one STEP request: a cancellation completed from the order book, a trade-detail query
    // flagged, a rate query already in flight answered with its send result; the request is
    // filed as in flight. The options are not read. A function that is no positive 32-bit
    // integer, or a request that is neither null nor an array, is refused ("1" "-2").
    Json::Value Request(const Json::Value& function, const Json::Value& parameters, const Json::Value& options) override;
    Json::Value InsertOrder(const Json::Value& parameters, const Json::Value& options) override;
    Json::Value CancelOrder(const Json::Value& parameters, const Json::Value& options) override;
    // A paced query by name ("Contract", "Fund", "Order", "Position", "TradeDetail") or by
    // positive function number through the dispatcher, whose timer runs while queries wait.
    // Any other type is refused with {"Result": -2}.
    Json::Value RefreshData(const Json::Value& type, const Json::Value& parameters, const Json::Value& options) override;
    // False while logged out; {"BlockMode": true} refreshes on this thread, anything else on the
    // refresh thread, one at a time.
    bool RefreshAllData(const Json::Value& parameters) override;
    // The trade accounts whose "54" and "168" equal the filter's and whose "119" does or is
    // missing on either side; a null filter gives the whole cache.
    Json::Value GetTradeAccounts(const Json::Value& filter) override;
    // 6120 and 6101 for a caller's record, with "52" and "161" of its first trade account; null
    // and nothing sent without one.
    Json::Value RequestStock7026(const Json::Value& record) override;
    Json::Value RequestStock65(const Json::Value& record) override;
    // The function with no parameters; waits for its answer at most 5000 ms and returns the
    // send result either way.
    Json::Value SendBlocking(int function);
    // Files the order's position in orderCache for the next existing-order check; nothing for an
    // empty number or an order the book does not hold.
    void MarkOrderForRecheck(const std::wstring& orderNo);

    // The manager's side.
    std::int32_t GetUserHandle() override { return tradeApi.GetUserHandle(); }
    // The library's answer read into an array and dispatched; -1 when it reads as nothing.
    int OnStepResponse(int response) override;
    // Another identity the account is known under (the manager's creation identity); AddAlias.
    void AddAccountID(const Json::Value& id) override { AddAlias(id); }
    // Stops the refresh thread, the subscription, the messages and the timers, forgets the
    // requests in flight, closes the trade-API user and says "Failed". Always true.
    Json::Value Logout(const Json::Value& unused) override;
    ScriptTradeAPI& GetTradeApi() override { return tradeApi; }

    // The answer dispatch: settles the request the answer closes, lets the kind hooks handle
    // it, caches it and broadcasts it as 58007020. Always 0.
    int STEPRequestCallBack(Json::Value answer);
    // The message filter: 58007122, 58007121, 58007123, 58007124 and 58007020 are delivered (1)
    // when their "AccountID" equals this account's id, dropped (-1) otherwise.
    std::vector<std::uint32_t> GetFilteredMsgIds() override;
    std::int32_t FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    // Raw pushes for this account, the time service's ticks and the cloud's messages.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    // Posts 58007122 {old id, new id} and files the new id among the aliases.
    void Rename(const Json::Value& newId);
    void AddAlias(const Json::Value& id);
    // A handle copy of the quote subscriber; empty while there is none.
    Utility::Handle<MyQuoteSubscriber> GetQuoteSubscriber();

    // EntityAccountI: the cloud condition orders (cloud/ConditionOrders.cpp). Each request goes
    // through the cloud service, whose result comes back as 58007103; without the service, a
    // cloud login, the account's binding or the condition-order address nothing is sent. The
    // texts returned are always empty.
    std::wstring AddHttpRequest(const std::wstring& operation, const Json::Value& body, const std::wstring& suffix,
                                const Json::Value& parameters, std::int32_t window) override;
    // Copies of the live, deleted (deleted) or server (raw) records, those the filter matches
    // when it is not null; null when none matches, and always for raw and deleted together.
    Json::Value GetConditionOrders(const Json::Value& filter, bool deleted, bool raw) override;
    // Forgets the live and deleted lists and the moving stops and asks for page 1 of both
    // types. Always false.
    bool RefreshConditionOrders() override;
    // Condition id -1: page `page` of the type's list; else that one order.
    std::wstring QueryConditionOrders(const std::wstring& type, std::int32_t conditionId, std::int32_t page,
                                      std::int32_t window) override;
    // Asks for the current stop prices of the moving stops and keeps the 10 s poll timer while
    // there are any; stops the timer when there are none. True while the timer runs.
    bool PollMovingStops();
    void AddPendingCloudRequest(const std::wstring& requestId);
    // The cloud's answer to a request of this account, by its kind (cloud/ConditionOrderResults.cpp).
    void ApplyConditionOrderResult(std::int32_t kind, const std::wstring& content);
    // A cloud push (58007118) about the status of a condition order.
    void ApplyConditionOrderPush(const Json::Value& payload);

    // The trading date, "75" of the status record; empty until the log-in answer gave it.
    std::wstring GetTradingDate();
    // The manager's creation steps.
    void SetLoginRecord(const Json::Value& record);
    // Under accountLock: the dispatcher's copy of the options, then ApplyOptions.
    void ApplyCreationOptions(const Json::Value& options);

    // The kind hooks, in their order.
    virtual void SetLogger(std::int32_t logId, const std::wstring& logPath);
    // With ServerHasNoPush: a quote of a watched order's instrument whose prices show that the
    // order may have traded marks the trade-detail check due (NoPushPolling.cpp). Called on a
    // worker of the high-performance centre.
    virtual void OnQuoteData(const QuotePush& quote);
    // Applies the trade (under accountLock) to the position it opens or closes, or files a new
    // one, and posts 58007124 (positions/Positions.cpp).
    virtual void OnPositionChanged(const Json::Value& trade);
    // What the full answers that came after a trade's report hold of it, while its synthetic
    // push is on its way through the centre.
    struct TradeInFlight {
        bool detailBooked { false };
        bool heldByPositions { false };
    };
    // The trade's stage, forgotten; nothing when no synthetic push of it is on its way. A trade
    // no position answer holds yet has the positions read again.
    std::optional<TradeInFlight> TakeTradeInFlight(const Json::Value& trade);
    // A full trade-detail answer was filed: the trades on their way that it holds are booked.
    void NoteTradeAnswerOfTradesInFlight();
    // A position answer is being filed: the broker answered it after reporting the trades on
    // their way, so it holds them; their details are booked now, for its split to see them.
    void NotePositionAnswerOfTradesInFlight();
    // Every position's frozen and available volumes anew from the working orders.
    virtual void RecalcFrozenVolumes();
    // Sets the status from the 6011 or 6095 answer; a success starts the timed tasks.
    virtual void OnLoginAnswer(Json::Value& answer);
    // Fills `output` with what the answer is broadcast as.
    // "101" of the fund's first record recomputed from the positions and the latest quotes
    // (FundAndTradeAnswers.cpp).
    virtual void OnFundAnswer(Json::Value& output, Json::Value& answer);
    virtual void OnTradeAccountAnswer(Json::Value& answer);
    // Keeps the header and the ordinary trades ("7013" "0"), and answers with them.
    virtual void OnTradeDetailAnswer(Json::Value& answer);
    virtual void OnNewTradeAnswer(Json::Value& answer);
    // The positions anew; on the exchanges that close today's volume apart each splits into
    // its earlier and today's part (PositionAndOrderAnswers.cpp).
    virtual void OnPositionAnswer(Json::Value& answer);
    virtual void OnContractAnswer(Json::Value& answer);
    // The orders anew, the watch rebuilt and, with ServerHasNoPush, the auto-check timer.
    virtual void OnOrderAnswer(Json::Value& answer);
    // Each changed order handled as an order push.
    virtual void OnOrderChangeAnswer(Json::Value& answer);
    virtual void OnInsertOrderAnswer(Json::Value& answer);
    virtual void OnCancelOrderAnswer(Json::Value& answer);
    virtual void OnCommissionRateAnswer(Json::Value& answer) { (void)answer; }
    virtual void OnMarginRateAnswer(Json::Value& answer) { (void)answer; }
    virtual void OnOpenTradeInfo(Json::Value& answer);
    virtual bool OnOrderPush(Json::Value& push);
    virtual bool OnTradePush(Json::Value& push);
    virtual void OnAnswer57002(Json::Value& answer) { (void)answer; }
    // 57003: the link is gone; "Failed" and 58007125 {ErrorCode, ErrorMsg}.
    virtual void OnConnectError(Json::Value& answer);
    virtual bool OnAnswer56084(Json::Value& answer);
    // The contract hooks of the kinds.
    virtual STKPTR FindSTKPTR(const Json::Value& contractKey) = 0;
    virtual Json::Value FindContractByKey(const STKPTR& instrument, bool withInformation) = 0;
    virtual Json::Value GetContractInfo(const Json::Value& contractKey) = 0;
    // GetContractInfo(contractKey)[name], null without it; a kind that keeps the records reads
    // the member there, without a copy of the whole record.
    virtual Json::Value ContractInfoMember(const Json::Value& contractKey, const wchar_t* name);
    virtual Json::Value GetPositionKey(const Json::Value& record);
    virtual bool MatchPositionKey(const Json::Value& key, const Json::Value& other);
    virtual Json::Value EnumContractByCode(const std::wstring& code) = 0;
    virtual bool PreDispatchAnswer(int function, const Json::Value& answer)
    {
        (void)function, (void)answer;
        return false;
    }
    // A contract (6018, then OnContractsUpdated) or trade-account (6040) answer from outside.
    void SetQueryResult(const Json::Value& function, const Json::Value& result) override;
    // Orders, trade details, positions and fund, each a blocking query; a thread asked to stop
    // ends it before the next one.
    void RefreshAll(Utility::Handle<RefreshThread> thread) override;
    virtual bool IsMatchedProduct(const Json::Value& argument)
    {
        (void)argument;
        return false;
    }
    // Sums "137" of the positions the filter gives; the base keeps no today's volumes.
    virtual bool GroupPositionVolumeByToday(const Json::Value& filter, std::int64_t& today, std::int64_t& total,
                                            std::int64_t& todayCount, std::int64_t& totalCount);
    // Reads the option table into the flags and numbers; a missing or mistyped member takes
    // the table's default.
    virtual void ApplyOptions(const Json::Value& options);
    virtual void OnContractsUpdated() {}
    // Registers a kind's own message numbers on the handler; run again by Connect, which
    // attaches a new handler after a log-out dropped every registration.
    virtual void AddKindMsgs() {}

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
    // How long an answer may take before the link counts as lost ("AnswerTimeout", ms).
    std::atomic<std::int32_t> AnswerTimeout { 10000 };

    // The position cache holds a position after its header.
    bool HasPositions();
    // Files a working order for the no-push watch, once per order number.
    void WatchWorkingOrder(const Json::Value& order);
    // WatchWorkingOrder for an order that enters or changes in the books; an instrument new to
    // the watch joins the quote subscription at once, since the watch sees only its quotes.
    void WatchBookedOrder(const Json::Value& order);

    // The timed tasks: a task marked due runs at the next tick of its timer, once however
    // often it was marked.
    using TaskRoutine = void (BaseEntityAccount::*)();
    // Binds the task to a new periodic timer, replacing its earlier one.
    void StartTimedTask(TaskRoutine task, std::int32_t intervalMs);
    void MarkTaskDue(TaskRoutine task);
    void RunDueTasks(const Json::Value& timerId);
    void QueryFundTask();
    void BackgroundRefreshTask();
    // The no-push polling's tasks (NoPushPolling.cpp): 6016 from the query cursor, 6020 from
    // the last order's cursor, and 6020 over ranges of the re-check set, which it empties.
    void CheckNewTradeDetails();
    void CheckNewOrders();
    void CheckExistingOrders();
    void ClearRecheckSet();
    // The watch anew from orderCache's working orders.
    void RebuildWatchList();

protected:
    struct TimedTask {
        TaskRoutine task { nullptr };
        Json::Value timerId;
        bool due { false };
    };
    // One entry of the working-order watch.
    struct WatchedOrder {
        STKPTR instrument;
        std::int32_t price { 0 };
        wchar_t direction { L'0' };
    };

    // 58007123 {"AccountID", "DataType"}.
    void PostDataUpdated(const wchar_t* dataType);
    // PostToNormalCentre: PostJsonMsgMove on the normal centre with the message handler as sender.
    void PostAccountMsg(std::uint32_t msgId, Json::Value payload);
    // Under accountLock: stops and deletes every timer the account made and forgets them.
    void DropTimers();
    // The cloud rows of the handler: true when msgId is one of them.
    bool OnCloudNotify(std::uint32_t msgId, const Json::Value& payload);
    // The third step of a timer tick: the moving-stop poll, or the stop of its idle timer.
    void OnMovingStopTick(const Json::Value& timerId);
    // Results still on their way are not applied after a logout.
    void ForgetCloudRequests();
    // Unsubscribes the quote subscriber, clears its owner and lets it go.
    void ReleaseQuoteSubscriber();
    // The receiver's handler, attached or detached, and kept as the sender of the posts.
    void AttachAccountHandler();
    void DetachAccountHandler();
    // Under accountLock: the members of a cache that `keep` accepts, as an array.
    template <class Keep>
    Json::Value SelectFromCache(const Json::Value& cache, Keep keep);

    // Every request the library was given has its answer awaited: one that does not come
    // within AnswerTimeout, or a send that failed on a logged-in link, fails the link as a lost
    // connection does (AnswerDeadlines.cpp). The deadlines are checked at each timer tick, and a
    // logged-in account's timed tasks tick every few seconds.
    class AnswerWatch : public ScriptTradeAPI::SendListener {
    public:
        explicit AnswerWatch(BaseEntityAccount& owner) : m_owner(owner) {}
        void OnRequestSent(int functionNo, const Json::Value& result) override;

    private:
        BaseEntityAccount& m_owner;
    };
    // The answer of a numbered request came.
    void NoteAnswerCame(const std::wstring& number);
    // Fails the link when an awaited answer is past its deadline.
    void CheckAnswerDeadlines();
    void ForgetAwaitedAnswers();
    // As a 57003 of the library: "Failed", 58007125 and the broadcast; nothing unless logged in.
    void FailLink(const std::wstring& why);

    ScriptTradeAPI tradeApi;
    AnswerWatch answerWatch { *this };
    std::map<std::wstring, std::chrono::steady_clock::time_point> awaitedAnswers;
    std::set<std::wstring> earlyAnswers;
    std::mutex awaitLock;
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
    // Moves, under accountLock, each time tradeDetailCache is replaced (RebuildTradeBuffer and
    // the clearing); appended records leave it.
    std::uint64_t tradeDetailCacheGeneration { 0 };
    // tradeDetailCache's records by exchange and contract, under accountLock with it.
    TradeDetailIndex tradeDetailIndex;
    // Its records by order number, under accountLock with it; synced when prices are averaged.
    TradeRowsByOrder tradeRowsByOrder;
    Json::Value tradeAccountCache;
    // Every change is followed by OnContractsUpdated: the contract-list kinds keep its keys
    // for their map-only rebuilds until then.
    Json::Value contractCache;
    // Moves, under accountLock, each time contractCache is replaced.
    std::uint64_t contractCacheGeneration { 0 };
    // contractCache's records by code, under accountLock with it.
    ListedContractIndex contractIndex;
    Json::Value positionCache;
    // Moves, under accountLock, with every write that adds, removes or replaces positionCache's
    // records; writes of a record's volumes, costs and frozen parts in place keep its codes and
    // leave it. Indexes over the positions' codes are built again when it has moved.
    std::uint64_t positionCacheGeneration { 0 };
    // "7011" of the last record of the latest trade-detail answer, where the polling goes on.
    std::wstring queryCursor;
    // Raw trade and order records; the third is kept as the accounts always had it.
    TListBuffer tradeBuffer;
    TListBuffer orderBuffer;
    TListBuffer spareBuffer;
    Matrix::CCSLock accountLock;
    Json::Value options;
    Matrix::CCSLock optionsLock;
    Matrix::CCSLock connectLock;
    Utility::Handle<MyQuoteSubscriber> quoteSubscriber;
    Matrix::CCSLock subscriberLock;
    // The requests in flight: request record -> its send result, function number -> the
    // pending records of 6044, 6078 and 6079, request number -> request record.
    std::map<Json::Value, Json::Value> pendingResults;
    std::map<int, std::vector<Json::Value>> pendingByFunction;
    std::map<std::wstring, Json::Value> pendingByNumber;
    // Request number -> the order a cancel in flight named, which its answer does not: the raw
    // answer's message carries it on, so a refusal can be told apart by order.
    std::map<std::wstring, std::wstring> cancelsByNumber;
    Matrix::CCSLock pendingLock;
    // In the order the tasks were first started.
    std::vector<TimedTask> timedTasks;
    std::map<std::wstring, WatchedOrder> workingOrderWatch;
    // How many entries of workingOrderWatch name each instrument, kept with it, so that a tick of
    // an instrument no order watches is passed over at once.
    std::unordered_map<STKPTR, std::int32_t, StockKeyHash, StockKeyEqual> watchedInstruments;
    // The instruments of positionCache's records, as the last position answer left them.
    std::set<STKPTR> positionInstruments;
    // The trades ("66" and "65") of the polling's synthetic pushes on their way through the
    // centre, with their records: a full answer applied meanwhile may hold them already.
    struct TradeInFlightEntry {
        TradeInFlight stage;
        Json::Value record;
    };
    std::map<std::wstring, TradeInFlightEntry> tradesInFlight;
    // Positions in orderCache of orders whose state must be read again, ascending.
    std::set<long> recheckSet;
    Json::Value dispatchTimerId;
    bool dispatchTimerStarted { false };
    Json::Value autoCheckTimerId;
    // The cloud condition orders. conditionOrderLock guards the three tables, movingStopLock
    // movingStopIds and conditionOrderTimerId, cloudRequestLock pendingCloudRequests; they are
    // taken in that order, each after accountLock when that is held (DropTimers). Nothing asks
    // for accountLock while holding one of them.
    Matrix::CCSLock conditionOrderLock;
    Json::Value conditionOrders { Json::arrayValue };
    Json::Value deletedConditionOrders { Json::arrayValue };
    std::map<std::int32_t, Json::Value> conditionOrderRecords;
    Matrix::CCSLock movingStopLock;
    std::set<std::int32_t> movingStopIds;
    Json::Value conditionOrderTimerId;
    Matrix::CCSLock cloudRequestLock;
    std::set<std::wstring> pendingCloudRequests;
    // The handler the account's posts name as their sender; its own lock, taken last.
    Utility::Handle<Interface::MsgHandlerI> postSender;
    Matrix::CCSLock postSenderLock;
    // Null until the first successful collection, then never collected again. Its own lock,
    // held over the collection so that concurrent first callers call the library once; nothing
    // else is taken under it but the log service.
    Json::Value terminalInfo;
    std::mutex terminalInfoLock;

    // The order and trade books. Every operation below expects accountLock held by its caller.
public:
    // Finds the order by number in orderBuffer; with `json`, a copy of its cached record. On a
    // miss `entry.index` is -1.
    bool FindOrderEntry(const std::wstring& orderNo, OrderEntry& entry, Json::Value* json = nullptr);
    bool FindTradeEntry(const std::wstring& tradeNo, TradeEntry& entry);
    // Overwrites the order of that number; false when it is not in the book.
    bool ReplaceOrderEntry(const std::wstring& orderNo, OrderEntry entry);
    // orderCache[index] = record, when index is a position of the cache.
    void StoreOrderRecord(long index, const Json::Value& record);
    // Into the books, in key order.
    void AddOrderEntry(const OrderEntry& entry);
    void AddTradeEntry(const TradeEntry& entry);
    // The buffers anew from orderCache and tradeDetailCache.
    void RebuildOrderBuffer();
    void RebuildTradeBuffer();
    void UpdateAveragePrices(Json::Value* answer);
    // The order's fills among the trades of its own exchange and contract.
    void SumOrderFills(OrderEntry& entry, Json::Value& record);
    // The business-log lines (LogServiceI::Reserved9 with the trade engine's active account):
    // an order record's, a trade record's and a position record's (code 3032). Nothing when the
    // log service or the trade engine is missing.
    void LogOrderRecord(std::int32_t code, const Json::Value& record);
    void TraceTradeText(std::int32_t code, const Json::Value& record);
    void TracePositionText(const Json::Value& record);
    // The library's encrypted form of the value; the account adds nothing.
    Json::Value EncryptValueString(const Json::Value& value, const std::wstring& second) override;
    // Synthetic pushes: STEP pushes built from query answers and posted back to this account as
    // 58007126 (a push) or 58007128 (an answer) {EAccountID, RawData}; nothing without a centre.
    void EmulateOrderPushes(const Json::Value& answer, bool passThrough);
    void EmulateTradePushes(const Json::Value& answer);
    void EmulateNewTradePushes(const Json::Value& answer);
    void PostRawPush(const Json::Value& push);
    void PostRawAnswer(const Json::Value& answer);
    // The frozen and available volumes of the one position the order affects.
    virtual void UpdateFrozenForOrder(const OrderEntry& entry);
    // The trade's change of the position: true when the trade fits it. A close whose cost today's
    // trades cannot explain leaves the averages to the background refresh.
    bool ApplyTradeToPosition(PositionRecord& position, const TradeEntry& trade, bool closeToday);
    // The contract multiplier "244" of the position's contract; 1 when unknown or below 1.
    std::int32_t ContractMultiplier(const PositionRecord& position);
    // The watch entry of that order number, if any.
    void RemoveFromWatchList(const std::wstring& orderNo);
    // The quote subscriber's instruments anew: the watched orders' (with ServerHasNoPush) and
    // the positions'; then the subscription service rebuilds its subscriptions.
    void ResubscribeQuotes();
};

}  // namespace Veko::Account
