/*
 * Draws a table of call/put pairs and keeps the user's picks as marks inside the pairs themselves:
 * 0 for none, 1 for buy, 2 for sell. Create hooks static callbacks into the view with this object
 * as their user data, and the row and cell callbacks pass on to the private drawing methods. Those
 * read quotes and option data while painting, so a repaint alone brings new prices. ToggleSide
 * works from the cell the view last recorded as clicked, so it has to run after that click;
 * MarkPairSide sets marks from order legs without one.
 */
#include "options/strategy/lists/OptPairList.h"

#include "controls/VKUIFunctions.h"
#include "options/strategy/common/InstrumentFunctions.h"
#include "options/strategy/common/StgyTheme.h"
#include "options/strategy/engine/PriceFormat.h"
#include "options/strategy/legs/OptOrderList.h"
#include "platform/gdiplus.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

namespace {

struct PairColumn {
    const wchar_t* title;
    int width;
};
// The position in this table is the column number that the drawing, hit test and toggle code test
// for: 0 to 5 are the call side, 6 the strike, 7 to 12 the put side in mirrored order. Moving an
// entry means changing those numbers too. Widths are before ScaleX.
constexpr PairColumn PairColumns[COptPairList::ColumnCount] = {
    { L"买价/量", 100 }, { L"卖价/量", 100 }, { L"现价/量", 100 }, { L"成交量", 80 }, { L"卖", 25 },
    { L"买", 25 },      { L"行权价", 60 },   { L"买", 25 },      { L"卖", 25 },    { L"成交量", 80 },
    { L"现价/量", 100 }, { L"卖价/量", 100 }, { L"买价/量", 100 },
};

void PairText(HDC dc, const std::wstring& text, RECT rect, COLORREF colour, UINT align)
{
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

bool PairIsCheckColumn(int column) { return column == 4 || column == 5 || column == 7 || column == 8; }

// A StrikeValue of 3250 with a PriceRate of 1000 gives 3.25; a zero rate returns the raw value
// instead of dividing by zero.
double PairStrikeOf(const Veko::OptionInfo& info)
{
    return info.PriceRate() != 0 ? static_cast<double>(info.StrikeValue()) / info.PriceRate() : info.StrikeValue();
}

// The code must match letter for letter, so two spellings that differ only in case count as
// different instruments.
bool PairSameWithCase(const ContractKey& a, const ContractKey& b) { return a.MarketID == b.MarketID && std::wstring(a.Code) == b.Code; }

}  // namespace

void COptPairList::Create(CWnd* parent)
{
    const RECT none {};
    if (!view.Create(none, parent, ControlId, WS_CHILD)) VKUI_MsgBox(nullptr, L"CREATE FAILE", L"", 0, MB_OK);
    view.owner = parent;
    view.controlId = static_cast<int>(ControlId);
    // Fonts, row backs and columns all hang on the painter, so setup ends here without one.
    if (!view.painter) return;
    view.painter->CreateFonts();
    // The row and cell callbacks cast this pointer back to COptPairList, so the object must keep
    // its address for as long as the view can call them.
    view.userData = this;
    view.ShowWindow(SW_SHOW);
    view.RowBackProc = &DrawPairRowBack;
    view.painter->rowBackDrawer = &COwerDrawListView::ForwardRowBack;
    view.DrawItemProc = &DrawPairCell;
    view.CellClickProc = &HitPairCheckBox;
    view.HeaderDrawProc = &DrawPairHeader;
    view.centreWhenWide = true;
    view.scrollUsesMessagePos = true;
    view.painter->fixedColumns = true;
    for (const PairColumn& column : PairColumns) view.AddColumn(column.title, ScaleX(column.width));
}

// Tests the call before the put in each pair and stops at the first match, overwriting any earlier
// mark on that side. A leg found in no pair changes nothing. MostSides is not checked here and no
// repaint is asked for.
void COptPairList::MarkPairSide(const OrderLeg& leg)
{
    const std::uint8_t mark = leg.BS == '0' ? 1 : 2;
    for (OptionPair& pair : pairs) {
        if (PairSameWithCase(pair.Call, leg.Key)) {
            pair.CallMark = mark;
            return;
        }
        if (PairSameWithCase(pair.Put, leg.Key)) {
            pair.PutMark = mark;
            return;
        }
    }
}

int COptPairList::CountSides() const
{
    int sides = 0;
    for (const OptionPair& pair : pairs) sides += (pair.CallMark != 0) + (pair.PutMark != 0);
    return sides;
}

// Changes the mark in place, then counts, and puts the old value back if the count exceeds
// MostSides. With 32 sides picked, a click on an empty side gives 33 and is undone, while turning
// a buy into a sell keeps 32 and passes. A row outside the list returns false with newMark and
// pair untouched.
bool COptPairList::ToggleSide(std::uint8_t& newMark, OptionPair& pair)
{
    const CellPosition cell = view.lastClicked;
    if (cell.row < 0 || cell.row >= static_cast<int>(pairs.size())) return false;
    OptionPair& clicked = pairs[static_cast<std::size_t>(cell.row)];
    std::uint8_t* mark = nullptr;
    std::uint8_t wanted = 0;
    switch (cell.column) {
    case 4: mark = &clicked.CallMark; wanted = 2; break;
    case 5: mark = &clicked.CallMark; wanted = 1; break;
    case 7: mark = &clicked.PutMark; wanted = 1; break;
    case 8: mark = &clicked.PutMark; wanted = 2; break;
    default: break;
    }
    const std::uint8_t before = mark ? *mark : 0;
    // Buy and sell share one mark, so choosing one replaces the other and a second click on the
    // same box clears it: with CallMark 1, a click in column 4 gives 2 and the next one gives 0.
    if (mark) *mark = *mark == wanted ? 0 : wanted;
    newMark = mark ? *mark : 0;
    if (CountSides() > MostSides) {
        // The refused side keeps what it showed: a mark no order leg has would count toward
        // every later limit and show a pick that is not there.
        if (mark) *mark = before;
        newMark = 0;
        VKUI_MsgBox(nullptr, CString(FormatText(L"自定义组合不能超过 %d 个品种!", MostSides).c_str()), L"提示", 0,
                    MB_OK | MB_ICONINFORMATION);
        return false;
    }
    view.Invalidate(FALSE);
    // Copied after the change, so the caller's pair carries the new mark.
    pair = clicked;
    return true;
}

// Narrows the clickable area from the cell to the box in its middle: a press outside becomes Idle,
// one inside keeps the state the view gave it. The edges do not count: in a cell 25 pixels wide
// the box runs from 6 to 19, so offsets 7 to 18 hit. A side shorter than 14 pixels uses the cell's
// full extent.
void COptPairList::HitPairCheckBox(HDC, int x, int y, int column, int, RECT* rect, int* pressState, void*)
{
    if (!pressState || !rect) return;
    if (!PairIsCheckColumn(column)) {
        *pressState = COwerDrawListView::Idle;
        return;
    }
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    RECT box = *rect;
    if (width >= CheckBoxSide + 1) {
        box.left = rect->left + (width - CheckBoxSide) / 2;
        box.right = box.left + CheckBoxSide;
    }
    if (height >= CheckBoxSide + 1) {
        box.top = rect->top + (height - CheckBoxSide) / 2;
        box.bottom = box.top + CheckBoxSide;
    }
    if (!(x > box.left && x < box.right && y > box.top && y < box.bottom)) *pressState = COwerDrawListView::Idle;
}

void COptPairList::DrawPairCell(HDC dc, int row, int column, RECT* rect, HFONT, CWnd*, void* user, COwerDrawListView*)
{
    if (user && rect) static_cast<const COptPairList*>(user)->DrawCell(dc, row, column, *rect);
}

void COptPairList::DrawCell(HDC dc, int row, int column, const RECT& rect) const
{
    if (row < 0 || row >= static_cast<int>(pairs.size()) || column < 0 || column >= ColumnCount) return;
    const OptionPair& pair = pairs[static_cast<std::size_t>(row)];
    const bool callSide = column <= 5;
    const ContractKey& key = callSide ? pair.Call : pair.Put;
    // Quote columns stay blank on a side that holds no option; the check boxes and the strike do
    // not depend on this test.
    if ((column <= 3 || column >= 9) && !IsOptionKey(key)) return;
    platform::AnyGdiObject oldFont {};
    if (QuoteTheme.numberFont) oldFont = ::SelectObject(dc, QuoteTheme.numberFont);
    const int width = rect.right - rect.left;
    if (column <= 2 || column >= 10) {
        Veko::DynItemData q;
        GetQuote(key, q);
        const Veko::BaseItemData item = GetItemInfo(key);
        const int kind = column <= 2 ? column : 12 - column;  // 0 bid, 1 ask, 2 last
        const std::int32_t price = kind == 0 ? q.Levels[0].BidPrice : kind == 1 ? q.Levels[0].AskPrice : q.Now;
        const double volume = kind == 0 ? q.Levels[0].BidVolume : kind == 1 ? q.Levels[0].AskVolume : q.CurrentVolume;
        const double shown = item.PriceRate != 0 ? static_cast<double>(price) / item.PriceRate : 0.0;
        // In a width of 100 the price ends at 66, since 100 / 3 is cut to 33; the slash then takes
        // its measured width and the volume gets the rest.
        RECT left { rect.left, rect.top, rect.left + 2 * (width / 3), rect.bottom };
        PairText(dc, FormatText(PriceFormatOf(key).c_str(), shown), left, PriceColour(price, q), DT_RIGHT);
        const int slash = SlashWidth(dc);
        RECT middle { left.right, rect.top, left.right + slash, rect.bottom };
        PairText(dc, L"/", middle, QuoteTheme.text, DT_CENTER);
        RECT right { middle.right, rect.top, rect.right, rect.bottom };
        PairText(dc, FormatText(L"%.0lf", volume), right, StgyTheme.QuoteBackText1, DT_LEFT);
    } else if (column == 3 || column == 9) {
        Veko::DynItemData q;
        GetQuote(key, q);
        PairText(dc, FormatText(L"%.0lf", q.Volume), rect, StgyTheme.QuoteBackText1, DT_CENTER);
    } else if (PairIsCheckColumn(column)) {
        const std::uint8_t mark = callSide ? pair.CallMark : pair.PutMark;
        const bool sellColumn = column == 4 || column == 8;
        // A side has one mark for its two boxes, so at most one of them shows as checked.
        const bool checked = mark == (sellColumn ? 2 : 1);
        Gdiplus::Bitmap* image = checked ? StgyTheme.ImgChecked : StgyTheme.ImgUnchecked;
        if (StgyTheme.ImgChecked && StgyTheme.ImgUnchecked) {
            const int w = static_cast<int>(image->GetWidth()), h = static_cast<int>(image->GetHeight());
            Gdiplus::Graphics graphics(dc);
            graphics.DrawImage(image, Gdiplus::Rect(rect.left + (width - CheckBoxSide) / 2,
                                                    rect.top + (rect.bottom - rect.top - CheckBoxSide) / 2, w, h),
                               0, 0, w, h, Gdiplus::UnitPixel);
        }
    } else if (column == 6) {
        const Veko::OptionInfo info = ReadOptionInfo(pair.Call);
        if (IsValidOptionInfo(info)) {
            int decimals = 4;
            if (const auto underlying = GetUnderlyingKey(pair.Call))
                if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
                    if (const auto item = quotes->GetItemData(*underlying)) decimals = item->Deci;
            // The inner call builds the format and the outer one fills it: with 3 decimals the
            // first gives "%.3lf".
            PairText(dc, FormatText(FormatText(L"%%.%dlf", decimals).c_str(), PairStrikeOf(info)), rect, QuoteTheme.text, DT_CENTER);
        }
    }
    if (oldFont.value) ::SelectObject(dc, oldFont);
}

void COptPairList::DrawPairRowBack(int row, HDC dc, RECT* rect, void* user)
{
    if (user && rect) static_cast<const COptPairList*>(user)->DrawRowBack(row, dc, *rect);
}

void COptPairList::DrawRowBack(int row, HDC dc, const RECT& rect) const
{
    if (row < 0 || row >= static_cast<int>(pairs.size()) || !view.painter) return;
    const OptionPair& pair = pairs[static_cast<std::size_t>(row)];
    const auto underlying = GetUnderlyingKey(pair.Call);
    // Positive means in the money: price above strike for a call, strike above price for a put. At
    // a price of 3.30 and a strike of 3.25 the call gets 0.05 and QuoteBack1, the put -0.05 and
    // QuoteBack2. Without an underlying or valid option data the distance stays 0, which selects
    // QuoteBack3.
    double callDistance = 0, putDistance = 0;
    if (underlying) {
        const double price = GetPrice(ContractKey(underlying->MarketID, underlying->VKCode));
        const Veko::OptionInfo call = ReadOptionInfo(pair.Call), put = ReadOptionInfo(pair.Put);
        if (IsValidOptionInfo(call)) callDistance = price - PairStrikeOf(call);
        if (IsValidOptionInfo(put)) putDistance = PairStrikeOf(put) - price;
    }
    const auto fill = [&](int first, int last, double distance) {
        // One number carries both edges: the left one in the low 16 bits, the right one above
        // them.
        const std::uint32_t span = view.painter->GetColumnSpan(first, last);
        const COLORREF colour = distance > 1e-5 ? StgyTheme.QuoteBack1 : distance < -1e-5 ? StgyTheme.QuoteBack2 : StgyTheme.QuoteBack3;
        RECT half { static_cast<LONG>(span & 0xFFFF), rect.top, static_cast<LONG>(span >> 16), rect.bottom };
        const HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(dc, &half, brush);
        ::DeleteObject(brush);
    };
    // Column 6 belongs to neither half, so this method leaves the strike's ground alone.
    fill(0, 5, callDistance);
    fill(7, 12, putDistance);
}

void COptPairList::DrawPairHeader(HDC dc, int, RECT* rect, const wchar_t* title, UINT format, CWnd*)
{
    if (rect) DrawListHeaderCell(dc, *rect, title, format, QuoteTheme.mediumFont, HBRUSH(), QuoteTheme.dividerBrush);
}

}  // namespace zrfunc::stgy
