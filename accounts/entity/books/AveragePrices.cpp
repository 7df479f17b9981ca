#include "entity/books/AveragePrices.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec.h"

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

void UpdateAveragePrices(Json::Value& orderCache, const Json::Value& tradeDetailCache, Json::Value* answer)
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
    for (Json::ArrayIndex i = 1; i < cachedOrders.size(); ++i) {
        const Json::Value& r = cachedOrders[i];
        ListText(units, FieldText(r, L"65"));
        numbers.Add(units, std::uint32_t(orders.size()));
        ListText(units, FieldText(r, L"63"));
        const std::uint32_t contract = contracts.Add(units, std::uint32_t(orders.size()));
        orders.push_back({ contract, FieldChar(r, L"112"), FieldReal(r, L"114"), i });
    }

    for (Json::ArrayIndex i = 1; i < tradeDetailCache.size(); ++i) {
        const Json::Value& trade = tradeDetailCache[i];
        ListText(units, FieldText(trade, L"65"));
        const long found = numbers.Find(units);
        if (found < 0) continue;
        OrderLine& order = orders[std::size_t(found)];
        // Only orders without a price get one.
        if (std::fabs(order.price) >= PriceEpsilon) continue;
        const std::int64_t volume = FieldInt64(trade, L"113");
        if (FieldChar(trade, L"112") == order.direction) order.volume += volume;
        ListText(units, FieldText(trade, L"63"));
        if (contracts.Find(units) == long(order.contract)) order.amount += Product(volume, FieldReal(trade, L"114"));
    }

    for (const OrderLine& order : orders) {
        if (std::fabs(order.price) >= PriceEpsilon) continue;
        const bool priced = order.volume > 0 && std::fabs(order.amount) >= PriceEpsilon;
        const std::wstring text = priced ? GeneralNumberText(order.amount / double(order.volume)) : L"-";
        if (orderCache[order.position].isObject()) orderCache[order.position][L"114"] = text;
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
