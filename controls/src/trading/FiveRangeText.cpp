/*
 * Turns raw quote numbers into the texts, colours and reference values of a price book.
 * FiveRangeQuoteTexts looks up the item record for each text and passes it with a quote field to
 * the free functions, which check, scale and format it. Raw prices first go through the advanced
 * data service, then are divided by PriceRate; volumes are divided by VolShowUnit. Services are
 * fetched anew at each use, so one that is missing now may work at the next call.
 */
#include "trading/FiveRangeText.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/crt.h"
#include "platform/format.h"
#include "platform/winuser_dc.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/util/TextFormat.h"

namespace zrctrls {
namespace {

constexpr double FiveRangeEpsilon = 1e-7;
constexpr int FiveRangeMostDecimals = 10;

// The raw price through the advanced data service's filter; false for nothing to show.
bool FilteredFiveRangePrice(std::int32_t raw, std::int32_t& filtered)
{
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!advance) return false;
    // The filter's 0 and INT_MIN both mean there is no price to show.
    filtered = advance->PickValidValue(raw, 0);
    return filtered != 0 && filtered != INT_MIN;
}

}  // namespace

std::shared_ptr<Veko::BaseItemData> FiveRangeItem(const Veko::STKPTR& stk)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    return quotes ? quotes->GetItemData(stk) : nullptr;
}

bool FiveRangeCopyQuote(const Veko::STKPTR& stk, Veko::DynItemData& quote)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return false;
    // The size handed over is that of DynItemData, the block the caller owns.
    quotes->CopyQuote(stk, &quote, sizeof quote);
    return true;
}

int FiveRangeDecimals(const Veko::BaseItemData& item) { return std::clamp(item.Deci, 0, FiveRangeMostDecimals); }

std::wstring FiveRangePlainPrice(const Veko::BaseItemData& item, double price)
{
    if (!std::isfinite(price)) return FiveRangeMissing;
    return DoubleToWString(FiveRangeDecimals(item), price);
}

std::wstring FiveRangePrice(const Veko::BaseItemData* item, bool valid, std::int32_t raw)
{
    // A non-positive PriceRate is refused here, before it can become a divisor.
    if (!item || !valid || item->PriceRate <= 0 || raw == 0) return FiveRangeMissing;
    std::int32_t filtered = 0;
    if (!FilteredFiveRangePrice(raw, filtered)) return FiveRangeMissing;
    // Raw 123450 with a PriceRate of 1000 and Deci 2 gives "123.45".
    return FiveRangePlainPrice(*item, static_cast<double>(filtered) / item->PriceRate);
}

std::wstring FiveRangeVolume(const Veko::BaseItemData* item, bool valid, double volume)
{
    // Written as a negated comparison, the last test turns away zero and negative volumes alike.
    if (!item || !valid || item->VolShowUnit <= 0 || !std::isfinite(volume) || !(volume > FiveRangeEpsilon))
        return FiveRangeMissing;
    // Rounds to whole units: 1549 with a VolShowUnit of 100 shows "15".
    return platform::FormatW(L"%.0lf", volume / item->VolShowUnit);
}

std::wstring FiveRangeChange(const Veko::BaseItemData* item, bool valid, std::int32_t last, std::int32_t reference)
{
    if (!item || !valid || reference == 0 || reference == INT_MIN || last == 0) return FiveRangeMissing;
    std::int32_t filtered = 0;
    if (!FilteredFiveRangePrice(last, filtered)) return FiveRangeMissing;
    // Both values are raw, so PriceRate cancels out: 1050 against 1000 gives "5.00%". Converting
    // to double first keeps the subtraction from overflowing.
    const double percent = (static_cast<double>(filtered) - reference) / reference * 100.0;
    if (!std::isfinite(percent)) return FiveRangeMissing;
    return platform::FormatW(L"%.02f%s", percent, L"%");
}

COLORREF FiveRangeColour(const std::wstring& priceText, double reference, COLORREF up, COLORREF down, COLORREF equal)
{
    // Compares the text as shown, rounding included: "10.00" against 10.004 counts as down. A "--"
    // against a positive reference is down too.
    const double difference = _wtof(priceText.c_str()) - reference;
    if (difference > FiveRangeEpsilon) return up;
    if (difference < -FiveRangeEpsilon) return down;
    return equal;
}

double FiveRangeReference(const Veko::BaseItemData* item, const Veko::DynItemData& quote)
{
    if (!item || item->PriceRate <= 0 || quote.LastClear == INT_MIN) return 0;
    return static_cast<double>(quote.LastClear) / item->PriceRate;
}

HFONT FiveRangeFont(int height, int weight, const wchar_t* face)
{
    // The caller owns the font and frees it with DeleteObject.
    return ::CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

int FiveRangeTextHeight(HWND hwnd, HFONT font)
{
    HDC dc = ::GetDC(hwnd);
    HGDIOBJ old {};
    if (font) old = ::SelectObject(dc, font);
    // Stays zero if the measuring fails, so the height is then 0.
    SIZE size {};
    ::GetTextExtentPoint32W(dc, L"买", 1, &size);
    // The font must leave the DC before the DC is released, or it could not be deleted while still
    // selected.
    if (font) ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    return size.cy;
}

std::wstring FiveRangeQuoteTexts::Price(std::int32_t raw) const
{
    // The shared pointer keeps the record alive until the text is built, even if the service drops
    // it meanwhile.
    const auto item = FiveRangeItem(m_stk);
    return FiveRangePrice(item.get(), m_valid, raw);
}

std::wstring FiveRangeQuoteTexts::BidVolume(int i) const
{
    if (i < 0 || i > 4) return FiveRangeMissing;
    const auto item = FiveRangeItem(m_stk);
    return FiveRangeVolume(item.get(), m_valid, m_quote.Levels[i].BidVolume);
}

std::wstring FiveRangeQuoteTexts::AskVolume(int i) const
{
    if (i < 1 || i > 5) return FiveRangeMissing;
    const auto item = FiveRangeItem(m_stk);
    // Asks are counted in reverse: i = 1 reads Levels[4] and i = 5 reads Levels[0]. BidVolume
    // indexes directly from 0.
    return FiveRangeVolume(item.get(), m_valid, m_quote.Levels[5 - i].AskVolume);
}

std::wstring FiveRangeQuoteTexts::Change() const
{
    const auto item = FiveRangeItem(m_stk);
    return FiveRangeChange(item.get(), m_valid, m_quote.Now, m_quote.LastClear);
}

double FiveRangeQuoteTexts::NowPrice() const
{
    const auto item = FiveRangeItem(m_stk);
    if (!item || !m_valid || item->PriceRate <= 0) return 0;
    // This price skips the valid-value filter; a negative Now, INT_MIN included, also falls back
    // to LastClose.
    const std::int32_t price = m_quote.Now > 0 ? m_quote.Now : m_quote.LastClose;
    return static_cast<double>(price) / item->PriceRate;
}

void FiveRangeArrowShow(const Veko::STKPTR& stk)
{
    const auto contracts = Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">();
    Veko::DynItemData block;
    // The block is local and its contents end with the call.
    contracts->FillQuoteBlock(stk.ToJson(), block);
    FiveRangeItem(stk);
}

}  // namespace zrctrls
