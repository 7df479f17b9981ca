/*
 * Turns rows of a shared tick buffer into coloured cell text and repaints as few strips as it can.
 * A cell's strip and row become a tick sequence number, a binary search finds the buffer row with
 * that number, and the column's kind picks text and colour. Each drawn cell leaves its tick's
 * sequence in its strip, and the next repaint compares those marks with the buffer to tell an
 * unchanged strip from a grown or moved one. The reference price should be refreshed before the
 * strips are compared, since a new one changes colours without changing any sequence.
 */
#include "ticks/DataListCtrl.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"
#include "ticks/StripListTheme.h"
#include "ticks/SubMemList.h"
#include "ticks/TickDataBuffer.h"

namespace zrfunc {
namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// Markets whose volume already counts one side.
bool CountsOneSide(const TickDataBuffer& buffer)
{
    const std::int32_t market = buffer.marketId;
    return market == 2300 || market == 2390 || market == 21004 || buffer.singleSideMarkets.contains(market);
}

COLORREF ByValue(double value, double reference, const StripListColours& colours)
{
    // A zero price counts as no price and stays neutral. With reference 1000, a price of 1005 gets
    // the rise colour and 995 the fall colour.
    if (value == 0 || value == reference) return colours.neutral;
    return value > reference ? colours.rise : colours.fall;
}

COLORREF ByDirection(int direction, const StripListColours& colours)
{
    if (direction == 1) return colours.rise;
    if (direction == 2) return colours.fall;
    return colours.neutral;
}

std::wstring PriceText(double price, int decimals)
{
    // Negative decimals mean a whole number with the fraction cut off; the clamp keeps the cast
    // within the range of int.
    if (decimals < 0) return platform::FormatW(L"%d", static_cast<int>(std::clamp(price, -2147483648.0, 2147483647.0)));
    // Builds the format first: 2 decimals give "%.2f", and more than 10 are cut to 10.
    const std::wstring format = platform::FormatW(L"%%.%df", std::min(decimals, 10));
    return platform::FormatW(format.c_str(), price);
}

void RecreateFont(HFONT& font, LOGFONTW& stored, const LOGFONTW& theme)
{
    // Only the height is compared, so a theme font of equal height keeps the present handle. An
    // empty handle always leads to a new font.
    if (font && theme.lfHeight == stored.lfHeight) return;
    if (font) DeleteObject(font);
    stored = theme;
    font = CreateFontIndirectW(&stored);
}

}  // namespace

std::wstring TickNatureText(double volume, double change, int direction)
{
    const bool buy = direction == 1;
    // Must come before the equality tests: with volume 0 and change 0 the row would otherwise read
    // as 双开.
    if (std::fabs(change) < 0.1) return buy ? L"多换" : L"空换";
    if (change == volume) return L"双开";
    if (change == -volume) return L"双平";
    // Here the change is neither about zero nor the full volume. With volume 10 and direction 1, a
    // change of 4 gives 多开 and -4 gives 空平.
    if (change > 0) return buy ? L"多开" : L"空开";
    return buy ? L"空平" : L"多平";
}

IMPLEMENT_DYNAMIC(CDataListCtrl, CSimpleListCtrl)

BEGIN_MESSAGE_MAP(CDataListCtrl, CSimpleListCtrl)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDataListCtrl::~CDataListCtrl()
{
    if (rowFont) DeleteObject(rowFont);
    if (secondFont) DeleteObject(secondFont);
}

void CDataListCtrl::SetData(const TickDataBuffer* buffer)
{
    data = buffer;
    ApplyRowsPerStrip();
}

void CDataListCtrl::OnSize(UINT, int, int)
{
    // The default window procedure gets the message first; the row height is then worked out from
    // the new client area.
    Default();
    ApplyRowsPerStrip();
}

void CDataListCtrl::ApplyRowsPerStrip()
{
    if (!data) return;
    rowsPerStrip = std::max(data->rowsPerStrip, 0);
    // Leaves before the division when there are no rows, and before the client area is asked for
    // when there is no window yet.
    if (rowsPerStrip == 0 || !GetSafeHwnd()) return;
    RECT client {};
    GetClientRect(&client);
    // Kept as a fraction so that the rows fill the strip: 410 pixels below the header and 20 rows
    // give 20.5 each.
    rowHeight = static_cast<float>(client.bottom - client.top - headerHeight) / static_cast<float>(rowsPerStrip);
}

int CDataListCtrl::RowIndex(int strip, int row) const
{
    if (!data || data->rowCount < 1 || !data->rows || row < 0 || strip < 0) return -1;
    // Strips continue one another: with firstOffset 100 and 20 rows per strip, row 3 of strip 2
    // shows sequence 100 + 3 + 40 = 143. The sum is made in 64 bits so that it cannot overflow.
    const long long sequence = static_cast<long long>(row) + data->firstOffset + static_cast<long long>(strip) * data->rowsPerStrip;
    const TickRow* first = data->rows;
    const TickRow* last = data->rows + data->rowCount;
    // Rows that do not rise (bad input) only make the search miss; it never leaves the rows.
    const TickRow* found = std::lower_bound(first, last, sequence,
                                            [](const TickRow& r, long long s) { return r.sequence < s; });
    // lower_bound stops at the first sequence not below the wanted one, so a missing tick lands on
    // a later row and must be turned into -1.
    return found != last && found->sequence == sequence ? static_cast<int>(found - first) : -1;
}

void CDataListCtrl::UseColours(const StripListColours& given)
{
    colours = given;
    // Stops RefreshFonts from reading the theme again; the row font handle then stays empty and
    // DrawCell falls back to the header font.
    ownColours = true;
    if (rowFont) DeleteObject(rowFont);
    if (secondFont) DeleteObject(secondFont);
    rowFont = {};
    secondFont = {};
}

std::int32_t CDataListCtrl::ReadReferencePrice() const
{
    if (!data) return 0;
    const auto advance = GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    return advance ? advance->GetRefPriceByKind(data->stock, data->priceChangeKind) : 0;
}

void CDataListCtrl::PreparePaint()
{
    const std::int32_t reference = ReadReferencePrice();
    // Every cell's colour and change compare with it.
    if (referenceRead && reference != referencePrice) redrawAll = true;
    referencePrice = reference;
    referenceRead = true;
}

double CDataListCtrl::OpenInterestChange(int rowIndex) const
{
    // The caller passes an index that RowIndex has found; it is not checked again here.
    const TickRow& row = data->rows[rowIndex];
    if (rowIndex > 0) return row.openInterest - data->rows[rowIndex - 1].openInterest;
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return 0;
    Veko::DynItemData quote;
    quotes->CopyQuote(data->stock, &quote, sizeof(quote));
    // LastAmount is the record's previous open interest.
    return row.openInterest - quote.LastAmount;
}

std::wstring CDataListCtrl::RowText(const TickRow& row, int rowIndex, int kind, COLORREF& colour) const
{
    // Text asked for before the first paint has no stored price yet, so it is read directly.
    const std::int32_t reference = referenceRead ? referencePrice : ReadReferencePrice();
    // With multiplier 1 and divisor 100, a raw price of 12345 shows as 123.45. A zero divisor
    // makes the scale 0 instead of dividing.
    const double scale = data->priceDivisor != 0 ? data->priceMultiplier / data->priceDivisor : 0;
    const double volumeDivisor = data->volumeDivisor != 0 ? data->volumeDivisor : 1;
    switch (kind) {
    case TickTimeColumn:
        colour = colours.time;
        return platform::FormatW(L"%02d:%02d:%02d", row.hour, row.minute, row.second);
    case TickPriceColumn:
        colour = ByValue(row.price, reference, colours);
        return PriceText(row.price * scale, data->priceDecimals);
    case TickChangeColumn: {
        colour = ByValue(row.price, reference, colours);
        const auto advance = GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        const double price = advance ? advance->PickValidValue(row.price, 0) : row.price;
        const double base = advance ? advance->PickValidValue(reference, 0) : reference;
        return PriceText((price - base) * scale, data->priceDecimals);
    }
    case TickVolumeColumn:
        colour = ByDirection(row.direction, colours);
        if (row.volume < 0) return L"--";
        return platform::FormatW(L"%.0f", row.volume / volumeDivisor);
    case TickOpenColumn:
    case TickCloseColumn: {
        const double change = OpenInterestChange(rowIndex);
        // Volume 10 and change 4 give 14 opening and 6 closing; where both sides are counted, the
        // halving below makes them 7 and 3.
        double value = row.volume / volumeDivisor + (kind == TickOpenColumn ? change : -change);
        if (!CountsOneSide(*data)) value /= 2;
        // The colour follows the whole part of the change, so 0.5 stays neutral.
        const long long whole = static_cast<long long>(change);
        colour = whole > 0 ? colours.rise : whole < 0 ? colours.fall : colours.neutral;
        return platform::FormatW(L"%.0f", value);
    }
    case TickNatureColumn:
        colour = ByDirection(row.direction, colours);
        return TickNatureText(row.volume, OpenInterestChange(rowIndex), row.direction);
    default:
        colour = colours.neutral;
        return {};
    }
}

std::wstring CDataListCtrl::CellText(int strip, int row, int column, COLORREF& colour) const
{
    colour = colours.neutral;
    if (!data || !data->rows || column < 0) return {};
    const int shown = RowIndex(strip, row);
    if (shown < 0) return {};
    // A column without a kind gets -1, which RowText answers with empty text.
    const int kind = column < static_cast<int>(data->columnKinds.size()) ? data->columnKinds[column] : -1;
    return RowText(data->rows[shown], shown, kind, colour);
}

void CDataListCtrl::DrawCell(HDC dc, int strip, int row, int column, const RECT& rect)
{
    if (!data || column < 0 || column >= static_cast<int>(columnFormats.size())) return;
    COLORREF colour {};
    const std::wstring text = CellText(strip, row, column, colour);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    SelectObject(dc, rowFont ? rowFont : headerFont);
    RECT cell = rect;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell, columnFormats[column]);
    const int shown = RowIndex(strip, row);
    // Blank cells leave the marks alone, so lastSeq and drawnRows keep naming a row that held a
    // tick. drawnRows is a row index, not a count.
    if (shown < 0 || strip >= static_cast<int>(strips.size())) return;
    CSubMemList& target = *strips[strip];
    target.lastSeq = data->rows[shown].sequence;
    if (row == 0) target.firstSeq = target.lastSeq;
    target.drawnRows = row;
}

bool CDataListCtrl::RepaintChangedStrips()
{
    // Returns before redrawAll is cleared, so a pending full redraw outlasts an empty buffer.
    if (!data || data->rowCount < 1 || !data->rows) return false;
    if (redrawAll) {
        redrawAll = false;
        return false;
    }
    CClientDC dc(this);
    for (int s = 0; s < static_cast<int>(strips.size()); ++s) {
        CSubMemList& strip = *strips[s];
        const int first = RowIndex(s, 0);
        const int last = RowIndex(s, rowsPerStrip - 1);
        const bool firstSame = first >= 0 && strip.firstSeq == data->rows[first].sequence;
        // A partly filled strip has no tick in its bottom row, so this is false and the strip goes
        // on to DrawAddedRows, which draws nothing if no row was added.
        const bool lastSame = last >= 0 && strip.lastSeq == data->rows[last].sequence;
        if (firstSame && lastSame) continue;
        // Adding rows is enough only while the top row is unchanged; after paging, the strip is
        // drawn whole.
        if (firstSame && DrawAddedRows(dc.GetSafeHdc(), s)) continue;
        strip.Draw(dc.GetSafeHdc());
    }
    return true;
}

bool CDataListCtrl::DrawAddedRows(HDC dc, int s)
{
    CSubMemList& strip = *strips[s];
    if (strip.drawnRows < 0 || strip.drawnRows >= rowsPerStrip) return false;
    // Only when the last row drawn still shows the same tick: the rows below it are blank.
    const int drawn = RowIndex(s, strip.drawnRows);
    if (drawn < 0 || data->rows[drawn].sequence != strip.lastSeq) return false;
    // If row 4 was the last drawn and ticks now reach row 7, rows 5 to 7 are drawn. The start is
    // read once, so marks updated while drawing do not shift the loop.
    for (int row = strip.drawnRows + 1; row < rowsPerStrip && RowIndex(s, row) >= 0; ++row) strip.DrawRowRange(dc, row, 1);
    return true;
}

void CDataListCtrl::RefreshFonts()
{
    if (ownColours) return;
    colours = ReadStripListColours();
    RecreateFont(rowFont, rowLogFont, ReadStripListFont());
    RecreateFont(secondFont, secondLogFont, ReadStripListSecondFont());
}

}  // namespace zrfunc
