#include "entity/kinds/ContractMappings.h"

#include <algorithm>

namespace Veko::Account {

namespace {

constexpr std::uint32_t ContractMappingsEmpty = 0;
constexpr std::uint32_t ContractMappingsFirstSlots = 16;

std::uint32_t ContractMappingsMix(std::uint32_t hash, std::uint32_t value) { return (hash ^ value) * 16777619u; }

std::uint32_t ContractMappingsKeyHash(std::uint32_t exchange, std::wstring_view code)
{
    std::uint32_t hash = ContractMappingsMix(2166136261u, exchange);
    for (const wchar_t c : code) hash = ContractMappingsMix(hash, std::uint32_t(c));
    return hash;
}

// As CompareStockCode reads a code: up to its first NUL, A-Z folded to a-z.
wchar_t ContractMappingsFold(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

std::wstring_view ContractMappingsStockCode(std::wstring_view code)
{
    const std::size_t nul = code.find(L'\0');
    return nul == std::wstring_view::npos ? code : code.substr(0, nul);
}

std::uint32_t ContractMappingsStockHash(int marketId, std::wstring_view code)
{
    std::uint32_t hash = ContractMappingsMix(2166136261u, std::uint32_t(marketId));
    for (const wchar_t c : ContractMappingsStockCode(code)) hash = ContractMappingsMix(hash, std::uint32_t(ContractMappingsFold(c)));
    return hash;
}

bool ContractMappingsSameStockCode(std::wstring_view a, std::wstring_view b)
{
    a = ContractMappingsStockCode(a);
    b = ContractMappingsStockCode(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ContractMappingsFold(a[i]) != ContractMappingsFold(b[i])) return false;
    return true;
}

// A power of two that keeps `count` entries at most half full.
std::size_t ContractMappingsSlotsFor(std::size_t count)
{
    std::size_t slots = ContractMappingsFirstSlots;
    while (slots < 2 * count) slots *= 2;
    return slots;
}

// Slots anew for every item and one more, each item at the first free slot from its hash.
template <typename Slots, typename Items>
void ContractMappingsRehash(Slots& slots, const Items& items)
{
    slots.assign(ContractMappingsSlotsFor(items.size() + 1), ContractMappingsEmpty);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t number = 0; number < items.size(); ++number) {
        std::size_t at = items[number].hash & mask;
        while (slots[at] != ContractMappingsEmpty) at = (at + 1) & mask;
        slots.Mutable(at) = number + 1;
    }
}

// The slot holding item `number`, which the table holds.
template <typename Slots, typename Items>
std::size_t ContractMappingsSlotOf(const Slots& slots, const Items& items, std::uint32_t number)
{
    const std::size_t mask = slots.size() - 1;
    std::size_t at = items[number].hash & mask;
    while (slots[at] != number + 1) at = (at + 1) & mask;
    return at;
}

}  // namespace

void ContractMappings::Reserve(std::size_t contracts)
{
    entries.reserve(contracts);
    keySlots.assign(ContractMappingsSlotsFor(contracts), ContractMappingsEmpty);
    reverse.reserve(contracts);
    instrumentSlots.assign(keySlots.size(), ContractMappingsEmpty);
}

void ContractMappings::Swap(ContractMappings& other) noexcept
{
    std::swap(entries, other.entries);
    std::swap(texts, other.texts);
    std::swap(codeChars, other.codeChars);
    exchangeNames.swap(other.exchangeNames);
    std::swap(keySlots, other.keySlots);
    std::swap(reverse, other.reverse);
    std::swap(instrumentSlots, other.instrumentSlots);
    marketIDs.swap(other.marketIDs);
    dashed.swap(other.dashed);
    std::swap(dashedSorted, other.dashedSorted);
}

bool ContractMappings::AddContract(std::wstring_view exchange, std::wstring_view code, const STKPTR& instrument)
{
    const std::size_t before = entries.size();
    EnterContract(exchange, code, instrument);
    return entries.size() != before;
}

std::uint32_t ContractMappings::EnterContract(std::wstring_view exchange, std::wstring_view code, const STKPTR& instrument)
{
    const std::uint32_t index = AddExchange(exchange);
    const std::uint32_t hash = ContractMappingsKeyHash(index, code);
    if (keySlots.empty()) GrowKeys();
    const std::uint32_t present = keySlots[KeySlot(index, code, hash)];
    if (present != ContractMappingsEmpty) return present - 1;
    const std::uint32_t number = AddEntry(index, code, hash, instrument);
    FileInstrument(number);
    return number;
}

void ContractMappings::ForgetInstruments(std::size_t keep)
{
    reverse.clear();
    instrumentSlots.assign(keySlots.size(), ContractMappingsEmpty);
    marketIDs.clear();
    dashed.clear();
    dashedSorted = true;
    for (std::size_t number = 0; number < keep; ++number) RefileInstrument(number);
}

void ContractMappings::SetInstrument(std::size_t number, const STKPTR& instrument)
{
    const Entry& entry = entries[number];
    const Instrument kept = Keep(instrument, entry.code, entry.instrument.vkCode);
    entries.Mutable(number).instrument = kept;
    FileInstrument(std::uint32_t(number));
}

bool ContractMappings::TextsOutgrown() const
{
    // The texts in use are at least the codes: most tables are answered without a walk.
    if (texts.Stored() <= 2 * codeChars + 64) return false;
    std::size_t used = 0;
    for (std::size_t number = 0; number < entries.size(); ++number) {
        const Entry& entry = entries[number];
        used += entry.code.length;
        if (entry.instrument.vkCode.begin != entry.code.begin) used += entry.instrument.vkCode.length;
    }
    return texts.Stored() > 2 * used + 64;
}

ContractMappings ContractMappings::Compacted() const
{
    ContractMappings compact;
    compact.Reserve(entries.size());
    for (std::size_t number = 0; number < entries.size(); ++number) {
        const Entry& entry = entries[number];
        compact.AddContract(exchangeNames[entry.exchange], View(entry.code), ToSTKPTR(entry.instrument));
    }
    return compact;
}

void ContractMappings::KeepFirst(std::size_t keep, std::size_t room)
{
    if (keep >= entries.size()) return;
    // A list that changed near its end: taking the few last keys out costs less than filing
    // all the others anew.
    if (entries.size() - keep < keep) {
        DropFrom(keep);
        return;
    }
    entries.Shrink(keep);
    // The exchanges of the keys left keep their numbers, which their hashes hold; the texts of
    // the others stay behind until the tables are compacted.
    codeChars = 0;
    keySlots.assign(ContractMappingsSlotsFor(std::max(room, keep + 1)), ContractMappingsEmpty);
    const std::size_t mask = keySlots.size() - 1;
    for (std::uint32_t number = 0; number < keep; ++number) {
        codeChars += entries[number].code.length;
        std::size_t at = entries[number].hash & mask;
        while (keySlots[at] != ContractMappingsEmpty) at = (at + 1) & mask;
        keySlots.Mutable(at) = number + 1;
    }
    ForgetInstruments(keep);
}

void ContractMappings::DropFrom(std::size_t keep)
{
    // Both indexes take their items in number order and never move one, so no item's probe
    // passes a slot that a later item took: emptying the last items' slots, last first, leaves
    // the indexes the earlier items alone would have made. Filed in the order of their
    // entries, the pairs of the keys dropped are the last ones.
    std::vector<int> droppedMarkets;
    while (!reverse.empty() && reverse.back().entry >= keep) {
        const std::uint32_t number = std::uint32_t(reverse.size() - 1);
        instrumentSlots.Mutable(ContractMappingsSlotOf(instrumentSlots, reverse, number)) = ContractMappingsEmpty;
        reverse.pop_back();
    }
    for (std::size_t number = entries.size(); number-- > keep;) {
        keySlots.Mutable(ContractMappingsSlotOf(keySlots, entries, std::uint32_t(number))) = ContractMappingsEmpty;
        codeChars -= entries[number].code.length;
        const int marketId = entries[number].instrument.marketId;
        if (marketId >= 0 && std::find(droppedMarkets.begin(), droppedMarkets.end(), marketId) == droppedMarkets.end())
            droppedMarkets.push_back(marketId);
    }
    // A MarketID stays while a key left is matched in that market (not only the one whose
    // pair the reverse table holds).
    for (std::size_t number = 0; number < keep && !droppedMarkets.empty(); ++number) {
        const auto used = std::find(droppedMarkets.begin(), droppedMarkets.end(), entries[number].instrument.marketId);
        if (used != droppedMarkets.end()) droppedMarkets.erase(used);
    }
    // Keys a rebuild has not filed again are in no table but the keys' own.
    for (const int marketId : droppedMarkets) {
        const auto at = std::lower_bound(marketIDs.begin(), marketIDs.end(), marketId);
        if (at != marketIDs.end() && *at == marketId) marketIDs.erase(at);
    }
    dashed.erase(std::remove_if(dashed.begin(), dashed.end(), [keep](std::uint32_t number) { return number >= keep; }),
                 dashed.end());
    entries.Shrink(keep);
}

void ContractMappings::RefileInstrument(std::size_t number) { FileInstrument(std::uint32_t(number)); }

void ContractMappings::FileInstrument(std::uint32_t number)
{
    const Entry& entry = entries[number];
    const int marketId = entry.instrument.marketId;
    if (marketId < 0) {
        if (View(entry.code).find(L'-') != std::wstring_view::npos) {
            dashed.push_back(number);
            dashedSorted = false;
        }
        return;
    }
    AddKeptReverse(number, entry.instrument);
    const auto market = std::lower_bound(marketIDs.begin(), marketIDs.end(), marketId);
    if (market == marketIDs.end() || *market != marketId) marketIDs.insert(market, marketId);
}

void ContractMappings::RecordMatch(std::wstring_view exchange, std::wstring_view code, const STKPTR& instrument)
{
    const std::uint32_t index = AddExchange(exchange);
    const std::uint32_t hash = ContractMappingsKeyHash(index, code);
    if (keySlots.empty()) GrowKeys();
    std::uint32_t number = keySlots[KeySlot(index, code, hash)];
    number = number != ContractMappingsEmpty ? number - 1 : AddEntry(index, code, hash, instrument);
    AddReverse(number, instrument);
}

bool ContractMappings::FindInstrument(std::wstring_view exchange, std::wstring_view code, STKPTR& out) const
{
    const std::uint32_t index = FindExchange(exchange);
    if (index == exchangeNames.size() || keySlots.empty()) return false;
    const std::uint32_t number = keySlots[KeySlot(index, code, ContractMappingsKeyHash(index, code))];
    if (number == ContractMappingsEmpty) return false;
    out = ToSTKPTR(entries[number - 1].instrument);
    return true;
}

bool ContractMappings::FindKey(const STKPTR& instrument, std::wstring& exchange, std::wstring& code) const
{
    if (instrumentSlots.empty()) return false;
    const std::uint32_t hash = ContractMappingsStockHash(instrument.MarketID, instrument.VKCode);
    const std::uint32_t number = instrumentSlots[InstrumentSlot(instrument.MarketID, instrument.VKCode, hash)];
    if (number == ContractMappingsEmpty) return false;
    const Entry& entry = entries[reverse[number - 1].entry];
    exchange = exchangeNames[entry.exchange];
    code.assign(View(entry.code));
    return true;
}

bool ContractMappings::IsMarketUsed(int marketId) const
{
    return std::binary_search(marketIDs.begin(), marketIDs.end(), marketId);
}

void ContractMappings::ForEachContract(const std::function<void(const Key&, const STKPTR&)>& each) const
{
    for (std::size_t number = 0; number < entries.size(); ++number) {
        const Entry& entry = entries[number];
        each(Key { exchangeNames[entry.exchange], View(entry.code) }, ToSTKPTR(entry.instrument));
    }
}

void ContractMappings::ForEachInstrument(const std::function<void(const STKPTR&, const Key&)>& each) const
{
    for (std::size_t number = 0; number < reverse.size(); ++number) {
        const Reverse& pair = reverse[number];
        const Entry& entry = entries[pair.entry];
        each(ToSTKPTR(pair.instrument), Key { exchangeNames[entry.exchange], View(entry.code) });
    }
}

ContractMappings::Text ContractMappings::Store(std::wstring_view text) { return texts.Store(text); }

STKPTR ContractMappings::ToSTKPTR(const Instrument& instrument) const
{
    return STKPTR(instrument.marketId, std::wstring(View(instrument.vkCode)), instrument.market, instrument.serial);
}

ContractMappings::Instrument ContractMappings::Keep(const STKPTR& instrument, Text code, Text earlier)
{
    Text vkCode = code;
    if (!SameText(View(code), instrument.VKCode))
        vkCode = SameText(View(earlier), instrument.VKCode) ? earlier : Store(instrument.VKCode);
    return Instrument { instrument.MarketID, vkCode, instrument.Market, instrument.Serial };
}

std::uint32_t ContractMappings::FindExchange(std::wstring_view exchange) const
{
    // A list holds a handful of exchanges, mostly in runs: the newest is tried first.
    const std::uint32_t count = std::uint32_t(exchangeNames.size());
    for (std::uint32_t i = count; i > 0; --i)
        if (SameText(exchangeNames[i - 1], exchange)) return i - 1;
    return count;
}

std::uint32_t ContractMappings::AddExchange(std::wstring_view exchange)
{
    const std::uint32_t index = FindExchange(exchange);
    if (index == exchangeNames.size()) exchangeNames.emplace_back(exchange);
    return index;
}

std::size_t ContractMappings::KeySlot(std::uint32_t exchange, std::wstring_view code, std::uint32_t hash) const
{
    const std::size_t mask = keySlots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = keySlots[at];
        if (slot == ContractMappingsEmpty) return at;
        const Entry& entry = entries[slot - 1];
        if (entry.hash == hash && entry.exchange == exchange && SameText(View(entry.code), code)) return at;
    }
}

std::size_t ContractMappings::InstrumentSlot(int marketId, std::wstring_view vkCode, std::uint32_t hash) const
{
    const std::size_t mask = instrumentSlots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = instrumentSlots[at];
        if (slot == ContractMappingsEmpty) return at;
        const Reverse& pair = reverse[slot - 1];
        if (pair.hash == hash && pair.instrument.marketId == marketId &&
            ContractMappingsSameStockCode(View(pair.instrument.vkCode), vkCode))
            return at;
    }
}

std::uint32_t ContractMappings::AddEntry(std::uint32_t exchange, std::wstring_view code, std::uint32_t hash,
                                         const STKPTR& instrument)
{
    if (2 * (entries.size() + 1) > keySlots.size()) GrowKeys();
    const std::uint32_t number = std::uint32_t(entries.size());
    Entry entry;
    entry.hash = hash;
    entry.exchange = exchange;
    entry.code = Store(code);
    entry.instrument = Keep(instrument, entry.code, Text {});
    entries.push_back(entry);
    codeChars += code.size();
    keySlots.Mutable(KeySlot(exchange, code, hash)) = number + 1;
    return number;
}

void ContractMappings::AddReverse(std::uint32_t entry, const STKPTR& instrument)
{
    if (2 * (reverse.size() + 1) > instrumentSlots.size()) GrowInstruments();
    const std::uint32_t hash = ContractMappingsStockHash(instrument.MarketID, instrument.VKCode);
    const std::size_t at = InstrumentSlot(instrument.MarketID, instrument.VKCode, hash);
    if (instrumentSlots[at] != ContractMappingsEmpty) return;
    reverse.push_back({ entry, hash, Keep(instrument, entries[entry].code, Text {}) });
    instrumentSlots.Mutable(at) = std::uint32_t(reverse.size());
}

void ContractMappings::AddKeptReverse(std::uint32_t entry, const Instrument& instrument)
{
    if (2 * (reverse.size() + 1) > instrumentSlots.size()) GrowInstruments();
    const std::wstring_view vkCode = View(instrument.vkCode);
    const std::uint32_t hash = ContractMappingsStockHash(instrument.marketId, vkCode);
    const std::size_t at = InstrumentSlot(instrument.marketId, vkCode, hash);
    if (instrumentSlots[at] != ContractMappingsEmpty) return;
    reverse.push_back({ entry, hash, instrument });
    instrumentSlots.Mutable(at) = std::uint32_t(reverse.size());
}

void ContractMappings::GrowKeys() { ContractMappingsRehash(keySlots, entries); }

void ContractMappings::GrowInstruments() { ContractMappingsRehash(instrumentSlots, reverse); }

void ContractMappings::SortDashed()
{
    if (dashedSorted) return;
    std::sort(dashed.begin(), dashed.end(), [this](std::uint32_t a, std::uint32_t b) {
        if (entries[a].exchange != entries[b].exchange) return entries[a].exchange < entries[b].exchange;
        return View(entries[a].code) < View(entries[b].code);
    });
    dashedSorted = true;
}

}  // namespace Veko::Account
