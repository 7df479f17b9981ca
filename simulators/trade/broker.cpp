/*
 * Keeps the accounts, orders, positions and trades of a simulated broker and fills orders at the
 * prices of a MarketSource. A request such as Insert or Cancel takes m_lock, lets CheckDay roll
 * the books if a new trading day began, changes them and queues its answer and events; Drain then
 * delivers these in order, outside m_lock. New orders pass Refusal, which checks and completes
 * them, and Accept, which books them and tries a first fill. Resting orders are tried by MatchNow,
 * from the matching thread or after a control. Drain takes m_deliverLock before m_lock, so it must
 * not be called with m_lock held.
 */
#include "trade/broker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/process.h"
#include "market/calendar.h"
#include "sdk/codec/sha256.h"
#include "trade/broker_state.h"
#include "trade/step_fields.h"

namespace sim::trade {

using namespace sim::market;

namespace {

// Joins one lambda per item type into a single visitor. If Item gains a type without a lambda in
// Drain, the visit no longer compiles.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// An integer text: optional sign, then at most 18 digits.
std::optional<long long> WholeNumber(const std::string& text)
{
    // One sign is skipped before the digits are checked, so "-7" and "+7" pass while "", "-" and
    // "1.5" give nothing. The cap of 18 digits keeps stoll inside the range of long long, so it
    // can't throw.
    const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() == digits || text.size() - digits > 18 ||
        text.find_first_not_of("0123456789", digits) != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

// What makes two books differ for the matcher: a new tick, or a price that moved.
std::uint64_t TickKey(const BookQuote& book)
{
    std::uint64_t h = 1469598103934665603ULL;
    // Xor before multiply makes the place of a value count: the same numbers in bid and ask
    // swapped give another key.
    auto mix = [&](std::int64_t v) {
        h ^= std::uint64_t(v);
        h *= 1099511628211ULL;
    };
    // Only the best level and the last price count. A change further down the book leaves the key
    // as it is, and orders already tried are not tried again for it.
    for (std::int64_t v : { std::int64_t(book.tradingDay), std::int64_t(book.hasTick), book.tickMs,
                            std::int64_t(book.last), std::int64_t(book.bid[0]), std::int64_t(book.ask[0]),
                            std::int64_t(book.bidVolume[0]), std::int64_t(book.askVolume[0]) })
        mix(v);
    return h | 1;  // never 0, the key of an order that met no book yet
}

// A text that sorts by time and then by number, such as "20261110 10:00:00.000 0000000007". The
// fixed widths make text order equal to time order, and the sequence parts records of the same
// millisecond.
std::string TimeKey(std::int64_t nowMs, std::int64_t sequence)
{
    // In C++ the remainder of a negative time is negative. Adding a day and taking the remainder
    // again turns -1 into the last millisecond of the day.
    const std::int64_t inDay = ((nowMs % kDayMs) + kDayMs) % kDayMs;
    char text[64];
    std::snprintf(text, sizeof text, "%08d %02d:%02d:%02d.%03d %010lld", DateOfTime(nowMs), int(inDay / 3600000),
                  int(inDay / 60000 % 60), int(inDay / 1000 % 60), int(inDay % 1000), static_cast<long long>(sequence));
    return text;
}

Result Refused(std::string text)
{
    return { -1, std::move(text), {} };
}

}  // namespace

// Reads "ana:topsecret:9" as user, password and kind 9. In "u:a:b" the password is "a:b", since
// "b" is no integer. A password that itself ends in a colon and an integer therefore needs a kind
// written behind it.
std::optional<AccountLogin> ParseAccountLogin(const std::string& text, std::string* why)
{
    const auto first = text.find(':');
    if (first == std::string::npos || first == 0) {
        if (why)
            *why = "an account is USER:PASSWORD[:KIND]";
        return std::nullopt;
    }
    AccountLogin account;
    account.user = text.substr(0, first);
    account.password = text.substr(first + 1);
    // A password may hold colons: only an integer after the last one is a kind.
    const auto last = account.password.rfind(':');
    // The user and its colon are already cut off, so "demo:6" has the password "6" and no kind. A
    // number beyond 1000000 either way stays part of the password, which also keeps the cast to
    // int in range.
    if (last != std::string::npos)
        if (const auto kind = WholeNumber(account.password.substr(last + 1)); kind && std::llabs(*kind) <= 1000000) {
            account.kind = int(*kind);
            account.password.resize(last);
        }
    return account;
}

Broker::Broker(std::shared_ptr<MarketSource> source, std::vector<AccountLogin> accounts) : m_source(std::move(source))
{
    if (accounts.empty())
        accounts.push_back({ "demo", "demo", 8 });
    for (const auto& account : accounts) {
        auto user = std::make_unique<User>();
        user->account = account;
        // The fund password starts out equal to the login password. ChangePassword later changes
        // each on its own.
        user->fundPassword = account.password;
        // emplace keeps what is there, so of two accounts with the same user name the first one
        // counts.
        m_users.emplace(account.user, std::move(user));
    }
    // The keys are upper case, so every lookup has to go through UpperAscii. The contract itself
    // keeps its own spelling.
    for (const Contract& c : m_source->GetUniverse().Contracts())
        m_contracts.emplace(UpperAscii(c.code), c);
    // The broker has one trading day for all markets, the latest that any of them is in. CheckDay
    // later compares by the same rule.
    const std::int64_t now = m_source->NowMs();
    for (const Market& m : m_source->GetUniverse().markets)
        m_tradingDay = std::max(m_tradingDay, m_source->TradingDay(m.id, now));
}

Broker::~Broker()
{
    // The matching thread uses this object's members and must be joined first. A std::thread
    // destroyed while joinable would end the process.
    StopMatching();
}

// ---- delivery ----------------------------------------------------------------------------------

void Broker::AddListener(BrokerListener* listener)
{
    std::lock_guard deliver(m_deliverLock);
    m_listeners.push_back(listener);
}

void Broker::RemoveListener(BrokerListener* listener)
{
    // Waits for a delivery in progress on another thread, so once this returns that thread no
    // longer calls the listener and its owner may destroy it.
    std::lock_guard deliver(m_deliverLock);
    std::erase(m_listeners, listener);
}

// Callers hold m_lock, which guards the queue and the change count.
void Broker::Queue(Item item)
{
    m_queue.push_back(std::move(item));
    ++m_changes;
}

void Broker::Answer(const Reply& reply, Result result)
{
    Queue(ReplyItem { reply, std::move(result) });
}

// Delivers what is queued until nothing is left, including what other threads queue meanwhile.
// m_deliverLock is held throughout, so two threads can't interleave and the listeners see events
// in the order the books changed.
void Broker::Drain()
{
    std::lock_guard deliver(m_deliverLock);
    for (;;) {
        // The state is written before the next item goes out, so an order's answer isn't sent
        // ahead of the books that hold the order.
        WriteStateIfChanged();
        Item item;
        {
            // m_lock covers only the removal from the queue. Replies and listeners run without it
            // and can call back into methods that take it, such as HasUser.
            std::lock_guard guard(m_lock);
            if (m_queue.empty())
                return;
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        std::visit(Overloaded {
                       [](const ReplyItem& r) {
                           if (r.reply)
                               r.reply(r.result);
                       },
                       [this](const OrderEvent& e) {
                           for (auto* l : m_listeners)
                               l->OnOrder(e);
                       },
                       [this](const TradeEvent& e) {
                           for (auto* l : m_listeners)
                               l->OnTrade(e);
                       },
                       [this](const SessionEvent& e) {
                           for (auto* l : m_listeners)
                               l->OnSession(e);
                       },
                       [this](const RollEvent& e) {
                           for (auto* l : m_listeners)
                               l->OnRoll(e);
                       },
                       [this](const ExecOrderEvent& e) {
                           for (auto* l : m_listeners)
                               l->OnExecOrder(e);
                       },
                   },
                   item);
    }
}

// ---- matching thread ---------------------------------------------------------------------------

void Broker::StartMatching(int intervalMs)
{
    // An earlier thread has to be joined first: assigning over a joinable std::thread ends the
    // process, and clearing m_matchStop too soon would let the old loop run on.
    StopMatching();
    {
        std::lock_guard guard(m_matchLock);
        m_matchStop = false;
    }
    m_matcher = std::thread([this, intervalMs] {
        std::unique_lock guard(m_matchLock);
        // wait_for returns the predicate's value, so a timeout gives false and runs one more pass,
        // while a stop gives true and ends the loop. The floor of 1 ms keeps an interval of 0 from
        // spinning.
        while (!m_matchWake.wait_for(guard, std::chrono::milliseconds(std::max(1, intervalMs)),
                                     [this] { return m_matchStop; })) {
            // Matching runs without m_matchLock, so StopMatching can set its flag while a pass is
            // under way.
            guard.unlock();
            MatchNow();
            guard.lock();
        }
    });
}

void Broker::StopMatching()
{
    {
        // Setting the flag under the lock means the thread can't miss it between testing the
        // predicate and falling asleep. The join then waits for a running MatchNow, which needs
        // m_lock, so the caller must not hold that one.
        std::lock_guard guard(m_matchLock);
        m_matchStop = true;
    }
    m_matchWake.notify_all();
    if (m_matcher.joinable())
        m_matcher.join();
}

// ---- requests ----------------------------------------------------------------------------------

Broker::User* Broker::FindUser(const std::string& user)
{
    const auto found = m_users.find(user);
    return found == m_users.end() ? nullptr : found->second.get();
}

bool Broker::HasUser(const std::string& user) const
{
    std::lock_guard guard(m_lock);
    return m_users.count(user) != 0;
}

// Nothing means the user is unknown, false that the password differs. Test the value and not just
// the optional, which is also set for a wrong password. Only the stored text itself matches here,
// not the digest form that Login takes.
std::optional<bool> Broker::PasswordIs(const std::string& user, const std::string& password) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_users.find(user);
    if (it == m_users.end())
        return std::nullopt;
    return it->second->account.password == password;
}

int Broker::TradingDay() const
{
    std::lock_guard guard(m_lock);
    return m_tradingDay;
}

void Broker::Login(const std::string& user, const std::string& password, const Reply& reply)
{
    {
        std::lock_guard guard(m_lock);
        // The day is checked first, so the login record carries the day the books are in now.
        CheckDay(m_source->NowMs());
        const User* u = FindUser(user);
        // An armed refusal comes before the password check, so any login uses one up, whether it
        // would have succeeded or not.
        if (m_refuseCount > 0) {
            --m_refuseCount;
            Answer(reply, { m_refuseCode, m_refuseText, {} });
        } else if (!u || !PasswordMatches(user, u->account.password, password)) {
            // An unknown user gets the same answer as a wrong password.
            Answer(reply, { -3, "密码错误", {} });
        } else {
            Json::Value record(Json::objectValue);
            SetText(record, step::kTradingDay, DayText(m_tradingDay));
            SetText(record, step::kLoginFlag, "0");
            SetText(record, step::kUser, user);
            SetText(record, step::kKind, std::to_string(u->account.kind));
            Answer(reply, { 0, {}, { record } });
        }
    }
    // The block above has released m_lock by now. Draining inside it would take the two locks in
    // the wrong order and lock m_lock a second time.
    Drain();
}

// Takes the password itself or "E1:" followed by the SHA-256 hex of user and stored password
// joined without a separator: for "ana" and "topsecret" the hash of "anatopsecret".
bool Broker::PasswordMatches(const std::string& user, const std::string& stored, const std::string& password)
{
    return password == stored || password == "E1:" + Veko::Utility::Sha256Hex(user + stored);
}

void Broker::ChangePassword(const std::string& user, bool fund, const std::string& old, const std::string& next,
                            const Reply& reply)
{
    {
        std::lock_guard guard(m_lock);
        User* u = FindUser(user);
        // Picks the password to change, or null for an unknown user, so that the checks below are
        // the same for both.
        std::string* stored = !u ? nullptr : fund ? &u->fundPassword : &u->account.password;
        if (!stored)
            Answer(reply, Refused("用户不存在"));
        else if (!PasswordMatches(user, *stored, old))
            Answer(reply, { -3, "原密码错误", {} });
        else if (next.empty())
            Answer(reply, Refused("新密码不能为空"));
        else {
            *stored = next;
            Answer(reply, {});
        }
    }
    Drain();
}

// Call with m_lock held. The book stays empty when it wasn't asked for and also when the source
// has none for the contract, so callers must test it.
ContractView Broker::ViewOf(const Contract& contract, bool withBook)
{
    ContractView view;
    view.contract = contract;
    view.exchange = ExchangeOf(contract);
    if (const Market* market = m_source->GetUniverse().FindMarket(contract.market))
        view.exchangeName = market->name;
    if (withBook)
        view.book = BookAt(contract, m_source->NowMs());
    return view;
}

std::vector<ContractView> Broker::Contracts(bool withBooks)
{
    std::lock_guard guard(m_lock);
    std::vector<ContractView> views;
    views.reserve(m_contracts.size());
    for (const auto& [code, contract] : m_contracts)
        views.push_back(ViewOf(contract, withBooks));
    return views;
}

std::optional<ContractView> Broker::ContractOf(const std::string& code, bool withBook)
{
    std::lock_guard guard(m_lock);
    const auto found = m_contracts.find(UpperAscii(code));
    if (found == m_contracts.end())
        return std::nullopt;
    return ViewOf(found->second, withBook);
}

void Broker::Logout(const std::string& user, const Reply& reply)
{
    {
        std::lock_guard guard(m_lock);
        // The broker keeps no login state. A logout only answers whether the user exists, and
        // working orders stay in the market.
        Answer(reply, FindUser(user) ? Result {} : Refused("用户不存在"));
    }
    Drain();
}

// Settles direction and offset by the kind of account and returns the reason when they don't fit.
// Refusal calls it before SetLegs and CloseRefusal, which rely on both.
std::optional<std::string> Broker::KindRefusal(const User& user, const Json::Value& record, Order& order)
{
    // Stock accounts trade only the stock contracts, and no other account trades them.
    const bool stockKind = IsStockKind(user.account.kind);
    if (stockKind != IsStockContract(order.contract))
        return "合约不存在";
    const std::string direction = TextOf(record, step::kDirection);
    if (direction != "0" && direction != "1")
        return "买卖方向错误";
    order.direction = direction[0];
    if (stockKind) {
        // A buy adds to the long position and a sell reduces it: no shorts.
        order.stock = true;
        // The offset follows from the direction, so whatever offset a stock order carries on the
        // wire is not looked at.
        order.offset = order.direction == '0' ? '0' : '1';
    } else if (IsNetKind(user.account.kind)) {
        // A net account's order carries the opening offset even where it will reduce a position.
        // Code that tells opens from closes has to ask for `net` as well.
        order.net = true;
        order.offset = '0';
    } else {
        const std::string offset = TextOf(record, step::kOffset);
        if (offset != "0" && offset != "1" && offset != "2" && offset != "6")
            return "开平标志错误";
        order.offset = offset[0];
    }
    return std::nullopt;
}

// Works out which lots a close would freeze and notes them in the order's legs alone. The
// positions change only in Accept, so an order refused further on leaves no trace in them.
std::optional<std::string> Broker::CloseRefusal(User& user, Order& order)
{
    for (std::size_t i = 0; i < order.legs.size(); ++i) {
        Order::Leg& leg = order.legs[i];
        const Position* position = ClosedPosition(user, order, i);
        const int earlier = position ? position->earlier - position->frozenEarlier : 0;
        const int today = position ? position->today - position->frozenToday : 0;
        // Where the exchange keeps today's lots apart, '2' closes those and the other closing
        // offsets the earlier ones. With 3 earlier and 2 today, closing 3 passes with '1' and is
        // refused with '2'.
        if (KeepsTodayApart(leg.exchange)) {
            const int available = order.offset == '2' ? today : earlier;
            if (order.volume > available)
                return "可平仓数量不足";
            (order.offset == '2' ? leg.frozenToday : leg.frozenEarlier) = order.volume;
        } else {
            if (order.volume > earlier + today)
                return "可平仓数量不足";
            // Elsewhere the earlier lots go first: with 3 earlier and 2 today, a close of 4
            // freezes 3 and 1.
            leg.frozenEarlier = std::min(order.volume, earlier);
            leg.frozenToday = order.volume - leg.frozenEarlier;
        }
    }
    return std::nullopt;
}

// Splits a spread into its two contracts. Any other order becomes one leg equal to itself, so that
// freezing and booking can loop over legs without a special case. Contract, exchange and direction
// must be set before.
bool Broker::SetLegs(Order& order)
{
    order.legs.clear();
    if (order.contract.variety->group.flag != kFlagSpread) {
        order.legs.push_back({ order.contract, order.exchange, order.direction });
        return true;
    }
    // "SPrb2705&rb2710": the first leg goes the spread's way, the second the other.
    std::string code = order.contract.code;
    if (code.size() > 2 && UpperAscii(code.substr(0, 2)) == "SP")
        code = code.substr(2);
    const auto amp = code.find('&');
    if (amp == std::string::npos || amp == 0 || amp + 1 == code.size())
        return false;
    // Buying "SPrb2705&rb2710" buys rb2705 and sells rb2710; selling it does the reverse.
    const char other = order.direction == '0' ? '1' : '0';
    for (const auto& [text, direction] : { std::pair { code.substr(0, amp), order.direction },
                                            std::pair { code.substr(amp + 1), other } }) {
        const auto found = m_contracts.find(UpperAscii(text));
        // Both legs have to be listed contracts, and neither may be a spread itself.
        if (found == m_contracts.end() || found->second.variety->group.flag == kFlagSpread)
            return false;
        order.legs.push_back({ found->second, ExchangeOf(found->second), direction });
    }
    return true;
}

// Returns the first reason to refuse, or nothing once the order is ready for Accept. The steps
// build on each other: the contract gives the kind check its input, direction and volume come
// before the legs, and the legs before lots and funds.
std::optional<std::string> Broker::Refusal(User& user, const Json::Value& record, Order& order)
{
    // An armed rejection applies before any check, so an order that would have been refused anyway
    // uses one up too.
    if (m_rejectCount > 0) {
        --m_rejectCount;
        return m_rejectText;
    }
    const std::string exchange = UpperAscii(TextOf(record, step::kExchange));
    const auto contract = m_contracts.find(UpperAscii(TextOf(record, step::kContract)));
    if (contract == m_contracts.end())
        return "合约不存在";
    order.contract = contract->second;
    order.exchange = ExchangeOf(order.contract);
    // The exchange may be left out, but one that is given must be the contract's own.
    if (!exchange.empty() && exchange != UpperAscii(order.exchange))
        return "合约不存在";
    if (auto why = KindRefusal(user, record, order))
        return why;
    const std::string hedge = TextOf(record, step::kHedge);
    order.hedge = hedge.empty() ? "1" : hedge;
    const auto volume = WholeNumber(TextOf(record, step::kVolume));
    if (!volume || *volume < 1 || *volume > kMaxOrderVolume)
        return "委托数量错误";
    order.volume = int(*volume);
    // With a unit of 100, a volume of 150 is refused. The rule holds for sells as well as buys.
    if (order.stock && order.volume % order.contract.variety->volumeUnit != 0)
        return "委托数量不是交易单位的整数倍";
    if (!SetLegs(order))
        return "组合合约的单腿合约不存在";

    // One time serves all the book lookups of this order, so a spread and its legs are read at the
    // same moment.
    const std::int64_t now = m_source->NowMs();
    const auto book = BookAt(order.contract, now);
    if (!book)
        return "合约今日不可交易";
    order.market = TextOf(record, step::kPriceType) == "1";
    if (order.market) {
        // A market order becomes a limit order at the day's limit, so it can meet any quote within
        // the day's range and its funds are frozen at that price.
        order.limit = order.direction == '0' ? book->upperLimit : book->lowerLimit;
    } else {
        const std::string text = TextOf(record, step::kLimitPrice);
        if (double value = 0; !ParseFinite(text, value))
            return "委托价格错误";
        // From here on a price is a whole number of the contract's price units. A text that is a
        // number but lies off the price steps gets its own reason.
        const auto units = PriceUnitsOnGrid(order.contract, text, nullptr);
        if (!units)
            return "委托价格不是最小变动价位的整数倍";
        if (*units < book->lowerLimit || *units > book->upperLimit)
            return "委托价格超出涨跌停板";
        order.limit = *units;
    }
    // What a leg may cost: the order's limit, or for a spread's legs their own upper limits,
    // the most either can book at.
    std::vector<int> prices;
    if (!order.Spread()) {
        prices.push_back(order.limit);
    } else {
        for (const Order::Leg& leg : order.legs) {
            const auto legBook = BookAt(leg.contract, now);
            if (!legBook)
                return "合约今日不可交易";
            prices.push_back(legBook->upperLimit);
        }
    }

    // Net accounts skip this check: BookNet settles when the fill comes how much of the order
    // reduces and how much opens.
    if (!order.Opens() && !order.net)
        if (auto why = CloseRefusal(user, order))
            return why;
    // A plain close freezes commission only. A net order freezes margin for its full volume even
    // if it turns out to reduce a position, and Fill releases it again.
    order.frozenMargin = order.frozenCommission = 0;
    for (std::size_t i = 0; i < order.legs.size(); ++i) {
        const Contract& c = order.legs[i].contract;
        // A net account's trade may open all of it.
        if (order.Opens() || order.net)
            order.frozenMargin += MarginCents(c, prices[i], order.volume);
        order.frozenCommission += CommissionCents(c, prices[i], order.volume);
    }
    // Funds that match the need exactly are enough.
    if (FundsOf(user).available < order.frozenMargin + order.frozenCommission)
        return "资金不足";
    return std::nullopt;
}

// Books an order that has just passed Refusal. Both must run under the same hold of m_lock, or the
// lots and funds that were checked could be gone.
void Broker::Accept(User& user, std::unique_ptr<Order> order, std::int64_t nowMs, const Reply& reply)
{
    // The reference stays good after the unique_ptr moves into the map, since the order itself
    // doesn't move.
    Order& o = *order;
    o.number = m_nextOrder++;
    o.user = user.account.user;
    o.timeKey = TimeKey(nowMs, o.number);
    o.tradingDay = m_tradingDay;
    if (!o.Opens() && !o.net)
        for (std::size_t i = 0; i < o.legs.size(); ++i) {
            // Not null here: CloseRefusal found at least one free lot in this position for each
            // leg. Freezing the lots now keeps a second close from claiming them.
            Position* closed = ClosedPosition(user, o, i);
            closed->frozenEarlier += o.legs[i].frozenEarlier;
            closed->frozenToday += o.legs[i].frozenToday;
        }
    m_orders.emplace(o.number, std::move(order));
    user.orders.push_back(o.number);
    // The order has to be listed as working before the first fill is tried, since a full fill
    // takes it off this list.
    m_working[UpperAscii(o.contract.code)].insert(o.number);
    if (reply) {
        Json::Value answer(Json::objectValue);
        SetText(answer, step::kOrderNo, std::to_string(o.number));
        // The answer goes into the queue ahead of the pushes, so the client knows its order's
        // number before it hears of the order.
        Answer(reply, { 0, {}, { answer } });
    }
    PushOrder(o, Json::Value());
    if (const auto book = BookAt(o.contract, nowMs); book && !m_hold) {
        // Marks this tick as tried, so that MatchContract leaves the order alone until the book
        // changes. While matching is held the mark stays unset, and the first pass after the
        // release tries the order.
        o.lastTick = TickKey(*book);
        TryFill(o, *book, false);
    }
}

void Broker::Insert(const std::string& user, const Json::Value& record, const Reply& reply)
{
    {
        std::lock_guard guard(m_lock);
        const std::int64_t now = m_source->NowMs();
        CheckDay(now);
        User* u = FindUser(user);
        auto order = std::make_unique<Order>();
        const auto refusal = u ? Refusal(*u, record, *order) : std::optional<std::string>("未登录");
        if (refusal) {
            Answer(reply, Refused(*refusal));
            // A refused order gets no number and isn't kept. Listeners receive the sender's own
            // record, marked with status "e" and the reason.
            OrderEvent event { user, record, Json::Value(), true, -1, *refusal };
            SetText(event.order, step::kStatus, "e");
            Queue(std::move(event));
        } else {
            Accept(*u, std::move(order), now, reply);
        }
    }
    Drain();
}

// Places an order for the user without a wire request. The reason for a refusal is returned, empty
// on success, and unlike Insert a refusal sends listeners nothing.
std::string Broker::Place(const std::string& user, const Json::Value& record, bool orderPush)
{
    std::string why;
    {
        std::lock_guard guard(m_lock);
        const std::int64_t now = m_source->NowMs();
        CheckDay(now);
        User* u = FindUser(user);
        auto order = std::make_unique<Order>();
        if (!u) {
            why = "unknown user " + user;
        } else if (!record.isObject()) {
            why = "the order is no JSON object";
        } else if (const auto refusal = Refusal(*u, record, *order)) {
            why = *refusal;
        } else {
            order->orderPush = orderPush;
            Accept(*u, std::move(order), now, Reply());
        }
    }
    Drain();
    return why;
}

std::string Broker::PutExecOrder(const std::string& user, const Json::Value& record)
{
    std::string why;
    {
        std::lock_guard guard(m_lock);
        User* u = nullptr;
        // An empty user stands for the only account. With several accounts it is an error.
        if (!user.empty())
            u = FindUser(user);
        else if (m_users.size() == 1)
            u = m_users.begin()->second.get();
        const auto volume = WholeNumber(TextOf(record, step::kVolume));
        const auto contract = m_contracts.find(UpperAscii(TextOf(record, step::kContract)));
        const std::string exchange = UpperAscii(TextOf(record, step::kExchange));
        if (!u)
            why = user.empty() ? "exec-order takes a user where there are several accounts" : "unknown user " + user;
        else if (!record.isObject())
            why = "the exercise order is no JSON object";
        else if (TextOf(record, step::kOrderNo).empty())
            why = "the exercise order has no \"65\"";
        else if (contract == m_contracts.end() ||
                 (!exchange.empty() && exchange != UpperAscii(ExchangeOf(contract->second))))
            why = "unknown contract " + TextOf(record, step::kContract);
        else if (!volume || *volume < 1 || *volume > kMaxOrderVolume)
            why = "the exercise order's \"130\" is no volume of 1 or more";
        if (why.empty()) {
            Json::Value kept(Json::objectValue);
            // Only these fields are kept, and only where they are strings. Anything else in the
            // record is dropped.
            for (const wchar_t* f : { step::kOrderNo, step::kExchange, step::kContract, step::kDirection, step::kHedge,
                                      step::kVolume, step::kStatus, step::kExecKind })
                if (record[f].isString())
                    kept[f] = record[f];
            const std::string number = TextOf(kept, step::kOrderNo);
            // A record with a known number replaces the earlier one in its place, so sending it
            // again with a new status updates it. Positions and funds aren't touched.
            const auto same = std::find_if(u->execOrders.begin(), u->execOrders.end(),
                                           [&](const Json::Value& r) { return TextOf(r, step::kOrderNo) == number; });
            if (same != u->execOrders.end())
                *same = kept;
            else
                u->execOrders.push_back(kept);
            Queue(ExecOrderEvent { u->account.user, std::move(kept) });
        }
    }
    Drain();
    return why;
}

void Broker::Cancel(const std::string& user, const Json::Value& record, const Reply& reply)
{
    {
        std::lock_guard guard(m_lock);
        CheckDay(m_source->NowMs());
        const auto number = WholeNumber(TextOf(record, step::kOrderNo));
        const auto found = number ? m_orders.find(*number) : m_orders.end();
        // An order of another user gets the same answer as one that doesn't exist.
        if (found == m_orders.end() || found->second->user != user) {
            Answer(reply, Refused("委托不存在"));
        } else if (!found->second->Working()) {
            Answer(reply, Refused("委托已完成，不能撤单"));
        } else if (m_rejectCancelCount > 0) {
            // Armed refusals are used up only by cancels that would otherwise have gone through.
            --m_rejectCancelCount;
            Answer(reply, { m_rejectCancelCode, m_rejectCancelText, {} });
        } else {
            Json::Value answer(Json::objectValue);
            SetText(answer, step::kOrderNo, std::to_string(*number));
            // The answer is queued before Finish queues the push that shows the order cancelled.
            Answer(reply, { 0, {}, { answer } });
            Finish(*found->second);
        }
    }
    Drain();
}

void Broker::Query(const std::string& user, int function, const Json::Value& record, const Reply& reply)
{
    {
        std::lock_guard guard(m_lock);
        const std::int64_t now = m_source->NowMs();
        CheckDay(now);
        User* u = FindUser(user);
        Answer(reply, u ? QueryLocked(*u, function, record, now) : Refused("未登录"));
    }
    Drain();
}

// ---- fills -------------------------------------------------------------------------------------

Broker::Position& Broker::PositionOf(User& user, const Order& order, std::size_t leg, char direction)
{
    const Order::Leg& l = order.legs[leg];
    const PositionKey key { UpperAscii(l.contract.code), direction, order.hedge };
    // Positions are kept per contract, direction and hedge flag. A new one starts with no lots,
    // and the caller has to book some right away, since empty positions are not meant to stay in
    // the map.
    auto [at, added] = user.positions.try_emplace(key);
    if (added) {
        at->second.contract = l.contract;
        at->second.exchange = l.exchange;
        at->second.direction = direction;
        at->second.hedge = order.hedge;
    }
    return at->second;
}

Broker::Position* Broker::ClosedPosition(User& user, const Order& order, std::size_t leg)
{
    const Order::Leg& l = order.legs[leg];
    // A close acts on the opposite side: a sell ('1') closes the long position ('0') with the same
    // hedge flag.
    const PositionKey key { UpperAscii(l.contract.code), l.direction == '0' ? '1' : '0', order.hedge };
    const auto found = user.positions.find(key);
    return found == user.positions.end() ? nullptr : &found->second;
}

Broker::Position* Broker::NetPosition(User& user, const Order& order, std::size_t leg)
{
    // The hedge flag isn't compared. BookNet adds to whatever this finds, so a net account holds
    // one position per contract, under the flag that opened it.
    const std::string code = UpperAscii(order.legs[leg].contract.code);
    for (auto& [key, p] : user.positions)
        if (std::get<0>(key) == code && p.Volume() > 0)
            return &p;
    return nullptr;
}

std::optional<BookQuote> Broker::BookAt(const Contract& contract, std::int64_t nowMs)
{
    return m_source->BookOf(contract, nowMs);
}

// Turns a spread's price into a price for each leg so that their difference is the spread's price.
// With the first leg quoted at 3100 and the spread at -30, the legs book at 3100 and 3130. Nothing
// means the fill has to wait.
std::optional<std::vector<int>> Broker::LegPrices(const Order& order, int price, std::int64_t nowMs)
{
    if (!order.Spread())
        return std::vector<int> { price };
    const Order::Leg& first = order.legs[0];
    const auto book = BookAt(first.contract, nowMs);
    if (!book || !book->hasTick)
        return std::nullopt;
    // The first leg books at the quote it would meet, the ask for a buy, and at the last price
    // where that side is empty.
    const int best = first.direction == '0' ? book->ask[0] : book->bid[0];
    const int own = best > 0 ? best : book->last;
    // The second leg's price must stay a price: a spread wider than the first leg waits.
    if (own <= 0 || own - price <= 0)
        return std::nullopt;
    return std::vector<int> { own, own - price };
}

// Fills what the book allows now. `resting` is false for the first try on arrival, which fills
// only against the other side's quote.
void Broker::TryFill(Order& order, const BookQuote& book, bool resting)
{
    if (m_hold || !order.Working() || !book.hasTick)
        return;
    const bool buy = order.direction == '0';
    int price = 0, depth = 0;
    // The fill is at the quote and not at the limit: a buy limited to 3100 with the ask at 3098
    // fills at 3098.
    if (buy && book.ask[0] > 0 && book.ask[0] <= order.limit) {
        price = book.ask[0];
        depth = book.askVolume[0];
    } else if (!buy && book.bid[0] > 0 && book.bid[0] >= order.limit) {
        price = book.bid[0];
        depth = book.bidVolume[0];
    } else if (resting && !order.market && book.last > 0 && (buy ? book.last <= order.limit : book.last >= order.limit)) {
        // A resting order also fills when the last price has reached its limit though the quote
        // has not, and then at its own limit. Market orders are left out, as their limit is only
        // the day's bound.
        price = order.limit;
        depth = book.lastVolume;
    }
    if (price == 0)
        return;
    const auto legPrices = LegPrices(order, price, m_source->NowMs());
    if (!legPrices)
        return;
    int lots = order.Left();
    // At least one lot fills even where the level shows no volume. What is left over waits for the
    // next tick, since this one is already marked as tried.
    if (m_partial.mode == PartialFills::Mode::Level)
        lots = std::min(lots, std::max(1, depth));
    else if (m_partial.mode == PartialFills::Mode::Lots)
        lots = std::min(lots, std::max(1, m_partial.lots));
    Fill(order, lots, price, *legPrices);
}

// Frees the share of frozen funds and lots that belongs to a fill and returns, per leg, how many
// earlier and today's lots it closes. It has to run before the order's traded volume goes up,
// because it divides by the lots still left.
std::vector<std::pair<int, int>> Broker::ReleaseFrozen(Order& order, int volume)
{
    const int left = order.Left();
    const bool all = volume >= left;
    // The last fill frees all that remains, so rounding leaves nothing behind. Of 1000 cents
    // frozen for 3 lots, the first lot frees 333 and the other two together 667.
    const std::int64_t margin = all ? order.frozenMargin : std::llround(double(order.frozenMargin) * volume / left);
    const std::int64_t commission =
        all ? order.frozenCommission : std::llround(double(order.frozenCommission) * volume / left);
    order.frozenMargin -= margin;
    order.frozenCommission -= commission;
    std::vector<std::pair<int, int>> closed;
    for (Order::Leg& leg : order.legs) {
        // Earlier lots go first: with 3 and 1 frozen, a fill of 2 closes (2, 0) and the next fill
        // of 2 closes (1, 1). An opening leg has none frozen and gives (0, 0).
        const int earlier = std::min(volume, leg.frozenEarlier);
        const int today = std::min(volume - earlier, leg.frozenToday);
        leg.frozenEarlier -= earlier;
        leg.frozenToday -= today;
        closed.emplace_back(earlier, today);
    }
    return closed;
}

void Broker::BookOpen(User& user, const Order& order, std::size_t leg, int volume, int price)
{
    const Order::Leg& l = order.legs[leg];
    Position& p = PositionOf(user, order, leg, l.direction);
    p.today += volume;
    // The sum of price times lots, from which the average follows: 2 lots at 3100 and 1 at 3130
    // make 9330, or 3110 a lot.
    p.openUnits += double(price) * volume;
    p.margin += MarginCents(l.contract, price, volume);
}

// Takes lots out at the average opening price and returns the profit. From a long position of 3
// lots with 9330 open units, selling 1 at 3140 gains 30 units and leaves 6220. `earlier` and
// `today` must add up to `volume`.
std::int64_t Broker::TakeOut(Position& p, const Contract& contract, int volume, int price, int earlier, int today)
{
    const int held = p.Volume();
    const double average = held > 0 ? p.openUnits / held : 0;
    const double gainUnits = (double(price) - average) * volume * (p.direction == '0' ? 1 : -1);
    // Closing the whole position frees its margin to the cent, and the next line but one sets its
    // open units to 0, so no rounding rest stays.
    const std::int64_t released = volume >= held ? p.margin : std::llround(double(p.margin) * volume / held);
    p.margin -= released;
    p.openUnits = volume >= held ? 0 : p.openUnits - average * volume;
    p.earlier -= earlier;
    p.today -= today;
    return ValueCents(contract, gainUnits, 1, 1.0);
}

void Broker::BookClose(User& user, const Order& order, std::size_t leg, int volume, int price,
                       std::pair<int, int> closed)
{
    Position* p = ClosedPosition(user, order, leg);
    if (!p)
        return;
    const auto [earlier, today] = closed;
    user.closeProfit += TakeOut(*p, order.legs[leg].contract, volume, price, earlier, today);
    // The lots closed were frozen by this order, so they leave the frozen counts as they leave the
    // position.
    p->frozenEarlier -= earlier;
    p->frozenToday -= today;
    if (p->Volume() == 0 && p->Frozen() == 0)
        user.positions.erase({ UpperAscii(p->contract.code), p->direction, p->hedge });
}

// Books a fill that first reduces the opposite position and opens with the rest: a sell of 5
// against 2 long closes the 2 and leaves 3 short.
void Broker::BookNet(User& user, const Order& order, std::size_t leg, int volume, int price)
{
    const Order::Leg& l = order.legs[leg];
    Position* p = NetPosition(user, order, leg);
    if (p && p->direction != l.direction) {
        const int reduce = std::min(volume, p->Volume());
        const int earlier = std::min(reduce, p->earlier);
        user.closeProfit += TakeOut(*p, l.contract, reduce, price, earlier, reduce - earlier);
        volume -= reduce;
        if (p->Volume() == 0)
            user.positions.erase({ UpperAscii(p->contract.code), p->direction, p->hedge });
        // The position may just have been erased, and any rest belongs to the other direction
        // anyway, so the pointer must not be used further.
        p = nullptr;
    }
    if (volume == 0)
        return;
    // The position held on, or the reversal's rest opening the other way.
    Position& open = p ? *p : PositionOf(user, order, leg, l.direction);
    open.today += volume;
    open.openUnits += double(price) * volume;
    open.margin += MarginCents(l.contract, price, volume);
}

void Broker::Fill(Order& order, int volume, int price, const std::vector<int>& legPrices)
{
    // Taken before anything changes, as the event carries the order's record from before and after
    // the fill.
    Json::Value previous = OrderRecord(order);
    User& user = *FindUser(order.user);
    const std::vector<std::pair<int, int>> closed = ReleaseFrozen(order, volume);
    for (std::size_t i = 0; i < order.legs.size(); ++i) {
        user.commission += CommissionCents(order.legs[i].contract, legPrices[i], volume);
        // Net is asked first, because a net order carries the opening offset too.
        if (order.net)
            BookNet(user, order, i, volume, legPrices[i]);
        else if (order.Opens())
            BookOpen(user, order, i, volume, legPrices[i]);
        else
            BookClose(user, order, i, volume, legPrices[i], closed[i]);
    }
    order.traded += volume;
    // The order sums up its own price, which for a spread is the difference, while positions and
    // commission were booked at the legs' prices.
    order.tradedUnits += double(price) * volume;
    order.status = order.traded == order.volume ? '3' : '2';
    if (order.status == '3')
        m_working[UpperAscii(order.contract.code)].erase(order.number);

    auto trade = std::make_unique<Trade>();
    trade->number = m_nextTrade++;
    trade->order = order.number;
    trade->user = order.user;
    trade->contract = order.contract;
    trade->exchange = order.exchange;
    trade->direction = order.direction;
    trade->offset = order.offset;
    trade->hedge = order.hedge;
    trade->volume = volume;
    trade->price = price;
    // A spread makes one trade at the spread's price, with the prices of its legs attached.
    if (order.Spread())
        for (std::size_t i = 0; i < order.legs.size(); ++i)
            trade->legs.push_back({ order.legs[i].contract, order.legs[i].direction, legPrices[i] });
    trade->timeKey = TimeKey(m_source->NowMs(), trade->number);
    user.trades.push_back(trade->number);
    const Trade& t = *trade;
    m_trades.emplace(t.number, std::move(trade));
    // The order's new status is pushed before the trade that caused it.
    PushOrder(order, std::move(previous));
    Queue(TradeEvent { order.user, TradeRecord(t) });
}

// Ends a working order, after a cancel or at a roll: the lots and funds still frozen go back, and
// what was filled stays booked.
void Broker::Finish(Order& order)
{
    Json::Value previous = OrderRecord(order);
    User& user = *FindUser(order.user);
    for (std::size_t i = 0; i < order.legs.size(); ++i) {
        Order::Leg& leg = order.legs[i];
        if (Position* p = order.Opens() || order.net ? nullptr : ClosedPosition(user, order, i)) {
            p->frozenEarlier -= leg.frozenEarlier;
            p->frozenToday -= leg.frozenToday;
            if (p->Volume() == 0 && p->Frozen() == 0)
                user.positions.erase({ UpperAscii(p->contract.code), p->direction, p->hedge });
        }
        leg.frozenEarlier = leg.frozenToday = 0;
    }
    order.frozenMargin = order.frozenCommission = 0;
    order.cancelled = order.volume - order.traded;
    // Of 10 lots with 4 traded, 6 are cancelled and the status is '4'. With none traded it is '5'.
    order.status = order.traded > 0 ? '4' : '5';
    m_working[UpperAscii(order.contract.code)].erase(order.number);
    PushOrder(order, std::move(previous));
}

void Broker::PushOrder(const Order& order, Json::Value previous)
{
    // A null `previous` marks an order that is new.
    OrderEvent event { order.user, OrderRecord(order), std::move(previous), false, 0, {} };
    event.orderPush = order.orderPush;
    Queue(std::move(event));
}

// ---- the market --------------------------------------------------------------------------------

void Broker::MatchNow()
{
    {
        std::lock_guard guard(m_lock);
        const std::int64_t now = m_source->NowMs();
        // The day comes first: a roll ends the old day's orders, which must not be matched against
        // the new day's book.
        CheckDay(now);
        CheckSessions(now);
        std::vector<std::string> codes;
        for (const auto& [code, orders] : m_working)
            if (!orders.empty())
                codes.push_back(code);
        for (const auto& code : codes)
            MatchContract(code, now);
    }
    Drain();
}

void Broker::MatchContract(const std::string& code, std::int64_t nowMs)
{
    if (m_hold)
        return;
    const auto book = BookAt(m_contracts.at(code), nowMs);
    if (!book)
        return;
    const std::uint64_t key = TickKey(*book);
    // A copy, because a full fill removes the order from the very set the loop would be walking.
    const std::vector<std::int64_t> numbers(m_working[code].begin(), m_working[code].end());
    for (std::int64_t number : numbers) {
        Order& order = *m_orders.at(number);
        // Each order is tried once per tick. Otherwise every pass of the thread would fill a
        // partly filled order again from the same quoted volume.
        if (order.lastTick == key)
            continue;
        order.lastTick = key;
        TryFill(order, *book, true);
    }
}

void Broker::CheckDay(std::int64_t nowMs)
{
    int day = 0;
    for (const Market& m : m_source->GetUniverse().markets)
        day = std::max(day, m_source->TradingDay(m.id, nowMs));
    // The day only moves forward. A clock set back leaves the books in the day they reached.
    if (day > m_tradingDay)
        RollTo(day);
}

void Broker::RollTo(int tradingDay)
{
    for (auto& [code, numbers] : m_working) {
        // Finish takes each order off the set, so the loop runs over a copy. This has to happen
        // before the lots move to earlier days below, while the frozen counts still match them.
        const std::vector<std::int64_t> working(numbers.begin(), numbers.end());
        for (std::int64_t number : working)
            Finish(*m_orders.at(number));
    }
    m_working.clear();
    for (auto& [name, user] : m_users) {
        // Balance() is read before the day's profit and commission are set to zero, so the new day
        // starts from the old day's result.
        user->preBalance = user->Balance();
        user->closeProfit = user->commission = 0;
        user->orders.clear();
        user->trades.clear();
        user->execOrders.clear();
        for (auto& [key, p] : user->positions) {
            // 3 earlier and 2 bought today become 5 earlier and none today.
            p.earlier += p.today;
            p.today = 0;
        }
    }
    m_tradingDay = tradingDay;
    Queue(RollEvent { tradingDay });
}

void Broker::CheckSessions(std::int64_t nowMs)
{
    const std::int64_t minute = nowMs / kMinuteMs;
    // One check a minute is enough for the spans, however often the matching thread passes.
    if (minute == m_sessionMinute)
        return;
    m_sessionMinute = minute;
    const Universe& u = m_source->GetUniverse();
    for (const Market& m : u.markets) {
        const int day = m_source->TradingDay(m.id, nowMs);
        bool open = false;
        for (const Variety& v : u.varieties) {
            // A market counts as open as soon as one of its varieties is in a session.
            if (v.market != m.id || open)
                continue;
            for (const SessionSpan& s : m_source->GetCalendar().Spans(v.group, day))
                open = open || (nowMs >= s.beginMs && nowMs < s.endMs);
        }
        const int state = open ? 2 : 4;
        // The first look at a market only records its state. An event goes out only when the state
        // changes later.
        const auto [at, added] = m_sessionStates.try_emplace(m.id, state);
        if (!added && at->second != state) {
            at->second = state;
            Queue(SessionEvent { m.code, state, nowMs });
        }
    }
}

void Broker::Roll()
{
    {
        std::lock_guard guard(m_lock);
        m_source->Roll();
        // A forced roll moves at least one trading day on, even if the clock stands still.
        // CheckDay then does nothing until the clock passes that day.
        int day = m_source->GetCalendar().NextTradingDay(m_tradingDay);
        const std::int64_t now = m_source->NowMs();
        for (const Market& m : m_source->GetUniverse().markets)
            day = std::max(day, m_source->TradingDay(m.id, now));
        RollTo(day);
    }
    Drain();
}

// ---- controls ----------------------------------------------------------------------------------

void Broker::RefuseLogins(int code, const std::string& text, int count)
{
    // A new call replaces the one before it, and a count of 0 or less disarms it. The same goes
    // for the order and cancel rejections below.
    std::lock_guard guard(m_lock);
    m_refuseCode = code;
    m_refuseText = text;
    m_refuseCount = std::max(0, count);
}

void Broker::RejectInserts(int count, const std::string& text)
{
    std::lock_guard guard(m_lock);
    m_rejectCount = std::max(0, count);
    m_rejectText = text;
}

void Broker::RejectCancels(int count, int code, const std::string& text)
{
    std::lock_guard guard(m_lock);
    m_rejectCancelCount = std::max(0, count);
    m_rejectCancelCode = code;
    m_rejectCancelText = text;
}

void Broker::Hold(bool on)
{
    {
        std::lock_guard guard(m_lock);
        m_hold = on;
    }
    // Releasing fills at once what the present book allows; while held, this pass fills nothing.
    // The block above ends first because MatchNow takes m_lock itself.
    MatchNow();
}

void Broker::SetPartial(PartialFills partial)
{
    {
        std::lock_guard guard(m_lock);
        m_partial = partial;
    }
    // Orders already tried on the present tick aren't tried again here. The new mode reaches them
    // with the next change of the book.
    MatchNow();
}

std::string Broker::FixAndMatch(const std::function<std::string(MarketSource&)>& fix)
{
    std::string why;
    {
        std::lock_guard guard(m_lock);
        // The source is changed under m_lock, so no match runs against it halfway. An empty text
        // means success, and only then are orders tried at the new price.
        why = fix(*m_source);
    }
    if (why.empty())
        MatchNow();
    return why;
}

std::string Broker::FixPrice(const std::string& code, const std::string& price)
{
    return FixAndMatch([&](MarketSource& source) { return source.FixPrice(code, price); });
}

std::string Broker::FixLimit(const std::string& code, bool up)
{
    return FixAndMatch([&](MarketSource& source) { return source.FixLimit(code, up); });
}

}  // namespace sim::trade
