// The layer's title row, drawn on its own surface and copied over the title area: the two image
// buttons, layer 0's instrument with the period and its period button, the indicators' values or
// the overlaid instruments' price differences, and layer 0's quote summary.
#include <algorithm>
#include <cstring>
#include <cwctype>

#include "charts/common/QuoteSummaryLine.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BarSearch.h"
#include "charts/element/ChartTables.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/kline/KLineViewport.h"
#include "charts/kline/KLineWindowBaseGraph.h"
#include "charts/layers/ChartDrawUtils.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/IndexInfo.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/IndicatorLabels.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/gdiplus.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace {

constexpr COLORREF KGraphTitleGrey = RGB(194, 195, 205);
// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// a name from being drawn as an underline.
constexpr UINT KGraphTitleFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// Measures with the font selected in the DC at that moment, so select the font for drawing before
// measuring.
int KGraphTitleTextWidth(HDC dc, const std::wstring& text)
{
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Draws the text from x, cut at the row's right edge; answers its full width.
int KGraphTitleText(HDC dc, const std::wstring& text, int x, const RECT& row, COLORREF colour,
                    UINT format = DT_LEFT | KGraphTitleFormat)
{
    // The returned width is not cut, so a caller's x can end up beyond the row's right edge. The
    // callers' loops test x against that edge before they draw more.
    const int width = KGraphTitleTextWidth(dc, text);
    RECT box { x, row.top, std::min<int>(x + width, row.right), row.bottom };
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    return width;
}

// An image button at x, centred in the row and scaled for the screen; false without the image.
bool KGraphTitleImage(HDC dc, Gdiplus::Bitmap* image, int x, const RECT& row, RECT& placed, int& width)
{
    // Without an image, placed and width are left untouched; the caller has to initialise both.
    if (!image) return false;
    width = ScaleX(static_cast<int>(image->GetWidth()));
    const int height = ScaleY(static_cast<int>(image->GetHeight()));
    // A 16 pixel image in a 30 pixel row starts 7 pixels down. An image taller than the row gives
    // a negative offset and sticks out evenly on both sides.
    const int top = row.top + (row.bottom - row.top - height) / 2;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(top),
                       static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height));
    placed = RECT { x, top, x + width, top + height };
    return true;
}

// Tells whether an output line of this kind shows a value in the title. Kinds 8 to 17, 19, 21, 22,
// 25 to 28, negative ones and those above 254 do not.
bool KGraphTitleValueKind(int kind)
{
    return (kind >= 0 && kind <= 7) || kind == 18 || kind == 20 || kind == 23 || kind == 24 || (kind >= 29 && kind <= 254);
}

// Kinds that take the next palette colour when their record has no colour of its own.
// DrawIndicatorValues applies the value test first, so kinds 22, 25 and 26 listed here do not get
// that far.
bool KGraphTitlePaletteKind(int kind)
{
    return kind == 0 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 18 || (kind >= 22 && kind <= 26) ||
           kind == 30;
}

}  // namespace

// The rectangle is that of the text just drawn; the arrow stands to its right, in the five columns
// from r.right + 1 to r.right + 5. The caller has to leave that space free. Every direction other
// than 1 is drawn as down.
void DrawTrendArrow(int direction, HDC dc, const RECT& r)
{
    if (!dc) return;
    const CUIPropertyMgr* ui = GetUIPropertyMgr();
    const COLORREF colour = direction == 1 ? ui->colors.priceUp : ui->colors.priceDown;
    const int c = r.right + 3;
    if (direction == 1) {
        // A one pixel tip, rows of three and five pixels, then the stem. In a row from 0 to 20 the
        // head takes rows 4 to 6 and the stem rows 7 to 15; the down arrow mirrors this with its
        // tip on row 15.
        SetPixel(dc, c, r.top + 4, colour);
        for (int x = c - 1; x <= c + 1; ++x) SetPixel(dc, x, r.top + 5, colour);
        for (int x = c - 2; x <= c + 2; ++x) SetPixel(dc, x, r.top + 6, colour);
        for (int y = r.top + 7; y < r.bottom - 4; ++y) SetPixel(dc, c, y, colour);
    } else {
        SetPixel(dc, c, r.bottom - 5, colour);
        for (int x = c - 1; x <= c + 1; ++x) SetPixel(dc, x, r.bottom - 6, colour);
        for (int x = c - 2; x <= c + 2; ++x) SetPixel(dc, x, r.bottom - 7, colour);
        for (int y = r.top + 4; y < r.bottom - 7; ++y) SetPixel(dc, c, y, colour);
    }
}

// Collects the inputs of the title row so that DrawTitle can tell whether the kept drawing still
// holds. A new input to RenderTitle needs a field here and a test in SameTitleState, or the old
// row stays on screen after that input changes.
void CKGraphIndex::ReadTitleState(TitleState& state)
{
    const KLineBarAnchor* cursor = m_owner->IsCrossCursorOn() ? m_owner->GetCursorBar() : nullptr;
    state.cursor = cursor != nullptr;
    state.hasReference = false;
    state.reference = Veko::Utility::VirDate();
    // With the cursor on a bar, that bar is the reference; without a cursor bar it is the last one
    // on the axis. A cursor outside the axis leaves no reference at all and does not fall back to
    // the last bar. RenderTitle follows the same rule, and the two must agree.
    if (cursor && cursor->index >= 0 && cursor->index < static_cast<int>(m_axis.size())) {
        state.reference = m_axis[static_cast<std::size_t>(cursor->index)];
        state.hasReference = true;
    } else if (!cursor && !m_axis.empty()) {
        state.reference = m_axis.back();
        state.hasReference = true;
    }
    state.viewMoved = m_owner->IsViewMoved();
    state.itemInfo = m_owner->IsItemInfoVisible();
    state.active = m_owner->m_activeWnd;
    state.overlays = m_owner->GetOverlayStockCount();
    state.reverseCoord = m_owner->IsReverseCoord();
    state.reverseSub = m_owner->IsReverseSub();
    state.overlayIndexes = m_owner->IsShowOverlayIndexes();
    state.excludeRight = m_owner->GetExcludeRight();
    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    state.arrows = settings.indexTitleArrow;
    state.changeMethod = settings.changeMethod;
    state.area = m_titleArea;
    state.start = m_titleStart;
    state.twoLines = m_twoLineTitle;
    // The quote summary follows the quotes between paints.
    state.hasQuote = m_layer == 0 && m_titleQuotes &&
                     m_titleQuotes->CopyQuote(m_titleStock, &state.quote, sizeof state.quote) > 0;
}

// The reference date and the quote are compared only when both sides have one; otherwise their
// contents do not matter. The quote is compared byte by byte, so a change in a field that is not
// displayed also leads to a redraw.
bool CKGraphIndex::SameTitleState(const TitleState& a, const TitleState& b)
{
    return a.hasReference == b.hasReference && (!a.hasReference || a.reference == b.reference) && a.cursor == b.cursor &&
           a.viewMoved == b.viewMoved && a.itemInfo == b.itemInfo && a.active == b.active && a.overlays == b.overlays &&
           a.reverseCoord == b.reverseCoord && a.reverseSub == b.reverseSub && a.overlayIndexes == b.overlayIndexes &&
           a.excludeRight == b.excludeRight && a.arrows == b.arrows && a.changeMethod == b.changeMethod &&
           EqualRect(&a.area, &b.area) && a.start == b.start && a.twoLines == b.twoLines && a.hasQuote == b.hasQuote &&
           (!a.hasQuote || std::memcmp(&a.quote, &b.quote, sizeof a.quote) == 0);
}

// Compares the present state with the one recorded for the kept row, and either copies the surface
// or draws it anew. The second parameter is not used: the whole title area is copied each time.
void CKGraphIndex::DrawTitle(HDC dc, const RECT&)
{
    if (!dc || !m_owner || !m_titleDC) return;
    // The row depends on the bar under the cursor: drawing it costs more than a whole cursor move
    // may take, so a move over the same bar copies the kept row.
    if (m_titleKept) {
        ReadTitleState(m_titleNow);
        if (SameTitleState(m_titleNow, m_titleDrawn)) {
            CopyTitle(dc);
            return;
        }
    }
    // A failed drawing leaves m_titleKept false, so the next paint tries again instead of copying
    // an incomplete surface.
    m_titleKept = RenderTitle(dc);
    // Read after drawing because RenderTitle reloads the axis, the quote service and the
    // instrument that the state is built from. A state read earlier could describe the previous
    // contents.
    if (m_titleKept) ReadTitleState(m_titleDrawn);
}

// Copies the finished surface to the window. The surface starts at 0, so everything on it appears
// one pixel right of the title area's left edge, and one pixel lower when the title has one line.
void CKGraphIndex::CopyTitle(HDC dc)
{
    const RECT& t = m_titleArea;
    if (!m_twoLineTitle) {
        // Inside the title area: a row more would paint over the drawing area's first row.
        BitBlt(dc, t.left + 1, t.top + 1, t.right - t.left - 1, t.bottom - t.top - 1, m_titleDC, 0, 0, SRCCOPY);
    } else {
        // The two halves are copied separately because on layer 0 the lower one extends
        // m_titleReserve pixels further right. The split must match the one in RenderTitle: a
        // title from 0 to 40 is divided at 20 in both.
        const int middle = t.top + (t.bottom - t.top) / 2;
        BitBlt(dc, t.left + 1, t.top, t.right - t.left - 1, middle - t.top, m_titleDC, 0, 0, SRCCOPY);
        const int reserve = m_layer == 0 ? m_titleReserve : 0;
        BitBlt(dc, t.left + 1, middle, t.right + reserve - t.left - 1, t.bottom - middle, m_titleDC, 0, middle - t.top,
               SRCCOPY);
    }
}

// Answers whether the surface now holds a complete row. Each early exit comes before any drawing
// or copying, so on false the window is left as it was.
bool CKGraphIndex::RenderTitle(HDC dc)
{
    if (m_owner->GetCWID() == L"KLineChart_Simple") return false;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Stored, like the instrument below, for ReadTitleState, which compares fresh quotes without
    // looking the service up again. Both are set before the first drawing step.
    m_titleQuotes = quotes;
    if (!quotes) return false;
    const Veko::DataKey key = m_owner->GetDataKey();
    m_titleStock = key.Stock;
    m_itemRef = quotes->GetItemData(key.Stock);
    if (!m_itemRef) return false;
    m_item = *m_itemRef;
    // DrawOverlayTitle and DrawIndicatorValues read this name, so it has to be set before either
    // of them is called.
    m_mainName = m_owner->GetPaneMainIndexName(m_layer);
    CUIPropertyMgr* ui = GetUIPropertyMgr();

    const int oldMode = SetBkMode(m_titleDC, TRANSPARENT);
    // The whole surface is painted over, not just the row, so that nothing of a longer earlier
    // title remains. The brush follows the view: a moved view has its own background.
    RECT full { 0, 0, m_fullTitle.right - m_fullTitle.left, m_fullTitle.bottom - m_fullTitle.top };
    if (HBRUSH back = m_owner->IsViewMoved() ? ui->brushes.historyBack : ui->brushes.background)
        FillRect(m_titleDC, &full, back);
    RECT row { m_titleStart, 0, m_titleArea.right - m_titleArea.left, m_titleArea.bottom - m_titleArea.top };
    // The items are rebuilt with every drawing. Their rectangles, like those of the buttons, are
    // in surface coordinates, not window coordinates.
    m_titleItems.clear();

    Veko::Utility::VirDate referenceDate;
    const Veko::Utility::VirDate* reference = nullptr;
    CDataLib* lib = m_owner->GetDataLib();
    if (lib) lib->GetTimeAxis(m_axis);
    else m_axis.clear();
    const KLineBarAnchor* cursor = m_owner->IsCrossCursorOn() ? m_owner->GetCursorBar() : nullptr;
    // Must choose the same bar as ReadTitleState; otherwise the recorded state would not describe
    // what was drawn. The date is copied, so the pointer stays valid if m_axis is filled again.
    if (cursor && cursor->index >= 0 && cursor->index < static_cast<int>(m_axis.size())) {
        referenceDate = m_axis[static_cast<std::size_t>(cursor->index)];
        reference = &referenceDate;
    } else if (!cursor && !m_axis.empty()) {
        referenceDate = m_axis.back();
        reference = &referenceDate;
    }
    const int periodSlot = EnginePeriodCodeOf(key);
    HGDIOBJ oldFont = ui->fonts.graphTitle.font ? SelectObject(m_titleDC, ui->fonts.graphTitle.font) : nullptr;
    const bool twoLines = m_twoLineTitle != 0;
    // With two lines the buttons and the instrument take the upper half, and the values start at
    // the left edge of the lower half.
    if (twoLines) row.bottom = row.top + (row.bottom - row.top) / 2;

    int x = m_titleStart;
    // Cleared first, so a button whose image is missing keeps an empty rectangle from this drawing
    // and not its old place.
    m_cycleButton = m_listButton = m_mainListButton = RECT {};
    int cycleWidth = 0;
    if (KGraphTitleImage(m_titleDC, ui->images.indexCycle, x + 2, row, m_cycleButton, cycleWidth)) x += cycleWidth + 4;
    RECT listPlaced {};
    int listWidth = 0;
    if (KGraphTitleImage(m_titleDC, ui->images.indexDropDown, x, row, listPlaced, listWidth)) {
        // The area is worked out from the list image's own width, taking the cycle image to be
        // equally wide. With both 16 wide and m_titleStart 0, the image is drawn from 20 to 36 and
        // the button covers 22 to 36.
        m_listButton = RECT { m_titleStart + listWidth + 6, listPlaced.top, m_titleStart + 2 * listWidth + 4, listPlaced.bottom };
        x += listWidth + 4;
    }
    if (m_layer == 0) {
        int width = 0;
        DrawInstrumentTitle(x, row, width, m_item);
        x += width;
        int periodWidth = 0;
        if (KGraphTitleImage(m_titleDC, ui->images.indexDropDown, x + 2, row, m_mainListButton, periodWidth))
            x += periodWidth + 4;
    }

    RECT valuesRow = row;
    if (twoLines) {
        // Matches the lower half that CopyTitle copies, including the extra width on layer 0.
        valuesRow = RECT { 0, row.bottom, m_titleArea.right - m_titleArea.left, m_titleArea.bottom - m_titleArea.top };
        if (m_layer == 0) valuesRow.right += m_titleReserve;
        x = 0;
    }
    int width = 0;
    // Overlaid instruments replace the indicator values on layer 0 only. Other layers show their
    // indicators even while instruments are overlaid.
    if (m_owner->GetOverlayStockCount() <= 0 || m_layer != 0) {
        if (ui->fonts.graphIndex.font) SelectObject(m_titleDC, ui->fonts.graphIndex.font);
        DrawIndicatorValues(x, valuesRow, periodSlot, reference, width);
    } else {
        DrawOverlayTitle(x, valuesRow, width, periodSlot, reference);
    }
    x += width;

    // The summary takes what is left of the row, so it comes last, once the width of the values is
    // known. It is left out when the item information is visible or fewer than five pixels remain.
    if (m_layer == 0 && !m_owner->IsItemInfoVisible() && x + 4 < valuesRow.right) {
        Veko::DynItemData quote;
        if (quotes->CopyQuote(key.Stock, &quote, sizeof quote) > 0) {
            QuoteSummaryLine summary(quote, m_item.Deci, m_item.PriceRate, key.Stock);
            summary.Draw(m_titleDC, RECT { x + 4, valuesRow.top, valuesRow.right, valuesRow.bottom },
                         DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        }
    }

    SetBkMode(m_titleDC, oldMode);
    if (oldFont) SelectObject(m_titleDC, oldFont);
    // The window is touched only now, when the row is complete, so no half-drawn title shows.
    CopyTitle(dc);
    return true;
}

// Draws "(code)<period>" or, for a contract with a main-contract mark, name, mark, code and
// period. The width handed back is the full one, even if the row cut the text, and is 0 without an
// owner.
void CKGraphIndex::DrawInstrumentTitle(int x, const RECT& row, int& width, const Veko::BaseItemData& item)
{
    width = 0;
    if (!m_owner) return;
    const CUIPropertyMgr* ui = GetUIPropertyMgr();
    const Veko::DataKey& key = m_owner->GetDataKey();
    std::wstring period = L"<";
    if (key.IsCustomPeriod()) period += key.Param;
    period += CycleTypeToDisplayName(key.DataType);
    // The suffix names the price adjustment: 1 is forward adjusted, 2 is backward adjusted, and
    // other values add nothing.
    const int adjust = m_owner->GetExcludeRight();
    if (adjust == 1) period += L" 前复权";
    else if (adjust == 2) period += L" 后复权";
    period += L">";
    const std::wstring& code = item.VKCode;
    const bool highlighted = m_owner->m_activeWnd;
    const COLORREF colour = highlighted ? ui->colors.titleText : ui->colors.text;
    const auto fillBack = [&](const RECT& box) {
        // One pixel is left free above and below, so the highlight does not fill the row's full
        // height.
        RECT shrunk { box.left, box.top + 1, box.right, box.bottom - 1 };
        if (ui->brushes.titleBack) FillRect(m_titleDC, &shrunk, ui->brushes.titleBack);
    };

    if (item.MainContractMark == 0) {
        std::wstring text;
        int kind = -1;
        if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
            kind = quotes->GetGroup(item.MarketID, item.GroupID).Flag;
        // Groups flagged 16 or 4 show the name, or the code if the name is empty. Others show the
        // code in brackets, as does the case without a quote service, where kind stays -1.
        if (kind == 16 || kind == 4) text = (item.Name.empty() ? code : item.Name) + period;
        else text = L"(" + code + L")" + period;
        const int w = KGraphTitleTextWidth(m_titleDC, text);
        const RECT box { x, row.top, std::min<int>(x + w, row.right), row.bottom };
        if (highlighted) fillBack(box);
        KGraphTitleText(m_titleDC, text, x, row, colour, (highlighted ? DT_CENTER : DT_LEFT) | KGraphTitleFormat);
        width = w;
        return;
    }
    const std::wstring mark = item.MainContractMark == 1 ? L"主" : L"次";
    // The mark is drawn in a smaller font, so it is measured with that font. The previous font
    // goes back before the name and the tail are measured, or their widths would come out too
    // small.
    HGDIOBJ previous = ui->fonts.commonSmallerText.font ? SelectObject(m_titleDC, ui->fonts.commonSmallerText.font) : nullptr;
    SIZE markSize {};
    GetTextExtentPoint32W(m_titleDC, mark.c_str(), static_cast<int>(mark.size()), &markSize);
    if (previous) SelectObject(m_titleDC, previous);
    const int g = ScaleX(2);
    const std::wstring tail = L"(" + code + L")" + period;
    const int nameWidth = KGraphTitleTextWidth(m_titleDC, item.Name);
    // The mark sits in a gap between name and tail with g pixels on either side. Name 60, g 2,
    // mark 12 and tail 80 give 156. The name is aligned left and the tail right in the same box,
    // which leaves 60 to 76 free for the mark.
    const int whole = nameWidth + 2 * g + markSize.cx + KGraphTitleTextWidth(m_titleDC, tail);
    const RECT box { x, row.top, std::min<int>(x + whole, row.right), row.bottom };
    if (highlighted) fillBack(box);
    RECT nameBox = box;
    SetTextColor(m_titleDC, colour);
    DrawTextW(m_titleDC, item.Name.c_str(), static_cast<int>(item.Name.size()), &nameBox, DT_LEFT | KGraphTitleFormat);
    RECT tailBox = box;
    DrawTextW(m_titleDC, tail.c_str(), static_cast<int>(tail.size()), &tailBox, DT_RIGHT | KGraphTitleFormat);
    const int markTop = row.top + (row.bottom - row.top - markSize.cy) / 2;
    RECT markBox { x + nameWidth, markTop, std::min<int>(x + nameWidth + 2 * g + markSize.cx, row.right),
                   markTop + markSize.cy };
    previous = ui->fonts.commonSmallerText.font ? SelectObject(m_titleDC, ui->fonts.commonSmallerText.font) : nullptr;
    SetTextColor(m_titleDC, item.MainContractMark == 1 ? ui->colors.mainContractText : colour);
    DrawTextW(m_titleDC, mark.c_str(), static_cast<int>(mark.size()), &markBox, DT_CENTER | KGraphTitleFormat);
    if (previous) SelectObject(m_titleDC, previous);
    width = whole;
}

// Draws the main indicator's title and then, for each overlaid instrument, its name and the price
// difference to the main one at the reference bar. Each part is also recorded as a title item with
// its instrument.
void CKGraphIndex::DrawOverlayTitle(int x, const RECT& row, int& width, int periodSlot,
                                    const Veko::Utility::VirDate* reference)
{
    width = 0;
    if (!m_owner) return;
    const CUIPropertyMgr* ui = GetUIPropertyMgr();
    const int start = x;
    const Veko::DataKey& key = m_owner->GetDataKey();
    std::wstring title;
    int indexId = -1;
    if (const IndexInfoRecord* found = QueryIndexInfo(m_mainName)) {
        const IndexInfoRecord info = *found;
        indexId = info.id;
        // The name is a fixed-size array of GBK bytes that may be full to the last byte without a
        // terminator, so strnlen bounds the read.
        title = info.info.paramCount > 1 ? IndicatorTitleText(info, periodSlot)
                                         : platform::GbkToWide(std::string_view(info.info.name, strnlen(info.info.name, sizeof info.info.name)));
    }
    title += L"  叠加 ";
    const auto addItem = [&](int from, int to, const Veko::STKPTR& stock) {
        TitleItem item;
        item.rect = RECT { from, row.top, to, row.bottom };
        item.selection.key = stock;
        item.selection.indicator = indexId;
        item.selection.graphIndex = m_layer;
        item.selection.name = m_mainName;
        m_titleItems.push_back(std::move(item));
    };
    // The main instrument's item covers the indicator title; with no room left, neither the text
    // nor the item is added.
    if (x < row.right) {
        x += KGraphTitleText(m_titleDC, title, x, row, KGraphTitleGrey) + 2;
        addItem(start, x, key.Stock);
    }
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    CDataLib* lib = m_owner->GetDataLib();
    std::vector<Veko::STKPTR> overlays;
    m_owner->GetOverlayStocks(overlays);
    const Veko::KLineBar* mainBars = nullptr;
    const int mainCount = lib ? lib->GetSeries(key.Stock, mainBars) : 0;
    for (std::size_t i = 0; i < overlays.size() && x < row.right; ++i) {
        const auto overlay = quotes ? quotes->GetItemData(overlays[i]) : nullptr;
        // An overlay whose data is not available is skipped, but i still counts it, so the others
        // keep their colours.
        if (!overlay) continue;
        const int from = x;
        // Overlays take entries 1 to 7 in turn and the eighth starts again at 1. Entry 0 is not
        // used here.
        const COLORREF palette = static_cast<COLORREF>(GetThemeColorByName(KLineLineColorNames[1 + i % 7]));
        x += KGraphTitleText(m_titleDC, overlay->Name, x, row, palette);
        x += KGraphTitleText(m_titleDC, L" 价差: ", x, row, KGraphTitleGrey);
        std::wstring difference = L"---";
        COLORREF colour = ui->colors.priceFlat;
        const Veko::KLineBar* bars = nullptr;
        const int count = lib ? lib->GetSeries(overlays[i], bars) : 0;
        // The two instruments can have different bars, so the reference time is looked up in each
        // series separately. If either has no matching bar, the difference stays "---" in the flat
        // colour.
        const int a = reference && mainBars && mainCount > 0 ? FindBarByTime(*reference, mainBars, mainCount) : -1;
        const int b = reference && bars && count > 0 ? FindBarByTime(*reference, bars, count) : -1;
        if (key.Stock.MarketID >= 0 && a >= 0 && b >= 0) {
            const double mainRate = m_item.PriceRate > 0 ? m_item.PriceRate : 1;
            const double overlayRate = overlay->PriceRate > 0 ? overlay->PriceRate : 1;
            // Each close is divided by its own instrument's rate before subtracting: 1050 at rate
            // 10 is 105, 10200 at rate 100 is 102, and the difference is 3. It is printed with the
            // main instrument's decimals.
            const double value = mainBars[a].Close / mainRate - bars[b].Close / overlayRate;
            difference = platform::FormatW(L"%.*f", std::clamp(m_item.Deci, 0, 10), value);
            colour = value > 0 ? ui->colors.priceUp : value < 0 ? ui->colors.priceDown : ui->colors.priceFlat;
        }
        x += KGraphTitleText(m_titleDC, difference, x, row, colour);
        addItem(from, x, overlays[i]);
        x += 2;
    }
    width = x - start;
}

// For each indicator of the layer, draws its title and then the value of each output line at the
// reference bar, and records one title item for all of it. Entries stop once x reaches the row's
// right edge.
void CKGraphIndex::DrawIndicatorValues(int x, const RECT& row, int periodSlot, const Veko::Utility::VirDate* reference,
                                       int& width)
{
    width = 0;
    if (!m_owner) return;
    const CUIPropertyMgr* ui = GetUIPropertyMgr();
    CDataLib* lib = m_owner->GetDataLib();
    if (!lib) return;
    const int start = x;
    std::vector<SubStockItem> entries;
    m_owner->GetPaneIndexRequests(m_layer, entries);
    const bool onlyMain = m_owner->IsShowOverlayIndexes();
    const bool reversed = m_layer == 0 ? m_owner->IsReverseCoord() : m_owner->IsReverseSub();
    // Counts palette colours across all entries of the row, not per indicator, so a second
    // indicator continues where the first one stopped.
    int turn = 0;
    for (const SubStockItem& entry : entries) {
        if (x >= row.right) break;
        // When only the main indicator is wanted, an entry passes if either its result name or its
        // plain name matches.
        if (onlyMain && entry.resultName != m_mainName && entry.name != m_mainName) continue;
        const IndexInfoRecord* found = QueryIndexInfo(entry.resultName);
        if (!found || found->id == 0) continue;
        // A copy: every later query refills the shared record.
        const IndexInfoRecord info = *found;
        const Veko::KLineBar* bars = nullptr;
        const int barCount = lib->GetSeries(entry.key.Stock, bars);
        // Looked up in the entry's own series, whose instrument comes from the entry's key.
        // Without a reference or bars it is -1 and the values print as 0 without an arrow.
        const int valueIndex = reference && bars && barCount > 0 ? FindBarByTime(*reference, bars, barCount) : -1;
        std::vector<IndicatorLabelLine> lines;
        for (int j = 0; j < info.info.lineCount; ++j) {
            IndicatorLabelLine line;
            _outputdata* record = nullptr;
            lib->GetOutput(entry, &record, j, nullptr);
            line.record = record;
            if (record) line.name = OutputLineName(*record);
            // A line without a record is added as well, so that position j keeps standing for
            // output j, both in the loop below and for the parameter lookup.
            lines.push_back(std::move(line));
        }
        const int entryStart = x;
        std::wstring title = reversed ? L"反转 " : L"";
        const std::wstring name = platform::GbkToWide(std::string_view(info.info.name, strnlen(info.info.name, sizeof info.info.name)));
        if (!IndicatorTitleHidden(info, lines)) title += IndicatorTitleText(info, periodSlot);
        if (!title.empty()) x += KGraphTitleText(m_titleDC, title, x + 5, row, ui->colors.common) + 5;
        // An indicator named TWR, in upper or lower case, shows its title only and no values.
        const bool noValues = name.size() == 3 && std::towupper(name[0]) == L'T' && std::towupper(name[1]) == L'W' &&
                              std::towupper(name[2]) == L'R';
        for (std::size_t j = 0; !noValues && j < lines.size() && x < row.right; ++j) {
            const _outputdata* record = lines[j].record;
            if (!record || !KGraphTitleValueKind(record->kind)) continue;
            int colour = record->colour;
            // An entry with rangeFlag takes a palette colour even if the record brings its own.
            // The turn advances before the label is built, so a line that then has no label still
            // uses up a colour.
            if (entry.rangeFlag || (KGraphTitlePaletteKind(record->kind) && colour == -1)) colour = PaletteColour(turn++);
            else if (colour == -1) colour = static_cast<int>(ui->colors.common);
            double value = 0;
            int direction = 0;
            if (valueIndex >= 0) {
                const CalcParam* now = GetOutputValue(record, 0, valueIndex);
                value = now ? CalcParamToDouble(*now) : 0;
                const CalcParam* before = valueIndex >= 1 ? GetOutputValue(record, 0, valueIndex - 1) : nullptr;
                // The direction compares the reference bar with the one before it, so the first
                // bar has none. Changes within 1e-8 count as equal, which keeps rounding noise
                // from drawing an arrow.
                if (before) {
                    const double previous = CalcParamToDouble(*before);
                    if (previous < value - 1e-8) direction = 1;
                    else if (previous > value + 1e-8) direction = -1;
                }
            }
            int decimals = record->decimals;
            // The value 255 stands for the instrument's own decimals, raised to at least 2 for
            // places 1, 5 and 6: an instrument with 0 decimals prints 2 there.
            if (decimals == 255) {
                decimals = m_item.Deci;
                const int place = info.info.place;
                if (place == 1 || place == 5 || place == 6) decimals = std::max(decimals, 2);
            }
            decimals = std::clamp(decimals, 0, 10);
            std::wstring label;
            const double paramValue = GetIndexParamValue(entry.resultName, static_cast<int>(j), periodSlot);
            // A line without label text is passed over and takes no space in the row.
            if (!IndicatorLineLabel(lines[j].name, value, decimals, paramValue, label)) continue;
            const int w = KGraphTitleText(m_titleDC, label, x + 5, row, static_cast<COLORREF>(colour));
            if (direction != 0 && ui->settings.indexTitleArrow) {
                DrawTrendArrow(direction, m_titleDC, RECT { x + 5, row.top, x + 5 + w, row.bottom });
                // With an arrow the advance is 5 pixels instead of 2, to make room for the columns
                // DrawTrendArrow paints to the right of the text.
                x += w + 5;
            } else {
                x += w + 2;
            }
        }
        TitleItem item;
        // The rectangle spans the title and all values of this entry, so the whole group stands
        // for one indicator. It is not cut at the row's edge.
        item.rect = RECT { entryStart, row.top, x + 2, row.bottom };
        item.selection.key = entry.key.Stock;
        item.selection.indicator = info.id;
        item.selection.graphIndex = m_layer;
        item.selection.name = entry.resultName;
        m_titleItems.push_back(std::move(item));
        x += 2;
    }
    width = x - start;
}
