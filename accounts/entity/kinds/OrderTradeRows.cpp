#include "entity/kinds/OrderTradeRows.h"

#include "entity/books/BookRecords.h"
#include "entity/positions/TradeDetailIndex.h"

namespace Veko::Account {

namespace {

std::wstring OrderTradeRowsKey(const std::wstring& exchange, const std::wstring& contract, const std::wstring& orderNo)
{
    std::wstring key = TradeDetailKey(exchange, contract);
    key.push_back(L'\x1f');
    key.append(orderNo);
    return key;
}

}  // namespace

void OrderTradeRows::Sync(const Json::Value& details, std::uint64_t generation)
{
    const Json::ArrayIndex size = details.isArray() ? details.size() : 0;
    if (!m_built || generation != m_generation || size < m_covered) {
        m_rows.clear();
        m_covered = 0;
        m_generation = generation;
        m_built = true;
    }
    if (size > m_covered) File(details, m_covered < 1 ? 1 : m_covered);
    m_covered = size;
}

const OrderTradeRows::Rows& OrderTradeRows::Find(const std::wstring& exchange, const std::wstring& contract,
                                                 const std::wstring& orderNo) const
{
    static const Rows none;
    const auto found = m_rows.find(OrderTradeRowsKey(exchange, contract, orderNo));
    return found == m_rows.end() ? none : found->second;
}

void OrderTradeRows::File(const Json::Value& details, Json::ArrayIndex from)
{
    for (Json::ArrayIndex i = from; i < details.size(); ++i) {
        const Json::Value& record = details[i];
        if (!record.isObject()) continue;
        // A record whose order number is no text belongs to no order.
        const Json::Value* number = record.find(L"65", L"65" + 2);
        if (!number || !number->isString()) continue;
        m_rows[OrderTradeRowsKey(FieldText(record, L"54"), FieldText(record, L"63"), number->asString())].push_back(i);
    }
}

}  // namespace Veko::Account
