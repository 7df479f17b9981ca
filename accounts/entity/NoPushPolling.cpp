// The polling of a broker account whose platform pushes no order or trade changes
// (ServerHasNoPush): new trade details and new orders in batches from their cursors, known
// orders re-read in ranges, and the market watch that asks sooner when a quote shows that a
// working order may have traded.
#include <cmath>
#include <cstdlib>
#include <string>

#include "entity/BaseEntityAccount.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"

namespace Veko::Account {

namespace {

constexpr int NewTradeDetailsFunction = 6016;
constexpr int OrderChangesFunction = 6020;
// A range of known orders re-read at once holds at most this many orders, and a gap wider
// than the other bound starts a new range rather than re-reading the orders in between.
constexpr long RecheckRangeOrders = 200;
constexpr long RecheckRangeGap = 20;

// [null, record]: the request form of the polling queries.
Json::Value PollingRequest(Json::Value record)
{
    Json::Value request(Json::arrayValue);
    request.append(Json::Value());
    request.append(std::move(record));
    return request;
}

bool PollingPriceReached(wchar_t direction, double price, std::int32_t limit)
{
    return direction == L'0' ? price <= limit : price >= limit;
}

}  // namespace

void BaseEntityAccount::OnQuoteData(const QuotePush& quote)
{
    if (!ServerHasNoPush) return;
    if (EmuPushOnTestAcount ? !quote.IsNewQuote : !quote.IsNewTick) return;
    const Utility::Handle<MyQuoteSubscriber> subscriber = GetQuoteSubscriber();
    if (!subscriber || !subscriber->IsStockWanted(quote.Stock, false)) return;
    const bool emulated = EmuPushOnTestAcount;
    // Looked up only for an entry of the instrument: most ticks are of instruments no order
    // watches, and a look-up costs far more than the rest of such a tick.
    Utility::Handle<Interface::BaseQuoteDataSvcI> quotes;
    bool looked = false;

    Matrix::CAutoLock guard(accountLock);
    if (!watchedInstruments.contains(quote.Stock)) return;
    for (const auto& [number, watched] : workingOrderWatch) {
        if (watched.instrument.MarketID != quote.Stock.MarketID) continue;
        if (CompareStockCode(watched.instrument.VKCode, quote.Stock.VKCode) != 0) continue;
        const std::int32_t limit = watched.price;
        bool triggers = limit == 0;
        if (!triggers && !looked) {
            quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
            looked = true;
        }
        if (!triggers && quotes) {
            DynItemData block;
            quotes->CopyItemDataByKind(0, quote.Stock, &block, sizeof block);
            const double volume = block.TickAmountChange;
            if (PollingPriceReached(watched.direction, block.Now, limit)) {
                triggers = true;
            } else if (std::fabs(volume) >= 1e-12) {
                // The latest trades' average price; without a multiplier it is no price at all.
                const auto item = quotes->GetItemData(quote.Stock);
                if (item && item->ContractMultiple > 0) {
                    const double average = item->PriceRate * block.TickTurnover / volume / item->ContractMultiple;
                    if (std::isfinite(average) && std::fabs(average) < 2147483647.0)
                        triggers = PollingPriceReached(watched.direction, std::trunc(average), limit);
                }
            } else if (emulated) {
                const DynItemData::Level& best = block.Levels[0];
                triggers = PollingPriceReached(watched.direction,
                                               watched.direction == L'0' ? best.AskPrice : best.BidPrice, limit);
            }
        }
        if (!triggers) continue;
        MarkTaskDue(&BaseEntityAccount::CheckNewTradeDetails);
        return;
    }
}

void BaseEntityAccount::CheckNewTradeDetails()
{
    Matrix::CAutoLock guard(accountLock);
    Json::Value record(Json::objectValue);
    if (!queryCursor.empty()) record[L"7011"] = queryCursor;
    record[L"7012"] = L"1";
    record[L"7014"] = std::to_wstring(BatchQueryCountT.load());
    RefreshData(Json::Value(NewTradeDetailsFunction), PollingRequest(std::move(record)), Json::Value());
}

void BaseEntityAccount::CheckNewOrders()
{
    Matrix::CAutoLock guard(accountLock);
    Json::Value record(Json::objectValue);
    if (orderCache.isArray() && orderCache.size() >= 2) {
        for (Json::ArrayIndex i = orderCache.size() - 1; i >= 1; --i) {
            const std::wstring cursor = FieldText(orderCache[i], L"7011");
            if (cursor.empty()) continue;
            record[L"7011"] = cursor;
            break;
        }
    }
    record[L"7014"] = std::to_wstring(BatchQueryCountO.load());
    RefreshData(Json::Value(OrderChangesFunction), PollingRequest(std::move(record)), Json::Value());
}

void BaseEntityAccount::CheckExistingOrders()
{
    Matrix::CAutoLock guard(accountLock);
    Json::Value open;
    long start = 0;
    long previous = 0;
    const auto send = [&] {
        if (open.isObject() && open.isMember(L"7011") && open.isMember(L"7014"))
            RefreshData(Json::Value(OrderChangesFunction), PollingRequest(std::move(open)), Json::Value());
        open = Json::Value();
    };
    const auto openAt = [&](long position) {
        open = Json::Value(Json::objectValue);
        const bool hasBefore = position > 1 && orderCache.isArray() && Json::ArrayIndex(position - 1) < orderCache.size();
        open[L"7011"] = hasBefore ? FieldText(orderCache[Json::ArrayIndex(position - 1)], L"7011") : std::wstring();
        open[L"7014"] = L"1";
        start = position;
    };
    for (const long position : recheckSet) {
        if (open.isNull()) {
            openAt(position);
        } else if (position - previous + 1 > RecheckRangeGap) {
            send();
            openAt(position);
        } else if (position - start + 1 <= RecheckRangeOrders) {
            open[L"7014"] = std::to_wstring(position - start + 1);
        } else {
            send();
            openAt(position);
        }
        previous = position;
    }
    send();
    recheckSet.clear();
}

void BaseEntityAccount::ClearRecheckSet()
{
    Matrix::CAutoLock guard(accountLock);
    recheckSet.clear();
}

}  // namespace Veko::Account
