/*
 * Turns a compact contract key into service lookups and gives back plain values: item record,
 * quote block, option record, prices and greeks. The two named services are fetched again on each
 * call, so no handle is kept between calls. The price functions join an item record with a quote
 * block, because the quote's integers become prices only when divided by the item's price rate.
 * The rest are small drawing helpers and a day count done by calendar arithmetic.
 */
#include "options/strategy/common/InstrumentFunctions.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {
namespace {

auto Quotes() { return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }
auto Options() { return Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">(); }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days since the start of 1900 up to and including the date.
long long Serial(const Veko::Utility::VirDate& date)
{
    static constexpr int MonthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // 1 January 1900 gives 1 and 1 March 1900 gives 31 + 28 + 1 = 60, as 1900 is no leap year.
    long long days = 0;
    // Whole cycles of 400 years hold 146097 days: years far from 1900 need no long walk.
    long long year = 1900;
    // The division truncates toward zero: 2300 gives one cycle and needs no walk, while 1899 gives
    // none and is reached by the backward loop, which takes off that year's 365 days.
    const long long cycles = (date.Year - year) / 400;
    days += cycles * 146097;
    year += cycles * 400;
    for (; year < date.Year; ++year) days += IsLeapYear(static_cast<int>(year)) ? 366 : 365;
    for (; year > date.Year; --year) days -= IsLeapYear(static_cast<int>(year - 1)) ? 366 : 365;
    for (int month = 1; month < date.Month && month <= 12; ++month)
        days += MonthDays[month - 1] + (month == 2 && IsLeapYear(date.Year) ? 1 : 0);
    return days + date.Day;
}

}  // namespace

Veko::BaseItemData GetItemInfo(const ContractKey& key)
{
    if (const auto quotes = Quotes())
        if (const auto item = quotes->GetItemData(key.ToStock())) return *item;
    return {};
}

void GetQuote(const ContractKey& key, Veko::DynItemData& out)
{
    // Cleared before the lookup, so a block the caller reuses does not keep the previous
    // instrument's values when the service is missing.
    out = Veko::DynItemData();
    if (const auto quotes = Quotes()) quotes->CopyQuote(key.ToStock(), &out, sizeof out);
}

Veko::OptionInfo ReadOptionInfo(const ContractKey& key)
{
    const auto options = Options();
    if (!options) return {};
    const Veko::STKPTR stock = key.ToStock();
    Veko::OptionInfo info = options->GetOptionInfo(stock);
    double volatility = 0;
    // Set only when the service has a volatility; otherwise the record keeps what GetOptionInfo
    // gave it.
    if (options->GetBaseVolatility(stock, volatility)) info.SetBaseVolatility(volatility);
    return info;
}

bool IsValidOptionInfo(const Veko::OptionInfo& info) { return !info.SeriesText.empty(); }

bool IsOptionKey(const ContractKey& key)
{
    const auto options = Options();
    return options && options->IsOption(key.ToStock());
}

bool IsKnownKey(const ContractKey& key)
{
    const auto quotes = Quotes();
    Veko::STKPTR stock = key.ToStock();
    return quotes && quotes->ResolveStock(stock);
}

std::shared_ptr<Veko::STKPTR> GetUnderlyingKey(const ContractKey& key)
{
    const auto options = Options();
    return options ? options->GetSubjectStock(key.ToStock()) : nullptr;
}

std::int32_t ReferencePriceOf(const Veko::DynItemData& quote) { return quote.LastClear != 0 ? quote.LastClear : quote.LastClose; }

double GetUnderlyingPrice(const ContractKey& key)
{
    const auto underlying = GetUnderlyingKey(key);
    if (!underlying || underlying->MarketID < 0) return 0;
    const ContractKey underlyingKey(underlying->MarketID, underlying->VKCode);
    Veko::DynItemData quote;
    GetQuote(underlyingKey, quote);
    const Veko::BaseItemData item = GetItemInfo(underlyingKey);
    // Guards the division below. With a rate of 1000 a stored 3521 becomes 3.521.
    if (item.PriceRate == 0) return 0;
    const std::int32_t price = quote.Now > 0 ? quote.Now : ReferencePriceOf(quote);
    return static_cast<double>(price) / item.PriceRate;
}

// Unlike GetUnderlyingPrice this does not fall back to the reference price: a last price of 0
// comes back as 0.
double GetPrice(const ContractKey& key)
{
    const Veko::BaseItemData item = GetItemInfo(key);
    if (item.PriceRate == 0) return 0;
    Veko::DynItemData quote;
    GetQuote(key, quote);
    return static_cast<double>(quote.Now) / item.PriceRate;
}

void GetGreeks(const ContractKey& key, double out[5])
{
    const Veko::OptionInfo info = ReadOptionInfo(key);
    const bool valid = IsValidOptionInfo(info);
    // Callers read these by position, and rho comes before theta and vega.
    out[0] = valid ? info.Delta() : 0;
    out[1] = valid ? info.Gamma() : 0;
    out[2] = valid ? info.Rho() : 0;
    out[3] = valid ? info.Theta() : 0;
    out[4] = valid ? info.Vega() : 0;
}

COLORREF PriceColour(std::int32_t price, const Veko::DynItemData& quote)
{
    // Both sides are the quote's raw integers, so the price must not have been divided by the
    // price rate.
    const std::int32_t reference = ReferencePriceOf(quote);
    if (price > reference) return QuoteTheme.priceRise;
    if (price < reference) return QuoteTheme.priceFall;
    return QuoteTheme.priceFlat;
}

int SlashWidth(HDC dc)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, L"/", 1, &size);
    return size.cx;
}

void FrameChildWindow(HWND child)
{
    const HWND parent = ::GetParent(child);
    if (!::IsWindow(child) || !parent) return;
    // The child's screen rectangle is mapped to the parent's client area and grown by one pixel,
    // so the frame lies around the child and not on it.
    RECT frame {};
    ::GetWindowRect(child, &frame);
    ::MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&frame), 2);
    ::InflateRect(&frame, 1, 1);
    const HDC dc = ::GetDC(parent);
    if (!dc) return;
    if (QuoteTheme.separatorBrush) {
        ::FrameRect(dc, &frame, QuoteTheme.separatorBrush);
    } else {
        const HBRUSH grey = ::CreateSolidBrush(RGB(0xB2, 0xB2, 0xB2));
        ::FrameRect(dc, &frame, grey);
        ::DeleteObject(grey);
    }
    ::ReleaseDC(parent, dc);
}

int DayCount(const Veko::Utility::VirDate& from, const Veko::Utility::VirDate& to)
{
    // From 28 February to 1 March 2024 the serials differ by 61 - 59 = 2; the result is negative
    // when `to` is the earlier date.
    return static_cast<int>(Serial(to) - Serial(from));
}

}  // namespace zrfunc::stgy
