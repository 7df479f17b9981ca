// A named group of instruments: properties, a text list, an ordered stock list with a
// case-insensitive index, and the identities of the blocks it groups. Always held through
// Handle<Block>.
//
// Threads: any thread may call any operation, the copy constructor included. Two independent
// recursive locks: m_propertyLock guards m_properties and m_textList; m_stockLock guards
// m_stocks, m_index and m_childBlockIds. No operation holds both, so the two can never be
// taken in conflicting orders. Getters return snapshots.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sdk/core/RecMutex.h"
#include "sdk/core/Shared.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {

class Block : public virtual Utility::Shared {
public:
    Block() = default;
    // Copies properties, text list, stocks and index, each part under the source's lock for
    // it (other threads may be changing the source); the copy has no child identities.
    Block(const Block& other);
    Block& operator=(const Block&) = delete;

    // Empty when absent; never inserts.
    std::wstring GetProperty(const std::wstring& key) const;
    void SetProperty(const std::wstring& key, const std::wstring& value);
    void SetProperty(const std::wstring& key, const wchar_t* value);

    std::wstring GetName() const { return GetProperty(L"Name"); }
    void SetName(const std::wstring& name) { SetProperty(L"Name", name); }
    std::wstring GetIdentity() const { return GetProperty(L"Identity"); }
    void SetIdentity(const std::wstring& identity) { SetProperty(L"Identity", identity); }
    std::wstring GetTitle() const { return GetProperty(L"Title"); }
    void SetTitle(const std::wstring& title) { SetProperty(L"Title", title); }
    void SetLongName(const std::wstring& name) { SetProperty(L"LongName", name); }
    void SetSource(const std::wstring& source) { SetProperty(L"Source", source); }
    void SetCreatedTime(const std::wstring& time) { SetProperty(L"CreatedTime", time); }
    void SetCustomTitle() { SetProperty(L"Title", L"自定义板块"); }
    void SetDefaultName() { SetProperty(L"Name", L"我的板块"); }

    void SetTextList(const std::vector<std::wstring>& texts);
    std::vector<std::wstring> GetTextList() const;

    // In insertion order.
    std::vector<STKPTR> GetStocks() const;
    // Same market and a code equal ignoring case.
    bool Contains(const STKPTR& key) const;
    // Appends unless the index already holds the key.
    void AddStock(const STKPTR& key);
    // Removes every list entry equal to the key, then its index entry: a list set with
    // duplicates would otherwise keep showing a stock that Contains denies.
    void RemoveStock(const STKPTR& key);
    // Replaces the list as given (duplicates kept) and rebuilds the index.
    void SetStocks(const std::vector<STKPTR>& stocks);

    // Grows with every change of the stock list, so an index of it knows when to refresh.
    std::uint64_t GetStockVersion() const { return m_stockVersion.load(std::memory_order_acquire); }

    std::vector<std::wstring> GetChildBlockIds() const;
    // The block store records the blocks a category groups.
    void SetChildBlockIds(const std::vector<std::wstring>& identities);

private:
    std::map<std::wstring, std::wstring> m_properties;
    std::vector<std::wstring> m_textList;
    std::vector<STKPTR> m_stocks;
    std::set<STKPTR> m_index;
    std::vector<std::wstring> m_childBlockIds;
    mutable Utility::RecMutex m_propertyLock;
    mutable Utility::RecMutex m_stockLock;
    std::atomic<std::uint64_t> m_stockVersion { 0 };
};

}  // namespace Veko
