// The answer hooks of a broker account's fund (6012, whose floating profit the account reckons
// itself from its positions and the latest quotes), trade accounts (6040), trade details (6013)
// and new trade details (6016), and the results other components hand it.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "entity/BaseEntityAccount.h"
#include "entity/billing/CommonFunc.h"
#include "platform/crt.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace Veko::Account {

namespace {

constexpr std::int32_t TradeDetailTraceCode = 3031;
constexpr std::int32_t FundTraceCode = 3033;
constexpr unsigned char FundWarningLevel = 30;
constexpr int FundWarningTag = 3033;
// No account holds ten trillion yuan: a figure beyond it is a broken answer, not money.
constexpr double MaxPlausibleFund = 1e13;

// The money figures of a fund record, and those of them that are never below zero (margins,
// frozen sums, commission).
constexpr const wchar_t* FundFigures[] = { L"57", L"93", L"94", L"95", L"96", L"97", L"98", L"99", L"100" };
constexpr const wchar_t* NonNegativeFigures[] = { L"94", L"95", L"96", L"97", L"100" };

// Why the fund record cannot be money (empty when it can): a figure that is no whole decimal
// number, not finite, beyond any account, or a margin below zero.
std::wstring ImplausibleFund(const Json::Value& record)
{
    if (!record.isObject()) return L"资金记录不是对象";
    for (const wchar_t* field : FundFigures) {
        if (!record.isMember(field)) continue;
        const std::wstring text = FieldText(record, field);
        if (text.empty()) continue;
        wchar_t* end = nullptr;
        const double value = std::wcstod(text.c_str(), &end);
        const bool whole = end && *end == L'\0' && text.find_first_not_of(L"+-0123456789.eE") == std::wstring::npos;
        if (!whole || !std::isfinite(value) || std::fabs(value) > MaxPlausibleFund)
            return std::wstring(L"字段") + field + L"=" + text;
        if (value < 0 && std::find_if(std::begin(NonNegativeFigures), std::end(NonNegativeFigures), [&](const wchar_t* f) {
                             return std::wstring_view(f) == field;
                         }) != std::end(NonNegativeFigures))
            return std::wstring(L"字段") + field + L"=" + text;
    }
    return {};
}

std::wstring KindOf(const Json::Value& record)
{
    const std::wstring kind = FieldText(record, L"7013");
    return kind.empty() ? L"0" : kind;
}

// Whether a new-trade answer's cursor lies past the one kept: cursors of digits compare as
// numbers, so an answer that comes late or twice never moves the polling back; a cursor of
// other characters cannot be ordered and is taken.
bool TradeCursorMovesOn(const std::wstring& candidate, const std::wstring& current)
{
    const auto digits = [](const std::wstring& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    };
    if (!digits(candidate) || !digits(current)) return true;
    const auto significant = [](const std::wstring& text) {
        const std::size_t first = text.find_first_not_of(L'0');
        return first == std::wstring::npos ? std::wstring() : text.substr(first);
    };
    const std::wstring a = significant(candidate), b = significant(current);
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

int FunctionNumber(const Json::Value& function)
{
    if (function.isInt()) return function.asInt();
    if (function.isString()) return _wtoi(function.asString().c_str());
    return 0;
}

}  // namespace

void BaseEntityAccount::OnFundAnswer(Json::Value& output, Json::Value& answer)
{
    Matrix::CAutoLock guard(accountLock);
    if (answer.isArray() && answer.size() >= 2) {
        // An implausible answer never becomes the shown fund: the last good figures stay.
        if (const std::wstring why = ImplausibleFund(answer[1u]); !why.empty()) {
            if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
                log->WriteLog(GetLogID(), FundWarningLevel, FundWarningTag, L"ZRAccount2",
                              L"资金回报不可信，保留上次资金：" + why, JsonToFastText(answer[1u]));
            output = fundCache;
            return;
        }
    }
    {
        const Json::KeptBlocks kept;
        fundCache = answer;
        if (fundCache.isArray() && fundCache.size() >= 2) fundCache[1u][L"101"] = L"0.0";
    }
    if (fundCache.isArray() && fundCache.size() >= 2) {
        const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        const auto advance = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        if (!quotes || !advance) {
            output = fundCache;
            return;
        }
        const Json::Value id = GetAccountID();
        const std::wstring typeText = id.isObject() && id.isMember(L"67") ? FieldText(id, L"67") : L"8";
        const int accountType = _wtoi(typeText.c_str());
        const wchar_t* costField = accountType == 0 || accountType == 5 ? L"139" : L"136";
        double total = 0.0;
        if (positionCache.isArray()) {
            for (Json::ArrayIndex i = 0; i < positionCache.size(); ++i) {
                const Json::Value& record = positionCache[i];
                if (!record.isObject() || !record.isMember(L"63")) continue;
                Json::Value contract(Json::objectValue);
                contract[L"63"] = record[L"63"];
                contract[L"54"] = record.isMember(L"54") ? record[L"54"] : Json::Value();
                const STKPTR instrument = FindSTKPTR(EnsureCommonFunc().MakeContractKey(contract));
                if (instrument.MarketID < 0) continue;
                double rate = 1.0;
                if (const auto item = quotes->GetItemData(instrument); item && item->PriceRate > 0)
                    rate = item->PriceRate;
                DynItemData quote;
                quotes->CopyQuote(instrument, &quote, sizeof quote);
                const std::int32_t previous = advance->IsSettlementPriced(instrument) ? quote.LastClear : quote.LastClose;
                const double price = advance->PickValidValue(quote.Now, previous) / rate;
                if (!std::isfinite(price) || std::fabs(price) < 1e-12) continue;
                const double cost = WStringToDouble(FieldText(record, costField));
                const std::int32_t volume = FieldInt(record, L"135");
                const Json::Value info = FindContractByKey(instrument, true);
                if (!info.isObject()) continue;
                const std::int32_t multiplier = FieldInt(info, L"244");
                const double difference = FieldText(record, L"112") == L"0" ? price - cost : cost - price;
                const double contribution = difference * volume * multiplier;
                if (std::isfinite(contribution)) total += contribution;
            }
        }
        // 0.0 is added so that a sum of -0 is written without its sign.
        const std::wstring profit = DoubleToWString(2, total + 0.0);
        const Json::KeptBlocks kept;
        fundCache[1u][L"101"] = profit;
    }

    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    const auto engine = Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    if (log && engine && answer.isArray() && answer.size() >= 2) {
        const Json::Value& first = answer[1u];
        log->Reserved9(FundTraceCode, engine->GetActiveAccount(),
                       L"可用资金:" + FieldText(first, L"93") + L"|" + FieldText(first, L"57"), JsonToFastText(first),
                       L"ZRAccount2");
    }
    output = fundCache;
}

void BaseEntityAccount::OnTradeAccountAnswer(Json::Value& answer)
{
    Matrix::CAutoLock guard(accountLock);
    tradeAccountCache = answer;
}

void BaseEntityAccount::OnTradeDetailAnswer(Json::Value& answer)
{
    if (!answer.isArray() || answer.empty()) return;
    Matrix::CAutoLock guard(accountLock);
    if (StrongConsistencyPush) EmulateTradePushes(answer);
    const std::wstring cursor = FieldText(answer[answer.size() - 1], L"7011");
    // The polling goes on after this answer's trades and never reports them: the orders of those
    // it brings first are read again, or an order answer older than them would stay.
    std::vector<std::wstring> ordersOfNewTrades;
    if (ServerHasNoPush) {
        for (Json::ArrayIndex i = 1; i < answer.size(); ++i) {
            TradeEntry known;
            if (KindOf(answer[i]) == L"0" && !FindTradeEntry(FieldText(answer[i], L"66"), known))
                ordersOfNewTrades.push_back(FieldText(answer[i], L"65"));
        }
    }
    tradeDetailCache = Json::Value(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < answer.size(); ++i) {
        Json::Value& record = answer[i];
        if (i > 0) {
            TraceTradeText(TradeDetailTraceCode, record);
            if (StepCompatibility) FillOpenClose(record);
            if (KindOf(record) != L"0") continue;
        }
        // The cache keeps its records for the day.
        const Json::KeptBlocks kept;
        tradeDetailCache.append(record);
    }
    RebuildTradeBuffer();
    NoteTradeAnswerOfTradesInFlight();
    UpdateAveragePrices(nullptr);
    queryCursor = cursor;
    answer = tradeDetailCache;
    if (ordersOfNewTrades.empty()) return;
    for (const std::wstring& orderNo : ordersOfNewTrades) MarkOrderForRecheck(orderNo);
    CheckExistingOrders();
}

void BaseEntityAccount::OnNewTradeAnswer(Json::Value& answer)
{
    if (!answer.isArray() || answer.size() < 2) return;
    Matrix::CAutoLock guard(accountLock);
    const std::wstring cursor = FieldText(answer[answer.size() - 1], L"7011");
    if (!cursor.empty() && TradeCursorMovesOn(cursor, queryCursor)) queryCursor = cursor;
    EmulateNewTradePushes(answer);
    for (Json::ArrayIndex i = 1; i < answer.size(); ++i) {
        const std::wstring kind = KindOf(answer[i]);
        if (kind == L"1") continue;
        MarkOrderForRecheck(FieldText(answer[i], kind == L"0" ? L"65" : L"830"));
    }
    CheckExistingOrders();
}

void BaseEntityAccount::SetQueryResult(const Json::Value& function, const Json::Value& result)
{
    const int number = FunctionNumber(function);
    if (number == 6018) {
        {
            Matrix::CAutoLock guard(accountLock);
            contractCache = result;
            ++contractCacheGeneration;
        }
        OnContractsUpdated();
    } else if (number == 6040) {
        Matrix::CAutoLock guard(accountLock);
        tradeAccountCache = result;
    }
}

}  // namespace Veko::Account
