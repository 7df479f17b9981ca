// The trade details of each contract: the positions in the trade-detail cache of the records
// of one exchange and contract, so that costing a position reads its own records only.
//
// Kept in step with the cache it was built over: Rebuild after the cache is replaced, Sync
// before every look-up (it indexes records appended since, and rebuilds when the cache shrank).
// Each position of the cache is filed once, so a record is never read twice.
//
// It also keeps what costing reads of each record (Costs): taken from the trade book's parse
// of the record when the books are rebuilt (KeepParsed), else read at the record's first
// costing. A position answer costs every position over the same records, and reading their
// JSON members was most of its time. Records of the cache are never changed in place (pushes
// append, answers replace the cache), so what was read holds until the next Rebuild.
//
// Threads: none of its own; the account's accountLock guards it with the cache.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "entity/books/BookRecords.h"
#include "sdk/json/value.h"

namespace Veko::Account {

// What costing reads of one trade record.
struct TradeDetailCosts {
    TradeCostFields fields;
    // "66" as the book holds it.
    std::u16string tradeNo;
    // Both codes are texts that read back from the book unchanged, and the exchange's length:
    // a record filed under a key is then that key's exchange and contract without reading it.
    // Set when the record is filed.
    bool plainCodes { false };
    std::uint32_t exchangeLength { 0 };
};

class TradeDetailIndex {
public:
    using Rows = std::vector<Json::ArrayIndex>;

    // Forgets everything and files every record of `details` after its header.
    void Rebuild(const Json::Value& details);
    // Files the records appended since the last call; rebuilds when `details` has fewer
    // records than were filed.
    void Sync(const Json::Value& details);
    // The positions of the records of that exchange and contract, ascending; empty when none.
    const Rows& Find(const std::wstring& exchange, const std::wstring& contract) const;
    // Records filed so far, the header counted (0 before the first Rebuild or Sync).
    Json::ArrayIndex Covered() const { return m_covered; }

    // The cost fields of the filed record at `row` as the trade book parsed it, kept so that
    // costing reads none of its members; its "133" is still written at its first costing.
    void KeepParsed(Json::ArrayIndex row, const TradeEntry& entry);
    // What costing reads of the filed record at `row` of `details` (the cache the index is in
    // step with); the first time, its "133" is written as ParseTradeRecordAndAmount writes it.
    // Valid until the next Rebuild or Sync.
    const TradeDetailCosts& Costs(Json::Value& details, Json::ArrayIndex row);
    // Whether the record at `row`, one of Find(exchange, contract), is of that exchange and
    // contract as the trade book reads its codes (keys of codes holding the separator can meet).
    bool IsOf(const Json::Value& details, Json::ArrayIndex row, const std::wstring& exchange,
              const std::wstring& contract) const;

private:
    struct Read {
        TradeDetailCosts costs;
        bool fieldsRead { false };
        bool amountWritten { false };
    };

    void File(const Json::Value& details, Json::ArrayIndex from);

    std::unordered_map<std::wstring, Rows> m_rows;
    // By position in the cache.
    std::vector<Read> m_reads;
    Json::ArrayIndex m_covered { 0 };
};

// The index's key of an exchange and contract.
std::wstring TradeDetailKey(const std::wstring& exchange, const std::wstring& contract);

}  // namespace Veko::Account
