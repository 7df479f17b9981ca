#include "quote/quote_sim.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/codec.h"
#include "sdk/codec/md5.h"

namespace sim::quote {

using namespace sim::market;
using Veko::Sim::FieldValue;
using Veko::Sim::FieldValues;
using Veko::Sim::TemplateBodyWriter;

namespace {

constexpr int kTypeLogin = 180;
constexpr int kTypeMarketInfo = 181;
constexpr int kTypeFile = 182;
constexpr int kTypeData = 183;
constexpr int kTypePush = 184;
constexpr int kTypeMainFund = 188;
constexpr int kTypePassword = 189;
constexpr int kTypeNotice = 190;
constexpr int kTypeRemoteLog = 194;
constexpr int kTypeError = 203;
constexpr int kTypeHeartbeat = 1;

constexpr std::size_t kErrorAnswerMin = 136;
constexpr std::size_t kFileHead = 72;
constexpr std::size_t kHeaderSize = 12;
constexpr int kChunkDefault = 32768;

template <typename T>
void Put(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

template <typename T>
void PutAt(std::string& out, std::size_t at, T value)
{
    if (out.size() < at + sizeof(T))
        out.resize(at + sizeof(T), '\0');
    std::memcpy(out.data() + at, &value, sizeof(T));
}

void PutUtf16At(std::string& out, std::size_t at, const std::u16string& text, std::size_t maxUnits)
{
    const std::size_t n = std::min(text.size(), maxUnits - 1);
    for (std::size_t i = 0; i < n; ++i)
        PutAt<std::uint16_t>(out, at + 2 * i, text[i]);
    PutAt<std::uint16_t>(out, at + 2 * n, 0);
}

void PutAnsiAt(std::string& out, std::size_t at, const std::string& text, std::size_t maxBytes)
{
    const std::size_t n = std::min(text.size(), maxBytes - 1);
    if (out.size() < at + n + 1)
        out.resize(at + n + 1, '\0');
    std::memcpy(out.data() + at, text.data(), n);
    out[at + n] = '\0';
}

std::u16string Utf16(const std::string& utf8)
{
    return platform::WideToUtf16(platform::Utf8ToWide(utf8));
}

int Hhmm(int minutesOfDay)
{
    return minutesOfDay / 60 * 100 + minutesOfDay % 60;
}

std::optional<int> IntOf(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0')
        return std::nullopt;
    return int(v);
}

int IntField(const BodyFields& fields, int number, int fallback)
{
    const auto v = fields.GetInt(number);
    return v ? int(*v) : fallback;
}

// Time of a yyyymmdd date and an hhmmss time.
std::int64_t MsOf(int date, int hhmmss)
{
    if (!IsValidDate(date))
        return -1;
    return TimeOf(date, 0) + std::int64_t(hhmmss / 10000) * 3600000 + std::int64_t(hhmmss / 100 % 100) * 60000 +
           std::int64_t(hhmmss % 100) * 1000;
}

// 1 for a trade above the one before, 2 below it, 0 at the same price or first of the day.
int TradeDirectOf(const std::vector<Tick>& ticks, std::size_t i)
{
    if (i == 0)
        return 0;
    return ticks[i].price > ticks[i - 1].price ? 1 : ticks[i].price < ticks[i - 1].price ? 2 : 0;
}

}  // namespace

int HhmmssOf(std::int64_t ms)
{
    const std::int64_t inDay = ms - TimeOf(DateOfTime(ms), 0);
    const int seconds = int(inDay / 1000);
    return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}

std::pair<std::size_t, std::size_t> SelectPage(const std::vector<std::int64_t>& labels, const PageRequest& r,
                                               int page)
{
    const int n = r.count > 0 ? std::min(r.count, page) : page;
    std::size_t lo = 0, hi = labels.size();
    if (r.beginMs >= 0)
        lo = std::size_t(std::lower_bound(labels.begin(), labels.end(), r.beginMs) - labels.begin());
    if (r.endMs >= 0)
        hi = std::size_t(std::upper_bound(labels.begin(), labels.end(), r.endMs) - labels.begin());
    if (lo >= hi)
        return { lo, lo };
    if (r.beginMs >= 0 && r.endMs < 0)
        return { lo, std::min(hi, lo + std::size_t(n)) };
    return { hi - std::min(hi - lo, std::size_t(n)), hi };
}

bool IsServableName(const std::string& name)
{
    if (name.empty() || name.size() > 31)
        return false;
    if (name.find_first_of("/\\*?:") != std::string::npos)
        return false;
    return name.find("..") == std::string::npos;
}

QuoteSim::QuoteSim(std::shared_ptr<MarketModel> model, std::shared_ptr<MarketClock> clock, QuoteSimOptions options)
    : m_model(std::move(model)),
      m_clock(std::move(clock)),
      m_options(std::move(options)),
      m_hooks(std::make_shared<ScenarioHooks>()),
      m_log(std::make_shared<RequestLog>()),
      m_main("quote", Wire::Quote),
      m_push("quotepush", Wire::Quote),
      m_random(m_options.seed * 0x9E3779B97F4A7C15ULL + 1)
{
    const std::wstring path = m_options.templatePath.empty() ? Veko::QuoteCom::DefaultTemplateFilePath()
                                                             : platform::Utf8ToWide(m_options.templatePath);
    if (!m_templates.Load(path) || m_templates.Size() == 0)
        m_templateError = "cannot read the template file " + platform::WideToUtf8(path);
    BuildNameTables();
    std::size_t contracts = 0;
    for (const Variety& v : m_model->GetUniverse().varieties)
        contracts += v.contracts.size();
    m_cursorMax = std::max<std::size_t>(4096, 3 * contracts);
    for (Server* server : { &m_main, &m_push }) {
        server->SetHooks(m_hooks);
        server->SetLog(m_log);
        server->SetErrorBody([](int code, const std::string& text) {
            return Answer { kTypeError, ErrorAnswer(0, 0, code, platform::Utf8ToWide(text)), {} };
        });
    }
    m_main.SetHandler([this](Connection& c, const Frame& f, const BodyFields& b) { return OnMain(c, f, b); });
    m_push.SetHandler([this](Connection& c, const Frame& f, const BodyFields& b) { return OnPush(c, f, b); });
}

QuoteSim::~QuoteSim()
{
    Stop();
}

bool QuoteSim::Start(std::uint16_t port, std::uint16_t pushPort, std::string* error)
{
    if (!m_templateError.empty()) {
        if (error)
            *error = m_templateError;
        return false;
    }
    if (!m_main.Start(port, error))
        return false;
    if (!m_push.Start(pushPort, error)) {
        m_main.Stop();
        return false;
    }
    return true;
}

void QuoteSim::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_pumpLock);
        m_pumpStop = true;
    }
    m_pumpWake.notify_all();
    if (m_pump.joinable())
        m_pump.join();
    if (m_pacer.joinable())
        m_pacer.join();
    m_main.Stop();
    m_push.Stop();
}

// ---- switches -------------------------------------------------------------------------------

void QuoteSim::DropAll()
{
    for (Server* server : { &m_main, &m_push })
        server->ForEachConnection([](Connection& c) { c.Close(); });
}

void QuoteSim::RefuseLogins(int count)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_refuseLogins = std::max(0, count);
}

void QuoteSim::SlowAnswers(bool on)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_slowRule != 0)
        m_hooks->Remove(m_slowRule);
    m_slowRule = 0;
    if (on) {
        // Six seconds: past the terminal's five-second request sweep.
        ScenarioRule late;
        late.delayMs = 6000;
        m_slowRule = m_hooks->Add(late);
    }
}

void QuoteSim::ForceCompression(std::optional<Compression> compression, std::size_t fragmentSize)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_compression = compression;
    m_fragmentSize = fragmentSize;
}

void QuoteSim::RollNow()
{
    std::string batch;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        const std::int64_t now = m_clock->NowMs();
        for (const Market& m : m_model->GetUniverse().markets) {
            const MarketState state = StateOf(m.id, now);
            m_rolledTo[m.id] = m_model->GetCalendar().NextTradingDay(state.tradingDay);
            m_pushedState[m.id] = StateOf(m.id, now);
            AppendRecord(batch, StatusRecord(m.id, now, 17));
        }
    }
    PushAll(batch);
}

void QuoteSim::Reinitialise()
{
    std::string batch;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        const std::int64_t now = m_clock->NowMs();
        for (const Market& m : m_model->GetUniverse().markets)
            AppendRecord(batch, StatusRecord(m.id, now, 17, 0));
        for (const Market& m : m_model->GetUniverse().markets)
            AppendRecord(batch, StatusRecord(m.id, now, 17, 2));
    }
    PushAll(batch);
}

void QuoteSim::Notice(const std::wstring& text)
{
    std::string body(36, '\0');
    const std::u16string units = platform::WideToUtf16(text);
    for (char16_t u : units)
        Put<std::uint16_t>(body, u);
    Put<std::uint16_t>(body, 0);
    for (Server* server : { &m_main, &m_push })
        server->ForEachConnection([&](Connection& c) { c.Push(Answer { kTypeNotice, body, {} }); });
}

// ---- fixed prices --------------------------------------------------------------------------

std::string QuoteSim::FixPrice(const std::string& code, const std::string& price)
{
    if (price == "model")
        return FixUnits(code, std::nullopt, false, false);
    const auto contract = m_model->GetUniverse().FindContract(code);
    if (!contract)
        return "unknown code " + code;
    std::string why;
    const auto units = market::PriceUnitsOnGrid(*contract, price, &why);
    if (!units)
        return why;
    return FixUnits(code, *units, false, false);
}

std::optional<std::int64_t> QuoteSim::NextTradeMs(const std::string& code, std::string& why)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto contract = m_model->GetUniverse().FindContract(code);
    if (!contract) {
        why = "unknown code " + code;
        return std::nullopt;
    }
    const std::int64_t now = m_clock->NowMs();
    const int day = StateOf(contract->market, now).tradingDay;
    const Cursor* cursor = m_model->Day(code, day) ? CursorAt(code, day, now) : nullptr;
    if (!cursor || !cursor->hasNext) {
        why = "no trade of " + code + " left on trading day " + std::to_string(day);
        return std::nullopt;
    }
    return cursor->next.timeMs;
}

std::string QuoteSim::FixLimit(const std::string& code, bool up)
{
    return FixUnits(code, std::nullopt, up, !up);
}

std::string QuoteSim::FixUnits(const std::string& code, const std::optional<int>& units, bool limitUp, bool limitDown)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        const auto contract = m_model->GetUniverse().FindContract(code);
        if (!contract)
            return "unknown code " + code;
        const std::int64_t now = m_clock->NowMs();
        const int day = StateOf(contract->market, now).tradingDay;
        const auto values = m_model->Day(code, day);
        if (!values)
            return "no trading day " + std::to_string(day) + " for " + code;
        int lower = values->lowerLimit, upper = values->upperLimit;
        if (market::OptionTermsOf(*contract)) {
            // An option's limits follow its underlying's settlement.
            const Quote q = QuoteOf(*contract, now);
            lower = q.fall;
            upper = q.rise;
        }
        if (limitUp || limitDown) {
            m_fixed[code] = limitUp ? upper : lower;
        } else if (units) {
            if (*units < lower || *units > upper)
                return "outside the day's limits " + std::to_string(lower) + " to " + std::to_string(upper) +
                       " (price units)";
            m_fixed[code] = *units;
        } else {
            m_fixed.erase(code);
        }
    }
    PushCodeNow(code);
    return {};
}

void QuoteSim::ApplyFixed(Quote& q, const Contract& contract) const
{
    const auto fixed = m_fixed.find(contract.code);
    if (fixed == m_fixed.end() || !q.valid)
        return;
    // The day may have rolled since: the new day's limits hold.
    const int price = std::clamp(fixed->second, q.fall, q.rise);
    if (q.now == 0)
        q.open = q.high = q.low = price;
    q.now = price;
    q.high = std::max(q.high, price);
    q.low = std::min(q.low, price);
    market::BookAround(q.bid, q.bidVolume, q.ask, q.askVolume, price, contract.tickUnits, q.fall, q.rise);
}

class QuoteSim::RoundQuotes {
public:
    explicit RoundQuotes(QuoteSim& sim) : m_sim(sim) { m_sim.m_roundQuotes = &m_quotes; }
    ~RoundQuotes() { m_sim.m_roundQuotes = nullptr; }
    RoundQuotes(const RoundQuotes&) = delete;
    RoundQuotes& operator=(const RoundQuotes&) = delete;

private:
    QuoteSim& m_sim;
    std::map<std::string, Quote> m_quotes;
};

int QuoteSim::Follower::Price(int underlyingUnits)
{
    // A day's prices of the underlying stay within its limits; the bound is for the unforeseen.
    if (prices.size() > 8192)
        prices.clear();
    const auto [at, fresh] = prices.try_emplace(underlyingUnits, 0);
    if (fresh)
        at->second = pricer->PriceUnits(underlyingUnits);
    return at->second;
}

QuoteSim::Follower* QuoteSim::FollowerOf(const Contract& contract, int tradingDay)
{
    if (!contract.variety || !contract.variety->pricedFromUnderlying)
        return nullptr;
    auto found = m_followers.find(contract.code);
    if (found != m_followers.end() && found->second.tradingDay == tradingDay)
        return &found->second;
    const auto terms = market::OptionTermsOf(contract);
    const auto underlying = terms ? m_model->GetUniverse().FindContract(terms->underlying) : std::nullopt;
    if (!underlying)
        return nullptr;
    Follower& f = m_followers[contract.code];
    f.tradingDay = tradingDay;
    f.underlying = *underlying;
    f.terms = *terms;
    f.pricer.emplace(contract, *terms, *underlying, tradingDay);
    f.prices.clear();
    return &f;
}

void QuoteSim::FollowUnderlying(Quote& q, const Contract& option, Follower& f, std::int64_t nowMs,
                                const MarketState& state)
{
    // The state is the caller's where the markets agree: finding it is the dearer part. A round
    // over many options of one underlying makes its quote once.
    const Quote* made = nullptr;
    if (m_roundQuotes)
        if (const auto found = m_roundQuotes->find(f.underlying.code); found != m_roundQuotes->end())
            made = &found->second;
    const Quote u = made                                   ? *made
                    : f.underlying.market == option.market ? QuoteOf(f.underlying, nowMs, state)
                                                           : QuoteOf(f.underlying, nowMs);
    if (m_roundQuotes && !made)
        m_roundQuotes->emplace(f.underlying.code, u);
    const market::OptionLimits limits = f.pricer->Limits(u.lastClear, u.rise - u.lastClear);
    const auto price = [&](int units) { return units <= 0 ? 0 : market::OptionPricer::Within(f.Price(units), limits); };
    q.lastClear = limits.settlement;
    q.rise = limits.upper;
    q.fall = limits.lower;
    q.lastClose = price(u.lastClose);
    q.todayClose = price(u.todayClose);
    q.todayClear = price(u.todayClear);
    if (!u.valid || u.now == 0) {
        // No price of the underlying yet: none of the option either.
        q.now = q.open = q.high = q.low = q.average = q.current = q.direct = 0;
        q.volume = q.turnover = q.volSell = 0;
        q.bid = q.bidVolume = q.ask = q.askVolume = {};
        return;
    }
    // A put moves against its underlying.
    const bool put = f.terms.put;
    q.now = price(u.now);
    q.open = price(u.open);
    q.high = std::max(q.now, price(put ? u.low : u.high));
    q.low = std::min(q.now, price(put ? u.high : u.low));
    q.average = u.average ? price(u.average) : q.now;
    q.direct = put && u.direct ? 3 - u.direct : u.direct;
    market::BookAround(q.bid, q.bidVolume, q.ask, q.askVolume, q.now, option.tickUnits, q.fall, q.rise);
}

bool QuoteSim::Follows(const Contract& contract, const std::string& code)
{
    const auto terms = market::OptionTermsOf(contract);
    return terms && terms->underlying == code;
}

void QuoteSim::PushCodeNow(const std::string& code)
{
    std::map<int, std::string> batches;
    std::unique_lock<std::recursive_mutex> guard(m_lock);
    const std::int64_t now = m_clock->NowMs();
    const RoundQuotes round(*this);
    // The options that follow the code go in the same batch as the code.
    for (auto& [id, sub] : m_subscribers)
        for (auto& [key, entry] : sub.sent)
            if (key.second == code || Follows(entry.first, code)) {
                const Quote q = QuoteOf(entry.first, now);
                AppendRecord(batches[id], QuoteRecord(q, &entry.second, key.first, key.second));
                entry.second = q;
            }
    PushInOrder(guard, batches);
}

void QuoteSim::PushInOrder(std::unique_lock<std::recursive_mutex>& guard, const std::map<int, std::string>& batches)
{
    // A delta is made against what the connection was last sent: a batch that overtook an
    // earlier one would leave the client on the older quote for good.
    std::vector<std::pair<std::shared_ptr<Connection>, Answer>> out;
    std::vector<std::shared_ptr<std::mutex>> orders;
    std::vector<std::unique_lock<std::mutex>> held;
    for (const auto& [id, batch] : batches) {
        const auto sub = m_subscribers.find(id);
        auto c = batch.empty() || sub == m_subscribers.end() ? nullptr : m_push.FindConnection(id);
        if (!c)
            continue;
        orders.push_back(sub->second.order);
        held.emplace_back(*orders.back());
        out.emplace_back(std::move(c), Framed(kTypePush, batch));
    }
    // A client that reads slowly must not hold up the other connections; nothing after this
    // may take m_lock while an order lock is held.
    guard.unlock();
    for (auto& [c, answer] : out)
        c->Push(answer);
}

// ---- name tables ----------------------------------------------------------------------------

void QuoteSim::BuildNameTables()
{
    const Universe& u = m_model->GetUniverse();
    for (const Market& m : u.markets) {
        NameTable& table = m_tables[m.id];
        int group = 0;
        for (const Variety& v : u.varieties) {
            if (v.market != m.id)
                continue;
            for (const std::string& code : v.contracts) {
                Item item;
                item.code = code;
                item.name = ContractName(v, code);
                item.priceMovement = v.tick;
                item.deci = v.deci;
                item.volUnit = 1;
                item.priceRate = 1;
                for (int i = 0; i < v.deci; ++i)
                    item.priceRate *= 10;
                item.group = group;
                item.multiple = v.multiplier;
                table.items[code] = item;
            }
            ++group;
        }
        table.versions.push_back({ 20260105, 80000, ChecksumLocked(table) });
    }
}

std::uint8_t QuoteSim::ItemChecksum(const Item& item)
{
    unsigned sum = 0;
    for (unsigned char c : item.code + "|" + item.name)
        sum = sum * 31 + c;
    sum += unsigned(item.deci) * 7 + unsigned(item.priceRate) + unsigned(item.group) * 13 + unsigned(item.multiple);
    return std::uint8_t(sum & 0xFF);
}

std::uint16_t QuoteSim::ChecksumLocked(const NameTable& table) const
{
    std::uint16_t sum = 0;
    for (const auto& [code, item] : table.items)
        sum = std::uint16_t(sum + ItemChecksum(item));
    return sum;
}

std::uint16_t QuoteSim::NameTableChecksum(int marketId) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = m_tables.find(marketId);
    return it == m_tables.end() ? 0 : it->second.versions.back().checksum;
}

bool QuoteSim::EditNameTable(const NameTableEdit& edit)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto found = m_tables.find(edit.marketId);
    if (found == m_tables.end() || edit.code.empty())
        return false;
    NameTable& table = found->second;
    const auto item = table.items.find(edit.code);
    switch (edit.action) {
    case 0:
        if (item == table.items.end())
            return false;
        if (!edit.name.empty())
            item->second.name = edit.name;
        break;
    case 1: {
        if (item != table.items.end() || table.items.empty())
            return false;
        // A new contract takes the base data of the variety it belongs to.
        std::string prefix = edit.code;
        while (!prefix.empty() && std::isdigit(static_cast<unsigned char>(prefix.back())))
            prefix.pop_back();
        Item added = table.items.begin()->second;
        for (const auto& [code, existing] : table.items)
            if (code.compare(0, prefix.size(), prefix) == 0 && code.size() > prefix.size() &&
                std::isdigit(static_cast<unsigned char>(code[prefix.size()])))
                added = existing;
        added.code = edit.code;
        added.name = edit.name.empty() ? edit.code : edit.name;
        table.items[edit.code] = added;
        break;
    }
    case 2:
        if (item == table.items.end())
            return false;
        table.items.erase(item);
        break;
    default: return false;
    }
    const std::int64_t now = m_clock->NowMs();
    Version v { DateOfTime(now), HhmmssOf(now), ChecksumLocked(table) };
    // Two edits within a second still get two stamps.
    const Version& last = table.versions.back();
    if (v.date < last.date || (v.date == last.date && v.time <= last.time)) {
        v.date = last.date;
        v.time = last.time + 1;
    }
    table.versions.push_back(v);
    table.changes.push_back({ table.versions.size() - 1, edit.action, edit.code });
    return true;
}

std::vector<std::uint8_t> QuoteSim::NameTableRecord(int marketId, const BodyFields& fields)
{
    const auto* tpl = Template(15);
    TemplateBodyWriter w(*tpl);
    w.Set(11, std::int64_t(marketId));
    const auto found = m_tables.find(marketId);
    if (found == m_tables.end()) {
        w.Set(101, std::int64_t(0));
        return w.Build();
    }
    const NameTable& table = found->second;
    const Version& current = table.versions.back();
    w.Set(21, std::int64_t(current.date));
    w.Set(22, std::int64_t(current.time));
    w.Set(100, std::int64_t(current.checksum));

    auto record = [](const Item& item, std::optional<int> action) {
        FieldValues r;
        r[10] = item.code;
        if (action)
            r[102] = std::int64_t(*action);
        r[2] = item.code;
        r[3] = Utf16(item.name);
        r[13] = item.priceMovement;
        r[14] = std::int64_t(item.deci);
        r[15] = std::int64_t(item.volUnit);
        r[16] = std::int64_t(item.priceRate);
        r[17] = std::int64_t(item.group);
        r[18] = std::int64_t(ItemChecksum(item));
        r[19] = std::int64_t(item.multiple);
        return r;
    };

    // A stamp and checksum of a version this run made: changes since then only.
    std::optional<std::size_t> since;
    if (fields.Has(2) && fields.Has(8)) {
        const int date = IntField(fields, 2, -1), time = IntField(fields, 3, -1);
        const auto sum = fields.GetInt(8);
        for (std::size_t i = 0; i < table.versions.size(); ++i)
            if (table.versions[i].date == date && table.versions[i].time == time && sum &&
                std::uint16_t(*sum) == table.versions[i].checksum && *sum >= 0 && *sum <= 0xFFFF)
                since = i;
    }
    if (!since) {
        w.Set(101, std::int64_t(0));
        for (const auto& [code, item] : table.items)
            w.AddRecord(L"Items", record(item, std::nullopt));
        return w.Build();
    }
    w.Set(101, std::int64_t(1));
    // The last action on each code since that version decides.
    std::map<std::string, int> last;
    std::vector<std::string> order;
    for (const Change& c : table.changes) {
        if (c.version <= *since)
            continue;
        if (!last.count(c.code))
            order.push_back(c.code);
        last[c.code] = c.action;
    }
    for (const std::string& code : order) {
        const auto item = table.items.find(code);
        if (item == table.items.end()) {
            Item gone;
            gone.code = code;
            gone.name = code;
            w.AddRecord(L"Items", record(gone, 2));
        } else {
            w.AddRecord(L"Items", record(item->second, last[code] == 2 ? 1 : last[code]));
        }
    }
    return w.Build();
}

// ---- market state ---------------------------------------------------------------------------

int QuoteSim::TradingDayOf(int marketId, std::int64_t nowMs) const
{
    return market::MarketTradingDay(*m_model, marketId, nowMs);
}

MarketState QuoteSim::StateOf(int marketId, std::int64_t nowMs) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    MarketState state;
    state.tradingDay = TradingDayOf(marketId, nowMs);
    const auto forced = m_rolledTo.find(marketId);
    if (forced != m_rolledTo.end() && forced->second > state.tradingDay) {
        state.tradingDay = forced->second;
        state.status = 2;
        return state;
    }
    std::int64_t lastEnd = -1;
    const Calendar& calendar = m_model->GetCalendar();
    for (const Variety& v : m_model->GetUniverse().varieties)
        if (v.market == marketId)
            for (const SessionSpan& s : calendar.Spans(v.group, state.tradingDay))
                lastEnd = std::max(lastEnd, s.endMs);
    state.status = nowMs < lastEnd ? 2 : 0;
    return state;
}

std::vector<std::uint8_t> QuoteSim::StatusRecord(int marketId, std::int64_t nowMs, int templateId,
                                                 std::optional<int> forcedStatus)
{
    const MarketState state = StateOf(marketId, nowMs);
    TemplateBodyWriter w(*Template(templateId));
    w.Set(11, std::int64_t(marketId));
    w.Set(80, std::int64_t(forcedStatus ? *forcedStatus : state.status));
    w.Set(82, std::int64_t(DateOfTime(nowMs)));
    w.Set(83, std::int64_t(HhmmssOf(nowMs)));
    w.Set(20, std::int64_t(state.tradingDay));
    if (templateId == 23) {
        const auto found = m_tables.find(marketId);
        if (found != m_tables.end()) {
            const Version& v = found->second.versions.back();
            w.Set(21, std::int64_t(v.date));
            w.Set(22, std::int64_t(v.time));
            w.Set(100, std::int64_t(v.checksum));
        }
    }
    return w.Build();
}

// ---- answers by layout ----------------------------------------------------------------------

std::string QuoteSim::ErrorAnswer(int mainType, int childType, int code, const std::wstring& text)
{
    std::string body;
    body.push_back(char(mainType & 0xFF));
    body.push_back(char(childType & 0xFF));
    Put<std::uint16_t>(body, std::uint16_t(code));
    for (char16_t u : platform::WideToUtf16(text))
        Put<std::uint16_t>(body, u);
    Put<std::uint16_t>(body, 0);
    // The terminal reads an error answer only from 136 bytes on (header included).
    if (body.size() + kHeaderSize < kErrorAnswerMin)
        body.resize(kErrorAnswerMin - kHeaderSize, '\0');
    return body;
}

Answer QuoteSim::Error(int type, int code, const std::string& utf8Text) const
{
    return Framed(kTypeError, ErrorAnswer(type, 0, code, platform::Utf8ToWide(utf8Text)));
}

std::string QuoteSim::LoginAnswer(std::uint32_t token) const
{
    const auto& markets = m_model->GetUniverse().markets;
    std::string body;
    body.push_back('\0');  // login type 0
    Put<std::uint32_t>(body, token);
    std::uint64_t x = token * 0x2545F4914F6CDD1DULL + 0x1234567;
    for (int i = 0; i < 24; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        body.push_back(char(x & 0xFF));
    }
    Put<std::uint16_t>(body, 1);          // user type
    Put<std::uint16_t>(body, 1);          // user level
    Put<std::uint32_t>(body, 20991231);   // expiry date
    for (int i = 0; i < 50; ++i)
        Put<std::uint32_t>(body, 0xFFFFFFFFu);
    for (int i = 0; i < 50; ++i)
        Put<std::uint16_t>(body, 0xFFFF);
    for (int i = 0; i < 100; ++i)
        body.push_back(char(i == 6 ? 0xF7 : 0xFF));  // bit 3 of element 6: usage billing off
    for (int i = 0; i < 20; ++i)
        body.push_back(char(0xFF));
    Put<std::uint16_t>(body, std::uint16_t(markets.size()));
    Put<std::uint16_t>(body, 0);  // no server records: they would be read over the market records
    for (const Market& m : markets) {
        Put<std::uint16_t>(body, std::uint16_t(m.id));
        Put<std::uint32_t>(body, 0xFFFFFFFFu);
    }
    return body;
}

std::string QuoteSim::MarketInfoAnswer() const
{
    const Universe& u = m_model->GetUniverse();
    std::string body(8, '\0');
    Put<std::uint32_t>(body, 20260105);  // update date and time of the market information
    Put<std::uint32_t>(body, 80000);
    Put<std::uint16_t>(body, std::uint16_t(u.markets.size()));
    for (const Market& m : u.markets) {
        std::vector<const Variety*> groups;
        for (const Variety& v : u.varieties)
            if (v.market == m.id)
                groups.push_back(&v);
        std::string rec(70, '\0');
        PutAt<std::uint16_t>(rec, 0, std::uint16_t(m.id));
        PutUtf16At(rec, 3, Utf16(m.name), 21);
        PutAnsiAt(rec, 45, m.code, 9);
        PutAt<std::int16_t>(rec, 54, 8);
        PutAt<std::uint16_t>(rec, 58, std::uint16_t(groups.size()));
        // The end of the trading day keeps its hours past 23 (3900 for a night market's 15:00), as
        // the market's sessions do: the terminal turns early-morning times into that form by it.
        int start = 2400, end = 0;
        for (const Variety* v : groups) {
            start = std::min(start, v->group.sessions.front().begin % 2400);
            end = std::max(end, v->group.sessions.back().end);
        }
        PutAt<std::uint16_t>(rec, 60, std::uint16_t(groups.empty() ? 0 : start));
        PutAt<std::uint16_t>(rec, 62, std::uint16_t(end));
        rec.resize(70);
        body += rec;
        for (const Variety* v : groups) {
            std::string g(70, '\0');
            g[0] = char(v->group.flag);
            PutUtf16At(g, 1, Utf16(v->code), 21);
            PutAnsiAt(g, 43, v->code, 9);
            const std::size_t k = std::min<std::size_t>(v->group.sessions.size(), 4);
            g[52] = char(k);
            for (std::size_t i = 0; i < k; ++i) {
                PutAt<std::uint16_t>(g, 53 + 2 * i, std::uint16_t(v->group.sessions[i].begin));
                PutAt<std::uint16_t>(g, 61 + 2 * i, std::uint16_t(v->group.sessions[i].end));
            }
            g[69] = char(v->group.askBidCount);
            g.resize(70);
            body += g;
        }
    }
    return body;
}

// ---- quotes ---------------------------------------------------------------------------------

const QuoteSim::DayCache& QuoteSim::Day(const std::string& code, int tradingDay)
{
    const auto key = std::make_pair(code, tradingDay);
    const auto found = m_days.find(key);
    if (found != m_days.end())
        return found->second;
    if (m_days.size() > 4096)
        m_days.clear();
    DayCache cache;
    cache.ticks = m_model->Ticks(code, tradingDay);
    cache.values = m_model->Day(code, tradingDay);
    int hi = 0, lo = 0;
    for (std::size_t i = 0; i < cache.ticks.size(); ++i) {
        const int p = cache.ticks[i].price;
        hi = i == 0 ? p : std::max(hi, p);
        lo = i == 0 ? p : std::min(lo, p);
        cache.highs.push_back(hi);
        cache.lows.push_back(lo);
    }
    return m_days.emplace(key, std::move(cache)).first->second;
}

double QuoteSim::FiveDayVolume(const std::string& code, int tradingDay)
{
    const auto key = std::make_pair(code, tradingDay);
    if (const auto found = m_fiveDayVolumes.find(key); found != m_fiveDayVolumes.end())
        return found->second;
    if (m_fiveDayVolumes.size() > 4 * m_cursorMax)
        m_fiveDayVolumes.clear();
    const Calendar& calendar = m_model->GetCalendar();
    std::int64_t total = 0;
    int days = 0;
    for (int day = calendar.PrevTradingDay(tradingDay); days < 5 && day >= MarketModel::kFirstDay;
         day = calendar.PrevTradingDay(day), ++days)
        total += m_model->DayVolume(code, day);
    const double mean = days > 0 ? double(total) / days : 0;
    m_fiveDayVolumes.emplace(key, mean);
    return mean;
}

std::int64_t QuoteSim::LastInterest(const std::string& code, int tradingDay)
{
    return m_model->ClosingInterest(code, m_model->GetCalendar().PrevTradingDay(tradingDay));
}

const QuoteSim::Cursor* QuoteSim::CursorAt(const std::string& code, int tradingDay, std::int64_t nowMs)
{
    const auto key = std::make_pair(code, tradingDay);
    auto found = m_cursors.find(key);
    // A clock set back starts the day again.
    if (found == m_cursors.end() || found->second.IsPast(nowMs)) {
        auto day = market::DayCursor::Start(*m_model, code, tradingDay);
        if (!day)
            return nullptr;
        if (found == m_cursors.end() && m_cursors.size() >= m_cursorMax)
            m_cursors.clear();
        Cursor fresh { std::move(*day) };
        fresh.avg5Volume = FiveDayVolume(code, tradingDay);
        found = m_cursors.insert_or_assign(key, std::move(fresh)).first;
    }
    found->second.MoveTo(nowMs);
    return &found->second;
}

std::optional<trade::BookQuote> QuoteSim::TradeBookOf(const Contract& contract, std::int64_t nowMs)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const MarketState state = StateOf(contract.market, nowMs);
    const Quote q = QuoteOf(contract, nowMs, state);
    if (!q.valid)
        return std::nullopt;
    trade::BookQuote book;
    book.tradingDay = state.tradingDay;
    book.upperLimit = q.rise;
    book.lowerLimit = q.fall;
    book.prevSettlement = q.lastClear;
    book.hasTick = q.now != 0;
    const int hhmmss = q.time / 1000;
    book.tickMs = TimeOf(q.date, hhmmss / 10000 * 60 + hhmmss / 100 % 100) + (hhmmss % 100) * 1000 + q.time % 1000;
    book.last = q.now;
    book.lastVolume = q.current;
    book.volume = std::int64_t(q.volume);
    book.openInterest = std::int64_t(q.amount);
    book.bid = q.bid;
    book.bidVolume = q.bidVolume;
    book.ask = q.ask;
    book.askVolume = q.askVolume;
    return book;
}

QuoteSim::Quote QuoteSim::QuoteOf(const Contract& contract, std::int64_t nowMs)
{
    return QuoteOf(contract, nowMs, StateOf(contract.market, nowMs));
}

QuoteSim::Quote QuoteSim::QuoteOf(const Contract& contract, std::int64_t nowMs, const MarketState& state)
{
    Quote q;
    const auto values = m_model->Day(contract.code, state.tradingDay);
    const Cursor* cursor = values ? CursorAt(contract.code, state.tradingDay, nowMs) : nullptr;
    if (!cursor)
        return q;
    q.valid = true;
    q.levels = contract.variety->group.askBidCount;
    q.lastClose = values->prevClose;
    q.lastClear = values->prevSettlement;
    q.rise = values->upperLimit;
    q.fall = values->lowerLimit;
    q.lastAmount = double(LastInterest(contract.code, state.tradingDay));
    q.date = DateOfTime(nowMs);
    q.time = HhmmssOf(nowMs) * 1000;
    q.avg5Volume = cursor->avg5Volume;
    Follower* follower = FollowerOf(contract, state.tradingDay);
    if (!cursor->hasCurrent) {
        if (follower)
            FollowUnderlying(q, contract, *follower, nowMs, state);
        ApplyFixed(q, contract);
        return q;
    }
    const Tick& t = cursor->current;
    q.date = DateOfTime(t.timeMs);
    q.time = HhmmssOf(t.timeMs) * 1000 + int(t.timeMs % 1000);
    q.open = cursor->open;
    q.high = cursor->high;
    q.low = cursor->low;
    q.now = t.price;
    q.average = t.average;
    q.volume = double(t.volume);
    q.volSell = double(t.buyVolume);
    q.turnover = t.turnover;
    q.amount = double(t.openInterest);
    q.current = t.lastVolume;
    q.direct = cursor->TradeDirect();
    q.bid = t.bid;
    q.bidVolume = t.bidVolume;
    q.ask = t.ask;
    q.askVolume = t.askVolume;
    if (state.status == 0 && std::size_t(t.serial) + 1 == cursor->stream->Count()) {
        q.todayClose = values->close;
        q.todayClear = values->settlement;
    }
    // The model's price of five minutes ago; an option's model prices are not its prices. Read
    // before the underlying's quote, whose cursor may make room by dropping this one.
    const std::optional<int> earlier =
        cursor->recent.empty() || follower ? std::nullopt : std::optional<int>(cursor->recent.front().second);
    if (follower)
        FollowUnderlying(q, contract, *follower, nowMs, state);
    ApplyFixed(q, contract);
    // A fixed price rises over the model's price of five minutes ago.
    const int before = earlier.value_or(q.now);
    q.fiveMinUp = before > 0 && q.now > 0 ? std::round((q.now - before) * 10000.0 / before) / 100 : 0;
    q.liquidity = q.amount > 0 ? q.volume * 100 / q.amount : 0;
    return q;
}

std::vector<std::uint8_t> QuoteSim::QuoteRecord(const Quote& q, const Quote* before, int marketId,
                                                const std::string& code) const
{
    const auto contract = m_model->GetUniverse().FindContract(code);
    const bool index = contract && contract->variety->group.flag == kFlagIndex;
    // Indices go as leading-index records: no book, but their rising and falling members.
    TemplateBodyWriter w(*Template(index ? 16 : 10));
    if (index && q.valid) {
        const auto [rising, falling] = IndexBreadth(q, code);
        w.Set(6001, std::int64_t(rising));
        w.Set(6002, std::int64_t(falling));
    }
    w.Set(10, code);
    w.Set(11, std::int64_t(marketId));
    w.Set(21, std::int64_t(q.date));
    w.Set(22, std::int64_t(q.time));
    auto setInt = [&](int id, int value, int old) {
        if (!before || value != old)
            w.Set(id, std::int64_t(value));
    };
    auto setReal = [&](int id, double value, double old) {
        if (!before || value != old)
            w.Set(id, value);
    };
    const Quote none;
    const Quote& b = before ? *before : none;
    setInt(23, q.lastClose, b.lastClose);
    setInt(24, q.lastClear, b.lastClear);
    setReal(25, q.lastAmount, b.lastAmount);
    setInt(26, q.open, b.open);
    setInt(27, q.high, b.high);
    setInt(28, q.low, b.low);
    setInt(30, q.rise, b.rise);
    setInt(31, q.fall, b.fall);
    setInt(32, q.average, b.average);
    setInt(33, q.todayClose, b.todayClose);
    setInt(34, q.todayClear, b.todayClear);
    setReal(36, q.turnover, b.turnover);
    setReal(39, q.amount, b.amount);
    setInt(47, q.current, b.current);
    if (!index) {
        setReal(48, q.liquidity, b.liquidity);
        setReal(64, q.fiveMinUp, b.fiveMinUp);
        setReal(1003, q.avg5Volume, b.avg5Volume);
    }
    // A tick always carries the price, the volume and the trade's direction.
    const bool tick = !before || q.volume != b.volume || q.now != b.now;
    if (tick) {
        w.Set(29, std::int64_t(q.now));
        w.Set(35, q.volume);
        w.Set(37, q.volSell);
        w.Set(45, std::int64_t(q.direct));
    }
    const bool book = !before || q.bid != b.bid || q.ask != b.ask || q.bidVolume != b.bidVolume ||
                      q.askVolume != b.askVolume;
    const std::size_t levels = std::size_t(std::clamp(q.levels, 1, market::kMaxBookLevels));
    if (book && !index)
        for (std::size_t i = 0; i < levels; ++i)
            w.AddRecord(L"OrderBook", { { 40, std::int64_t(q.bid[i]) },
                                        { 41, std::int64_t(std::uint32_t(q.bidVolume[i])) },
                                        { 42, std::int64_t(q.ask[i]) },
                                        { 43, std::int64_t(std::uint32_t(q.askVolume[i])) } });
    return w.Build();
}

std::pair<int, int> QuoteSim::IndexBreadth(const Quote& q, const std::string& code)
{
    // Members that rise and fall, more rising the higher the index stands over its last close.
    const int members = code == "000300" ? 300 : code == "000016" ? 50 : code == "000010" ? 180 : 1000;
    const double change = q.lastClose > 0 && q.now > 0 ? double(q.now - q.lastClose) / q.lastClose : 0;
    const double share = 0.5 + std::clamp(change * 25, -0.45, 0.45);
    const int moving = members * 9 / 10;
    const int rising = int(std::lround(moving * share));
    return { rising, moving - rising };
}

std::vector<std::uint8_t> QuoteSim::BaseDataRecord(int templateId, const Contract& contract)
{
    TemplateBodyWriter w(*Template(templateId));
    w.Set(10, contract.code);
    w.Set(11, std::int64_t(contract.market));
    const auto found = contract.variety->baseData.find(contract.code);
    if (found != contract.variety->baseData.end())
        for (const auto& [id, value] : found->second) {
            if (const auto* text = std::get_if<std::string>(&value))
                w.Set(id, *text);
            else
                w.Set(id, std::get<double>(value));
        }
    return w.Build();
}

// ---- history --------------------------------------------------------------------------------

std::vector<std::uint8_t> QuoteSim::TrendRecord(int marketId, const std::string& code, const BodyFields& fields)
{
    TemplateBodyWriter w(*Template(11));
    w.Set(10, code);
    w.Set(11, std::int64_t(marketId));
    const auto contract = m_model->GetUniverse().FindContract(code);
    if (!contract || contract->market != marketId)
        return w.Build();
    const std::int64_t now = m_clock->NowMs();
    const MarketState state = StateOf(marketId, now);
    const Calendar& calendar = m_model->GetCalendar();
    int day = state.tradingDay;
    const int date = IntField(fields, 4, 0);
    if (IntField(fields, 5, 0) == 1) {
        // Calendar days before the date asked (today when none): a day without trading has
        // no points.
        const int back = IntField(fields, 8, 0);
        const int from = date != 0 ? date : state.tradingDay;
        if (!IsValidDate(from) || back < 0 || back > 100000)
            return w.Build();
        day = DateOfDay(DayNumber(from) - back);
    } else if (date != 0) {
        day = date;
    }
    if (day > state.tradingDay || !calendar.IsTradingDay(day))
        return w.Build();
    const auto values = m_model->Day(code, day);
    if (!values)
        return w.Build();
    w.Set(20, std::int64_t(day));
    w.Set(23, std::int64_t(values->prevClose));
    w.Set(24, std::int64_t(values->prevSettlement));
    w.Set(25, double(LastInterest(code, day)));
    int count = 0;
    // Volume and turnover run from the day's start: the terminal takes a minute's own as the
    // difference of two points.
    double turnover = 0;
    for (const TrendPoint& p : m_model->Trend(code, day)) {
        if (p.timeMs > now || count >= kTrendMax)
            break;
        ++count;
        turnover += p.turnover;
        w.AddRecord(L"TrendPoints", { { 21, std::int64_t(DateOfTime(p.timeMs)) },
                                      { 22, std::int64_t(Hhmm(MinuteOfTime(p.timeMs))) },
                                      { 26, std::int64_t(p.open) }, { 27, std::int64_t(p.high) },
                                      { 28, std::int64_t(p.low) }, { 29, std::int64_t(p.close) },
                                      { 32, std::int64_t(p.average) }, { 35, double(p.totalVolume) },
                                      { 36, turnover }, { 37, 0.0 }, { 39, double(p.openInterest) } });
    }
    return w.Build();
}

std::vector<std::uint8_t> QuoteSim::TickRecord(int marketId, const std::string& code, const BodyFields& fields)
{
    TemplateBodyWriter w(*Template(12));
    w.Set(10, code);
    w.Set(11, std::int64_t(marketId));
    w.Set(53, std::int64_t(0));
    w.Set(59, std::int64_t(0));
    const auto contract = m_model->GetUniverse().FindContract(code);
    if (!contract || contract->market != marketId)
        return w.Build();
    const std::int64_t now = m_clock->NowMs();
    const DayCache& day = Day(code, StateOf(marketId, now).tradingDay);
    const auto upto = std::upper_bound(day.ticks.begin(), day.ticks.end(), now,
                                       [](std::int64_t t, const Tick& tick) { return t < tick.timeMs; });
    const long long n = upto - day.ticks.begin();
    const long long start = IntField(fields, 4, 0);
    const long long count = std::max(0, IntField(fields, 5, 0));
    const long long want = count > 0 ? std::min<long long>(count, kTickPage) : kTickPage;
    long long first = 0, last = -1;  // inclusive
    if (IntField(fields, 6, 0) == 0) {
        first = std::max(0LL, start);
        last = std::min(n - 1, first + want - 1);
    } else {
        last = start < 0 ? n - 1 : std::min(n - 1, start);
        first = std::max(0LL, last - want + 1);
    }
    w.Set(53, std::int64_t(n));
    w.Set(59, std::int64_t(first <= last ? first : std::max(0LL, std::min(start, n))));
    for (long long i = first; i <= last; ++i) {
        const Tick& t = day.ticks[std::size_t(i)];
        const int direct = TradeDirectOf(day.ticks, std::size_t(i));
        w.AddRecord(L"Ticks", { { 21, std::int64_t(DateOfTime(t.timeMs)) },
                                { 22, std::int64_t(HhmmssOf(t.timeMs)) },
                                { 29, std::int64_t(t.price) }, { 35, double(t.volume) },
                                { 39, double(t.openInterest) }, { 45, std::int64_t(direct) } });
    }
    return w.Build();
}

std::vector<std::uint8_t> QuoteSim::KLineRecord(const BodyFields& fields)
{
    const int period = IntField(fields, 2, 0);
    const int marketId = IntField(fields, 3, -1);
    const std::string code = fields.Get(4).value_or("");
    TemplateBodyWriter w(*Template(13));
    w.Set(10, code);
    w.Set(11, std::int64_t(marketId));
    const int minutes = period == 1 ? 1 : period == 2 ? 5 : period == 3 ? 60 : 0;
    w.Set(46, std::int64_t(period >= 1 && period <= 3 ? period : 0));
    w.Set(54, std::int64_t(0));
    const auto contract = m_model->GetUniverse().FindContract(code);
    if (!contract || contract->market != marketId)
        return w.Build();

    const int beginDate = IntField(fields, 5, 0), endDate = IntField(fields, 7, 0);
    const int count = IntField(fields, 9, 0);
    PageRequest r;
    r.count = count;
    if (beginDate > 0)
        r.beginMs = MsOf(beginDate, minutes ? IntField(fields, 6, 0) : 0);
    if (endDate > 0)
        r.endMs = MsOf(endDate, minutes ? IntField(fields, 8, 0) : 0);
    if ((beginDate > 0 && r.beginMs < 0) || (endDate > 0 && r.endMs < 0))
        return w.Build();
    if (r.beginMs < 0 && r.endMs < 0 && count <= 0)
        return w.Build();

    const std::int64_t now = m_clock->NowMs();
    const MarketState state = StateOf(marketId, now);
    const Calendar& calendar = m_model->GetCalendar();
    const Group& group = contract->variety->group;
    int firstDay = MarketModel::kFirstDay;
    if (!calendar.IsTradingDay(firstDay))
        firstDay = calendar.NextTradingDay(firstDay);
    // The last day whose bars are complete as a whole; today's minute bars up to now.
    const int lastDay = state.status == 0 ? state.tradingDay : calendar.PrevTradingDay(state.tradingDay);

    std::vector<Bar> bars;
    if (minutes == 0) {
        std::vector<std::int64_t> labels;
        std::vector<int> days;
        for (int d = firstDay; d <= lastDay; d = calendar.NextTradingDay(d)) {
            days.push_back(d);
            labels.push_back(TimeOf(d, 0));
        }
        w.Set(54, std::int64_t(labels.size()));
        const auto [lo, hi] = SelectPage(labels, r, kBarPage);
        for (std::size_t i = lo; i < hi; ++i)
            if (const auto bar = m_model->DayBar(code, days[i]))
                bars.push_back(*bar);
    } else {
        // Count of the history without making it: each day's bars follow from its minutes.
        long long total = 0;
        for (int d = firstDay; d <= state.tradingDay; d = calendar.NextTradingDay(d)) {
            int dayMinutes = 0;
            for (const SessionSpan& s : calendar.Spans(group, d))
                if (!(s.night && !calendar.HasNight(d)))
                    dayMinutes += int((s.endMs - s.beginMs) / kMinuteMs);
            total += (dayMinutes + minutes - 1) / minutes;
        }
        w.Set(54, std::int64_t(total));
        const bool forward = r.beginMs >= 0 && r.endMs < 0;
        const int want = count > 0 ? std::min(count, kBarPage) : kBarPage;
        auto inRange = [&](const Bar& b) {
            return b.timeMs <= now && (r.beginMs < 0 || b.timeMs >= r.beginMs) && (r.endMs < 0 || b.timeMs <= r.endMs);
        };
        if (forward) {
            int d = calendar.IsTradingDay(DateOfTime(r.beginMs)) ? DateOfTime(r.beginMs)
                                                                 : calendar.NextTradingDay(DateOfTime(r.beginMs));
            d = std::max(d, firstDay);
            for (int guard = 0; d <= state.tradingDay && int(bars.size()) < want && guard < 4000; ++guard) {
                for (const Bar& b : m_model->Bars(code, d, minutes))
                    if (inRange(b) && int(bars.size()) < want)
                        bars.push_back(b);
                d = calendar.NextTradingDay(d);
            }
        } else {
            const std::int64_t top = r.endMs >= 0 ? std::min(r.endMs, now) : now;
            int d = std::min(state.tradingDay, calendar.NextTradingDay(DateOfTime(top)));
            std::vector<Bar> collected;
            for (int guard = 0; d >= firstDay && int(collected.size()) < want && guard < 4000; ++guard) {
                auto dayBars = m_model->Bars(code, d, minutes);
                for (auto it = dayBars.rbegin(); it != dayBars.rend() && int(collected.size()) < want; ++it)
                    if (inRange(*it))
                        collected.push_back(*it);
                if (!dayBars.empty() && r.beginMs >= 0 && dayBars.front().timeMs < r.beginMs)
                    break;
                d = calendar.PrevTradingDay(d);
            }
            bars.assign(collected.rbegin(), collected.rend());
        }
    }
    for (const Bar& b : bars) {
        const bool day = minutes == 0;
        w.AddRecord(L"Bars", { { 21, std::int64_t(DateOfTime(b.timeMs)) },
                               { 22, std::int64_t(day ? 0 : HhmmssOf(b.timeMs)) },
                               { 26, std::int64_t(b.open) }, { 27, std::int64_t(b.high) },
                               { 28, std::int64_t(b.low) }, { 34, std::int64_t(b.close) },
                               { 33, std::int64_t(b.clear) }, { 35, double(b.volume) }, { 36, b.turnover },
                               { 37, 0.0 }, { 39, double(b.openInterest) } });
    }
    return w.Build();
}

std::vector<std::uint8_t> QuoteSim::PriceVolumeRecord(int marketId, const std::string& code)
{
    TemplateBodyWriter w(*Template(24));
    w.Set(10, code);
    w.Set(11, std::int64_t(marketId));
    const auto contract = m_model->GetUniverse().FindContract(code);
    if (!contract || contract->market != marketId)
        return w.Build();
    const std::int64_t now = m_clock->NowMs();
    const DayCache& day = Day(code, StateOf(marketId, now).tradingDay);
    // Up and down split each level's volume by the direction the tick series gives its trades
    // (a trade at an unchanged price half each), so that the two always sum to the day's
    // volume: the terminal adds pushed trades on only while its levels do not exceed it.
    // Bid and ask values are the lots bought at the last ask and sold at the last bid.
    struct Level {
        std::int64_t up { 0 }, down { 0 }, bid { 0 }, ask { 0 };
    };
    std::map<int, Level> levels;
    for (std::size_t i = 0; i < day.ticks.size() && day.ticks[i].timeMs <= now; ++i) {
        const Tick& t = day.ticks[i];
        Level& l = levels[t.price];
        const int direct = TradeDirectOf(day.ticks, i);
        if (direct == 1) {
            l.up += t.lastVolume;
        } else if (direct == 2) {
            l.down += t.lastVolume;
        } else {
            l.up += t.lastVolume / 2;
            l.down += t.lastVolume - t.lastVolume / 2;
        }
        if (i > 0 && t.price >= day.ticks[i - 1].ask[0])
            l.bid += t.lastVolume;
        else if (i > 0 && t.price <= day.ticks[i - 1].bid[0])
            l.ask += t.lastVolume;
    }
    for (const auto& [price, l] : levels)
        w.AddRecord(L"PriceVolume",
                    { { 29, std::int64_t(price) }, { 66, l.up }, { 67, l.down }, { 68, l.bid }, { 69, l.ask } });
    return w.Build();
}

std::vector<std::pair<int, std::string>> QuoteSim::DomesticMainContracts()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const Universe& u = m_model->GetUniverse();
    const std::vector<int> domestic = DomesticFuturesMarkets(u);
    std::vector<std::pair<int, std::string>> mains;
    for (const Variety& v : u.varieties) {
        if (v.group.flag != kFlagFutures || std::find(domestic.begin(), domestic.end(), v.market) == domestic.end())
            continue;
        for (const std::string& code : v.contracts)
            if (const auto c = u.FindContract(code); c && IsMain(*c)) {
                mains.emplace_back(v.market, code);
                break;
            }
    }
    return mains;
}

bool QuoteSim::IsMain(const Contract& contract)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const std::int64_t now = m_clock->NowMs();
    const int day = StateOf(contract.market, now).tradingDay;
    if (m_mainCacheDay != day) {
        m_mainCache.clear();
        m_mainCacheDay = day;
    }
    const auto found = m_mainCache.find(contract.code);
    if (found != m_mainCache.end())
        return found->second;
    // The main contract: the largest open interest of the variety at the last close.
    std::string best;
    std::int64_t bestInterest = -1;
    for (const std::string& code : contract.variety->contracts) {
        const std::int64_t oi = LastInterest(code, day);
        if (oi > bestInterest) {
            bestInterest = oi;
            best = code;
        }
    }
    for (const std::string& code : contract.variety->contracts)
        m_mainCache[code] = code == best;
    return contract.code == best;
}

std::vector<std::uint8_t> QuoteSim::FuturesRecord(const Contract& contract)
{
    TemplateBodyWriter w(*Template(103));
    w.Set(10, contract.code);
    w.Set(11, std::int64_t(contract.market));
    w.Set(2004, contract.variety->code);
    w.Set(2005, std::int64_t(IsMain(contract) ? 77 : 78));
    // Every dated contract is of class A ('A'); "5" orders a variety's months from 1.
    w.Set(3015, std::int64_t(65));
    const auto& months = contract.variety->contracts;
    w.Set(5, std::int64_t(std::find(months.begin(), months.end(), contract.code) - months.begin() + 1));
    return w.Build();
}

// ---- dispatch -------------------------------------------------------------------------------

const Veko::QuoteCom::PacketTemplate* QuoteSim::Template(int id) const
{
    static const Veko::QuoteCom::PacketTemplate kEmpty;
    const auto* t = m_templates.Find(id);
    return t ? t : &kEmpty;
}

void QuoteSim::AppendRecord(std::string& batch, const std::vector<std::uint8_t>& record)
{
    Put<std::uint32_t>(batch, std::uint32_t(record.size()));
    batch.append(reinterpret_cast<const char*>(record.data()), record.size());
}

Answer QuoteSim::Framed(int type, std::string body) const
{
    Answer a { type, std::move(body), {} };
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_compression)
        a.options.compression = *m_compression;
    a.options.fragmentSize = m_fragmentSize;
    return a;
}

std::optional<Answer> QuoteSim::Data(const BodyFields& fields)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int templateId = IntField(fields, 1, -1);
    const Universe& u = m_model->GetUniverse();
    const std::int64_t now = m_clock->NowMs();
    std::string batch;
    // Pairs of market and code (or group) in the order given; a count that disagrees yields.
    auto pairs = [&](int marketField, int codeField, int groupField) {
        std::vector<std::pair<int, std::optional<std::string>>> out;
        std::optional<int> market;
        for (const auto& [number, value] : fields.Fields()) {
            if (number == marketField) {
                if (market)
                    out.push_back({ *market, std::nullopt });
                market = IntOf(value).value_or(-1);
            } else if (market && (number == codeField || number == groupField)) {
                out.push_back({ *market, number == codeField ? std::optional<std::string>(value)
                                                             : std::optional<std::string>("#" + value) });
                market.reset();
            }
        }
        if (market)
            out.push_back({ *market, std::nullopt });
        return out;
    };
    // Contracts an element names: one code, a group of a market ("#n"), or a whole market.
    auto contractsOf = [&](int market, const std::optional<std::string>& what) {
        std::vector<Contract> out;
        if (what && (*what).rfind("#", 0) != 0) {
            const auto c = u.FindContract(*what);
            if (c && c->market == market)
                out.push_back(*c);
            return out;
        }
        const int group = what ? IntOf(what->substr(1)).value_or(-1) : -1;
        int index = 0;
        for (const Variety& v : u.varieties) {
            if (v.market != market)
                continue;
            if (group < 0 || group == index)
                for (const std::string& code : v.contracts)
                    if (const auto c = u.FindContract(code))
                        out.push_back(*c);
            ++index;
        }
        return out;
    };

    switch (templateId) {
    case 10:
        for (const auto& [market, what] : pairs(3, 4, 5))
            for (const Contract& c : contractsOf(market, what))
                AppendRecord(batch, QuoteRecord(QuoteOf(c, now), nullptr, c.market, c.code));
        break;
    case 11:
        AppendRecord(batch, TrendRecord(IntField(fields, 2, -1), fields.Get(3).value_or(""), fields));
        break;
    case 12:
        AppendRecord(batch, TickRecord(IntField(fields, 2, -1), fields.Get(3).value_or(""), fields));
        break;
    case 13: AppendRecord(batch, KLineRecord(fields)); break;
    case 15: AppendRecord(batch, NameTableRecord(IntField(fields, 4, -1), fields)); break;
    case 23:
        for (const Market& m : u.markets)
            AppendRecord(batch, StatusRecord(m.id, now, 23));
        break;
    case 24:
        AppendRecord(batch, PriceVolumeRecord(IntField(fields, 2, -1), fields.Get(3).value_or("")));
        break;
    case 103:
        for (const auto& [market, what] : pairs(3, 4, 5))
            for (const Contract& c : contractsOf(market, what))
                if (IsDatedFlag(c.variety->group.flag))
                    AppendRecord(batch, FuturesRecord(c));
        break;
    case 4:
    case 5:
    case 19:
        // Options' base data on 5, bonds' on 4 and 19, from the universe's values.
        for (const auto& [market, what] : pairs(3, 4, 5))
            for (const Contract& c : contractsOf(market, what)) {
                const int flag = c.variety->group.flag;
                if ((templateId == 5 && flag == kFlagOption) || (templateId != 5 && flag == kFlagBond))
                    AppendRecord(batch, BaseDataRecord(templateId, c));
            }
        break;
    default:
        // Other base data, weights and unknown kinds: an answer without records.
        break;
    }
    return Framed(kTypeData, std::move(batch));
}

std::optional<Answer> QuoteSim::OnPasswordLogin(Connection& connection, const BodyFields& fields)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_refuseLogins > 0) {
        --m_refuseLogins;
        return Error(kTypeLogin, 1001, "登录被拒绝");
    }
    const std::string user = fields.Get(2).value_or("");
    const std::string digest = fields.Get(3).value_or("");
    bool ok = false;
    for (const Account& a : m_options.accounts)
        ok = ok || (a.user == user &&
                    Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(a.password.data()),
                                          a.password.size()) == digest);
    if (!ok)
        return Error(kTypeLogin, 1002, "用户名或密码错误");
    std::uint32_t token;
    do {
        m_random ^= m_random << 13;
        m_random ^= m_random >> 7;
        m_random ^= m_random << 17;
        token = std::uint32_t(m_random >> 16);
    } while (token == 0 || m_tokens.count(token));
    m_tokens.insert(token);
    m_mainLoggedIn.insert(connection.Id());
    return Framed(kTypeLogin, LoginAnswer(token));
}

std::optional<Answer> QuoteSim::OnMain(Connection& connection, const Frame& frame, const BodyFields& fields)
{
    std::optional<Answer> answer;
    if (frame.type == kTypeHeartbeat)
        return Answer { kTypeHeartbeat, {}, {} };
    if (frame.type == kTypeLogin) {
        answer = OnPasswordLogin(connection, fields);
    } else {
        bool loggedIn;
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            loggedIn = m_mainLoggedIn.count(connection.Id()) > 0;
        }
        if (!loggedIn) {
            answer = Error(frame.type, 1003, "未登录");
        } else {
            switch (frame.type) {
            case kTypeMarketInfo: answer = Framed(kTypeMarketInfo, MarketInfoAnswer()); break;
            case kTypeFile: answer = OnFile(fields); break;
            case kTypeData: answer = Data(fields); break;
            case kTypeMainFund: return std::nullopt;
            case kTypePassword: {
                std::lock_guard<std::recursive_mutex> guard(m_lock);
                const std::string user = fields.Get(2).value_or("");
                const std::string old = fields.Get(3).value_or("");
                const std::string fresh = fields.Get(4).value_or("");
                auto account = std::find_if(m_options.accounts.begin(), m_options.accounts.end(),
                                            [&](const Account& a) { return a.user == user && a.password == old; });
                if (account == m_options.accounts.end() || fresh.empty()) {
                    answer = Error(kTypePassword, 1004, "原密码错误");
                } else {
                    account->password = fresh;
                    answer = Framed(kTypePassword, {});
                }
                break;
            }
            case kTypeRemoteLog: answer = Framed(kTypeRemoteLog, {}); break;
            default: answer = Error(frame.type, 1005, "未知请求"); break;
            }
        }
    }
    return answer;
}

std::optional<Answer> QuoteSim::OnPush(Connection& connection, const Frame& frame, const BodyFields& fields)
{
    if (frame.type == kTypeHeartbeat)
        return Answer { kTypeHeartbeat, {}, {} };
    std::unique_lock<std::recursive_mutex> guard(m_lock);
    if (frame.type == kTypeLogin) {
        if (m_refuseLogins > 0) {
            --m_refuseLogins;
            return Error(kTypeLogin, 1001, "登录被拒绝");
        }
        const auto token = fields.GetInt(6);
        if (IntField(fields, 1, -1) != 1 || !token || !m_tokens.count(std::uint32_t(*token)))
            return Error(kTypeLogin, 1006, "令牌无效");
        m_pushLoggedIn.insert(connection.Id());
        return Framed(kTypeLogin, LoginAnswer(std::uint32_t(*token)));
    }
    if (!m_pushLoggedIn.count(connection.Id()))
        return Error(frame.type, 1003, "未登录");
    if (frame.type == kTypeMainFund)
        return std::nullopt;
    if (frame.type != kTypePush)
        return Error(frame.type, 1005, "未知请求");

    Subscriber& sub = m_subscribers[connection.Id()];
    const auto mode = fields.Get(7).value_or("");
    if (mode == "3") {
        sub.sent.clear();
        return std::nullopt;
    }
    std::vector<std::pair<int, std::string>> items;
    std::optional<int> market;
    for (const auto& [number, value] : fields.Fields()) {
        if (number == 2)
            market = IntOf(value).value_or(-1);
        else if (number == 3 && market) {
            items.emplace_back(*market, value);
            market.reset();
        }
    }
    const Universe& u = m_model->GetUniverse();
    const std::int64_t now = m_clock->NowMs();
    std::string batch;
    for (const auto& [m, code] : items) {
        const auto key = std::make_pair(m, code);
        if (mode == "2") {
            sub.sent.erase(key);
            continue;
        }
        const auto c = u.FindContract(code);
        if (!c || c->market != m)
            continue;
        const Quote q = QuoteOf(*c, now);
        sub.sent[key] = { *c, q };
        AppendRecord(batch, QuoteRecord(q, nullptr, m, code));
    }
    if (!batch.empty())
        PushInOrder(guard, { { connection.Id(), std::move(batch) } });
    return std::nullopt;
}

std::optional<Answer> QuoteSim::OnFile(const BodyFields& fields)
{
    const std::string name = fields.Get(1).value_or("");
    if (!IsServableName(name))
        return Error(kTypeFile, 1007, "文件名无效");
    const int broker = IntField(fields, 7, -1);
    const std::string folder = m_options.filesRoot + (broker < 0 ? std::string("/public")
                                                                 : "/broker/" + std::to_string(broker));
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (m_options.filesRoot.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > 0x7FFFFFFF)
        return Error(kTypeFile, 1008, "文件不存在");
    const std::int64_t size = info.st_size;
    const std::uint64_t fileTime = std::uint64_t(info.st_mtime) * 10000000ULL + 116444736000000000ULL;

    std::string body(kFileHead - kHeaderSize, '\0');
    PutAnsiAt(body, 0, name, 32);
    PutAt<std::uint32_t>(body, 32, std::uint32_t(size));
    PutAt<std::uint32_t>(body, 36, std::uint32_t(fileTime & 0xFFFFFFFFu));
    PutAt<std::uint32_t>(body, 40, std::uint32_t(fileTime >> 32));
    body[56] = 0;  // no more files
    body[57] = 0;  // charset: served unconverted
    body.resize(kFileHead - kHeaderSize);

    const long long offset = std::max(0, IntField(fields, 5, 0));
    if (fields.Has(2)) {
        // A resume: a local copy of the same size and time needs nothing.
        // The terminal writes its copy's time in local time; both run on this machine.
        std::tm local {};
        const std::time_t mtime = info.st_mtime;
        ::localtime_r(&mtime, &local);
        char date[40], time[40];
        std::snprintf(date, sizeof date, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        std::snprintf(time, sizeof time, "%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
        if (IntField(fields, 2, -1) == size && fields.Get(3).value_or("") == date &&
            fields.Get(4).value_or("") == time)
            return Framed(kTypeFile, body);
    }
    if (offset >= size)
        return Framed(kTypeFile, body);
    const long long asked = IntField(fields, 6, kChunkDefault);
    const long long chunk = std::min<long long>(asked > 0 ? asked : kChunkDefault, size - offset);
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::string data(std::size_t(chunk), '\0');
    in.read(data.data(), chunk);
    if (in.gcount() != chunk)
        return Error(kTypeFile, 1009, "文件读取失败");
    return Framed(kTypeFile, body + data);
}

// ---- pushes ---------------------------------------------------------------------------------

void QuoteSim::PushAll(const std::string& batch)
{
    if (batch.empty())
        return;
    std::set<int> ids;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        ids = m_pushLoggedIn;
    }
    const Answer a = Framed(kTypePush, batch);
    for (int id : ids)
        if (auto c = m_push.FindConnection(id))
            c->Push(a);
}

void QuoteSim::PumpOnce()
{
    std::string statusBatch;
    std::map<int, std::string> deltas;
    std::unique_lock<std::recursive_mutex> guard(m_lock);
    {
        const std::int64_t now = m_clock->NowMs();
        for (const Market& m : m_model->GetUniverse().markets) {
            const MarketState state = StateOf(m.id, now);
            auto& pushed = m_pushedState[m.id];
            if (pushed.tradingDay == 0) {
                pushed = state;
            } else if (pushed.status != state.status || pushed.tradingDay != state.tradingDay) {
                pushed = state;
                AppendRecord(statusBatch, StatusRecord(m.id, now, 17));
            }
        }
        std::map<int, MarketState> states;
        for (const Market& m : m_model->GetUniverse().markets)
            states[m.id] = StateOf(m.id, now);
        const RoundQuotes round(*this);
        // Paced pushes carry the quotes while they run.
        const bool paced = m_pushRate.load() > 0;
        for (auto it = m_subscribers.begin(); it != m_subscribers.end();) {
            if (!m_pushLoggedIn.count(it->first) || !m_push.FindConnection(it->first)) {
                it = m_subscribers.erase(it);
                continue;
            }
            if (paced) {
                ++it;
                continue;
            }
            std::string& batch = deltas[it->first];
            for (auto& [key, entry] : it->second.sent) {
                Quote& sent = entry.second;
                const Quote q = QuoteOf(entry.first, now, states[entry.first.market]);
                if (q.now == sent.now && q.volume == sent.volume && q.bid == sent.bid && q.ask == sent.ask &&
                    q.bidVolume == sent.bidVolume && q.askVolume == sent.askVolume &&
                    q.todayClose == sent.todayClose && q.lastClose == sent.lastClose)
                    continue;
                AppendRecord(batch, QuoteRecord(q, &sent, key.first, key.second));
                sent = q;
            }
            ++it;
        }
        for (auto it = m_pushLoggedIn.begin(); it != m_pushLoggedIn.end();)
            it = m_push.FindConnection(*it) ? std::next(it) : m_pushLoggedIn.erase(it);
        for (auto it = m_mainLoggedIn.begin(); it != m_mainLoggedIn.end();)
            it = m_main.FindConnection(*it) ? std::next(it) : m_mainLoggedIn.erase(it);
    }
    // Statuses go first, as they always have; they change seldom enough to go under the lock.
    PushAll(statusBatch);
    PushInOrder(guard, deltas);
    if (guard.owns_lock())
        guard.unlock();
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> hookGuard(m_roundHookLock);
        hook = m_roundHook;
    }
    if (hook)
        hook();
}

void QuoteSim::SetRoundHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> guard(m_roundHookLock);
    m_roundHook = std::move(hook);
}

bool QuoteSim::SetPushRate(long long perSecond)
{
    if (perSecond < 0 || perSecond > kMaxPushRate)
        return false;
    m_pushRate = perSecond;
    {
        // A round under way ends before the answer, so a stop leaves nothing on its way.
        std::lock_guard<std::mutex> round(m_paceRound);
    }
    std::lock_guard<std::mutex> guard(m_pumpLock);
    if (perSecond > 0 && !m_pacer.joinable() && !m_pumpStop)
        m_pacer = std::thread([this] { PaceLoop(); });
    return true;
}

void QuoteSim::PacedChange(Quote& q, const Contract& contract, std::int64_t nowMs)
{
    m_paceRandom ^= m_paceRandom << 13;
    m_paceRandom ^= m_paceRandom >> 7;
    m_paceRandom ^= m_paceRandom << 17;
    const std::uint64_t r = m_paceRandom;
    const int tick = contract.tickUnits;
    const int from = q.now ? q.now : q.lastClear;
    const int step = (r & 1) ? tick : -tick;
    int price = from + step;
    if (price > q.rise || price < q.fall || price <= 0)
        price = from - step;
    price = std::clamp(price, q.fall, q.rise);
    if (q.now == 0)
        q.open = q.high = q.low = price;
    q.now = price;
    q.high = std::max(q.high, price);
    q.low = std::min(q.low, price);
    const int hands = 1 + int(r >> 8 & 3);
    const double perUnit = double(contract.variety->multiplier) / contract.priceRate;
    q.volume += hands;
    if (price > from)
        q.volSell += hands;
    q.current = hands;
    q.direct = price > from ? 1 : price < from ? 2 : 0;
    q.turnover += price * perUnit * hands;
    q.average = int(std::lround(q.turnover / q.volume / perUnit));
    q.date = DateOfTime(nowMs);
    q.time = HhmmssOf(nowMs) * 1000 + int(nowMs % 1000);
    market::BookAround(q.bid, q.bidVolume, q.ask, q.askVolume, price, tick, q.fall, q.rise);
}

void QuoteSim::PaceLoop()
{
    using Steady = std::chrono::steady_clock;
    auto last = Steady::now();
    auto secondStart = last;
    std::unique_lock<std::mutex> lock(m_pumpLock);
    while (!m_pumpStop) {
        m_pumpWake.wait_for(lock, std::chrono::milliseconds(10));
        if (m_pumpStop)
            break;
        lock.unlock();
        std::unique_lock<std::mutex> round(m_paceRound);
        const auto now = Steady::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        const long long rate = m_pushRate.load();
        const bool newSecond = now - secondStart >= std::chrono::seconds(1);
        std::map<int, std::string> batches;
        std::vector<std::pair<int, long long>> sentCounts;
        std::unique_lock<std::recursive_mutex> guard(m_lock);
        {
            const std::int64_t marketNow = m_clock->NowMs();
            for (auto& [id, sub] : m_subscribers) {
                if (rate == 0 || sub.sent.empty() || !m_push.FindConnection(id)) {
                    sub.owed = 0;
                } else {
                    // A stall owes at most a second's records.
                    sub.owed = std::min(sub.owed + double(rate) * seconds, double(rate));
                }
                long long due = (long long)sub.owed;
                sub.owed -= double(due);
                std::string& batch = batches[id];
                // Codes with a fixed price keep it: a round over them only sends nothing.
                for (std::size_t skipped = 0; due > 0 && skipped < sub.sent.size();) {
                    auto it = sub.pacedAfter ? sub.sent.upper_bound(*sub.pacedAfter) : sub.sent.begin();
                    if (it == sub.sent.end())
                        it = sub.sent.begin();
                    sub.pacedAfter = it->first;
                    auto& [contract, sent] = it->second;
                    if (m_fixed.count(contract.code) || !sent.valid) {
                        ++skipped;
                        continue;
                    }
                    skipped = 0;
                    Quote q = sent;
                    PacedChange(q, contract, marketNow);
                    AppendRecord(batch, QuoteRecord(q, &sent, it->first.first, it->first.second));
                    sent = q;
                    ++sub.pacedThisSecond;
                    --due;
                }
                if (newSecond) {
                    if (rate > 0 || sub.pacedThisSecond > 0)
                        sentCounts.emplace_back(id, sub.pacedThisSecond);
                    sub.pacedThisSecond = 0;
                }
            }
        }
        PushInOrder(guard, batches);
        if (newSecond) {
            secondStart = now;
            for (const auto& [id, count] : sentCounts)
                m_log->AddNote("quotepush", id,
                               "paced pushes: " + std::to_string(count) + " records in the last second (rate " +
                                   std::to_string(rate) + ")");
        }
        round.unlock();
        lock.lock();
    }
}

void QuoteSim::StartPump(int intervalMs)
{
    if (m_pump.joinable())
        return;
    m_pump = std::thread([this, intervalMs] {
        std::unique_lock<std::mutex> lock(m_pumpLock);
        while (!m_pumpStop) {
            m_pumpWake.wait_for(lock, std::chrono::milliseconds(intervalMs));
            if (m_pumpStop)
                break;
            lock.unlock();
            PumpOnce();
            lock.lock();
        }
    });
}

}  // namespace sim::quote
