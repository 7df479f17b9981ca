// The quote server simulator: two listeners (the main port and the push port) that speak the
// terminal's quote wire over the deterministic market.
//
// Main port: password login (180), market information (181), files (182), data requests (183),
// change of password (189), remote log (194). Push port: token login (180), subscriptions
// (184) and pushed quotes and market-status records. Heartbeats echo on both.
//
// Answer records are written by the shared packet templates: this class holds ids and values,
// never layouts.
//
// Threads: each connection's reader thread runs the handler; an optional pump thread pushes
// quote deltas and market-status changes (tests call PumpOnce themselves). One mutex guards
// the session state, the name tables and the subscriptions.
#pragma once

#include <array>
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
#include <unordered_map>
#include <vector>

#include "common/hooks.h"
#include "common/request_log.h"
#include "common/server.h"
#include "market/clock.h"
#include "market/live.h"
#include "market/model.h"
#include "market/option_chain.h"
#include "quotecom/template_parser.h"
#include "simcodec/template_body_writer.h"
#include "trade/market_source.h"

namespace sim::quote {

struct Account {
    std::string user;      // ANSI (GBK) bytes
    std::string password;  // ANSI (GBK) bytes
};

struct QuoteSimOptions {
    std::vector<Account> accounts { { "demo", "demo" } };
    std::string templatePath;  // the template file; empty: the staged one
    // Served files: "<filesRoot>/public" and "<filesRoot>/broker/<id>".
    std::string filesRoot;
    std::uint32_t seed { 7 };  // tokens
};

// A name-table edit: action 0 update (a new name), 1 add, 2 remove.
struct NameTableEdit {
    int marketId { 0 };
    int action { 0 };
    std::string code;
    std::string name;  // UTF-8; empty keeps (update) or takes the code (add)
};

// The state a market is in at a moment.
struct MarketState {
    int status { 0 };      // 2 from the roll until the last session ends, else 0
    int tradingDay { 0 };
};

// Paging decisions, pure, for the tests and the server.
struct PageRequest {
    std::int64_t beginMs { -1 };  // -1 unbounded
    std::int64_t endMs { -1 };
    int count { 0 };
};

// Largest numbers of records per history answer (within 102,400 bytes).
constexpr int kBarPage = 1000;
constexpr int kTickPage = 3000;
constexpr int kTrendMax = 1300;

class QuoteSim {
public:
    QuoteSim(std::shared_ptr<market::MarketModel> model, std::shared_ptr<market::MarketClock> clock,
             QuoteSimOptions options);
    ~QuoteSim();

    bool Start(std::uint16_t port, std::uint16_t pushPort, std::string* error = nullptr);
    void Stop();
    std::uint16_t Port() const { return m_main.Port(); }
    std::uint16_t PushPort() const { return m_push.Port(); }
    bool Done() const { return m_main.Done() || m_push.Done(); }

    std::shared_ptr<ScenarioHooks> Hooks() const { return m_hooks; }
    std::shared_ptr<RequestLog> Log() const { return m_log; }
    const std::string& TemplateError() const { return m_templateError; }

    // Switches.
    void DropAll();                              // close every connection
    void RefuseLogins(int count);                // the next logins get a 203
    void SlowAnswers(bool on);                   // every answer 6 s late
    void ForceCompression(std::optional<Compression> compression, std::size_t fragmentSize = 0);
    void RollNow();                              // every market rolls to its next trading day
    void Reinitialise();                         // status 0 then 2 to every push connection
    bool EditNameTable(const NameTableEdit& edit);
    void Notice(const std::wstring& text);       // a 190 on every connection

    // Fixed last prices, held until released ("model") and pushed at once to every subscriber
    // of the code. A price is currency text on the tick grid within the day's limits. Empty
    // when it took effect, else why not.
    std::string FixPrice(const std::string& code, const std::string& price);
    std::string FixLimit(const std::string& code, bool up);

    // The time of the code's next trade of its current trading day after now (exchange
    // milliseconds), or nothing with the reason in `why` (unknown code, no trade left today).
    std::optional<std::int64_t> NextTradeMs(const std::string& code, std::string& why);

    // Paced pushes: each push connection gets `perSecond` one-tick changes of the last price a
    // second, in 10 ms batches, round-robin over its subscriptions, whatever the market clock;
    // 0 stops them (nothing more is written once this returns). While they run, the pump pushes
    // market states only. False for a rate out of range.
    bool SetPushRate(long long perSecond);
    static constexpr long long kMaxPushRate = 100000;

    // Pushes quote deltas and market-status changes once; the pump thread calls it.
    void PumpOnce();
    // Runs after each round of PumpOnce, outside the simulator's lock.
    void SetRoundHook(std::function<void()> hook);
    void StartPump(int intervalMs);

    MarketState StateOf(int marketId, std::int64_t nowMs) const;
    // The book a trader meets: the contract's quote at the moment, as its subscribers are
    // shown it (fixed prices included); nullopt when the contract has no quote then.
    std::optional<trade::BookQuote> TradeBookOf(const market::Contract& contract, std::int64_t nowMs);
    // The checksum the current name table of a market carries (field 100).
    std::uint16_t NameTableChecksum(int marketId) const;

    // The main contract of a variety: the greatest open interest at the last close.
    bool IsMain(const market::Contract& contract);
    // Market and code of each domestic futures variety's main contract, in the universe's order.
    std::vector<std::pair<int, std::string>> DomesticMainContracts();

    // Answer bodies, for tests (no connection needed).
    std::string LoginAnswer(std::uint32_t token) const;
    static std::string ErrorAnswer(int mainType, int childType, int code, const std::wstring& text);
    std::string MarketInfoAnswer() const;
    std::optional<Answer> Data(const BodyFields& fields);

private:
    struct Item {
        std::string code;
        std::string name;  // UTF-8
        double priceMovement { 1 };
        int deci { 0 };
        int volUnit { 1 };
        int priceRate { 1 };
        int group { 0 };
        int multiple { 1 };
    };
    struct Version {
        int date { 0 };
        int time { 0 };
        std::uint16_t checksum { 0 };
    };
    struct Change {
        std::size_t version;  // the version it produced
        int action;
        std::string code;
    };
    struct NameTable {
        std::map<std::string, Item> items;
        std::vector<Version> versions;
        std::vector<Change> changes;
    };
    struct Quote {
        bool valid { false };
        int date { 0 }, time { 0 };
        int lastClose { 0 }, lastClear { 0 };
        double lastAmount { 0 };
        int open { 0 }, high { 0 }, low { 0 }, now { 0 };
        int rise { 0 }, fall { 0 }, average { 0 }, todayClose { 0 }, todayClear { 0 };
        double volume { 0 }, turnover { 0 }, amount { 0 };
        int current { 0 };
        int direct { 0 };      // of the last trade: 1 above the one before, 2 below, else 0
        double volSell { 0 };  // traded at the ask
        int levels { 5 };      // of the book shown
        std::array<int, market::kMaxBookLevels> bid {}, bidVolume {}, ask {}, askVolume {};
        double liquidity { 0 };   // the day's volume in percent of the open interest
        double fiveMinUp { 0 };   // rise over the last five minutes in percent, two decimals
        double avg5Volume { 0 };  // mean volume of the five trading days before
    };
    struct DayCache {
        std::vector<market::Tick> ticks;
        std::vector<int> highs, lows;
        std::optional<market::DayValues> values;
        double lastAmount { 0 };
    };
    // Where a contract's day stands at the last quote made of it: quotes follow the clock
    // without holding the day's ticks.
    struct Cursor : market::DayCursor {
        double avg5Volume { 0 };
    };
    struct Subscriber {
        std::map<std::pair<int, std::string>, std::pair<market::Contract, Quote>> sent;
        // Paced pushes: where the round goes on, the share of a record owed, the count this second.
        std::optional<std::pair<int, std::string>> pacedAfter;
        double owed { 0 };
        long long pacedThisSecond { 0 };
        // Taken under m_lock before a batch for this connection leaves, held while it is sent.
        std::shared_ptr<std::mutex> order { std::make_shared<std::mutex>() };
    };

    std::optional<Answer> OnMain(Connection& connection, const Frame& frame, const BodyFields& fields);
    std::optional<Answer> OnPush(Connection& connection, const Frame& frame, const BodyFields& fields);
    std::optional<Answer> OnPasswordLogin(Connection& connection, const BodyFields& fields);
    std::optional<Answer> OnFile(const BodyFields& fields);
    Answer Error(int type, int code, const std::string& utf8Text) const;

    void BuildNameTables();
    static std::uint8_t ItemChecksum(const Item& item);
    std::uint16_t ChecksumLocked(const NameTable& table) const;

    std::vector<std::uint8_t> NameTableRecord(int marketId, const BodyFields& fields);
    std::vector<std::uint8_t> StatusRecord(int marketId, std::int64_t nowMs, int templateId,
                                           std::optional<int> forcedStatus = std::nullopt);
    std::vector<std::uint8_t> QuoteRecord(const Quote& quote, const Quote* before, int marketId,
                                          const std::string& code) const;
    std::vector<std::uint8_t> TrendRecord(int marketId, const std::string& code, const BodyFields& fields);
    std::vector<std::uint8_t> TickRecord(int marketId, const std::string& code, const BodyFields& fields);
    std::vector<std::uint8_t> KLineRecord(const BodyFields& fields);
    std::vector<std::uint8_t> PriceVolumeRecord(int marketId, const std::string& code);
    std::vector<std::uint8_t> FuturesRecord(const market::Contract& contract);
    std::vector<std::uint8_t> BaseDataRecord(int templateId, const market::Contract& contract);
    // Rising and falling members of an index.
    static std::pair<int, int> IndexBreadth(const Quote& quote, const std::string& code);

    void PaceLoop();
    // One paced change of a sent quote: a tick up or down within the limits, with volume.
    void PacedChange(Quote& quote, const market::Contract& contract, std::int64_t nowMs);
    // A fixed price in place of the model's, the book around it.
    void ApplyFixed(Quote& quote, const market::Contract& contract) const;
    // An option that follows its underlying, as its quotes price it on one trading day; its
    // prices by the underlying's, kept since the underlying's open, limits and last price seldom
    // move between two rounds.
    struct Follower {
        int tradingDay { 0 };
        market::Contract underlying;
        market::OptionTerms terms;
        std::optional<market::OptionPricer> pricer;
        std::unordered_map<int, int> prices;
        int Price(int underlyingUnits);
    };
    // Null for a contract that follows nothing.
    Follower* FollowerOf(const market::Contract& contract, int tradingDay);
    // An option that follows its underlying: its prices, limits and book from the underlying's
    // quote as subscribers see it (fixed prices included); the volumes stay the model's.
    void FollowUnderlying(Quote& quote, const market::Contract& option, Follower& follower, std::int64_t nowMs,
                          const MarketState& state);
    // Whether the contract is an option that follows `code`.
    static bool Follows(const market::Contract& contract, const std::string& code);
    std::string FixUnits(const std::string& code, const std::optional<int>& units, bool limitUp, bool limitDown);
    // Pushes the code's quote to every subscriber of it now.
    void PushCodeNow(const std::string& code);
    Quote QuoteOf(const market::Contract& contract, std::int64_t nowMs);
    Quote QuoteOf(const market::Contract& contract, std::int64_t nowMs, const MarketState& state);
    const DayCache& Day(const std::string& code, int tradingDay);
    // The cursor moved to `nowMs`; null when the contract has no such day.
    const Cursor* CursorAt(const std::string& code, int tradingDay, std::int64_t nowMs);
    // Open interest at the close of the trading day before.
    std::int64_t LastInterest(const std::string& code, int tradingDay);
    int TradingDayOf(int marketId, std::int64_t nowMs) const;
    double FiveDayVolume(const std::string& code, int tradingDay);

    const Veko::QuoteCom::PacketTemplate* Template(int id) const;
    static void AppendRecord(std::string& batch, const std::vector<std::uint8_t>& record);
    void PushAll(const std::string& batch);
    // Sends each connection's batch; `guard` holds m_lock and is let go once the connections'
    // order locks are held.
    void PushInOrder(std::unique_lock<std::recursive_mutex>& guard, const std::map<int, std::string>& batches);
    Answer Framed(int type, std::string body) const;

    std::shared_ptr<market::MarketModel> m_model;
    std::shared_ptr<market::MarketClock> m_clock;
    QuoteSimOptions m_options;
    Veko::QuoteCom::TemplateParser m_templates;
    std::string m_templateError;
    std::shared_ptr<ScenarioHooks> m_hooks;
    std::shared_ptr<RequestLog> m_log;
    Server m_main;
    Server m_push;

    mutable std::recursive_mutex m_lock;
    std::set<int> m_mainLoggedIn;
    std::set<int> m_pushLoggedIn;
    std::set<std::uint32_t> m_tokens;
    std::uint64_t m_random;
    int m_refuseLogins { 0 };
    int m_slowRule { 0 };
    std::optional<Compression> m_compression;
    std::size_t m_fragmentSize { 0 };
    std::map<int, NameTable> m_tables;
    std::map<int, int> m_rolledTo;                  // market -> forced trading day
    std::map<int, MarketState> m_pushedState;       // what the pump last pushed
    std::map<int, Subscriber> m_subscribers;        // push connection -> what it was sent
    std::map<std::pair<std::string, int>, DayCache> m_days;
    std::map<std::pair<std::string, int>, Cursor> m_cursors;
    std::size_t m_cursorMax { 0 };
    std::map<std::string, bool> m_mainCache;
    std::map<std::pair<std::string, int>, double> m_fiveDayVolumes;
    std::map<std::string, int> m_fixed;             // code -> last price in price units
    std::map<std::string, Follower> m_followers;    // option code -> its pricing
    // While a push round runs under m_lock: the underlyings' quotes it made, by code, kept by a
    // RoundQuotes of the round.
    class RoundQuotes;
    std::map<std::string, Quote>* m_roundQuotes { nullptr };
    int m_mainCacheDay { 0 };

    std::mutex m_roundHookLock;
    std::function<void()> m_roundHook;

    std::mutex m_pumpLock;
    std::condition_variable m_pumpWake;
    bool m_pumpStop { false };
    std::thread m_pump;
    std::atomic<long long> m_pushRate { 0 };
    std::mutex m_paceRound;  // held through a round of paced pushes: a new rate waits for it
    std::thread m_pacer;
    std::uint64_t m_paceRandom { 0x5DEECE66DULL };
};

// hhmmss of a time in exchange milliseconds.
int HhmmssOf(std::int64_t ms);
// Bars of `all` (ascending labels) that a page request selects, ascending.
std::pair<std::size_t, std::size_t> SelectPage(const std::vector<std::int64_t>& labels, const PageRequest& request,
                                               int page);
// Whether a file name may be served: no separator, "..", wildcard, at most 31 bytes, not empty.
bool IsServableName(const std::string& name);

}  // namespace sim::quote
