// The order price of the controller: a plain-number text is the price itself; otherwise the
// price type code picks a level of the quote snapshot, moved by the offset in ticks.
#include "controls/OrderUniformControl.h"

#include "platform/crt.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr wchar_t LimitPriceKind = L'2';

// The price of a number text: true and `price` set; a text that is no plain number falls
// through to the price type.
bool PriceOfText(const std::wstring& priceText, double& price)
{
    return NumberTextValue(priceText, price);
}

}  // namespace

unsigned long COrderUniformControl::GetPrice(const Veko::DynItemData& quote, int divisor, unsigned long side,
                                             double tick, const std::wstring& priceText,
                                             const std::wstring& priceType, int offset, double& price,
                                             bool lastPriceFallback)
{
    if (PriceOfText(priceText, price)) return LimitPriceKind;
    if (priceType.empty()) return LimitPriceKind;
    return static_cast<unsigned long>(GetOrderPrice(quote, divisor, tick, static_cast<int>(side), priceType[0], offset,
                                                    &price, lastPriceFallback, true));
}

wchar_t ResolveOrderPrice(const Json::Value& account, const Json::Value& order, const std::wstring& priceText,
                          const std::wstring& priceType, int offset, double& price)
{
    if (PriceOfText(priceText, price)) return LimitPriceKind;
    if (priceType.empty()) return LimitPriceKind;

    const std::wstring none;
    Json::Value contract(Json::objectValue);
    contract[L"ExchangeCode"] = JsonGetWString(order, L"54", none);
    contract[L"ContractCode"] = JsonGetWString(order, L"63", none);
    Veko::STKPTR key(-1, L"", -1, -1);
    Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">()->GetQuoteKey(key, contract);

    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto item = quotes->GetItemData(key);
    if (!item) return LimitPriceKind;
    Veko::DynItemData quote {};
    quotes->CopyQuote(key, &quote, sizeof quote);

    Json::Value record;
    Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">()->FindContractOfCode(
        record, account, JsonGetWString(order, L"63", none));
    const double tick = _wtof(JsonGetWString(record, L"245", L"0.0").c_str());
    const std::wstring side = JsonGetWString(order, L"112", L"0");
    return static_cast<wchar_t>(GetOrderPrice(quote, item->PriceRate, tick, side.empty() ? L'0' : side[0], priceType[0],
                                              offset, &price, true, true));
}
