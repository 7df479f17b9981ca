// The trade simulator's broker: accounts that log in, orders matched against the simulated
// market, and each user's private orders, trades, positions and fund. Both of the simulator's
// wires (the STEP wire, and the trade-front listener in the same process) call it.
//
// Orders: a limit at or beyond the opposite best, or a market order (a limit at the day's limit
// on its side), fills at once at the book price; a resting order fills at the first later tick
// whose opposite best reaches its limit (at that price) or whose last price trades at or
// through it (at its limit). "156": "1" working, "2" partly traded, "3" fully traded, "5"
// cancelled unfilled, "4" cancelled after a partial fill ("158" the rest); the roll cancels
// what still works. A refused order answers a negative code and a text, freezes nothing and
// books nothing.
//
// Money is kept in cents: an opening order freezes its margin and commission at its price, a
// closing order its commission and the position volume it closes; a fill releases its share of
// what was frozen and books the margin and commission at the fill price. Balance is the day's
// pre-balance plus close profit less commission, and available is balance less margin less
// frozen, always; position profit at the last prices is reported beside the balance, outside it.
//
// Threads: every operation may come from any thread; one mutex guards all state. Answers and
// events are queued under it in the order they happen and delivered by Drain, one delivery at a
// time and outside that mutex, so a wire sends an answer before the pushes its request caused
// and never sees two events of one order out of order. Listeners and answer callbacks run on
// the delivering thread and must not call back into the broker. A market source is called only
// under the mutex.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "sdk/json/value.h"
#include "trade/market_source.h"

namespace sim::trade {

// Rates and funds every account starts with.
constexpr double kMarginRate = 0.10;           // of the traded value
constexpr double kCommissionByMoney = 0.0001;  // of the traded value, on opening and closing alike
constexpr double kCommissionPerLot = 1.0;      // yuan a lot, on top
constexpr std::int64_t kStartBalanceCents = 100000000;  // 1,000,000 yuan
// The most records 6016 and 6020 answer at once.
constexpr int kMaxBatch = 1000;
// The most lots one order may ask for.
constexpr int kMaxOrderVolume = 1000000;

struct AccountLogin {
    std::string user;      // UTF-8
    std::string password;  // UTF-8
    int kind { 8 };        // the login field "67"
};

// "USER:PASSWORD[:KIND]": the kind is an integer after a second colon, else the password runs
// to the end; nullopt, with `why`, without a user.
std::optional<AccountLogin> ParseAccountLogin(const std::string& text, std::string* why);

// The answer to one request: its code (0, negative on failure), a text (UTF-8) and records.
struct Result {
    int code { 0 };
    std::string text;
    std::vector<Json::Value> records;
};
using Reply = std::function<void(const Result&)>;

// An order's state changed; `previous` is its record before (null for a new order). A refused
// order carries the request's record with status "e" and the refusal's code and text.
struct OrderEvent {
    std::string user;
    Json::Value order;
    Json::Value previous;
    bool refused { false };
    int code { 0 };
    std::string text;
    // False for an order placed elsewhere without order pushes: queries list it, no wire pushes
    // its states (its trades are pushed).
    bool orderPush { true };
};

struct TradeEvent {
    std::string user;
    Json::Value trade;
};

// A market's trading status: 2 trading, 4 closed (no session open).
struct SessionEvent {
    std::string exchange;
    int state { 0 };
    std::int64_t timeMs { 0 };
};

struct RollEvent {
    int tradingDay { 0 };  // yyyymmdd of the new day
};

// An exercise order of the user was kept, or replaced one of the same number: the kept record.
struct ExecOrderEvent {
    std::string user;
    Json::Value record;
};

class BrokerListener {
public:
    virtual ~BrokerListener() = default;
    virtual void OnOrder(const OrderEvent&) {}
    virtual void OnTrade(const TradeEvent&) {}
    virtual void OnSession(const SessionEvent&) {}
    virtual void OnRoll(const RollEvent&) {}
    virtual void OnExecOrder(const ExecOrderEvent&) {}
};

// A contract as a trader's front tells it: its exchange and, when asked, its book now.
struct ContractView {
    market::Contract contract;
    std::string exchange;
    std::string exchangeName;  // UTF-8
    std::optional<BookQuote> book;
};

// How much a crossing fills: all at once, a level's volume per crossing, or N lots a tick.
struct PartialFills {
    enum class Mode { Off, Level, Lots };
    Mode mode { Mode::Off };
    int lots { 0 };
};

class Broker {
public:
    // Without accounts, demo / demo of kind 8.
    Broker(std::shared_ptr<MarketSource> source, std::vector<AccountLogin> accounts);
    ~Broker();
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    // A listener gets every event queued after it was added; removal waits for a delivery.
    void AddListener(BrokerListener* listener);
    void RemoveListener(BrokerListener* listener);

    // A thread that matches every `intervalMs` of the platform clock (for a clock that runs by
    // itself; a manual clock moves through control lines, which match at once).
    void StartMatching(int intervalMs);
    void StopMatching();

    // Requests. Each answers through `reply`, in order with the events it caused, before the
    // call returns.
    // The password is the clear one or "E1:" and the SHA-256 of the user and the password.
    void Login(const std::string& user, const std::string& password, const Reply& reply);
    // The broker keeps no sessions of its own: a known user's logout succeeds and changes no
    // book (what a wire holds of its logins is the wire's).
    void Logout(const std::string& user, const Reply& reply);
    // A 6021 record: "54", "63", "112", "117", "119", "130", "129", "40".
    void Insert(const std::string& user, const Json::Value& record, const Reply& reply);
    // A 6022 record: "65".
    void Cancel(const std::string& user, const Json::Value& record, const Reply& reply);
    // Every other function a logged-in user may ask; an unknown one fails.
    void Query(const std::string& user, int function, const Json::Value& record, const Reply& reply);
    // A new password for the login, or for the fund (the login's password until it changes);
    // `old` must be the current one, clear or in its one-way form, and `next` not empty.
    void ChangePassword(const std::string& user, bool fund, const std::string& old, const std::string& next,
                        const Reply& reply);

    // Every contract traded, by code, with its book at the clock's time when asked; a code
    // is found without regard to case. Safe to call from a listener: it takes no delivery.
    std::vector<ContractView> Contracts(bool withBooks);
    std::optional<ContractView> ContractOf(const std::string& code, bool withBook);

    // An order of `user` as if from another terminal (a 6021 record): checked and matched as
    // Insert's, answered to no one; without `orderPush` no state of it is pushed either, while
    // queries list it and its trades are pushed. Empty when taken, else the refusal (nothing
    // booked, nothing pushed).
    std::string Place(const std::string& user, const Json::Value& record, bool orderPush);
    // Keeps an exercise order of `user` ("65", "54", "63", "112", "119", "130", "156", "261"),
    // in place of the kept one of the same "65", and pushes it; 6103 answers the kept ones.
    // The broker freezes nothing for it (the account does). An empty user is the only account.
    // Empty when kept, else why not (nothing kept).
    std::string PutExecOrder(const std::string& user, const Json::Value& record);

    // One round of matching at the clock's time: the roll when a new day began, session
    // changes, fills. Its events are delivered when it returns.
    void MatchNow();

    // Controls; each matches at once where it changes what fills.
    void RefuseLogins(int code, const std::string& text, int count);
    void RejectInserts(int count, const std::string& text);
    // The next `count` cancels of working orders are answered `code` (negative) and `text`; the
    // orders keep working.
    void RejectCancels(int count, int code, const std::string& text);
    void Hold(bool on);
    void SetPartial(PartialFills partial);
    std::string FixPrice(const std::string& code, const std::string& price);
    std::string FixLimit(const std::string& code, bool up);
    // Every market moves on to its next trading day; working orders are cancelled.
    void Roll();

    // The user's book as one JSON line (UTF-8): orders, trades, positions and fund; empty for
    // an unknown user.
    std::string Book(const std::string& user);
    // The books (orders, trades, positions, funds, the number counters and the day) from a state
    // file that an earlier run wrote; nullopt when taken, else why not (the books stay empty).
    std::optional<std::string> LoadState(const std::string& path);
    // From now on the books are written to `path` whole before any answer or push that follows
    // a change of them goes out.
    void SetStateFile(const std::string& path);
    bool HasUser(const std::string& user) const;
    // Whether `password` (clear) is the user's login password; nullopt for an unknown user.
    std::optional<bool> PasswordIs(const std::string& user, const std::string& password) const;
    int TradingDay() const;

private:
    struct Order;
    struct Trade;
    struct Position;
    struct User;
    struct ReplyItem {
        Reply reply;
        Result result;
    };
    using Item = std::variant<ReplyItem, OrderEvent, TradeEvent, SessionEvent, RollEvent, ExecOrderEvent>;
    using PositionKey = std::tuple<std::string, char, std::string>;  // code, direction, hedge

    void Drain();
    void Queue(Item item);
    std::string StateTextLocked() const;
    // Under m_deliverLock.
    void WriteStateIfChanged();
    void Answer(const Reply& reply, Result result);

    // All below run under m_lock.
    User* FindUser(const std::string& user);
    void CheckDay(std::int64_t nowMs);
    void RollTo(int tradingDay);
    void CheckSessions(std::int64_t nowMs);
    void MatchContract(const std::string& code, std::int64_t nowMs);
    std::optional<std::string> Refusal(User& user, const Json::Value& record, Order& order);
    // Books a checked order and pushes it; answers through `reply` when there is one.
    void Accept(User& user, std::unique_ptr<Order> order, std::int64_t nowMs, const Reply& reply);
    // The contracts the order books on; false for a spread whose legs the market lacks.
    bool SetLegs(Order& order);
    // Each leg's price when the order trades at `price`: the order's own, or a spread's first
    // leg at its book and the second that less the spread's price; nullopt without a book.
    std::optional<std::vector<int>> LegPrices(const Order& order, int price, std::int64_t nowMs);
    void TryFill(Order& order, const BookQuote& book, bool resting);
    void Fill(Order& order, int volume, int price, const std::vector<int>& legPrices);
    void BookOpen(User& user, const Order& order, std::size_t leg, int volume, int price);
    void BookClose(User& user, const Order& order, std::size_t leg, int volume, int price, std::pair<int, int> closed);
    // A net-position account: a trade adds to the contract's one position, or reduces, closes
    // or reverses it.
    void BookNet(User& user, const Order& order, std::size_t leg, int volume, int price);
    // Takes `volume` lots out of a held position at `price`: the margin and the open cost of
    // those lots leave it; answers the close profit in cents.
    std::int64_t TakeOut(Position& p, const market::Contract& contract, int volume, int price, int earlier, int today);
    // Cancels what is left of a working order: "5", or "4" after a partial fill.
    void Finish(Order& order);
    // Lets go of the share of what the order froze that `volume` lots of it took; for a
    // closing order, the lots of each leg's earlier and today's position they close.
    std::vector<std::pair<int, int>> ReleaseFrozen(Order& order, int volume);
    void PushOrder(const Order& order, Json::Value previous);
    // The position a leg opens, and the one it closes.
    Position& PositionOf(User& user, const Order& order, std::size_t leg, char direction);
    Position* ClosedPosition(User& user, const Order& order, std::size_t leg);
    // A net-position account's one position of the leg's contract.
    Position* NetPosition(User& user, const Order& order, std::size_t leg);
    // The kinds' own rules on the contract and "117": empty when the order may go on.
    std::optional<std::string> KindRefusal(const User& user, const Json::Value& record, Order& order);
    // Checks the volume each leg closes and holds it on the leg.
    std::optional<std::string> CloseRefusal(User& user, Order& order);
    std::optional<BookQuote> BookAt(const market::Contract& contract, std::int64_t nowMs);

    struct Funds {
        std::int64_t margin { 0 };
        std::int64_t frozen { 0 };
        std::int64_t frozenMargin { 0 };
        std::int64_t frozenCommission { 0 };
        std::int64_t available { 0 };
    };
    Funds FundsOf(const User& user) const;
    std::string ExchangeOf(const market::Contract& contract) const;
    // A record of the contract's exchange ("54") and code ("63").
    Json::Value ContractRecord(const market::Contract& contract) const;
    ContractView ViewOf(const market::Contract& contract, bool withBook);
    // Whether `password` is the user's `stored` one, clear or in its one-way form.
    static bool PasswordMatches(const std::string& user, const std::string& stored, const std::string& password);
    // Fixes a price through the source and matches at once when it took effect.
    std::string FixAndMatch(const std::function<std::string(MarketSource&)>& fix);

    Json::Value OrderRecord(const Order& order) const;
    Json::Value TradeRecord(const Trade& trade) const;
    Json::Value PositionRecord(const Position& position) const;
    Json::Value FundRecord(const User& user, std::int64_t nowMs);
    std::int64_t PositionProfitCents(const Position& position, std::int64_t nowMs);
    Result QueryLocked(User& user, int function, const Json::Value& record, std::int64_t nowMs);
    Result MaxOpen(User& user, const Json::Value& record, std::int64_t nowMs);

    std::shared_ptr<MarketSource> m_source;

    mutable std::mutex m_lock;
    std::map<std::string, std::unique_ptr<User>> m_users;
    std::map<std::int64_t, std::unique_ptr<Order>> m_orders;   // by number
    std::map<std::string, std::set<std::int64_t>> m_working;   // code -> working order numbers
    std::map<std::int64_t, std::unique_ptr<Trade>> m_trades;   // by number
    std::map<std::string, market::Contract> m_contracts;       // by upper-cased code
    std::int64_t m_nextOrder { 1 };
    std::int64_t m_nextTrade { 1 };
    int m_tradingDay { 0 };
    std::map<int, int> m_sessionStates;                        // market -> state
    std::int64_t m_sessionMinute { -1 };
    int m_refuseCode { 0 };
    std::string m_refuseText;
    int m_refuseCount { 0 };
    int m_rejectCount { 0 };
    std::string m_rejectText;
    int m_rejectCancelCount { 0 };
    int m_rejectCancelCode { -1 };
    std::string m_rejectCancelText;
    bool m_hold { false };
    PartialFills m_partial;
    std::deque<Item> m_queue;

    std::mutex m_deliverLock;  // held through a delivery; taken before m_lock, never inside it
    std::string m_statePath;                // under m_lock
    std::uint64_t m_changes { 0 };          // items queued, under m_lock
    std::uint64_t m_writtenChanges { 0 };   // under m_lock
    std::string m_written;                  // the state file's text, under m_deliverLock
    bool m_stateWriteFailed { false };      // under m_deliverLock
    std::vector<BrokerListener*> m_listeners;

    std::mutex m_matchLock;
    std::condition_variable m_matchWake;
    bool m_matchStop { false };
    std::thread m_matcher;
};

}  // namespace sim::trade
