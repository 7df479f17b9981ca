#include "entity/books/AveragePrices.h"


#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/KeptMember.h"
#include "platform/codec.h"
#include "sdk/json/value_text.h"

namespace Veko::Account {

namespace {

constexpr std::size_t ListTextLimit = 127;
constexpr double PriceEpsilon = 1e-12;

// A key of the lists: the text's first 127 UTF-16 units, so keys compare by UTF-16 code unit as
// the books do. Into `units`, whose storage is kept from call to call.
void ListText(std::u16string& units, const std::wstring& text)
{
    units.clear();
    for (const wchar_t c : text) {
        if (units.size() >= ListTextLimit) break;
        if (std::uint32_t(c) < 0x10000)
            units += char16_t(c);
        else
            units += platform::WideToUtf16(std::wstring_view(&c, 1));
    }
    if (units.size() > ListTextLimit) units.resize(ListTextLimit);
}

// The list key of a member, as ListText gives it for FieldText's copy; plain ASCII (the usual
// order numbers and codes) is read in place, since a copy per trade is most of the pass's cost.
void MemberKey(std::u16string& units, const Json::Value& record, const wchar_t* field, std::size_t fieldLength)
{
    units.clear();
    if (!record.isObject()) return;
    const Json::Value* value = record.find(field, field + fieldLength);
    Json::HeldText text;
    if (!value || !Json::ViewString(*value, text)) return;
    const std::size_t length = std::min(text.length, ListTextLimit);
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint32_t c = text.bytes ? std::uint8_t(text.bytes[i]) : std::uint32_t(text.wide[i]);
        if (c >= 0x80) {
            ListText(units, value->asString());
            return;
        }
        units += char16_t(c);
    }
}

struct OrderLine {
    std::uint32_t contract { 0 };
    char direction { 0 };
    double price { 0 };
    Json::ArrayIndex position { 0 };
    std::int64_t volume { 0 };
    double amount { 0 };
};

// Keys of the lists and a number for each, in a table of open addressing sized for `keys`
// keys: a look-up per trade stays within two small arrays instead of chasing a node per entry.
class KeyTable {
public:
    explicit KeyTable(std::size_t keys)
    {
        std::size_t size = 16;
        while (size < 2 * keys) size *= 2;
        m_slots.assign(size, Slot {});
        m_keys.reserve(keys);
    }
    // The number of the key: that of its first Add, or `value` for a new key.
    std::uint32_t Add(const std::u16string& key, std::uint32_t value)
    {
        const std::uint32_t hash = KeyHash(key);
        Slot& slot = m_slots[Probe(key, hash)];
        if (slot.key == 0) {
            m_keys.push_back(key);
            slot = { hash, std::uint32_t(m_keys.size()), value };
        }
        return slot.value;
    }
    // The number of the key, or -1.
    long Find(const std::u16string& key) const
    {
        const Slot& slot = m_slots[Probe(key, KeyHash(key))];
        return slot.key == 0 ? -1 : long(slot.value);
    }

private:
    struct Slot {
        std::uint32_t hash { 0 };
        std::uint32_t key { 0 };  // the key's place in m_keys + 1; 0 for a free slot
        std::uint32_t value { 0 };
    };
    static std::uint32_t KeyHash(std::u16string_view key)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char16_t unit : key) hash = (hash ^ unit) * 1099511628211ull;
        return std::uint32_t(hash ^ (hash >> 32));
    }
    // The key's slot, or the free slot where it would go.
    std::size_t Probe(const std::u16string& key, std::uint32_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = m_slots[at];
            if (slot.key == 0 || (slot.hash == hash && m_keys[slot.key - 1] == key)) return at;
        }
    }
    std::vector<Slot> m_slots;
    std::vector<std::u16string> m_keys;
};

// A product that overflows counts as nothing, like any other non-finite number.
double Product(std::int64_t volume, double price)
{
    const double product = double(volume) * price;
    return std::isfinite(product) ? product : 0.0;
}

}  // namespace

void TradeRowsByOrder::Sync(const Json::Value& details, std::uint64_t generation)
{
    const Json::ArrayIndex size = details.isArray() ? details.size() : 0;
    if (generation != m_generation || size < m_covered) {
        m_rows.clear();
        m_covered = 0;
        m_generation = generation;
    }
    std::u16string units;
    for (Json::ArrayIndex i = m_covered < 1 ? 1 : m_covered; i < size; ++i) {
        MemberKey(units, details[i], L"65", 2);
        m_rows[units].push_back(i);
    }
    m_covered = size;
}

const TradeRowsByOrder::Rows* TradeRowsByOrder::Find(const std::u16string& key) const
{
    const auto found = m_rows.find(key);
    return found == m_rows.end() ? nullptr : &found->second;
}

void UpdateAveragePrices(Json::Value& orderCache, const Json::Value& tradeDetailCache, Json::Value* answer,
                         const TradeRowsByOrder* rows)
{
    if (!orderCache.isArray() || orderCache.empty() || !tradeDetailCache.isArray() || tradeDetailCache.empty())
        return;

    // A walk over the orders and the trades, both sorted by order number, gives each trade to
    // the first order of its number; a table of the first order of each number does the same
    // in one pass over the trades, counting them in their order in the cache. Contracts are
    // numbered in a table of their own; a trade's contract that no order has matches none.
    const Json::Value& cachedOrders = orderCache;
    std::vector<OrderLine> orders;
    orders.reserve(cachedOrders.size());
    KeyTable numbers(cachedOrders.size());
    KeyTable contracts(cachedOrders.size());
    std::u16string units;
    // With the rows by number: the trades of each unpriced order that is the first of its number.
    std::vector<std::pair<std::uint32_t, const TradeRowsByOrder::Rows*>> ownTrades;
    std::size_t unpriced = 0;
    for (Json::ArrayIndex i = 1; i < cachedOrders.size(); ++i) {
        const Json::Value& r = cachedOrders[i];
        const std::uint32_t line = std::uint32_t(orders.size());
        MemberKey(units, r, L"65", 2);
        const bool first = numbers.Add(units, line) == line;
        const TradeRowsByOrder::Rows* numbered = rows && first ? rows->Find(units) : nullptr;
        MemberKey(units, r, L"63", 2);
        const std::uint32_t contract = contracts.Add(units, line);
        orders.push_back({ contract, FieldChar(r, L"112"), FieldReal(r, L"114"), i });
        if (std::fabs(orders.back().price) >= PriceEpsilon) continue;
        ++unpriced;
        if (numbered) ownTrades.emplace_back(line, numbered);
    }
    // Orders that all have a price take nothing from the trades.
    if (unpriced == 0) return;

    const auto book = [&](OrderLine& order, const Json::Value& trade) {
        const std::int64_t volume = FieldInt64(trade, L"113");
        if (FieldChar(trade, L"112") == order.direction) order.volume += volume;
        MemberKey(units, trade, L"63", 2);
        if (contracts.Find(units) == long(order.contract)) order.amount += Product(volume, FieldReal(trade, L"114"));
    };
    if (rows) {
        for (const auto& [line, numbered] : ownTrades)
            for (const Json::ArrayIndex i : *numbered)
                if (i < tradeDetailCache.size()) book(orders[line], tradeDetailCache[i]);
    } else {
        for (Json::ArrayIndex i = 1; i < tradeDetailCache.size(); ++i) {
            const Json::Value& trade = tradeDetailCache[i];
            MemberKey(units, trade, L"65", 2);
            const long found = numbers.Find(units);
            if (found < 0) continue;
            OrderLine& order = orders[std::size_t(found)];
            // Only orders without a price get one.
            if (std::fabs(order.price) >= PriceEpsilon) continue;
            book(order, trade);
        }
    }

    for (const OrderLine& order : orders) {
        if (std::fabs(order.price) >= PriceEpsilon) continue;
        const bool priced = order.volume > 0 && std::fabs(order.amount) >= PriceEpsilon;
        const std::wstring text = priced ? GeneralNumberText(order.amount / double(order.volume)) : L"-";
        if (orderCache[order.position].isObject()) KeepMember(orderCache[order.position], L"114", Json::Value(text));
        if (answer && answer->isArray() && order.position < answer->size() && (*answer)[order.position].isObject())
            (*answer)[order.position][L"114"] = text;
    }
}

namespace {

// The fills of the order among the trades `each` visits (each trade record once).
template <class EachTrade>
void SumFillsOver(EachTrade each, OrderEntry& entry, Json::Value& record)
{
    const std::wstring orderNo = FieldText(record, L"65");
    const std::wstring contract = FieldText(record, L"63");
    const Json::Value orderNoValue(orderNo), contractValue(contract);
    const char direction = FieldChar(record, L"112");
    entry.tradedVolume = 0;
    entry.avgPrice = 0;
    double amount = 0;
    // A member that is no text reads as empty; texts compare without a copy.
    const auto sameText = [](const Json::Value& trade, const wchar_t* name, const Json::Value& text, bool empty) {
        if (!trade.isObject()) return empty;
        const Json::Value& member = trade[name];
        return member.isString() ? member == text : empty;
    };
    each([&](const Json::Value& trade) {
        if (!sameText(trade, L"65", orderNoValue, orderNo.empty())) return;
        const std::int32_t volume = FieldInt(trade, L"113");
        if (volume <= 0) return;
        if (FieldChar(trade, L"112") == direction) entry.tradedVolume += volume;
        if (sameText(trade, L"63", contractValue, contract.empty())) amount += Product(volume, FieldReal(trade, L"114"));
    });
    if (entry.tradedVolume <= 0 || !record.isObject()) return;
    if (std::fabs(amount) < PriceEpsilon) {
        record[L"114"] = L"-";
    } else {
        entry.avgPrice = amount / entry.tradedVolume;
        record[L"114"] = GeneralNumberText(entry.avgPrice);
    }
    record[L"113"] = std::to_wstring(entry.tradedVolume);
    const std::int32_t volume = FieldInt(record, L"130");
    const std::wstring status = FieldText(record, L"156");
    if (volume == entry.tradedVolume)
        record[L"156"] = L"3";
    else if (entry.tradedVolume < volume && (status == L"0" || status == L"1" || status == L"x"))
        record[L"156"] = L"2";
}

}  // namespace

void SumOrderFills(const Json::Value& tradeDetailCache, OrderEntry& entry, Json::Value& record)
{
    SumFillsOver(
        [&](const auto& visit) {
            if (!tradeDetailCache.isArray()) return;
            for (Json::ArrayIndex i = 1; i < tradeDetailCache.size(); ++i) visit(tradeDetailCache[i]);
        },
        entry, record);
}

void SumOrderFills(const Json::Value& tradeDetailCache, const std::vector<Json::ArrayIndex>& rows, OrderEntry& entry,
                   Json::Value& record)
{
    SumFillsOver(
        [&](const auto& visit) {
            if (!tradeDetailCache.isArray()) return;
            for (const Json::ArrayIndex i : rows)
                if (i >= 1 && i < tradeDetailCache.size()) visit(tradeDetailCache[i]);
        },
        entry, record);
}

}  // namespace Veko::Account
