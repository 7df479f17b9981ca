/*
 * Paints the two panes of a trend chart, prices with a header band and volumes with open interest,
 * from the points that the chart model has laid out. Both panes reach the chart through their
 * parent, borrow the same CoordinateGraph and pick the day to draw with TrendPanesDay. The price
 * pane's Paint runs header, lines, buttons, then indicator and drawn lines, so later parts cover
 * earlier ones. The header's last part depends on the cursor: its background is saved before it is
 * drawn, and RefreshCursorPart restores that copy and redraws the part without a full paint.
 */
#include "charts/trend/TrendPanes.h"

#include <algorithm>

#include "charts/common/InstrumentTests.h"
#include "charts/common/PriceFormat.h"
#include "charts/common/QuoteSummaryLine.h"
#include "charts/component/ChartHelpers.h"
#include "charts/element/ImageGraph.h"
#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/StockCategory.h"
#include "charts/trend/AxisValueLabel.h"
#include "charts/trend/TrendDay.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/IMagnifierRelateWnd.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/DrawLine.h"
#include "charts/layers/DataLib.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/trendindex/TrendBarLayout.h"
#include "platform/format.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/MarketData.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace {

constexpr COLORREF TrendPanesOnePointColour = RGB(255, 20, 120);

// The day the panes draw: the chosen history day, else the latest; its column among the
// shown days (the last when it is not among them).
const TrendDay* TrendPanesDay(const CTrendGraph& chart, int& column, int& columns)
{
    const TrendChartModel& model = chart.m_coordinate->m_model;
    // An unset chosen date, or one with year 0, means the latest day.
    const bool chosen = chart.m_chosenDate.IsValid(true) && chart.m_chosenDate.Year > 0;
    const Veko::Utility::VirDate date = chosen ? chart.m_chosenDate : chart.m_latestDate;
    // At least 1, because callers divide the pane's width by it.
    columns = std::max<int>(static_cast<int>(model.displayedDates.size()), 1);
    const auto found = std::find(model.displayedDates.begin(), model.displayedDates.end(), date);
    column = found == model.displayedDates.end() ? columns - 1 : static_cast<int>(found - model.displayedDates.begin());
    // Null when the day is not loaded; callers test for it.
    return model.FindDay(date);
}

// Points left and right of the span add nothing to it: the polyline runs from the last point
// before it to the first one after it (x grows along a series).
void TrendPanesPolyline(HDC dc, const TrendScreenPoint* points, int count, int x0, int y0, int mirror, const PaneSpan& span)
{
    // Stops at the last point left of the span: x of 10, 20, 30 with the span starting at 25
    // begins at 20, so the line still enters the span at the right slope.
    int first = 0;
    while (first + 1 < count && x0 + points[first + 1].x < span.left) ++first;
    int last = count - 1;
    while (last > first && x0 + points[last - 1].x > span.right) --last;
    for (int i = first; i <= last; ++i) {
        // mirror is the pane's height, or 0 for an upright chart: height 200 turns y 30 into 170.
        const int y = mirror ? mirror - points[i].y : points[i].y;
        if (i == first) MoveToEx(dc, x0 + points[i].x, y0 + y, nullptr);
        else LineTo(dc, x0 + points[i].x, y0 + y);
    }
}

// Draws `text` at x in the band, up to the limit; the x after it, or -1 when it did not fit.
int TrendPanesText(HDC dc, const std::wstring& text, int x, const RECT& band, int limit, COLORREF colour)
{
    // Measures with the font selected in dc, so the caller selects the font first.
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // Empty text also gives -1, so a caller with optional text must test for it beforehand.
    if (text.empty() || x + size.cx > limit) return -1;
    RECT box { x, band.top, x + size.cx, band.bottom };
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return x + size.cx;
}

SIZE TrendPanesExtent(HDC dc, const std::wstring& text)
{
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// Compares down to the minute and ignores anything finer, which lets a cursor time match a series
// point.
bool TrendPanesSameMinute(const Veko::Utility::VirDate& a, const Veko::Utility::VirDate& b)
{
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute;
}

}  // namespace

// The coordinate is borrowed: the destructor leaves it alone.
CTrendMainGraph::CTrendMainGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate)
    : CBaseUI(host, parent), m_coordinate(coordinate)
{
}

CTrendMainGraph::~CTrendMainGraph()
{
    // These two are raw pointers obtained from the maker functions in Prepare and are owned by
    // this element.
    delete m_tradeLines;
    m_tradeLines = nullptr;
    delete m_magnifier;
    m_magnifier = nullptr;
}

// Can be called repeatedly: a part is created when it is absent, while the indicator and the line
// tool are given the chart on each call. A part whose maker or chart interface is unavailable
// stays null and is tried again next time.
void CTrendMainGraph::Prepare(TrendChartI* chart)
{
    if (!m_tradeLines) {
        const zrgraph::ChartPartMakers parts = zrgraph::GetChartPartMakers();
        if (auto* relate = dynamic_cast<CTradeLineRelateWnd*>(chart); relate && parts.trendTradeLines)
            m_tradeLines = parts.trendTradeLines(relate);
    }
    if (!m_magnifier) {
        const zrgraph::ChartPartMakers parts = zrgraph::GetChartPartMakers();
        if (auto* relate = dynamic_cast<IMagnifierRelateWnd*>(chart); relate && parts.trendMagnifier)
            m_magnifier = parts.trendMagnifier(relate);
    }
    if (!m_indicator) m_indicator = std::make_unique<CGraphIndex2>(m_host, this);
    m_indicator->SetChart(chart);
    if (!m_drawLine) m_drawLine = std::make_unique<CDrawLine>(m_host, this);
    m_drawLine->SetChart(chart);
}

int CTrendMainGraph::OnDestroyElement()
{
    // The children get their own destroy call while they still exist, then are released. The trade
    // lines and the magnifier live on until the destructor.
    if (m_drawLine) m_drawLine->OnDestroyElement();
    if (m_indicator) m_indicator->OnDestroyElement();
    m_drawLine.reset();
    m_indicator.reset();
    m_quoteListButton.reset();
    m_buttons.reset();
    return 0;
}

// Turns a y of the chart element into a real price, rounded to the contract's tick. On false the
// output is left untouched.
bool CTrendMainGraph::PriceAt(int y, double& price) const
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!chart || !chart->m_itemData || !m_coordinate) return false;
    const TrendChartModel& model = m_coordinate->m_model;
    if (model.scaleMin == INT_MAX || model.scaleMax == INT_MIN || chart->m_itemData->PriceRate <= 0) return false;
    // The title band lies above the plot, so the model's y 0 is the band's lower edge.
    const int top = m_coordinate->m_priceRect.top + m_coordinate->m_titleHeight;
    if (y < top || y >= top + model.pricePane.bottom) return false;
    price = static_cast<double>(model.PriceAtY(y - top, m_coordinate->m_reversed != 0)) / chart->m_itemData->PriceRate;
    // A tick of nothing leaves the price as it is.
    const double tick = zrgraph::GetContractPriceTick(chart->m_stock);
    if (tick > 1e-8) zrgraph::RoundToTick(price, tick);
    return true;
}

// Adds the horizontal test: the left edge counts as inside, the right edge does not.
bool CTrendMainGraph::PriceAtPoint(POINT point, double& price) const
{
    if (!m_coordinate) return false;
    const RECT& area = m_coordinate->m_priceRect;
    if (point.x < area.left || point.x >= area.right) return false;
    return PriceAt(point.y, price);
}

void CTrendMainGraph::DrawOrderLabel(HDC dc) { DrawOrderLabelAt(dc, POINT {}); }

// Hands over the same area twice: in the coordinates of dc, whose top left corner shows `origin`
// of the chart, and in screen coordinates. An area starting at 50 with origin 40 is drawn at 10.
void CTrendMainGraph::DrawOrderLabelAt(HDC dc, POINT origin)
{
    const auto order = zrgraph::GetDrawOrder();
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!order || !dc || !m_coordinate) return;
    RECT area = m_coordinate->m_priceRect;
    // Taken before the area is shifted by the origin, otherwise the screen position would move
    // with it.
    POINT corner { area.left, area.top };
    if (chart) corner = chart->ElementToScreen(corner);
    RECT screen = area;
    OffsetRect(&screen, corner.x - screen.left, corner.y - screen.top);
    OffsetRect(&area, -origin.x, -origin.y);
    order->DrawLabel(m_host ? m_host->hwnd : HWND(), GetElementId(), dc, &area, &screen);
}

void CTrendMainGraph::DrawTradeLines(HDC dc)
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!dc || !m_tradeLines || !chart || !chart->m_itemData || !m_coordinate) return;
    const TrendChartModel& model = m_coordinate->m_model;
    // A scale still at its limits is no price range yet.
    if (model.scaleMax == INT_MAX || model.scaleMax == INT_MIN || model.scaleMin == INT_MIN || model.scaleMin == INT_MAX)
        return;
    const double rate = chart->m_itemData->PriceRate;
    if (rate <= 0) return;
    // The scale limits are divided by the rate, so the trade lines work in real prices.
    m_tradeLines->DrawLines(dc, m_lastPoint, chart->m_itemData->Deci, m_coordinate->m_priceRect, model.scaleMin / rate,
                            model.scaleMax / rate);
}

// Returns true even when there is nothing to paint on.
bool CTrendMainGraph::Paint(HDC dc, const RECT*)
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!dc || !chart || !m_coordinate) return true;
    // Cleared first, so that no label area from an earlier paint survives when the header is
    // skipped.
    m_headerRect = RECT {};
    // Without the contract's record or the quote service there is no header and no line.
    const bool quotes = static_cast<bool>(Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">());
    if (chart->m_itemData && quotes) {
        PaintHeader(dc, *chart);
        PaintPriceLines(dc, *chart);
    }
    if (m_buttons && !m_buttonsOff) m_buttons->Paint(dc);
    if (m_quoteListButton) m_quoteListButton->Paint(dc);
    PaintLayers(dc, *chart);
    // Only a paint on the chart's own surface is a frame the live strip can build on.
    m_liveFrame = dc == chart->m_memDC ? CurrentFrame(*chart) : LiveFrame {};
    return true;
}

void CTrendMainGraph::PaintLayers(HDC dc, CTrendGraph& chart)
{
    if (m_indicator && !m_indicator->m_indicatorName.empty()) {
        const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
        // At least one day, so the minutes do not become 0 merely because no shown day is listed
        // yet.
        const int days = std::max<int>(static_cast<int>(chart.m_shownDays.size()), 1);
        const int minutes = time ? time->GetTradingMinutes(chart.m_stock) * days : 0;
        const RECT plot = m_coordinate->GetPlotRect();
        const TrendBarLayout bars = LayOutTrendBars(plot.right - plot.left, minutes);
        // An unknown contract answers no minutes (0 or -1): there is no step to paint with.
        if (bars.valid) {
            m_indicator->m_barWidth = bars.barWidth;
            m_indicator->m_barGap = bars.spacing;
            // The indicator covers the entire time axis from index 0; without a data library it
            // gets no visible entries.
            m_indicator->m_firstIndex = 0;
            std::vector<Veko::Utility::VirDate> axis;
            CDataLib* lib = chart.GetSubIndexDataLib();
            m_indicator->m_visibleCount = lib ? lib->GetTimeAxis(axis) : 0;
            m_indicator->Paint(dc, nullptr);
        }
    }
    if (m_drawLine) {
        // The range is refreshed right before painting, so the drawn lines follow the current
        // scale.
        m_drawLine->UpdateRange();
        m_drawLine->Paint(dc, nullptr);
    }
}

// The band reaches the element's right edge, while text has to end 5 px before it; that bound
// comes back through `limit`.
RECT CTrendMainGraph::HeaderBand(int& limit) const
{
    const RECT& price = m_coordinate->m_priceRect;
    limit = m_rect.right - 5;
    return RECT { price.left, price.top, m_rect.right, price.top + m_coordinate->m_titleHeight };
}

// The right bound for text that must not run under the buttons; without visible buttons it is the
// limit itself.
int CTrendMainGraph::ButtonsLeft(int limit) const
{
    if (!m_buttons || m_buttonsOff || m_buttons->GetChildren().empty()) return limit;
    return std::min(limit, static_cast<int>(m_buttons->GetRect().left));
}

// Lays the header out from left to right: contract tag, line titles, day caption, then the
// cursor-dependent tail. `next` carries the x after the last piece, and -1 means that a title did
// not fit and nothing more follows.
void CTrendMainGraph::PaintHeader(HDC dc, CTrendGraph& chart)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    int limit = 0;
    const RECT band = HeaderBand(limit);
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.graphTitle.font);
    SetBkMode(dc, TRANSPARENT);
    const Veko::BaseItemData& item = *chart.m_itemData;
    const std::wstring& code = chart.m_stock.VKCode;
    const COLORREF tagText = m_windowActive ? ui->colors.titleText : ui->colors.text;

    int x = band.left + 2;
    if (m_quoteListButton) x += m_quoteListButton->GetImageWidth() + 4;
    const int tagRight = limit - 2;
    const int mark = item.MainContractMark;
    // Starts with no width; the right edge is set once the text has been measured.
    RECT tagBox { x, band.top, x, band.bottom };
    // 1 a main contract, any other mark a secondary one.
    if (mark != 0) {
        // Name, display code and the mark, the box 2 px (scaled) wider on each side.
        const std::wstring name = item.Name;
        const std::wstring shown = L"(" + (item.BRCode.empty() ? code : item.BRCode) + L")";
        const std::wstring sign = mark == 1 ? L"主" : L"次";
        const int pad = ScaleX(2);
        const SIZE nameSize = TrendPanesExtent(dc, name);
        const SIZE codeSize = TrendPanesExtent(dc, shown);
        // The mark is drawn in the smaller font, so it has to be measured in that font too.
        SelectObject(dc, ui->fonts.commonSmallerText.font);
        const SIZE signSize = TrendPanesExtent(dc, sign);
        SelectObject(dc, ui->fonts.graphTitle.font);
        // A tag that is too long is cut at the limit, unlike the titles after it, which are
        // dropped whole.
        tagBox.right = std::min<LONG>(x + nameSize.cx + codeSize.cx + signSize.cx + 2 * pad, tagRight);
        if (tagBox.right > tagBox.left) {
            if (m_windowActive) {
                const HBRUSH fill = CreateSolidBrush(ui->colors.titleBack);
                FillRect(dc, &tagBox, fill);
                DeleteObject(fill);
            }
            const HRGN clip = CreateRectRgn(tagBox.left, tagBox.top, tagBox.right, tagBox.bottom);
            // The saved state brings the old clip region back, so the cut applies to the tag
            // alone.
            SaveDC(dc);
            ExtSelectClipRgn(dc, clip, RGN_AND);
            RECT part { x + pad, band.top, x + pad + nameSize.cx, band.bottom };
            SetTextColor(dc, tagText);
            DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &part, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            // Each piece starts where the previous one ended, so the box is reused with its old
            // right edge as the new left.
            part = RECT { part.right, band.top, part.right + codeSize.cx, band.bottom };
            DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &part, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            SelectObject(dc, ui->fonts.commonSmallerText.font);
            part = RECT { part.right, band.top, part.right + signSize.cx, band.bottom };
            SetTextColor(dc, m_windowActive ? ui->colors.titleText : mark == 1 ? ui->colors.mainContractText : ui->colors.text);
            DrawTextW(dc, sign.c_str(), static_cast<int>(sign.size()), &part, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            SelectObject(dc, ui->fonts.graphTitle.font);
            RestoreDC(dc, -1);
            DeleteObject(clip);
        }
    } else {
        std::wstring tag = (item.Name.empty() ? code : item.Name) + L"(" + code + L")";
        if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) {
            const int kind = quotes->GetGroup(item.MarketID, item.GroupID).Flag;
            // For these two group flags the tag is the name without the code in brackets.
            if (kind == 4 || kind == 16) tag = item.Name.empty() ? code : item.Name;
        }
        const SIZE size = TrendPanesExtent(dc, tag);
        tagBox.right = std::min<LONG>(x + size.cx, tagRight);
        if (tagBox.right > tagBox.left) {
            if (m_windowActive) {
                const HBRUSH fill = CreateSolidBrush(ui->colors.titleBack);
                FillRect(dc, &tagBox, fill);
                DeleteObject(fill);
            }
            SetTextColor(dc, tagText);
            DrawTextW(dc, tag.c_str(), static_cast<int>(tag.size()), &tagBox, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }

    // With no room for the tag its right edge may lie left of x; the max keeps the header from
    // moving backwards.
    x = std::max<int>(tagBox.right, x) + 4;
    // A colour left unset in the theme falls back to that of the line's pen, so title and line
    // match.
    const COLORREF trendColour = ui->colors.trendLine != UnsetColor ? ui->colors.trendLine : ui->themePens.trendLine.color;
    int next = TrendPanesText(dc, L"分时走势", x, band, limit, trendColour);
    if (next >= 0 && HasAveragePriceLine(chart.m_stock)) {
        const COLORREF averageColour =
            ui->colors.averageLine != UnsetColor ? ui->colors.averageLine : ui->themePens.averageLine.color;
        const int after = TrendPanesText(dc, L"均线", next + 10, band, limit, averageColour);
        next = after >= 0 ? after : -1;
    }
    if (next >= 0) {
        const std::wstring caption = DayCaption(chart);
        const int after = caption.empty() ? next : TrendPanesText(dc, caption, next + 4, band, limit, ui->colors.text);
        // A caption that does not fit is skipped without ending the header: `next` keeps its place
        // and the tail is still painted.
        if (after >= 0) next = after;
    }
    SelectObject(dc, oldFont);
    if (next < 0) {
        m_headerTailLeft = limit;
        // The empty rectangle makes RefreshCursorPart return early, since there is no tail to
        // redraw.
        m_headerBackRect = RECT {};
        return;
    }
    // What follows changes with the cursor: keep the band behind it for the cursor refresh.
    m_headerTailLeft = next;
    // Must come before the tail is painted, or the saved copy would contain the text it is meant
    // to remove.
    SaveHeaderBack(dc, RECT { next, band.top, band.right, band.bottom });
    PaintHeaderTail(dc, chart, next, false, POINT {});
}

// Copies part of the surface into the buffer at 0, 0; m_headerBackRect remembers where it belongs.
// An empty part empties that rectangle, which marks the copy as unusable.
void CTrendMainGraph::SaveHeaderBack(HDC dc, const RECT& part)
{
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    if (width <= 0 || height <= 0) {
        m_headerBackRect = RECT {};
        return;
    }
    m_headerBack.Resize(dc, width, height);
    m_headerBackRect = part;
    BitBlt(m_headerBack.GetDC(), 0, 0, width, height, dc, part.left, part.top, SRCCOPY);
}

// Draws indicator labels, overlay labels and the quote summary, each starting after the one
// before. A full paint calls it without a cursor, RefreshCursorPart with the current one.
void CTrendMainGraph::PaintHeaderTail(HDC dc, CTrendGraph& chart, int x, bool atCursor, POINT cursor)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    int limit = 0;
    const RECT band = HeaderBand(limit);
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.graphTitle.font);
    SetBkMode(dc, TRANSPARENT);
    int end = x;
    if (m_indicator && !m_indicator->m_indicatorName.empty()) {
        int width = 0;
        m_indicator->DrawLabels(dc, RECT { x + 8, band.top, limit, band.bottom }, width);
        // Selected again so the text that follows has the header font whatever DrawLabels left in
        // dc.
        SelectObject(dc, ui->fonts.graphTitle.font);
        if (width > 0) end = x + 8 + width;
    }
    const int overlaysLeft = end + 8;
    const int overlaysEnd = PaintOverlayLabels(dc, chart, overlaysLeft, band, ButtonsLeft(limit), atCursor, cursor);
    if (overlaysEnd > overlaysLeft) {
        m_headerRect = RECT { overlaysLeft, band.top, overlaysEnd, band.bottom };
        end = overlaysEnd;
    }
    const bool crosshair = chart.m_crossCursor.m_shown;
    // The summary gives way to the item information, and to the crosshair when there are overlays,
    // whose labels then show the prices at the cursor.
    if ((m_coordinate->m_model.overlays.empty() || !crosshair) && !chart.m_itemInfoVisible)
        PaintQuoteSummary(dc, chart, end, band);
    SelectObject(dc, oldFont);
}

void CTrendMainGraph::PaintQuoteSummary(HDC dc, CTrendGraph& chart, int headerEnd, const RECT& band)
{
    int limit = 0;
    HeaderBand(limit);
    const int right = ButtonsLeft(limit);
    // Needs at least 100 scaled px between the header's end and the buttons.
    if (right < headerEnd + ScaleX(100) || chart.m_simpleMode || chart.m_multiKind == 1) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || !chart.m_itemData) return;
    Veko::DynItemData quote {};
    if (quotes->CopyQuote(chart.m_stock, &quote, sizeof quote) <= 0) return;
    QuoteSummaryLine line(quote, chart.m_itemData->Deci, chart.m_itemData->PriceRate, chart.m_stock);
    SelectObject(dc, GetUIPropertyMgr()->fonts.graphTitle.font);
    line.Draw(dc, RECT { headerEnd + ScaleX(8), band.top, right, band.bottom },
              DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

// Puts the saved background back and paints the tail anew over it. Without the copy the memory
// surface serves as a substitute; with neither it returns, because new text would land on the old.
void CTrendMainGraph::RefreshCursorPart(HDC dc, HDC memDC, POINT point)
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!dc || !chart || !chart->m_itemData || !m_coordinate) return;
    const RECT& back = m_headerBackRect;
    const int width = back.right - back.left;
    const int height = back.bottom - back.top;
    if (width <= 0 || height <= 0) return;
    // The part as it was before the titles, the overlay labels and the summary were drawn: the
    // chart's memory surface already carries them.
    if (m_headerBack.GetDC()) BitBlt(dc, back.left, back.top, width, height, m_headerBack.GetDC(), 0, 0, SRCCOPY);
    else if (memDC && memDC != dc) BitBlt(dc, back.left, back.top, width, height, memDC, back.left, back.top, SRCCOPY);
    else return;
    m_headerRect = RECT {};
    const bool atCursor = chart->m_crossCursor.m_shown && !chart->m_shownDays.empty();
    PaintHeaderTail(dc, *chart, m_headerTailLeft, atCursor, point);
}

std::wstring CTrendMainGraph::OverlayPriceText(double price, int decimals, int rate)
{
    // Without a divisor there is no price to show.
    if (rate <= 0) return L"---";
    // Negative decimals give a whole number with the fraction cut off.
    if (decimals < 0) return platform::FormatW(L"%d", static_cast<int>(price / rate));
    // Two passes: 2 decimals first build the format %.2f, which then prints 352550 at rate 100 as
    // 3525.50. At most 10 decimals are shown.
    const std::wstring format = platform::FormatW(L"%%.%df", std::min(decimals, 10));
    return platform::FormatW(format.c_str(), price / rate);
}

// Writes name and price for each overlay until one does not fit, and returns the x after the last
// complete label, or x itself when there is none.
int CTrendMainGraph::PaintOverlayLabels(HDC dc, CTrendGraph& chart, int x, const RECT& band, int limit, bool atCursor,
                                        POINT cursor)
{
    const TrendChartModel& model = m_coordinate->m_model;
    if (model.overlays.empty()) return x;
    int column = 0, columns = 1;
    const TrendDay* day = TrendPanesDay(chart, column, columns);
    if (atCursor) {
        // The day under the cursor: its slot of the plot; left of it the first, right of it the last.
        const RECT plot = m_coordinate->GetPlotRect();
        const int days = std::max<int>(static_cast<int>(model.displayedDates.size()), 1);
        // At least 1 px, since the cursor position is divided by it. A plot of 600 px with 3 days
        // has slots of 200, so a cursor 450 px in falls in column 2.
        const int slot = std::max<int>((plot.right - plot.left) / days, 1);
        column = std::clamp<int>((cursor.x - plot.left) / slot, 0, days - 1);
        if (column < static_cast<int>(model.displayedDates.size()))
            if (const TrendDay* under = model.FindDay(model.displayedDates[static_cast<std::size_t>(column)])) day = under;
    }
    if (!day) return x;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    int end = x;
    for (std::size_t i = 0; i < model.overlays.size(); ++i) {
        const Veko::STKPTR& stock = model.overlays[i];
        const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
        const auto found = day->overlays.find(stock);
        const TrendOverlaySeries* series = found == day->overlays.end() ? nullptr : found->second.get();
        // The last close is the default; it also stays when no point matches the cursor's minute.
        double price = series && !series->points.empty() ? series->points.back().Close : 0;
        if (atCursor && series)
            for (const Veko::TrendPoint& point : series->points)
                if (TrendPanesSameMinute(point.DateTime, chart.m_cursorTime)) price = point.Close;
        // Index i + 3 here equals j + 2 in PaintPriceLines, where the main contract takes j = 0,
        // so label and line share a colour. Change both together.
        const COLORREF own = LineColorOfIndex(static_cast<int>(i) + 3);
        const std::wstring name = item ? item->Name : stock.VKCode;
        const int afterName = TrendPanesText(dc, L"[ " + name + L" 价格: ", end, band, limit, own);
        if (afterName < 0) break;
        const std::wstring text = OverlayPriceText(price, item ? item->Deci : 0, item ? item->PriceRate : 0);
        const int afterPrice = TrendPanesText(dc, text, afterName, band, limit,
                                              PriceColor(static_cast<int>(price), series ? series->refPrice : 0));
        if (afterPrice < 0) break;
        const int afterClose = TrendPanesText(dc, L" ]", afterPrice, band, limit, own);
        if (afterClose < 0) break;
        end = afterClose + 4;
    }
    return end;
}

// Several days give their number, a single past day its date, and the latest day an empty caption,
// which the header skips.
std::wstring CTrendMainGraph::DayCaption(const CTrendGraph& chart) const
{
    const int days = static_cast<int>(chart.m_shownDays.size());
    if (days >= 2) return platform::FormatW(L"最近%d日", days);
    const Veko::Utility::VirDate& day = chart.m_chosenDate;
    if (day.IsValid(true) && day.Year > 0 && !(day == chart.m_latestDate))
        return platform::FormatW(L"%u年%02u月%02u日", static_cast<unsigned>(day.Year), static_cast<unsigned>(day.Month),
                                 static_cast<unsigned>(day.Day));
    return {};
}

// Draws the day in layers: delivery line, sticks, the main and overlay series, then the average
// line on top.
void CTrendMainGraph::PaintPriceLines(HDC dc, CTrendGraph& chart)
{
    int column = 0, columns = 1;
    const TrendDay* day = TrendPanesDay(chart, column, columns);
    if (!day) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const TrendChartModel& model = m_coordinate->m_model;
    const RECT& price = m_coordinate->m_priceRect;
    const int width = (model.pricePane.right - model.pricePane.left) / columns;
    // The chart's memory surface has the chart's origin: the panes' rectangles are in its terms.
    const int x0 = price.left + column * width;
    const int y0 = price.top + m_coordinate->m_titleHeight;

    const int mirror = m_coordinate->m_reversed ? model.pricePane.bottom - model.pricePane.top : 0;
    const HGDIOBJ oldPen = SelectObject(dc, ui->pens.axisLine);

    if (day->deliveryLine && ui->themePens.settlement.pen) {
        const TrendDeliveryLine& line = *day->deliveryLine;
        SelectObject(dc, ui->themePens.settlement.pen);
        MoveToEx(dc, x0 + line.x1, y0 + line.y1, nullptr);
        LineTo(dc, x0 + line.x2, y0 + line.y2);
        PaintDeliveryBox(dc, chart, y0 + line.y1, line.price);
    }

    const auto& sticks = day->leadingPoints;
    // The vector may hold more entries than the day has valid points, so the smaller number bounds
    // the loop.
    const int stickCount = std::min<int>(static_cast<int>(sticks.size()), day->count);
    if (stickCount == 1) {
        SetPixel(dc, x0 + sticks[0].x, y0 + sticks[0].y, TrendPanesOnePointColour);
    } else if (stickCount > 1) {
        // The first stick's y is the base line for the rest. A smaller y is higher on the screen,
        // hence the up pen for sticks above it.
        const int level = sticks.front().y;
        for (int i = 0; i < stickCount; ++i) {
            if (!m_span.Holds(x0 + sticks[i].x)) continue;
            SelectObject(dc, sticks[i].y < level ? ui->pens.priceUp : ui->pens.priceDown);
            MoveToEx(dc, x0 + sticks[i].x, y0 + level, nullptr);
            LineTo(dc, x0 + sticks[i].x, y0 + sticks[i].y);
        }
    }

    // A line whose points are all 0 is drawn only for contracts that have a category.
    const int category = GetStockCategory(chart.m_stock);
    bool hasValue = category == 9 || category == 10 || category == 11 || category == 16;
    const std::vector<Veko::STKPTR> stocks = [&] {
        // The main contract comes first, and j == 0 below relies on that for its pen.
        std::vector<Veko::STKPTR> all { chart.m_stock };
        all.insert(all.end(), model.overlays.begin(), model.overlays.end());
        return all;
    }();
    for (std::size_t j = 0; j < stocks.size(); ++j) {
        int count = 0;
        const TrendScreenPoint* points = day->GetSeriesPoints(stocks[j], count);
        if (!points || count < 1) continue;
        // The flag carries over: once one series has a value above 0, later ones are drawn without
        // a scan, and the average line depends on it as well.
        for (int i = 0; i < count && !hasValue; ++i) hasValue = points[i].value > 0;
        if (!hasValue && category == 0) continue;
        HPEN own {};
        if (j == 0) {
            // A theme without the pen draws no main line rather than one in a stray pen.
            const HPEN pen = chart.m_boldTrendLine && ui->themePens.trendLineBold.pen ? ui->themePens.trendLineBold.pen
                                                                                    : ui->themePens.trendLine.pen;
            if (!pen) continue;
            SelectObject(dc, pen);
        } else {
            own = CreatePen(PS_SOLID, 1, LineColorOfIndex(static_cast<int>(j) + 2));
            SelectObject(dc, own);
        }
        TrendPanesPolyline(dc, points, count, x0, y0, mirror, m_span);
        if (own) {
            // GDI does not delete a pen that is still selected, so another takes its place first.
            SelectObject(dc, ui->pens.axisLine);
            DeleteObject(own);
        }
    }

    const int averages = std::min<int>(static_cast<int>(day->averagePoints.size()), day->count);
    if (hasValue && averages >= 2 && HasAveragePriceLine(chart.m_stock) && ui->themePens.averageLine.pen) {
        SelectObject(dc, ui->themePens.averageLine.pen);
        TrendPanesPolyline(dc, day->averagePoints.data(), averages, x0, y0, mirror, m_span);
    }
    SelectObject(dc, oldPen);
}

// A two-line box centred on the delivery line: with text 12 px high and y 100 it runs from 85 to
// 116 and splits at 100.
void CTrendMainGraph::PaintDeliveryBox(HDC dc, CTrendGraph& chart, int y, int value)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const double rate = chart.m_itemData->PriceRate;
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.axisNumber.font);
    const SIZE text = TrendPanesExtent(dc, L"0");
    // In the right margin, from the axis to the chart's edge.
    const RECT& whole = *m_coordinate->GetRect();
    RECT box { whole.right - m_coordinate->m_sideMargin, y - text.cy - 3, whole.right, y + text.cy + 4 };
    FillRect(dc, &box, ui->brushes.separator);
    RECT inside { box.left + 1, box.top + 1, box.right - 1, box.bottom - 1 };
    // Filling a second rectangle 1 px smaller on each side leaves the first fill as a frame.
    FillRect(dc, &inside, ui->brushes.background);
    const std::wstring price =
        rate > 0 ? FormatPrice(value * m_coordinate->m_unitFactor / rate, chart.m_itemData->Deci) : std::wstring(L"---");
    const int middle = (box.top + box.bottom) / 2;
    RECT upper { inside.left, inside.top, inside.right, middle };
    RECT lower { inside.left, middle, inside.right, inside.bottom };
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ui->themePens.settlement.color);
    DrawTextW(dc, L"交割(估)", -1, &upper, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    DrawTextW(dc, price.c_str(), static_cast<int>(price.size()), &lower, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

// Borrows the coordinate just as the price pane does, so it must outlive this element.
CVolumeGraph::CVolumeGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate)
    : CBaseUI(host, parent), m_coordinate(coordinate)
{
}

// Draws the titles, then a vertical bar per point, then the open interest line over the bars.
// Without the contract's record the titles are painted alone.
bool CVolumeGraph::Paint(HDC dc, const RECT*)
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!dc || !chart || !m_coordinate) return true;
    // The chart's memory surface has the chart's origin: the pane's rectangle is in its terms.
    const RECT view = m_coordinate->m_volumeRect;
    const int height = view.bottom - view.top;
    if (height <= 0) return true;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldPen = SelectObject(dc, ui->pens.axisLine);
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.graphTitle.font);
    SetBkMode(dc, TRANSPARENT);
    const bool openInterest = HasOpenInterest(chart->m_stock);
    if (!chart->m_simpleMode) {
        const std::wstring title = L"成交量";
        SIZE size {};
        GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
        RECT box { view.left + 2, view.top + 2, std::min<LONG>(view.left + 2 + size.cx, view.right - 2),
                   view.top + chart->m_coordinate->m_model.titleHeight + 2 };
        // With a title height of 0 the box would be empty, so the measured text height is used
        // instead.
        if (box.bottom <= box.top) box.bottom = box.top + size.cy;
        SetTextColor(dc, ui->themePens.volume.color);
        DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (openInterest) {
            const std::wstring second = L"持仓量";
            GetTextExtentPoint32W(dc, second.c_str(), static_cast<int>(second.size()), &size);
            RECT next { box.right + 10, box.top, std::min<LONG>(box.right + 10 + size.cx + 6, view.right - 2), box.bottom };
            SetTextColor(dc, ui->themePens.openInterest.color);
            DrawTextW(dc, second.c_str(), static_cast<int>(second.size()), &next, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    SelectObject(dc, oldFont);

    int column = 0, columns = 1;
    const TrendDay* day = chart->m_itemData ? TrendPanesDay(*chart, column, columns) : nullptr;
    if (day) {
        const TrendChartModel& model = m_coordinate->m_model;
        const int width = (model.volumePane.right - model.volumePane.left) / columns;
        const int x0 = view.left + column * width;
        const auto& volumes = day->volumePoints;
        const auto& prices = day->pricePoints;
        const int n = std::min<int>(static_cast<int>(volumes.size()), day->count);
        // A rate of 0 is replaced by 1, since the reference price is divided by it.
        const double rate = chart->m_itemData->PriceRate != 0 ? chart->m_itemData->PriceRate : 1.0;
        for (int i = 0; i < n; ++i) {
            if (!m_span.Holds(x0 + volumes[i].x)) continue;
            const int y = volumes[i].y;
            const int top = view.top + y;
            HPEN pen = ui->themePens.volume.pen ? ui->themePens.volume.pen : ui->pens.axisLine;
            // Bars rise from 2 px above the pane's bottom, so one whose top does not reach above
            // that base is left out.
            bool draw = top < view.bottom - 2 && y != height;
            if (m_redGreenBars) {
                // The first bar is compared with the reference price, later ones with the close of
                // the point before.
                const double before = i == 0 ? chart->m_refPrice / rate : prices[static_cast<std::size_t>(i - 1)].close;
                const double now = i < static_cast<int>(prices.size()) ? prices[static_cast<std::size_t>(i)].close : before;
                // An unchanged price, or a missing one, which counts as unchanged, gets the down
                // pen.
                pen = now > before ? ui->pens.priceUp : ui->pens.priceDown;
            } else {
                draw = draw && y != 0;
            }
            if (!draw) continue;
            SelectObject(dc, pen);
            MoveToEx(dc, x0 + volumes[i].x, view.bottom - 2, nullptr);
            LineTo(dc, x0 + volumes[i].x, top);
        }
        const auto& interest = day->openInterestPoints;
        const int m = std::min<int>(static_cast<int>(interest.size()), day->count);
        if (openInterest && m > 0 && ui->themePens.trendLine.pen) {
            SelectObject(dc, ui->themePens.trendLine.pen);
            // The mirror argument is 0: a reversed price pane does not turn the open interest line
            // over.
            TrendPanesPolyline(dc, interest.data(), m, x0, view.top, 0, m_span);
        }
    }
    // The pens selected above belong to the theme; putting the old one back leaves dc as the
    // caller passed it.
    SelectObject(dc, oldPen);
    return true;
}
