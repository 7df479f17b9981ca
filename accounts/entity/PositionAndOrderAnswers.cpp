// The position answer (6014), which splits the positions of the exchanges that close today's
// volume apart into their earlier and today's parts, and the order answers (6019, 6020), which
// keep the working-order watch and the quote subscription of the no-push polling.
#include <cmath>
#include <string>
#include <utility>

#include "common/AccountMessages.h"
#include "entity/BaseEntityAccount.h"
#include "entity/billing/CommonFunc.h"
#include "entity/positions/PositionCosts.h"
#include "manager/ExchangeMgr.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

namespace Veko::Account {

namespace {

constexpr std::int32_t OrderAnswerTraceCode = 3030;

// Fixed-point with the instrument's price decimals and one more; a figure that is no number
// is written as 0, so no record ever holds "nan" or "inf".
std::wstring PositionAnswerDecimal(int decimals, double value)
{
    return DoubleToWString(decimals, std::isfinite(value) ? value + 0.0 : 0.0);
}

// The quotient, 0 when the divisor is below one lot.
double PositionAnswerAverage(double sum, std::int32_t volume) { return volume >= 1 ? sum / volume : 0.0; }

}  // namespace

void BaseEntityAccount::OnPositionAnswer(Json::Value& answer)
{
    Matrix::CAutoLock guard(accountLock);
    positionCache = Json::Value(Json::arrayValue);
    ++positionCacheGeneration;
    positionInstruments.clear();
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || !answer.isArray() || answer.empty()) return;
    {
        const Json::KeptBlocks kept;
        positionCache.append(answer[0u]);
    }
    NotePositionAnswerOfTradesInFlight();

    for (Json::ArrayIndex i = 1; i < answer.size(); ++i) {
        Json::Value r = answer[i];
        if (!r.isObject()) r = Json::Value(Json::objectValue);
        TracePositionText(r);
        if (StepCompatibility && FieldText(r, L"112").empty()) r[L"112"] = L"0";
        const PositionRecord position = ParsePositionRecord(r);
        Json::Value contract(Json::objectValue);
        contract[L"54"] = position.exchangeCode;
        contract[L"63"] = position.contractCode;
        const STKPTR instrument = FindSTKPTR(EnsureCommonFunc().MakeContractKey(contract));

        if (!ExchangeMgr::Instance().IsSplitPositionExchange(position.exchangeCode)) {
            r[L"742"] = L"0";
            AppendAnswerRecord(6014, positionCache, r);
        } else {
            const std::int32_t v = position.totalVolume;
            // Without a volume there is nothing to divide between the parts (the margin's share
            // would divide by it): neither part stays.
            if (v >= 1) {
                auto [t, c] = TodayPositionCost(tradeDetailCache, tradeDetailIndex, position.exchangeCode,
                                                position.contractCode, position.direction, position.class119, v);
                // Trade details ahead of or behind the broker's figure never make the parts
                // hold more than the broker does.
                if (t > v) {
                    c = c * v / t;
                    t = v;
                }
                if (t < 0) t = 0, c = 0.0;
                const std::int32_t h = v - t;
                const auto item = quotes->GetItemData(instrument);
                const int decimals = item ? item->Deci + 1 : 2;
                const double m = ContractMultiplier(position);
                const double margin = position.margin;

                Json::Value u = r;
                r[L"742"] = L"1";
                u[L"742"] = L"2";
                u[L"135"] = u[L"137"] = std::to_wstring(t);
                u[L"152"] = PositionAnswerDecimal(decimals, t * margin / v);
                u[L"714"] = u[L"144"] = PositionAnswerDecimal(decimals, m * c);
                u[L"136"] = u[L"139"] = PositionAnswerDecimal(decimals, PositionAnswerAverage(c, t));

                const double openSum = position.openAvgPrice * v - c;
                const double positionSum = position.positionAvgPrice * v - c;
                r[L"135"] = r[L"137"] = std::to_wstring(h);
                r[L"152"] = PositionAnswerDecimal(decimals, h * margin / v);
                r[L"714"] = PositionAnswerDecimal(decimals, m * openSum);
                r[L"136"] = PositionAnswerDecimal(decimals, PositionAnswerAverage(openSum, h));
                r[L"144"] = PositionAnswerDecimal(decimals, m * positionSum);
                r[L"139"] = PositionAnswerDecimal(decimals, PositionAnswerAverage(positionSum, h));
                if (h > 0) AppendAnswerRecord(6014, positionCache, r);
                if (t > 0) AppendAnswerRecord(6014, positionCache, u);
            }
        }
        if (instrument.MarketID >= 0) positionInstruments.insert(instrument);
    }

    ResubscribeQuotes();
    RecalcFrozenVolumes();
    Json::Value message(Json::objectValue);
    message[L"AccountID"] = GetAccountID();
    PostAccountMsg(EAccountPositionChangedMsg, std::move(message));
}

void BaseEntityAccount::OnOrderAnswer(Json::Value& answer)
{
    if (!answer.isArray() || answer.empty()) return;
    Matrix::CAutoLock guard(accountLock);
    ClearRecheckSet();
    if (StrongConsistencyPush) EmulateOrderPushes(answer, true);
    if (StepCompatibility)
        for (Json::ArrayIndex i = 1; i < answer.size(); ++i) FillOpenClose(answer[i]);
    {
        const Json::KeptBlocks kept;
        orderCache = answer;
    }
    RebuildOrderBuffer();
    UpdateAveragePrices(&answer);
    for (Json::ArrayIndex i = 1; i < answer.size(); ++i) LogOrderRecord(OrderAnswerTraceCode, answer[i]);
    RebuildWatchList();
    if (!ServerHasNoPush) return;
    if (autoCheckTimerId.isNull()) {
        if (const auto time = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">()) {
            Json::Value timer(Json::objectValue);
            timer[L"DueTime"] = AutoCheckInterval.load();
            timer[L"Period"] = AutoCheckInterval.load();
            autoCheckTimerId = time->CreateTimer(timer);
            if (!autoCheckTimerId.isNull()) time->StartTimer(autoCheckTimerId);
        }
    }
    ResubscribeQuotes();
}

void BaseEntityAccount::OnOrderChangeAnswer(Json::Value& answer)
{
    if (!answer.isArray() || answer.size() < 2) return;
    Matrix::CAutoLock guard(accountLock);
    EmulateOrderPushes(answer, false);
}

void BaseEntityAccount::RebuildWatchList()
{
    Matrix::CAutoLock guard(accountLock);
    workingOrderWatch.clear();
    watchedInstruments.clear();
    if (!orderCache.isArray() || orderCache.size() < 2) return;
    for (Json::ArrayIndex i = 1; i < orderCache.size(); ++i) WatchWorkingOrder(orderCache[i]);
}

void BaseEntityAccount::RemoveFromWatchList(const std::wstring& orderNo)
{
    Matrix::CAutoLock guard(accountLock);
    const auto found = workingOrderWatch.lower_bound(orderNo);
    if (found == workingOrderWatch.end() || found->first != orderNo) return;
    const auto counted = watchedInstruments.find(found->second.instrument);
    if (counted != watchedInstruments.end() && --counted->second <= 0) watchedInstruments.erase(counted);
    workingOrderWatch.erase(found);
}

void BaseEntityAccount::ResubscribeQuotes()
{
    Matrix::CAutoLock guard(accountLock);
    const Utility::Handle<MyQuoteSubscriber> subscriber = GetQuoteSubscriber();
    if (!subscriber) return;
    subscriber->ClearStocks();
    if (ServerHasNoPush)
        for (const auto& [number, watched] : workingOrderWatch)
            if (watched.instrument.MarketID >= 0) subscriber->AddStock(watched.instrument);
    for (const STKPTR& instrument : positionInstruments) subscriber->AddStock(instrument);
    if (const auto service = Kernel::GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        service->RefreshSubscriptions(Json::Value());
}

}  // namespace Veko::Account
