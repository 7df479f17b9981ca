/*
 * Turns price and profit samples into a polygon in bitmap pixels and paints it, with grid, labels
 * and markers, into the base class's memory DC. SetData thins the samples and takes their ranges;
 * BuildPoints derives the steps, the margin and then the points, and runs again on every Resize.
 * Draw paints from that state, while DrawCrosshair changes the finished picture and so relies on
 * the kept labels and on lastX and lastY. A profit of 0 must land exactly on y0, because fills,
 * colours and label places are decided by comparing with that line.
 */
#include "options/strategy/graphs/OptionStrategyBlockRect.h"

#include <cmath>

#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

namespace {

constexpr float PayoffFirstLargest = 522.0f;

// A position from a float expression, truncated; far values are held off the int range.
int PayoffTruncated(float value) { return std::isfinite(value) ? static_cast<int>(std::fmax(std::fmin(value, 1e6f), -1e6f)) : 0; }

}  // namespace

COptionStrategyBlockRect::COptionStrategyBlockRect(CWnd* owner) : CStrategyGraph(owner, PayoffFirstLargest, ScaleX(30)) {}

// Spreads the whole price range over the six grid cells. With prices from 2 to 5 the step is 0.5;
// at W 600 and x0 51 a price of 3.5 gives 51 + 1.5 / 3 * 600 = 351. The step must not be 0, which
// BuildPoints checks before it maps anything.
int COptionStrategyBlockRect::MapX(float price) const
{
    const Layout l = GetLayout();
    const float p0 = prices.GetSize() > 0 ? prices[0] : m_lowest;
    return PayoffTruncated(static_cast<float>(l.x0) + (price - p0) / (6 * m_priceStep) * static_cast<float>(l.W));
}

// Four steps up is yt and four steps down is yb. A value of 0 gives a factor of exactly -0.5,
// hence yt + H / 2, the same pixel as y0; FillToLine needs that equality to close its areas.
int COptionStrategyBlockRect::MapY(float value) const
{
    const Layout l = GetLayout();
    return PayoffTruncated(static_cast<float>(l.yt) - (value - 4 * m_valueStep) / (8 * m_valueStep) * static_cast<float>(l.H));
}

void COptionStrategyBlockRect::SetData(const float* P, const float* V, int pricesCount, int profitsCount)
{
    // Tested before the empty case, so counts of 5 and 0 leave the old curve standing instead of
    // clearing it.
    if (pricesCount != profitsCount) return;
    const int n = pricesCount;
    if (n <= 0 || !P || !V) {
        prices.RemoveAll();
        profits.RemoveAll();
        points.RemoveAll();
        breakevens.clear();
        ForgetLabels();
        return;
    }
    m_largest = V[0];
    m_lowest = m_highest = P[0];
    prices.RemoveAll();
    profits.RemoveAll();
    // With 5 samples 0, 2 and 4 stay and both ends are kept; with 6 the last one falls away, and
    // the price range ends at sample 4.
    for (int i = 0; i < n; i += 2) {
        prices.Add(P[i]);
        profits.Add(V[i]);
        m_lowest = std::fmin(m_lowest, P[i]);
        m_highest = std::fmax(m_highest, P[i]);
        m_largest = std::fmax(std::fabs(m_largest), std::fabs(V[i]));
    }
    BuildPoints();
    // Comes after BuildPoints, since the label margin set there moves the plot's left edge.
    currentX = CurrentPriceX();
}

// The polygon starts and ends on the zero line, with the samples between, plus an extra point
// wherever the curve changes sign between two samples. Those extra points and samples of exactly 0
// are the places where one filled area ends and the next begins.
void COptionStrategyBlockRect::BuildPoints()
{
    ForgetLabels();
    if (profits.GetSize() == 0) return;
    points.RemoveAll();
    breakevens.clear();
    m_valueStep = m_largest * 0.25f;
    m_priceStep = (m_highest - m_lowest) / 6;
    // Must precede GetLayout: the margin decides x0 and W, and its own width depends on the value
    // step above.
    m_margin = LabelMargin(2);
    // Without a profit or a price range the samples have no place: the frame alone shows.
    if (m_valueStep == 0 || m_priceStep == 0) return;
    const Layout l = GetLayout();
    const float p0 = prices[0];
    points.Add({ l.x0, l.y0 });
    points.Add({ l.x0, MapY(profits[0]) });
    for (int k = 1; k < profits.GetSize(); ++k) {
        const float a = profits[k - 1], b = profits[k];
        if ((b > 0 && a < 0) || (b < 0 && a > 0)) {
            const float D = (b - a) / (prices[k] - prices[k - 1]);
            // Extends the segment back to p0 and solves for 0. With p0 = 2, a = -1 at 3 and b = 1
            // at 4, D is 2 and the result is 2 - (1 - 2 * 2) / 2 = 3.5.
            const float breakeven = p0 - (b - (prices[k] - p0) * D) / D;
            breakevens[points.Add({ MapX(breakeven), l.y0 })] = breakeven;
        }
        const int added = points.Add({ MapX(prices[k]), MapY(b) });
        // A sample of exactly 0 is its own breakeven. In a run of zeros just the first one counts,
        // as the later ones have a = 0.
        if (b == 0 && a != 0) breakevens[added] = prices[k];
    }
    points.Add({ l.x0 + l.W, l.y0 });
}

std::vector<std::wstring> COptionStrategyBlockRect::ValueLabels() const
{
    std::vector<std::wstring> labels;
    if (points.GetSize() == 0) return labels;
    const Layout l = GetLayout();
    // Measured through ValueAt, the scale the cross-hair reads, and not taken from m_valueStep. R
    // is rounded down, so the two can differ: a span of 205 pixels gives R = 25 and a step of 200
    // / 205 of m_valueStep.
    const double step = ValueAt(l.yb - l.R) - ValueAt(l.yb);
    // Runs from -4 to +3 steps; the top grid line carries the title instead of a number.
    for (int i = 0; i < 8; ++i) labels.push_back(FormatNumber((i - 4) * step));
    return labels;
}

void COptionStrategyBlockRect::DrawValueLabels() const
{
    const Layout l = GetLayout();
    RECT column { 0, 1, l.m, l.h - GraphSY(20) };
    if (QuoteTheme.backgroundBrush) ::FillRect(memoryDC, &column, QuoteTheme.backgroundBrush);
    const int right = l.m - GraphSX(2);
    const std::vector<std::wstring> labels = ValueLabels();
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        const SIZE size = TextSize(labels[static_cast<std::size_t>(i)]);
        // In a graph too low for its text the labels would run into each other, so they are left
        // out.
        if (size.cy >= l.R) continue;
        const int y = l.yb - i * l.R;
        const COLORREF colour = i < 4 ? QuoteTheme.priceFall : i == 4 ? QuoteTheme.priceFlat : QuoteTheme.priceRise;
        PutText(labels[static_cast<std::size_t>(i)], { 0, y - size.cy / 2, right, y - size.cy / 2 + size.cy }, DT_RIGHT | DT_TOP,
                colour);
    }
    const SIZE title = TextSize(L"收益");
    PutText(L"收益", { 0, l.yt - title.cy / 2, right, l.yt - title.cy / 2 + title.cy }, DT_RIGHT | DT_TOP, QuoteTheme.text);
}

// An index that is no breakeven gives an empty rectangle. The test for index <= 0 also protects
// the look at the point before it.
RECT COptionStrategyBlockRect::BreakevenLabelRect(int index) const
{
    const auto found = breakevens.find(index);
    if (found == breakevens.end() || index <= 0 || index >= points.GetSize()) return {};
    const Layout l = GetLayout();
    const int x = points[index].x;
    const int lower = l.yb + 1 - 2 * l.R, upper = l.yb + 1 - 6 * l.R;
    const SIZE size = TextSize(FormatNumber(found->second));
    // Smaller y is higher on the screen, so this means the curve was in profit just before the
    // breakeven.
    const bool above = points[index - 1].y < l.y0;
    const int top = above ? upper - GraphSY(5) - size.cy : lower + GraphSY(5);
    return { x - size.cx / 2, top, x - size.cx / 2 + size.cx, top + size.cy };
}

void COptionStrategyBlockRect::DrawPriceLabels() const
{
    const Layout l = GetLayout();
    RECT band { 0, l.h - GraphSY(20) + 1, l.w, l.h };
    if (QuoteTheme.backgroundBrush) ::FillRect(memoryDC, &band, QuoteTheme.backgroundBrush);
    const int top = l.h - GraphSY(20);
    const int textHeight = TextSize(L"0").cy;
    const int bottom = top + GraphSY(2) + textHeight;
    if (points.GetSize() > 0) {
        // The same price per pixel as in PriceAt, so a label and the cross-hair's reading follow
        // one scale.
        const double perPixel = static_cast<double>(m_highest - m_lowest) / (l.w - GraphSX(13) - l.m);
        for (int j = 0; j < 6; ++j) {
            const std::wstring text = FormatNumber(m_lowest + (j * l.C + 1) * perPixel);
            const int centre = l.m + j * l.C + GraphSX(2);
            const int width = TextSize(text).cx;
            PutText(text, { centre - width / 2, top, centre - width / 2 + width, bottom }, DT_CENTER | DT_BOTTOM, QuoteTheme.text);
        }
    }
    const int right = l.m + 6 * l.C + GraphSX(2);
    PutText(L"价格", { right - TextSize(L"价格").cx, top, right, bottom }, DT_RIGHT | DT_BOTTOM, QuoteTheme.text);
    if (points.GetSize() > 0) PriceBox(FormatNumber(currentPrice), currentX, l.h - GraphSY(20) - GraphSY(3), l.h - GraphSY(5));
}

void COptionStrategyBlockRect::Draw()
{
    const Layout l = GetLayout();
    const Selected pen(memoryDC, QuoteTheme.separatorPen);
    const Selected font(memoryDC, QuoteTheme.smallFont);
    DrawValueLabels();
    for (int i = 0; i <= 8; ++i) {
        // The middle line is the zero line, which DrawCurve draws dotted after the fills.
        if (i == 4) continue;
        const int y = l.yb - i * l.R - (i > 4 ? 1 : 0);
        Line(l.m, y, l.m + l.W + 1, y);
    }
    DrawPriceLabels();
    // Must stand between the labels and DrawCurve: the latter may draw the cross-hair, whose boxes
    // would otherwise be kept as part of the labels.
    KeepLabels();
    for (int j = 1; j <= 6; ++j) Line(l.m + j * l.C + 1, l.yb, l.m + j * l.C + 1, l.yt - 1);
    Line(l.m, l.h - GraphSY(2) - GraphSY(5) - GraphSY(20), l.m, l.yb - l.H);
    DrawCurve();
}

void COptionStrategyBlockRect::DrawCurve()
{
    const Layout l = GetLayout();
    const int count = points.GetSize();
    FillToLine(l.y0, [&](int k) {
        // Point k lies on the zero line, so the point before it tells on which side the area was;
        // if that one is on the line too, the area is flat.
        const int before = points[k - 1].y;
        return before < l.y0 ? QuoteTheme.optionGraphRedBrush : before > l.y0 ? QuoteTheme.optionGraphGreenBrush : QuoteTheme.optionGraphBalanceBrush;
    });
    // Leaves out the first and last points, which only tie the polygon to the zero line.
    if (count > 2) {
        const Selected pen(memoryDC, QuoteTheme.optionGraphOutlinePen);
        ::Polyline(memoryDC, &points[1], count - 2);
    }
    {
        const Selected pen(memoryDC, QuoteTheme.optionGraphDottedPen);
        for (const auto& [index, price] : breakevens) {
            // Every breakeven is a point on the zero line.
            const int x = points[index].x;
            Line(x, l.yb + 1 - 2 * l.R, x, l.yb + 1 - 6 * l.R);
            PutText(FormatNumber(price), BreakevenLabelRect(index), DT_CENTER | DT_TOP, QuoteTheme.optionGraphDottedLine);
        }
        if (l.y0 > 0) Line(l.m, l.y0 - 1, l.w - GraphSX(10), l.y0 - 1);
    }
    // The ground was just refilled, so there is no earlier cross-hair to erase.
    if (crosshairShown) DrawCrosshair(false, lastX, lastY);
    DrawCurrentPriceLine(l.h - GraphSY(5) - GraphSY(2) - GraphSY(20), GraphSY(5) + GraphSY(9));
}

void COptionStrategyBlockRect::DrawCrosshair(bool erasePrevious, int x, int y)
{
    if (points.GetSize() == 0 || !InPlotBox(x, y)) return;
    const Layout l = GetLayout();
    const Selected font(memoryDC, QuoteTheme.smallFont);
    if (!RestoreLabels()) {
        DrawValueLabels();
        DrawPriceLabels();
    }
    PriceBox(FormatNumber(PriceAt(x)), x, l.h - GraphSY(20) - GraphSY(3), l.h - GraphSY(5));
    const std::wstring value = FormatNumber(ValueAt(y));
    const SIZE size = TextSize(value);
    RECT box { l.m - size.cx - GraphSX(2), y - size.cy / 2, l.m - GraphSX(1), y - size.cy / 2 + size.cy };
    if (QuoteTheme.backgroundBrush) ::FillRect(memoryDC, &box, QuoteTheme.backgroundBrush);
    PutText(value, box, DT_CENTER | DT_VCENTER, QuoteTheme.text);
    const int low = l.h - GraphSY(20) - GraphSY(5) - GraphSY(2), high = GraphSY(9) + GraphSY(5);
    if (erasePrevious) {
        // Drawing the same line with the same pen a second time brings the old pixels back. After
        // MouseMove has hidden the cross-hair, lastX and lastY are -1 and these lines fall outside
        // the bitmap.
        XorLine(lastX, low, lastX, high, QuoteTheme.crossHairPen);
        XorLine(l.m, lastY, l.w - GraphSX(13), lastY, QuoteTheme.crossHairPen);
    }
    XorLine(x, low, x, high, QuoteTheme.crossHairPen);
    XorLine(l.m, y, l.w - GraphSX(13), y, QuoteTheme.crossHairPen);
    // Here the exclusive-or runs over the current price's line and changes its colour. The flag
    // makes MouseMove repaint everything, and there that line is drawn after the cross-hair.
    if (x == currentX) repaintNeeded = true;
    lastX = x;
    lastY = y;
}

}  // namespace zrfunc::stgy
