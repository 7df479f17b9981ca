#include "WantedStockSet.h"

namespace Veko::Kernel {

namespace {

// Up to this many entries a search in a row beats hashing the key.
constexpr std::size_t WantedStockSetRowLimit = 8;

// The texts are short: compared in place rather than through a call.
inline bool WantedStockSetSameText(const std::wstring& a, const std::wstring& b)
{
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    const wchar_t* left = a.data();
    const wchar_t* right = b.data();
    for (std::size_t i = 0; i < size; ++i)
        if (left[i] != right[i]) return false;
    return true;
}

// Pushed codes mostly match the wanted ones letter for letter: that is checked first.
inline bool WantedStockSetSameCode(const std::wstring& a, const std::wstring& b)
{
    return WantedStockSetSameText(a, b) || CompareStockCode(a, b) == 0;
}

}  // namespace

WantedStockSet::WantedStockSet(const std::set<STKPTR>& stocks, const std::set<DataKey>& requests)
{
    // Reserved in full, so that entries never move while they are filled.
    m_entries.reserve(stocks.size() + requests.size());
    if (stocks.size() + requests.size() > WantedStockSetRowLimit) {
        std::size_t size = 16;
        while (size < 2 * (stocks.size() + requests.size())) size *= 2;
        m_slots.assign(size, 0);
        m_mask = size - 1;
    }
    // The ordered sets hold each instrument once, so the stocks need no search.
    for (const STKPTR& stock : stocks) {
        m_entries.push_back(Entry { stock.MarketID, stock.VKCode, StockKeyHash {}(stock), true, {} });
        Index(static_cast<std::uint32_t>(m_entries.size() - 1));
    }
    for (const DataKey& request : requests)
        FindOrAdd(request.Stock).requests.push_back(RequestRest { request.DataType, request.Param, request.Date });
}

void WantedStockSet::Index(std::uint32_t entry)
{
    if (m_slots.empty()) return;
    for (std::size_t slot = m_entries[entry].hash & m_mask;; slot = (slot + 1) & m_mask) {
        if (m_slots[slot] == 0) {
            m_slots[slot] = entry + 1;
            return;
        }
    }
}

const WantedStockSet::Entry* WantedStockSet::Find(const STKPTR& stock) const
{
    if (m_slots.empty()) {
        for (const Entry& entry : m_entries)
            if (entry.market == stock.MarketID && WantedStockSetSameCode(entry.code, stock.VKCode)) return &entry;
        return nullptr;
    }
    const std::size_t hash = StockKeyHash {}(stock);
    for (std::size_t slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
        const std::uint32_t number = m_slots[slot];
        if (number == 0) return nullptr;
        const Entry& entry = m_entries[number - 1];
        if (entry.hash == hash && entry.market == stock.MarketID && WantedStockSetSameCode(entry.code, stock.VKCode))
            return &entry;
    }
}

WantedStockSet::Entry& WantedStockSet::FindOrAdd(const STKPTR& stock)
{
    if (const Entry* found = Find(stock)) return const_cast<Entry&>(*found);
    m_entries.push_back(Entry { stock.MarketID, stock.VKCode, StockKeyHash {}(stock), false, {} });
    Index(static_cast<std::uint32_t>(m_entries.size() - 1));
    return m_entries.back();
}

bool WantedStockSet::IsStockWanted(const STKPTR& stock, bool alsoRequests) const
{
    const Entry* entry = Find(stock);
    return entry && (entry->wanted || (alsoRequests && !entry->requests.empty()));
}

bool WantedStockSet::HasRest(const Entry& entry, const DataKey& request)
{
    for (const RequestRest& rest : entry.requests)
        if (WantedStockSetSameText(rest.dataType, request.DataType) && WantedStockSetSameText(rest.param, request.Param)
            && WantedStockSetSameText(rest.date, request.Date))
            return true;
    return false;
}

bool WantedStockSet::HasRequest(const DataKey& request) const
{
    const Entry* entry = Find(request.Stock);
    return entry && HasRest(*entry, request);
}

bool WantedStockSet::IsSeriesWanted(const DataKey& request) const
{
    const Entry* entry = Find(request.Stock);
    return entry && entry->wanted && HasRest(*entry, request);
}

}  // namespace Veko::Kernel
