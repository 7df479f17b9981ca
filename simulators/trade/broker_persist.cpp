// The broker's books in a state file: written whole (a new file renamed over the old) before
// any answer or push that follows a change goes out, so that what a client saw is on disk when
// the process is killed, and read back at start.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "trade/broker.h"
#include "trade/broker_state.h"

namespace sim::trade {

using namespace sim::market;

namespace {

// LoadState compares both values before it reads any book, so a change to the shape or meaning of
// a stored field needs a new version number. A file with another kind or version is refused whole,
// and the broker starts empty.
constexpr const wchar_t* kStateKind = L"vksim trade state";
constexpr int kStateVersion = 1;

// Doubles as hexadecimal text: they come back to the bit.
Json::Value DoubleText(double value)
{
    char text[64];
    // The hex form spells out the binary fraction, so no decimal rounding comes in: 3.5 becomes
    // 0x1.cp+1, and strtod in DoubleOf turns that back into exactly 3.5. The running sums of price
    // units thus survive any number of restarts without drift.
    std::snprintf(text, sizeof text, "%a", value);
    return Json::Value(Wide(text));
}

// A missing field or one that isn't text reads as 0, because TextOf gives an empty string for
// both.
double DoubleOf(const Json::Value& record, const wchar_t* field)
{
    const std::string text = TextOf(record, field);
    return text.empty() ? 0 : std::strtod(text.c_str(), nullptr);
}

Json::Value Int64Of(std::int64_t value) { return Json::Value(Json::Int64(value)); }

// Reads a whole number without throwing on a missing field, a null or a text: these give 0. The
// isMember test comes first, so a lookup is made just for a field that is there.
std::int64_t Int64(const Json::Value& record, const wchar_t* field)
{
    const Json::Value& v = record.isObject() && record.isMember(field) ? record[field] : Json::Value::null;
    return v.isIntegral() ? v.asInt64() : 0;
}

int Int(const Json::Value& record, const wchar_t* field) { return static_cast<int>(Int64(record, field)); }

// Accepts a text of exactly one byte. An empty, missing or longer text gives the caller's
// fallback, so a loaded record has some defined code in the field.
char CharOf(const Json::Value& record, const wchar_t* field, char fallback)
{
    const std::string text = TextOf(record, field);
    return text.size() == 1 ? text[0] : fallback;
}

void SetChar(Json::Value& record, const wchar_t* field, char c) { SetText(record, field, std::string(1, c)); }

Json::Value NumberList(const std::vector<std::int64_t>& numbers)
{
    Json::Value list(Json::arrayValue);
    for (std::int64_t n : numbers)
        list.append(Int64Of(n));
    return list;
}

// Entries that aren't whole numbers are dropped and the rest keep their order. That order matters,
// since the cursor queries walk a user's numbers from front to back.
std::vector<std::int64_t> NumbersOf(const Json::Value& list)
{
    std::vector<std::int64_t> numbers;
    if (list.isArray())
        for (const Json::Value& n : list)
            if (n.isIntegral())
                numbers.push_back(n.asInt64());
    return numbers;
}

// What an order and a trade both hold: the user, the contract, the side, the offset, the hedge.
template <class Deal>
void WriteDeal(Json::Value& record, const Deal& deal)
{
    SetText(record, L"User", deal.user);
    // The code alone is stored, not the contract's terms. On load the terms come from the current
    // universe, so a changed multiplier or price rate applies to restored deals too.
    SetText(record, L"Contract", deal.contract.code);
    SetText(record, L"Exchange", deal.exchange);
    SetChar(record, L"Direction", deal.direction);
    SetChar(record, L"Offset", deal.offset);
    SetText(record, L"Hedge", deal.hedge);
}

// The same read back, the contract aside (it is looked up in the universe).
template <class Deal>
void ReadDeal(const Json::Value& record, Deal& deal)
{
    deal.user = TextOf(record, L"User");
    deal.exchange = TextOf(record, L"Exchange");
    deal.direction = CharOf(record, L"Direction", '0');
    deal.offset = CharOf(record, L"Offset", '0');
    deal.hedge = TextOf(record, L"Hedge");
}

// Returns true once the new text is synced and has taken the old file's place. On any failure
// before the rename, the file at path still holds its previous content.
bool WriteWhole(const std::string& path, const std::string& text)
{
    // The temporary file sits beside the target because rename replaces a file in one step just
    // within one file system.
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    // write may take fewer bytes than asked. With 10000 bytes and a first result of 4096, the next
    // call starts at byte 4096 and asks for 5904. A result of 0 or less ends the attempt, so the
    // loop can't spin without progress.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += std::size_t(n);
    }
    // Synced before the rename, so that the new name doesn't come to point at data the disk hasn't
    // taken yet. The rename is skipped when the sync fails, which leaves the old file in place.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

// Turns the books in memory into one JSON text. The callers hold m_lock, so users, orders and
// trades come from the same moment. Equal books must give equal text, because WriteStateIfChanged
// compares texts to decide whether to write. A field added here needs its counterpart in
// LoadState, or it is lost at the next start.
std::string Broker::StateTextLocked() const
{
    Json::Value state(Json::objectValue);
    state[L"Kind"] = kStateKind;
    state[L"Version"] = kStateVersion;
    state[L"NextOrder"] = Int64Of(m_nextOrder);
    state[L"NextTrade"] = Int64Of(m_nextTrade);
    state[L"TradingDay"] = m_tradingDay;
    Json::Value users(Json::objectValue);
    for (const auto& [name, user] : m_users) {
        Json::Value u(Json::objectValue);
        SetText(u, L"Password", user->account.password);
        SetText(u, L"FundPassword", user->fundPassword);
        u[L"PreBalance"] = Int64Of(user->preBalance);
        u[L"CloseProfit"] = Int64Of(user->closeProfit);
        u[L"Commission"] = Int64Of(user->commission);
        // Users hold just the numbers. The orders and trades themselves are stored once, in the
        // top-level lists, and are found again by number.
        u[L"Orders"] = NumberList(user->orders);
        u[L"Trades"] = NumberList(user->trades);
        Json::Value positions(Json::arrayValue);
        for (const auto& [key, p] : user->positions) {
            Json::Value r(Json::objectValue);
            SetText(r, L"Contract", p.contract.code);
            SetText(r, L"Exchange", p.exchange);
            SetChar(r, L"Direction", p.direction);
            SetText(r, L"Hedge", p.hedge);
            r[L"Today"] = p.today;
            r[L"Earlier"] = p.earlier;
            r[L"FrozenToday"] = p.frozenToday;
            r[L"FrozenEarlier"] = p.frozenEarlier;
            r[L"OpenUnits"] = DoubleText(p.openUnits);
            r[L"Margin"] = Int64Of(p.margin);
            positions.append(std::move(r));
        }
        u[L"Positions"] = std::move(positions);
        Json::Value exec(Json::arrayValue);
        // These records are kept as JSON in memory, so they go to the file and come back without
        // any mapping of fields.
        for (const Json::Value& e : user->execOrders)
            exec.append(e);
        u[L"ExecOrders"] = std::move(exec);
        users[Wide(name)] = std::move(u);
    }
    state[L"Users"] = std::move(users);

    Json::Value orders(Json::arrayValue);
    for (const auto& [number, o] : m_orders) {
        Json::Value r(Json::objectValue);
        r[L"Number"] = Int64Of(o->number);
        WriteDeal(r, *o);
        r[L"Market"] = o->market;
        r[L"Net"] = o->net;
        r[L"Stock"] = o->stock;
        r[L"OrderPush"] = o->orderPush;
        r[L"Limit"] = o->limit;
        r[L"Volume"] = o->volume;
        r[L"Traded"] = o->traded;
        r[L"Cancelled"] = o->cancelled;
        SetChar(r, L"Status", o->status);
        r[L"TradedUnits"] = DoubleText(o->tradedUnits);
        r[L"FrozenMargin"] = Int64Of(o->frozenMargin);
        r[L"FrozenCommission"] = Int64Of(o->frozenCommission);
        Json::Value legs(Json::arrayValue);
        for (const Order::Leg& leg : o->legs) {
            Json::Value l(Json::objectValue);
            SetText(l, L"Contract", leg.contract.code);
            SetText(l, L"Exchange", leg.exchange);
            SetChar(l, L"Direction", leg.direction);
            l[L"FrozenEarlier"] = leg.frozenEarlier;
            l[L"FrozenToday"] = leg.frozenToday;
            legs.append(std::move(l));
        }
        r[L"Legs"] = std::move(legs);
        // The unsigned tick goes through a signed 64-bit number and LoadState casts it back, which
        // restores the same bits even for values in the upper half of the range.
        r[L"LastTick"] = Int64Of(std::int64_t(o->lastTick));
        SetText(r, L"TimeKey", o->timeKey);
        r[L"TradingDay"] = o->tradingDay;
        orders.append(std::move(r));
    }
    state[L"Orders"] = std::move(orders);

    Json::Value trades(Json::arrayValue);
    for (const auto& [number, t] : m_trades) {
        Json::Value r(Json::objectValue);
        r[L"Number"] = Int64Of(t->number);
        r[L"Order"] = Int64Of(t->order);
        WriteDeal(r, *t);
        r[L"Volume"] = t->volume;
        r[L"Price"] = t->price;
        Json::Value legs(Json::arrayValue);
        for (const Trade::LegFill& leg : t->legs) {
            Json::Value l(Json::objectValue);
            SetText(l, L"Contract", leg.contract.code);
            SetChar(l, L"Direction", leg.direction);
            l[L"Price"] = leg.price;
            legs.append(std::move(l));
        }
        r[L"Legs"] = std::move(legs);
        SetText(r, L"TimeKey", t->timeKey);
        trades.append(std::move(r));
    }
    state[L"Trades"] = std::move(trades);
    return Utf8(Json::FastWriter().write(state));
}

// Returns nullopt when the books were taken over, otherwise a message that says why the broker
// starts empty. Everything is parsed into local books, and the members are replaced at the end
// under both locks, so an early return changes nothing in the broker.
std::optional<std::string> Broker::LoadState(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "state file " + path + " is missing; starting empty";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return "state file " + path + " is empty; starting empty";
    Json::Value state;
    try {
        Json::Reader reader;
        // The false tells the reader not to collect comments. Text that parses but isn't an
        // object, such as a bare list, is refused here too, since the code below looks up members
        // by name.
        if (!reader.parse(Wide(bytes), state, false) || !state.isObject())
            return "state file " + path + " is torn or no state; starting empty";
    } catch (const std::exception&) {
        return "state file " + path + " cannot be read; starting empty";
    }
    if (TextOf(state, L"Kind") != Utf8(kStateKind) || Int(state, L"Version") != kStateVersion)
        return "state file " + path + " is from another simulator version; starting empty";

    // Read whole into new books first: a bad record leaves the broker as it started.
    std::map<std::int64_t, std::unique_ptr<Order>> orders;
    std::map<std::int64_t, std::unique_ptr<Trade>> trades;
    // Looks a stored code up in upper case, the form in which m_contracts is keyed, and copies the
    // contract found. One unknown code, even in a spread's leg, makes LoadState give up the whole
    // file, so no order or position is left out silently.
    const auto contractOf = [this](const Json::Value& record, Contract& contract) {
        const auto found = m_contracts.find(UpperAscii(TextOf(record, L"Contract")));
        if (found == m_contracts.end())
            return false;
        contract = found->second;
        return true;
    };
    const std::string unknown = "state file " + path + " names a contract this universe lacks; starting empty";
    // A missing list is null, and looping over null does nothing, so a state without orders loads
    // as one with an empty book.
    for (const Json::Value& r : state[L"Orders"]) {
        auto o = std::make_unique<Order>();
        o->number = Int64(r, L"Number");
        if (!contractOf(r, o->contract))
            return unknown;
        ReadDeal(r, *o);
        o->market = r[L"Market"].isBool() && r[L"Market"].asBool();
        o->net = r[L"Net"].isBool() && r[L"Net"].asBool();
        o->stock = r[L"Stock"].isBool() && r[L"Stock"].asBool();
        // Unlike the three flags above, this one counts as true when the field is missing or isn't
        // a boolean.
        o->orderPush = !r[L"OrderPush"].isBool() || r[L"OrderPush"].asBool();
        o->limit = Int(r, L"Limit");
        o->volume = Int(r, L"Volume");
        o->traded = Int(r, L"Traded");
        o->cancelled = Int(r, L"Cancelled");
        o->status = CharOf(r, L"Status", '5');
        o->tradedUnits = DoubleOf(r, L"TradedUnits");
        o->frozenMargin = Int64(r, L"FrozenMargin");
        o->frozenCommission = Int64(r, L"FrozenCommission");
        for (const Json::Value& l : r[L"Legs"]) {
            Order::Leg leg;
            if (!contractOf(l, leg.contract))
                return unknown;
            leg.exchange = TextOf(l, L"Exchange");
            leg.direction = CharOf(l, L"Direction", '0');
            leg.frozenEarlier = Int(l, L"FrozenEarlier");
            leg.frozenToday = Int(l, L"FrozenToday");
            o->legs.push_back(std::move(leg));
        }
        o->lastTick = std::uint64_t(Int64(r, L"LastTick"));
        o->timeKey = TextOf(r, L"TimeKey");
        o->tradingDay = Int(r, L"TradingDay");
        const std::int64_t number = o->number;
        // Two records with the same number collapse into one, and the later one wins.
        orders[number] = std::move(o);
    }
    for (const Json::Value& r : state[L"Trades"]) {
        auto t = std::make_unique<Trade>();
        t->number = Int64(r, L"Number");
        t->order = Int64(r, L"Order");
        if (!contractOf(r, t->contract))
            return unknown;
        ReadDeal(r, *t);
        t->volume = Int(r, L"Volume");
        t->price = Int(r, L"Price");
        for (const Json::Value& l : r[L"Legs"]) {
            Trade::LegFill leg;
            if (!contractOf(l, leg.contract))
                return unknown;
            leg.direction = CharOf(l, L"Direction", '0');
            leg.price = Int(l, L"Price");
            t->legs.push_back(std::move(leg));
        }
        t->timeKey = TextOf(r, L"TimeKey");
        const std::int64_t number = t->number;
        trades[number] = std::move(t);
    }
    std::map<std::string, User> users;
    const Json::Value& storedUsers = state[L"Users"];
    for (const auto& name : storedUsers.getMemberNames()) {
        const Json::Value& u = storedUsers[name];
        User user;
        user.account.password = TextOf(u, L"Password");
        user.fundPassword = TextOf(u, L"FundPassword");
        user.preBalance = Int64(u, L"PreBalance");
        user.closeProfit = Int64(u, L"CloseProfit");
        user.commission = Int64(u, L"Commission");
        user.orders = NumbersOf(u[L"Orders"]);
        user.trades = NumbersOf(u[L"Trades"]);
        for (const Json::Value& r : u[L"Positions"]) {
            Position p;
            if (!contractOf(r, p.contract))
                return unknown;
            p.exchange = TextOf(r, L"Exchange");
            p.direction = CharOf(r, L"Direction", '0');
            p.hedge = TextOf(r, L"Hedge");
            p.today = Int(r, L"Today");
            p.earlier = Int(r, L"Earlier");
            p.frozenToday = Int(r, L"FrozenToday");
            p.frozenEarlier = Int(r, L"FrozenEarlier");
            p.openUnits = DoubleOf(r, L"OpenUnits");
            p.margin = Int64(r, L"Margin");
            // The key isn't stored but built again from the contract, direction and hedge. It has
            // to be formed exactly as the code that books trades forms it, upper case included, or
            // a later fill would open a second position beside this one.
            const PositionKey key { UpperAscii(p.contract.code), p.direction, p.hedge };
            user.positions[key] = std::move(p);
        }
        for (const Json::Value& e : u[L"ExecOrders"])
            user.execOrders.push_back(e);
        users[Utf8(name)] = std::move(user);
    }

    // The delivery lock comes before m_lock, as in SetStateFile. Taking the two in opposite orders
    // in different places could deadlock.
    std::lock_guard deliver(m_deliverLock);
    std::lock_guard guard(m_lock);
    for (auto& [name, stored] : users) {
        const auto found = m_users.find(name);
        // A user the command line no longer names keeps no book.
        if (found == m_users.end())
            continue;
        User& user = *found->second;
        // The stored passwords replace those the user started with, so a password changed during
        // an earlier run stays in force.
        user.account.password = stored.account.password;
        user.fundPassword = stored.fundPassword;
        user.preBalance = stored.preBalance;
        user.closeProfit = stored.closeProfit;
        user.commission = stored.commission;
        user.orders = std::move(stored.orders);
        user.trades = std::move(stored.trades);
        user.positions = std::move(stored.positions);
        user.execOrders = std::move(stored.execOrders);
    }
    m_orders = std::move(orders);
    m_trades = std::move(trades);
    // The index of working orders isn't in the file. It is derived here from the orders' own
    // state, grouped by the contract code in upper case. A spread order is listed under its own
    // code, not under those of its legs.
    m_working.clear();
    for (const auto& [number, o] : m_orders)
        if (o->Working())
            m_working[UpperAscii(o->contract.code)].insert(number);
    // The next number must lie above every number in use, or a new order would replace an old one
    // in the map. With a stored 1005 and a highest order of 1007, the result is 1008. With no
    // orders it is at least 1.
    m_nextOrder = std::max<std::int64_t>(Int64(state, L"NextOrder"), m_orders.empty() ? 1 : m_orders.rbegin()->first + 1);
    m_nextTrade = std::max<std::int64_t>(Int64(state, L"NextTrade"), m_trades.empty() ? 1 : m_trades.rbegin()->first + 1);
    // The books' own day: a later day of the clock rolls them at the next request or match.
    if (const int day = Int(state, L"TradingDay"); day > 0)
        m_tradingDay = day;
    // The text is built from the books now in memory, not taken from the file's bytes, because
    // users left out above are gone from it. The next WriteStateIfChanged compares against this
    // text.
    m_written = StateTextLocked();
    return std::nullopt;
}

void Broker::SetStateFile(const std::string& path)
{
    std::lock_guard deliver(m_deliverLock);
    std::lock_guard guard(m_lock);
    m_statePath = path;
    // The bump makes the next WriteStateIfChanged build the text and compare it with m_written,
    // even when no book has changed since.
    ++m_changes;
}

// Call it with the delivery lock held and m_lock free. The text is taken under m_lock, and the
// slow disk work follows after its release, so other threads can use the books meanwhile. An empty
// path turns persistence off.
void Broker::WriteStateIfChanged()
{
    std::string text;
    {
        std::lock_guard guard(m_lock);
        if (m_statePath.empty() || m_changes == m_writtenChanges)
            return;
        // Set while m_lock is still held, together with the text, so a change made during the disk
        // write raises m_changes above this value and is picked up by the next call.
        m_writtenChanges = m_changes;
        text = StateTextLocked();
    }
    // A change counted but undone, or one that touches nothing stored, gives the same text and
    // costs no disk write.
    if (text == m_written)
        return;
    // Under the delivery lock only: no answer goes out before its books are on disk.
    if (!WriteWhole(m_statePath, text)) {
        // Reported once for a run of failures; a successful write clears the flag, so a later
        // failure is reported again. m_written keeps its old value here, since the new text didn't
        // reach the disk.
        if (!m_stateWriteFailed)
            std::fprintf(stderr, "vksim trade: cannot write the state file %s\n", m_statePath.c_str());
        m_stateWriteFailed = true;
        return;
    }
    m_stateWriteFailed = false;
    m_written = std::move(text);
}

}  // namespace sim::trade
