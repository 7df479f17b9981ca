// The trade details of each contract, by position in the cache.
#include "entity/positions/TradeDetailIndex.h"

#include "entity/books/BookRecords.h"

namespace Veko::Account {

std::wstring TradeDetailKey(const std::wstring& exchange, const std::wstring& contract)
{
    // A separator that no exchange code holds keeps "AB"+"C" apart from "A"+"BC".
    std::wstring key;
    key.reserve(exchange.size() + contract.size() + 1);
    key.append(exchange).push_back(L'\x1f');
    key.append(contract);
    return key;
}

void TradeDetailIndex::Rebuild(const Json::Value& details)
{
    m_rows.clear();
    m_covered = 0;
    File(details, 1);
}

void TradeDetailIndex::Sync(const Json::Value& details)
{
    const Json::ArrayIndex size = details.isArray() ? details.size() : 0;
    if (size < m_covered) {
        Rebuild(details);
        return;
    }
    if (size > m_covered) File(details, m_covered < 1 ? 1 : m_covered);
}

const TradeDetailIndex::Rows& TradeDetailIndex::Find(const std::wstring& exchange, const std::wstring& contract) const
{
    static const Rows none;
    const auto found = m_rows.find(TradeDetailKey(exchange, contract));
    return found == m_rows.end() ? none : found->second;
}

void TradeDetailIndex::File(const Json::Value& details, Json::ArrayIndex from)
{
    if (!details.isArray() || details.empty()) {
        m_covered = 0;
        return;
    }
    for (Json::ArrayIndex i = from; i < details.size(); ++i) {
        const Json::Value& record = details[i];
        if (!record.isObject()) continue;
        m_rows[TradeDetailKey(FieldText(record, L"54"), FieldText(record, L"63"))].push_back(i);
    }
    m_covered = details.size();
}

}  // namespace Veko::Account
