/*
 * Keeps a dialog informed about the quotes of its spread legs and works out what a leg is worth. A
 * push for a wanted stock becomes a posted window message without data, so the receiver has to
 * fetch the current values itself.
 */
#include "tools/vstock/VStockLegQuotes.h"

#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"

namespace zrtools {

void VStockLegSubscriber::SubscribeLeg(const Veko::STKPTR& key)
{
    AddStock(key);
    if (const auto subscriptions = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        subscriptions->RefreshSubscriptions(Json::Value());
}

void VStockLegSubscriber::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    // Read once, so that the test and the post use the same window.
    const std::uint32_t window = m_window;
    if (!push || !window || !IsStockWanted(push->Stock, false)) return;
    ::PostMessageW(HWND(window), WM_VSTOCK_LEG_QUOTE, 0, 0);
}

std::optional<double> LegMarketValue(const Veko::STKPTR& key, const std::wstring& quantityText)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || key.MarketID < 0) return std::nullopt;
    Veko::DynItemData quote {};
    // A copy shorter than the whole record counts as no quote.
    if (quotes->CopyQuote(key, &quote, sizeof(quote)) < static_cast<std::int32_t>(sizeof(quote))) return std::nullopt;
    const auto item = quotes->GetItemData(key);
    if (!item || quote.Now <= 0) return std::nullopt;
    // Quotes hold scaled integers: Now 35000 at PriceRate 10 is 3500, and with multiple 300 and
    // quantity 2 the value is 2100000. A zero rate gives price 0 instead of a division by zero.
    const double last = item->PriceRate == 0 ? 0 : static_cast<double>(quote.Now) / item->PriceRate;
    // The quantity edit takes digits only; a text of no digits counts as 0.
    long long quantity = 0;
    for (const wchar_t c : quantityText) {
        if (c < L'0' || c > L'9') break;
        // Digits past this bound are dropped, which keeps the number below ten billion and free of
        // overflow.
        if (quantity < 1000000000LL) quantity = quantity * 10 + (c - L'0');
    }
    return last * item->ContractMultiple * static_cast<double>(quantity);
}

std::wstring CurrencyName(const std::wstring& code)
{
    static const std::pair<const wchar_t*, const wchar_t*> names[] = {
        { L"CNY", L"人民币" }, { L"USD", L"美元" }, { L"JPY", L"日元" }, { L"HKD", L"港币" }, { L"MYR", L"马来币" }, { L"TWD", L"台湾币" },
    };
    for (const auto& [known, name] : names)
        if (code == known) return name;
    return {};
}

}  // namespace zrtools
