// What the trade lines and the magnifier are told about the time-sharing chart, and the price
// pick inside the open lens. Prices handed out carry the shown unit factor.
#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "charts/component/ChartHelpers.h"
#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/Magnifier.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"

namespace trend_graph_relate_detail {

// Beyond this distance from every row a click is outside the lens.

bool RelateScaled(double factor) { return std::fabs(factor - 1.0) > 1e-8; }

}  // namespace trend_graph_relate_detail

int CTrendGraph::GetTopOffset() { return m_coordinate ? m_coordinate->m_titleHeight : 0; }

void CTrendGraph::GetPriceArea(RECT* rect)
{
    if (rect) *rect = MainArea();
}

// Converts in two steps, from chart to host window and from host window to screen. Without a host
// window the result stays in host coordinates.
void CTrendGraph::GetMainRectOnScreen(RECT* rect)
{
    if (!rect) return;
    *rect = MainArea();
    // MainArea is measured from the chart's corner, so the chart's place in the host is added
    // first: an area starting at 10,20 in a chart at 100,50 starts at 110,70.
    OffsetRect(rect, m_rect.left, m_rect.top);
    if (const HWND host = GetHostWindow()) MapWindowPoints(host, HWND(), reinterpret_cast<POINT*>(rect), 2);
}

HWND CTrendGraph::GetHwnd() { return GetHostWindow(); }

// Reads the number back out of the label shown at the cursor and applies the unit factor. "12.50"
// with a factor of 2 gives "25", since %g drops trailing zeros.
void CTrendGraph::GetCursorPriceText(std::wstring& text)
{
    const wchar_t* begin = m_priceLabelText.c_str();
    wchar_t* end = nullptr;
    double value = std::wcstod(begin, &end);
    // When wcstod consumes nothing the label has no leading number, and the caller gets an empty
    // text instead of a zero price. Text after the number is ignored.
    if (end == begin) {
        text.clear();
        return;
    }
    const double factor = GetPriceFactor();
    if (trend_graph_relate_detail::RelateScaled(factor)) value *= factor;
    text = platform::FormatW(L"%g", value);
}

std::shared_ptr<Veko::BaseItemData> CTrendGraph::GetStockInfo() { return m_itemData; }

Veko::STKPTR CTrendGraph::GetStockKey() { return m_stock; }

// Falls back to 1.0, the neutral factor, so callers can multiply without testing for the
// coordinate graph.
double CTrendGraph::GetPriceFactor() { return m_coordinate ? m_coordinate->m_unitFactor : 1.0; }

void CTrendGraph::CloseMagnifier()
{
    if (m_mainGraph && m_mainGraph->m_magnifier) m_mainGraph->m_magnifier->Close();
}

// Finds the x of the last price point of the last shown day, or 0 when there is none. The days
// share the width equally and a point's x counts from its own day's strip. With a price area from
// 50 to 650 and three days, each strip is 200 wide; a last point at 120 gives 50 + 400 + 120 =
// 570.
int CTrendGraph::GetLabelSideX()
{
    if (!m_coordinate || m_shownDays.empty()) return 0;
    const TrendDay* day = m_coordinate->m_model.FindDay(m_shownDays.back());
    if (!day) return 0;
    // The smaller of the two counts is used so that count - 1 is a valid index into pricePoints.
    const int count = std::min(day->count, static_cast<int>(day->pricePoints.size()));
    if (count < 1) return 0;
    const RECT& main = m_coordinate->m_priceRect;
    const int days = static_cast<int>(m_shownDays.size());
    const double width = static_cast<double>(main.right - main.left) / days;
    return static_cast<int>(main.left + width * (days - 1) + day->pricePoints[static_cast<std::size_t>(count - 1)].x);
}

void CTrendGraph::GetAxisLabelRect(RECT* rect)
{
    if (!rect) return;
    *rect = m_localRect;
    // The label strip is the rightmost m_sideMargin pixels of the chart, and has zero width while
    // there is no coordinate graph.
    rect->left = rect->right - (m_coordinate ? m_coordinate->m_sideMargin : 0);
}

// Expects y in chart coordinates and returns a price with the unit factor already applied. Zero is
// the answer when no price can be worked out, including for a PriceRate of zero or less, which
// cannot be divided by.
double CTrendGraph::PriceAtY(int y)
{
    if (!m_coordinate || !m_itemData || m_itemData->PriceRate <= 0) return 0;
    // The model counts y from the top of the price area, so the title height and the area's own
    // top come off first.
    const int stored = m_coordinate->m_model.PriceAtY(y - m_coordinate->m_titleHeight - m_coordinate->m_priceRect.top,
                                                      IsCoordinateReversed());
    // Model prices are integers scaled by PriceRate: 12345 at a rate of 100 is 123.45. The cast
    // keeps the division from dropping the decimals.
    double price = stored / static_cast<double>(m_itemData->PriceRate);
    const double factor = GetPriceFactor();
    if (trend_graph_relate_detail::RelateScaled(factor)) price *= factor;
    return price;
}

// Prices the magnifier's own point rather than the mouse position, then snaps to the contract's
// tick. OnPick uses the result as the price of the centre row.
double CTrendGraph::GetMagnifierPrice()
{
    CMagnifierI* magnifier = m_mainGraph ? m_mainGraph->m_magnifier : nullptr;
    if (!magnifier) return 0;
    double price = PriceAtY(magnifier->GetPoint().y);
    const double tick = zrgraph::GetContractPriceTick(m_stock);
    // A zero or tiny tick gives no grid to round to, so the price is left unrounded.
    if (tick > 1e-8) zrgraph::RoundToTick(price, tick);
    return price;
}

void CTrendGraph::GetChartRect(RECT* rect)
{
    if (rect) *rect = m_localRect;
}

void CTrendGraph::GetMainElementRect(RECT* rect)
{
    if (!rect) return;
    *rect = m_mainGraph ? *m_mainGraph->GetRect() : RECT {};
}

HDC CTrendGraph::GetViewDC() { return m_coordinate ? m_coordinate->m_cacheDC : HDC(); }

COLORREF CTrendGraph::GetGridColor() { return GetUIPropertyMgr()->colors.axisLine; }

COLORREF CTrendGraph::GetBkColor() { return GetUIPropertyMgr()->colors.background; }

// Turns a click in the open lens into a price and hands it on. A click that misses the rows
// cancels the whole drawing instead.
void CTrendGraph::OnPick(POINT point)
{
    using namespace trend_graph_relate_detail;
    CMagnifierI* magnifier = m_mainGraph ? m_mainGraph->m_magnifier : nullptr;
    if (!m_itemData || !magnifier || !magnifier->IsActive()) return;
    const double centre = GetMagnifierPrice();
    const int step = m_rowStep;
    const double tick = zrgraph::GetContractPriceTick(m_stock);
    const int centreY = magnifier->GetPoint().y;

    // Seven rows around the centre, the highest price on top; the upper row wins a tie.
    int chosen = 0;
    // The offset in chosen counts rows from the centre, negative above it and positive below.
    const bool found = NearestMagnifierRow(centreY, step, point.y, chosen);
    TradeLineMgrI* lines = m_mainGraph->m_tradeLines;
    const HWND host = GetHostWindow();
    if (!found) {
        zrgraph::ShowFlushMsgBox(L"请在放大镜内进行此操作。");
        zrgraph::EndDrawLineOrder(true);
        if (lines) lines->SelectLine();
        // Frees the pointer, which CTrendMainGraph::OnRButtonUp confines to the price area.
        ClipCursor(nullptr);
        if (host) SetFocus(host);
        magnifier->Close();
        return;
    }
    // Rows lie one tick apart. With a centre of 100 and a tick of 0.5, row 2 is 99 and row -3 is
    // 101.5. A tick that is not finite counts as 0, so each row then gives the centre price.
    double price = centre - chosen * (std::isfinite(tick) ? tick : 0);
    if (tick > 1e-8) zrgraph::RoundToTick(price, tick);

    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Without quote data for the product nothing is handed on and the lens stays open.
    if (!quotes || !quotes->GetItemData(m_stock)) return;
    // The price already contains the unit factor through PriceAtY; the factor goes along as a
    // separate argument.
    HandOnPickedPrice(lines, price, GetPriceFactor());
    if (host) SetFocus(host);
    magnifier->Close();
    m_mainGraph->Invalidate();
}
