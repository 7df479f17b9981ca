// WantedStockSet: a quote subscriber's wanted stocks and data requests as its workers read them,
// built once from the two ordered sets and never changed afterwards, so that any number of
// threads read it without a lock. Each instrument (the market, the code ignoring case) has one
// entry: whether it is among the stocks, and the rest of each request that names it. A few
// entries are searched in a row; more go through a table of hashed slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Kernel {

class WantedStockSet {
public:
    WantedStockSet(const std::set<STKPTR>& stocks, const std::set<DataKey>& requests);

    bool IsStockWanted(const STKPTR& stock, bool alsoRequests) const;
    bool HasRequest(const DataKey& request) const;
    // The request's stock among the stocks and the request among the requests.
    bool IsSeriesWanted(const DataKey& request) const;

private:
    struct RequestRest {
        std::wstring dataType;
        std::wstring param;
        std::wstring date;
    };
    struct Entry {
        std::int32_t market;
        std::wstring code;
        std::size_t hash;
        bool wanted;
        std::vector<RequestRest> requests;
    };

    const Entry* Find(const STKPTR& stock) const;
    static bool HasRest(const Entry& entry, const DataKey& request);
    Entry& FindOrAdd(const STKPTR& stock);
    void Index(std::uint32_t entry);

    std::vector<Entry> m_entries;
    // Entry number + 1, 0 for a free slot; empty while the entries are few.
    std::vector<std::uint32_t> m_slots;
    std::size_t m_mask { 0 };
};

}  // namespace Veko::Kernel
