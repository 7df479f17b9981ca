// The account's order and trade books: look-ups, replacement and rebuilding of the buffers, the
// average prices, the business-log lines of orders, trades and positions, and the library's
// value encryption.
#include <utility>

#include "common/AccountLog.h"
#include "entity/BaseEntityAccount.h"
#include "entity/books/AveragePrices.h"
#include "entity/books/SortedBook.h"
#include "entity/books/TraceTexts.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"

namespace Veko::Account {

namespace {

constexpr std::int32_t PositionTraceCode = 3032;

// The business log with the trade engine's active account; nothing without either service.
void BusinessLog(std::int32_t code, const std::wstring& text, const std::wstring& detail)
{
    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    if (!log) return;
    const auto engine = Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return;
    log->Reserved9(code, engine->GetActiveAccount(), text, detail, AccountLogCategory);
}

}  // namespace

bool BaseEntityAccount::FindOrderEntry(const std::wstring& orderNo, OrderEntry& entry, Json::Value* json)
{
    CopyBookText(entry.orderNo, orderNo);
    OrderBook book(orderBuffer);
    const long at = book.Find(entry.orderNo);
    if (at < 0) {
        entry.index = -1;
        return false;
    }
    entry = *book.EntryAt(std::size_t(at));
    if (json && orderCache.isArray() && entry.index >= 0 && Json::ArrayIndex(entry.index) < orderCache.size())
        *json = orderCache[Json::ArrayIndex(entry.index)];
    return true;
}

bool BaseEntityAccount::FindTradeEntry(const std::wstring& tradeNo, TradeEntry& entry)
{
    CopyBookText(entry.tradeNo, tradeNo);
    TradeBook book(tradeBuffer);
    const long at = book.Find(entry.tradeNo);
    if (at < 0) {
        entry.index = -1;
        return false;
    }
    entry = *book.EntryAt(std::size_t(at));
    return true;
}

bool BaseEntityAccount::ReplaceOrderEntry(const std::wstring& orderNo, OrderEntry entry)
{
    CopyBookText(entry.orderNo, orderNo);
    OrderBook book(orderBuffer);
    const long at = book.Find(entry.orderNo);
    if (at < 0) return false;
    // The key is the same, so the book stays in order.
    *book.EntryAt(std::size_t(at)) = entry;
    return true;
}

void BaseEntityAccount::StoreOrderRecord(long index, const Json::Value& record)
{
    if (index < 0 || !orderCache.isArray() || Json::ArrayIndex(index) >= orderCache.size()) return;
    const Json::KeptBlocks kept;
    orderCache[Json::ArrayIndex(index)] = record;
}

void BaseEntityAccount::AddOrderEntry(const OrderEntry& entry) { OrderBook(orderBuffer).Insert(entry); }

void BaseEntityAccount::AddTradeEntry(const TradeEntry& entry) { TradeBook(tradeBuffer).Insert(entry); }

void BaseEntityAccount::RebuildOrderBuffer()
{
    orderBuffer.Clear();
    if (!orderCache.isArray()) return;
    for (Json::ArrayIndex i = 1; i < orderCache.size(); ++i) {
        const OrderEntry entry = ParseOrderRecord(orderCache[i], std::int32_t(i));
        orderBuffer.Append(&entry);
    }
    // One sort for the whole answer.
    OrderBook(orderBuffer).Find(u"");
}

void BaseEntityAccount::RebuildTradeBuffer()
{
    tradeBuffer.Clear();
    ++tradeDetailCacheGeneration;
    tradeDetailIndex.Rebuild(tradeDetailCache);
    if (!tradeDetailCache.isArray()) return;
    for (Json::ArrayIndex i = 1; i < tradeDetailCache.size(); ++i) {
        TradeEntry entry = ParseTradeRecord(tradeDetailCache[i]);
        entry.index = std::int32_t(i);
        tradeBuffer.Append(&entry);
        // The costing of positions then reads none of the record's members again.
        tradeDetailIndex.KeepParsed(i, entry);
    }
    TradeBook(tradeBuffer).Find(u"");
}

void BaseEntityAccount::UpdateAveragePrices(Json::Value* answer)
{
    tradeRowsByOrder.Sync(tradeDetailCache, tradeDetailCacheGeneration);
    Veko::Account::UpdateAveragePrices(orderCache, tradeDetailCache, answer, &tradeRowsByOrder);
}

void BaseEntityAccount::SumOrderFills(OrderEntry& entry, Json::Value& record)
{
    // An order's trades are those of its contract: the index names them.
    tradeDetailIndex.Sync(tradeDetailCache);
    Veko::Account::SumOrderFills(tradeDetailCache, tradeDetailIndex.Find(FieldText(record, L"54"), FieldText(record, L"63")),
                                 entry, record);
}

void BaseEntityAccount::LogOrderRecord(std::int32_t code, const Json::Value& record)
{
    BusinessLog(code, OrderLogText(record), record.toFastString());
}

void BaseEntityAccount::TraceTradeText(std::int32_t code, const Json::Value& record)
{
    BusinessLog(code, TradeTraceText(record), record.toFastString());
}

void BaseEntityAccount::TracePositionText(const Json::Value& record)
{
    BusinessLog(PositionTraceCode, PositionTraceText(record), record.toFastString());
}

Json::Value BaseEntityAccount::EncryptValueString(const Json::Value& value, const std::wstring& second)
{
    const std::wstring text = value.isString() ? value.asString() : value.isNull() ? std::wstring() : value.toFastString();
    return Json::Value(tradeApi.EncryptValueString(text, second));
}

}  // namespace Veko::Account
