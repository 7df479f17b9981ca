/*
 * Decodes two kinds of answer into the quote data service: a market's name table and a market's
 * status. Walk reads the body and reports fields, arrays and records through the On... callbacks,
 * which keep what they read in members. The name table is walked twice, first to check it and then
 * to store its records, so nothing is cleared for a body that does not hold together. The status
 * answer is gathered in MarketStatusFields and applied when the body ends. Both work on a copy of
 * the market record and must write it back, and they share its InitState: a finished table sets 2,
 * a status or trading date change sets 3.
 */
#include "quotecom/parsers/market_table_parsers.h"

#include <cstring>
#include <string>

#include "platform/codec.h"
#include "quotecom/net/socket_io.h"
#include "quotecom/parsers/data_parsers.h"
#include "quotecom/parsers/quote_answers.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::QuoteCom {

using Veko::Utility::VirDate;

namespace {

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> MarketTableParsersDataService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

void SystemLog(const std::wstring& text)
{
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    if (log) log->WriteToSystemLog(5, text, L"", L"QuoteSession");
}

// A UTF-16 text field; the walk hands it over only with its terminator inside the body.
std::wstring FieldUtf16Text(const void* value, int type)
{
    // A field of another type yields empty text, so the loop below never looks for a terminator
    // that was not checked.
    if (type != kTypeUtf16Text) return {};
    const auto* at = static_cast<const std::uint8_t*>(value);
    std::u16string units;
    for (;; at += 2) {
        // Units are built low byte first, so the bytes 2D 4E give 0x4E2D. Reading single bytes
        // also works at odd offsets.
        const char16_t unit = static_cast<char16_t>(at[0] | at[1] << 8);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return platform::Utf16ToWide(units);
}

}  // namespace

// Returns whether the id belongs to this set, so a caller with fields of its own can go on to try
// those.
bool MarketStatusFields::Take(int id, int number)
{
    switch (id) {
    case 11: market = number; return true;
    case 80: status = number; return true;
    case 82: marketDate = number; return true;
    case 83: marketTime = number; return true;
    case 20: tradeDate = number; return true;
    default: return false;
    }
}

void MarketStatusFields::SetClock(Interface::BaseQuoteDataSvcI& data) const
{
    // A time of 0 is accepted as midnight, while a date of 0 or less, or a negative time, leaves
    // the market clock as it was.
    if (marketDate > 0 && marketTime >= 0)
        data.SetMarketTime(market, VirDate(static_cast<unsigned>(marketDate), static_cast<unsigned>(marketTime)));
}

// Changes only the record passed in; the caller has to store it. The result tells whether this
// answer moved a loaded market to InitState 3.
bool MarketStatusFields::Apply(BaseMarketData& record, const std::wstring& statusLine) const
{
    // Reads InitState at the moment of each call. Once the status branch has set 3, the date
    // branch no longer sees a loaded market, so one answer logs at most one reinitialisation.
    const auto loaded = [&] { return record.InitState == 1 || record.InitState == 2; };
    bool reinitialise = false;
    if (status >= 0) {
        // Only a change into status 2 counts. With Status 1 and InitState 2, an incoming 2 sets
        // InitState 3; the same answer repeated finds Status already 2 and does nothing more.
        if (status != record.Status && status == 2 && loaded()) {
            record.InitState = 3;
            reinitialise = true;
            SystemLog(statusLine + std::to_wstring(market) + L"|OLD(" + std::to_wstring(record.Status) + L")|NEW("
                      + std::to_wstring(status) + L")|LOCAL(" + std::to_wstring(record.InitState) + L")");
        }
        record.Status = status;
    }
    if (tradeDate > 0) {
        const VirDate date(static_cast<unsigned>(tradeDate), 0u);
        // The new date is stored below even when the market is not loaded; only the
        // reinitialisation depends on that.
        if (date != record.TradeDate && loaded()) {
            record.InitState = 3;
            reinitialise = true;
            // An invalid old date is logged as empty brackets instead of being formatted.
            const std::wstring old = record.TradeDate.IsValid() ? record.TradeDate.FormatYYYYMMDD() : std::wstring();
            SystemLog(L"市场交易日变更导致重新初始化|" + std::to_wstring(market) + L"|OLD(" + old + L") | NEW("
                      + std::to_wstring(tradeDate) + L")");
        }
        record.TradeDate = date;
    }
    return reinitialise;
}

// ---- name table ----

void NameTableDPParser::OnBegin()
{
    // m_incremental is not reset here: Parse clears it once before the first walk and uses the
    // value that walk found.
    m_market = -1;
    m_updateDate = m_updateTime = -1;
    m_checksum = 0;
    m_count = 0;
    m_arrayBegun = m_arrayEnded = false;
}

void NameTableDPParser::OnField(int id, const void* value, int type)
{
    const std::int64_t number = FieldInteger(value, type);
    switch (id) {
    case 11: m_market = static_cast<int>(number); break;
    case 21: m_updateDate = static_cast<int>(number); break;
    case 22: m_updateTime = static_cast<int>(number); break;
    // Keeps the low 16 bits, so 65537 is held as 1.
    case 100: m_checksum = static_cast<std::uint16_t>(number); break;
    case 101: m_incremental = static_cast<int>(number); break;
    default: break;
    }
}

void NameTableDPParser::OnArrayBegin(const std::wstring&, int count)
{
    // A negative count is taken as an empty array.
    m_count = count > 0 ? count : 0;
    m_arrayBegun = true;
    // An empty array reports no end of its own.
    m_arrayEnded = m_count == 0;
}

void NameTableDPParser::OnArrayEnd(const std::wstring&)
{
    m_arrayEnded = true;
}

void NameTableDPParser::OnRecordBegin(int, const std::wstring&)
{
    // The market comes from field 11 of the answer, which therefore has to arrive before the
    // records.
    m_item.MarketID = m_market;
    // A record without field 102 keeps -1, which matches no action in an incremental table.
    m_action = -1;
}

void NameTableDPParser::OnRecordField(int, const std::wstring&, int id, const void* value, int type)
{
    const std::int64_t number = FieldInteger(value, type);
    switch (id) {
    case 10: m_item.VKCode = FieldWideText(value, type); break;
    case 2: m_item.BRCode = FieldWideText(value, type); break;
    case 3: m_item.Name = FieldUtf16Text(value, type); break;
    case 13: m_item.PriceMovement = FieldReal(value, type); break;
    case 14: m_item.Deci = static_cast<std::int32_t>(number); break;
    case 15: m_item.VolShowUnit = static_cast<std::int32_t>(number); break;
    case 16: m_item.PriceRate = static_cast<std::int32_t>(number); break;
    case 17: m_item.GroupID = static_cast<std::int32_t>(number); break;
    case 18: m_item.CheckSum = static_cast<std::int32_t>(number); break;
    // Passing through an unsigned 32-bit value keeps a multiple with the top bit set positive: -1
    // becomes 4294967295.
    case 19: m_item.ContractMultiple = static_cast<double>(static_cast<std::uint32_t>(number)); break;
    case 102: m_action = static_cast<int>(number); break;
    default: break;
    }
}

void NameTableDPParser::OnRecordEnd(int, const std::wstring&)
{
    // During the checking walk m_data is empty, so records are read but not stored.
    if (!m_data) return;
    // In a full table each record is an addition, whatever its field 102 says.
    if (m_incremental == 0) {
        m_data->AddItem(m_item);
        return;
    }
    // Incremental actions: 2 removes by code, 1 adds, 0 overwrites the item with that code. Other
    // values are skipped.
    switch (m_action) {
    case 2: m_data->RemoveItemByCode(m_market, m_item.VKCode); break;
    case 1: m_data->AddItem(m_item); break;
    case 0: m_data->SetItemDataByCode(m_market, m_item.VKCode, m_item); break;
    default: break;
    }
}

int NameTableDPParser::Parse(const std::uint8_t* body, int length)
{
    m_incremental = 0;
    const auto data = MarketTableParsersDataService();
    if (!data) return 0;
    // A table whose records cannot all be counted would clear the market for nothing.
    if (!Walk(body, length, true) || !m_arrayBegun || !m_arrayEnded) return 0;
    const int market = m_market;
    const int count = m_count;
    // An incremental table keeps the present items and makes room for more: 500 held and 20
    // announced reserve 520.
    if (m_incremental != 0) {
        data->ReserveItems(market, data->GetItemCount(market) + count);
    } else {
        data->ClearItems(market);
        data->ReserveItems(market, count);
    }

    // Setting m_data is what turns the second walk into the storing one.
    m_data = data;
    Walk(body, length, false);
    // Must be emptied again, or the checking walk of the next answer would already store records.
    m_data = {};

    Json::Value resume(Json::objectValue);
    resume[L"UpdateDate"] = m_updateDate;
    resume[L"UpdateTime"] = m_updateTime;
    resume[L"CheckSum"] = static_cast<int>(m_checksum);
    resume[L"Updated"] = true;
    data->SetNameTableResume(market, resume);
    // InitState 2 is set only after the records are in place. A market without a record keeps its
    // items and resume data but gets no state.
    if (const auto found = data->GetMarketData(market)) {
        BaseMarketData record = *found;
        record.InitState = 2;
        data->SetMarketData(record);
    }
    WriteNetLine(L"市场 " + std::to_wstring(market) + L" 码表下载完成");
    // This is the announced count, which includes incremental records whose action changed
    // nothing.
    return count;
}

// ---- market status ----

void MarketStatusDataDPParser::OnBegin()
{
    m_fields = MarketStatusFields {};
}

void MarketStatusDataDPParser::OnField(int id, const void* value, int type)
{
    m_fields.Take(id, static_cast<int>(FieldInteger(value, type)));
}

void MarketStatusDataDPParser::OnEnd()
{
    const auto data = MarketTableParsersDataService();
    if (!data) return;
    // A market without a record, or with status -1, has already had its clock set by this point.
    m_fields.SetClock(*data);
    const auto found = data->GetMarketData(m_fields.market);
    // A market from the market file (status -1) follows no status answer.
    if (!found || found->Status == -1) return;
    BaseMarketData market = *found;
    // The result is not needed here, as the new InitState travels in the record stored next.
    m_fields.Apply(market, L"市场状态变更导致重新初始化|");
    data->SetMarketData(market);
}

}  // namespace Veko::QuoteCom
