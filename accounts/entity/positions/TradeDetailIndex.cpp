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
    m_reads.clear();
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

void TradeDetailIndex::KeepParsed(Json::ArrayIndex row, const TradeEntry& entry)
{
    if (row >= m_reads.size()) return;
    Read& read = m_reads[row];
    TradeCostFields& fields = read.costs.fields;
    fields.direction = entry.direction;
    fields.class119 = entry.class119;
    fields.openClose = entry.openClose;
    fields.volume = entry.volume;
    fields.price = entry.price;
    fields.amount = entry.amount;
    fields.timeKey = entry.timeKey;
    read.costs.tradeNo = entry.tradeNo;
    read.fieldsRead = true;
    read.amountWritten = false;
}

const TradeDetailCosts& TradeDetailIndex::Costs(Json::Value& details, Json::ArrayIndex row)
{
    static const TradeDetailCosts none;
    if (row >= m_reads.size() || row >= details.size()) return none;
    Read& read = m_reads[row];
    if (read.fieldsRead && read.amountWritten) return read.costs;
    Json::Value& record = details[row];
    // The details are the account's cache, kept for the day.
    const Json::KeptBlocks kept;
    if (read.fieldsRead) {
        WriteTradeAmount(record, read.costs.fields.amount);
    } else {
        read.costs.fields = ReadTradeCostFieldsAndAmount(record);
        read.costs.tradeNo = FieldBookText(record, L"66");
        read.fieldsRead = true;
    }
    read.amountWritten = true;
    return read.costs;
}

bool TradeDetailIndex::IsOf(const Json::Value& details, Json::ArrayIndex row, const std::wstring& exchange,
                            const std::wstring& contract) const
{
    // Filed under the key of both codes: with the exchange's length they are the wanted ones.
    if (row < m_reads.size() && m_reads[row].costs.plainCodes)
        return m_reads[row].costs.exchangeLength == exchange.size();
    if (row >= details.size()) return false;
    const Json::Value& record = details[row];
    return FieldIsBookText(record, L"54", exchange) && FieldIsBookText(record, L"63", contract);
}

void TradeDetailIndex::File(const Json::Value& details, Json::ArrayIndex from)
{
    if (!details.isArray() || details.empty()) {
        m_reads.clear();
        m_covered = 0;
        return;
    }
    m_reads.resize(details.size());
    for (Json::ArrayIndex i = from; i < details.size(); ++i) {
        const Json::Value& record = details[i];
        if (!record.isObject()) continue;
        const std::wstring exchange = FieldText(record, L"54");
        const std::wstring contract = FieldText(record, L"63");
        m_rows[TradeDetailKey(exchange, contract)].push_back(i);
        m_reads[i].costs.plainCodes = ReadsBackAsBookText(exchange) && ReadsBackAsBookText(contract);
        m_reads[i].costs.exchangeLength = std::uint32_t(exchange.size());
    }
    m_covered = details.size();
}

}  // namespace Veko::Account
