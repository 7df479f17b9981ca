// The texts and colours of the five-level books, shared by both generations: prices through
// the advanced data service's valid-value filter and the item's PriceRate, volumes by the
// item's VolShowUnit. "--" stands for any value that cannot be shown: no item, no valid quote,
// no advanced data service, a raw 0 or invalid price, a zero divisor or a result that is no
// finite number. Internal; no state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/wingdi.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

namespace zrctrls {

inline constexpr const wchar_t* FiveRangeMissing = L"--";

// The quote service's item record of the instrument; null when the service or the item is missing.
std::shared_ptr<Veko::BaseItemData> FiveRangeItem(const Veko::STKPTR& stk);
// False, and `quote` untouched, when the quote service is missing.
bool FiveRangeCopyQuote(const Veko::STKPTR& stk, Veko::DynItemData& quote);
// The item's decimals held to 0..10, so a broken record never builds a broken format.
int FiveRangeDecimals(const Veko::BaseItemData& item);
std::wstring FiveRangePrice(const Veko::BaseItemData* item, bool valid, std::int32_t raw);
// A price already divided (an implied level); it skips the filter.
std::wstring FiveRangePlainPrice(const Veko::BaseItemData& item, double price);
std::wstring FiveRangeVolume(const Veko::BaseItemData* item, bool valid, double volume);
// The change of the last price against the reference in percent, "%.02f%".
std::wstring FiveRangeChange(const Veko::BaseItemData* item, bool valid, std::int32_t last, std::int32_t reference);
// Up above the reference, down below it, equal within 1e-7 ("--" reads as 0).
COLORREF FiveRangeColour(const std::wstring& priceText, double reference, COLORREF up, COLORREF down, COLORREF equal);
// The reference (previous settlement) as a price; 0 without a usable divisor.
double FiveRangeReference(const Veko::BaseItemData* item, const Veko::DynItemData& quote);
// Creates a font of the pixel height, weight and face.
HFONT FiveRangeFont(int height, int weight, const wchar_t* face);
// The pixel height of "买" in the font on the window's device context.
int FiveRangeTextHeight(HWND hwnd, HFONT font);

// The texts both books show of one quote block, for the instrument's item record looked up
// at each call (the record may change or go between pushes).
class FiveRangeQuoteTexts {
public:
    FiveRangeQuoteTexts(const Veko::STKPTR& stk, const Veko::DynItemData& quote, bool valid)
        : m_stk(stk), m_quote(quote), m_valid(valid)
    {
    }
    std::wstring Price(std::int32_t raw) const;
    // i = 0 to 4: bid volume of level i + 1; else "--".
    std::wstring BidVolume(int i) const;
    // i = 1 to 5: ask volume of level 6 - i; else "--".
    std::wstring AskVolume(int i) const;
    std::wstring Change() const;
    std::wstring RiseLimit() const { return Price(m_quote.RiseLimit); }
    std::wstring FallLimit() const { return Price(m_quote.FallLimit); }
    // The last price, or the previous close when the last is not positive; 0 without a record.
    double NowPrice() const;

private:
    const Veko::STKPTR& m_stk;
    const Veko::DynItemData& m_quote;
    bool m_valid;
};

// Asks the trade contract service for the instrument's quote block and the quote service for
// its record, keeping neither; a missing contract service raises NullHandleException.
void FiveRangeArrowShow(const Veko::STKPTR& stk);

}  // namespace zrctrls
