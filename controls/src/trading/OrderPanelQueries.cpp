// The order panel's queries of the largest openable volumes (a pair of 6044 requests at most once
// a second), of the margin rate (6079) and the commission rates (6078, the engine's cache first),
// and the dispatch of their answers.
#include <cmath>
#include <map>

#include "controls/VkDlgOrderPanelBase.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/JsonGetters.h"

namespace {

// Sends the panel's queries and files each under the "5" of its request in m_mapPendingQueries,
// with a tag that tells what was asked. Answers enter through OnStepDataReturn, which picks a
// handler by function number; the handler drops an answer whose request is not pending. Volumes
// are taken from the answer itself, whereas rates are read again from the engine's cache. Each
// query resets its values to 0, so figures of an earlier contract or price do not linger while an
// answer is awaited.
constexpr const wchar_t* QueryBuyTag = L"0";
constexpr const wchar_t* QuerySellTag = L"1";
constexpr const wchar_t* QueryCommissionTag = L"6078";
constexpr const wchar_t* QueryMarginTag = L"6079";
// The commission record's keys in the order of the six values: opening, closing, closing today.
constexpr const wchar_t* QueryCommissionKeys[6] = { L"750", L"747", L"751", L"748", L"752", L"749" };

Veko::Utility::Handle<Veko::Interface::VKTEngineI> QueryEngine()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
}

// A rate of a cache record: a number or a number text; anything else, NaN or infinity is 0.
double QueryRateOf(const Json::Value& record, const wchar_t* key)
{
    if (!record.isObject() || !record.isMember(key)) return 0.0;
    const Json::Value& value = record[key];
    double rate = 0.0;
    if (value.isDouble() || value.isIntegral()) rate = value.asDouble();
    else if (value.isString() && IsNumberText(value.asString())) rate = _wtof(value.asString().c_str());
    return std::isfinite(rate) ? rate : 0.0;
}

// A volume of an answer; not a number or below 0 counts as none.
int QueryVolumeOf(const Json::Value& answer)
{
    const std::wstring text = JsonGetWString(answer, L"250", L"0");
    // The text "12" gives 12; a missing field is read as "0", and "-3" ends as 0 as well.
    const int volume = IsNumberText(text) ? _wtoi(text.c_str()) : 0;
    return volume > 0 ? volume : 0;
}

// Erases the request's pending entry when it was recorded with the tag; an entry of another tag
// stays for its own handler.
bool QueryTakePending(std::map<std::wstring, std::wstring>& pending, const Json::Value& request, const wchar_t* tag)
{
    if (pending.empty()) return false;
    const auto found = pending.find(JsonGetWString(request, L"5", L""));
    // The end test must come first, since the tag may be read only from an entry that was found.
    if (found == pending.end() || found->second != tag) return false;
    pending.erase(found);
    return true;
}

}  // namespace

// kindSource 1 stands for the panel's opening price type and 2 for its closing one; the panel's
// own offset replaces level only when priceKind is that very type. With kindSource 1, a matching
// kind and an opening offset of 2, a level of 0 becomes 2; with another kind it stays 0.
unsigned long CVkDlgOrderPanelBase::GetPrice(unsigned long direction, const std::wstring& priceText,
                                             const std::wstring& priceKind, int level, int kindSource, double& price,
                                             bool flag)
{
    if (kindSource == 1 && priceKind == m_strOpenPriceType) level = m_nOpenPriceOffset;
    if (kindSource == 2 && priceKind == m_strClosePriceType) level = m_nClosePriceOffset;
    return COrderUniformControl::GetPrice(m_dynData, m_nPriceDivisor, direction, m_dPriceTick, priceText, priceKind,
                                          level, price, flag);
}

// The entry can be filed only after Request returns, because its key, the "5", comes from the
// result. The handlers look up the same "5" in the request that accompanies the answer.
bool CVkDlgOrderPanelBase::SendPanelRequest(int function, const Json::Value& parameters, const wchar_t* tag)
{
    Json::Value result;
    // A missing engine raises here, as the callers expect.
    QueryEngine()->Request(result, m_jsonOperAccount, function, parameters, Json::Value());
    m_mapPendingQueries[JsonGetWString(result, L"5", L"")] = tag;
    return true;
}

// Returns false on every path, whether the pair was sent, put off or impossible, so callers cannot
// tell these cases apart by the result.
bool CVkDlgOrderPanelBase::QueryMaxOpen(const std::wstring& priceText, const std::wstring& priceKind)
{
    if (m_jsonContract.isNull() || !m_spContractInfo) return false;
    // A stamp of 0 means that no pair was sent yet. The unsigned difference stays right when the
    // tick count wraps: from 0xFFFFFF00 to 0x00000100 it is 0x200, that is 512 ms.
    if (m_dwLastMaxOpenQuery != 0 && GetTickCount() - m_dwLastMaxOpenQuery < MaxOpenInterval) {
        // Only the latest price and kind are kept. SetTimer with an id already in use replaces
        // that timer, so a burst of calls leaves one timer and one deferred query.
        m_strDeferredPrice = priceText;
        m_strDeferredPriceKind = priceKind;
        SetTimer(MaxOpenTimer, 100, nullptr);
        return false;
    }
    Json::Value parameters = BuildContractKey(m_jsonContract);
    parameters[L"117"] = L"0";
    parameters[L"119"] = std::wstring(1, static_cast<wchar_t>(m_chHedgeFlag));
    parameters[L"112"] = L"0";
    // The offset belongs to the panel's opening price type; any other kind is priced with offset
    // 0. The sell side below gets the same rule through GetPrice with kindSource 1.
    const int level = priceKind == m_strOpenPriceType ? m_nOpenPriceOffset : 0;
    double price = 0;
    unsigned long kind = COrderUniformControl::GetPrice(m_dynData, m_nPriceDivisor, L'0', m_dPriceTick, priceText,
                                                        priceKind, level, price, false);
    parameters[L"40"] = std::wstring(1, static_cast<wchar_t>(kind));
    parameters[L"129"] = OrderPriceText(price, m_dPriceTick);
    SendPanelRequest(MaxOpenFunction, parameters, QueryBuyTag);
    // The same parameter object serves the sell request; only side, price kind and price are
    // overwritten, so contract and hedge flag are equal in both.
    parameters[L"112"] = L"1";
    kind = GetPrice(L'1', priceText, priceKind, 0, 1, price, false);
    parameters[L"40"] = std::wstring(1, static_cast<wchar_t>(kind));
    parameters[L"129"] = OrderPriceText(price, m_dPriceTick);
    SendPanelRequest(MaxOpenFunction, parameters, QuerySellTag);
    m_nMaxBuy = 0;
    m_nMaxSell = 0;
    // Stamped once after both sends, so the pair counts as one query against the interval.
    m_dwLastMaxOpenQuery = GetTickCount();
    return false;
}

// Both volume requests share one function number, so only the stored tag tells buy from sell. An
// answer with "250" of "12" under tag "0" sets m_nMaxBuy to 12 and leaves m_nMaxSell alone; one
// without a pending entry changes nothing.
bool CVkDlgOrderPanelBase::OnQueryMaxOpenCB(const Json::Value& request, const Json::Value& answer)
{
    const auto found = m_mapPendingQueries.find(JsonGetWString(request, L"5", L""));
    if (found == m_mapPendingQueries.end()) return false;
    if (found->second == QueryBuyTag) m_nMaxBuy = QueryVolumeOf(answer);
    if (found->second == QuerySellTag) m_nMaxSell = QueryVolumeOf(answer);
    m_mapPendingQueries.erase(found);
    return true;
}

bool CVkDlgOrderPanelBase::QueryMarginRate()
{
    m_dMarginRate = 0;
    const auto engine = QueryEngine();
    if (!engine) return false;
    Json::Value cached;
    engine->QueryRate(cached, m_jsonOperAccount, L"MarginRate", m_jsonContract);
    // The presence of the field decides, not its value: a cached rate of 0 is a hit and sends no
    // request.
    if (cached.isObject() && cached.isMember(L"747")) {
        m_dMarginRate = QueryRateOf(cached, L"747");
        return true;
    }
    Json::Value parameters = BuildContractKey(m_jsonContract);
    parameters[L"119"] = std::wstring(1, static_cast<wchar_t>(m_chHedgeFlag));
    return SendPanelRequest(MarginFunction, parameters, QueryMarginTag);
}

bool CVkDlgOrderPanelBase::OnMarginRate(const Json::Value& request, const Json::Value&)
{
    if (!QueryTakePending(m_mapPendingQueries, request, QueryMarginTag)) return false;
    // The cache is asked for the contract the panel holds now, which need not be the one it held
    // when the request went out. If the lookup fails, m_dMarginRate keeps its value.
    Json::Value cached;
    // The answer fills the engine's cache; the cache is what counts.
    if (QueryEngine()->QueryRate(cached, m_jsonOperAccount, L"MarginRate", m_jsonContract)) {
        const double rate = QueryRateOf(cached, L"747");
        m_dMarginRate = rate > 0 ? rate : 0;
    }
    return true;
}

bool CVkDlgOrderPanelBase::QueryCommissionRate()
{
    for (double& value : m_dCommission) value = 0;
    const auto engine = QueryEngine();
    if (!engine) return false;
    Json::Value cached;
    engine->QueryRate(cached, m_jsonOperAccount, L"CommissionRate", m_jsonContract);
    // The field "750" alone decides for the whole record; any of the other five that is missing is
    // read as 0. Index 2, for example, is filled from "751".
    if (cached.isObject() && cached.isMember(L"750")) {
        for (int i = 0; i < 6; ++i) m_dCommission[i] = QueryRateOf(cached, QueryCommissionKeys[i]);
        return true;
    }
    Json::Value parameters = BuildContractKey(m_jsonContract);
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    // The null test precedes the call, so without the options service the contract is queried as a
    // non-option, with "1".
    parameters[L"436"] = options && options->IsOption(m_stkCurrent) ? L"2" : L"1";
    return SendPanelRequest(CommissionFunction, parameters, QueryCommissionTag);
}

bool CVkDlgOrderPanelBase::OnCommissionRate(const Json::Value& request, const Json::Value&)
{
    if (!QueryTakePending(m_mapPendingQueries, request, QueryCommissionTag)) return false;
    Json::Value cached;
    // As with the margin rate, the answer only signals that the cache may be read; a failed lookup
    // leaves the six values untouched.
    if (QueryEngine()->QueryRate(cached, m_jsonOperAccount, L"CommissionRate", m_jsonContract))
        for (int i = 0; i < 6; ++i) m_dCommission[i] = QueryRateOf(cached, QueryCommissionKeys[i]);
    return true;
}

bool CVkDlgOrderPanelBase::OnStepDataReturn(HWND window, const Json::Value& request, const Json::Value& answer)
{
    COrderUniformControl::OnStepDataReturn(window, request, answer);
    // A request without "3" is read as -1 and meant to match no handler. The handlers' results are
    // ignored, so true is returned for unknown functions and dropped answers too.
    switch (_wtoi(JsonGetWString(request, L"3", L"-1").c_str())) {
    case MaxOpenFunction:
        OnQueryMaxOpenCB(request, answer);
        break;
    case CommissionFunction:
        OnCommissionRate(request, answer);
        break;
    case MarginFunction:
        OnMarginRate(request, answer);
        break;
    default:
        break;
    }
    return true;
}
