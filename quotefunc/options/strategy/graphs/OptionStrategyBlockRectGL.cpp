/*
 * Computes a chance per pixel column and paints the curve as areas coloured by the strategy's
 * profit or loss. SetData runs ComputeAreas, ComputeProbabilities and BuildPoints in that order,
 * since the points need both the interval ends and the chances. Areas and columns are laid out for
 * the plot width at that moment, so the graph must have been given its size by Resize first. Drops
 * to a base line separate the areas, and the same test for that line later closes the fills and
 * keeps the drops out of the outline.
 */
#include "options/strategy/graphs/OptionStrategyBlockRectGL.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <vector>

#include "options/strategy/common/InstrumentFunctions.h"
#include "platform/format.h"
#include "sdk/quote/OptionFormulas.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

namespace {

constexpr float ProbabilityFirstLargest = 522.0f;
constexpr int ProbabilityFirstMargin = 30;
constexpr double ProbabilityDaysPerYear = 365;

// The limits form a band round 0 that counts as flat, which absorbs rounding noise in the profits.
int AreaKindOf(float value, double above, double below)
{
    if (value > above) return 0;
    if (value < below) return 1;
    return 2;
}

Veko::Utility::VirDate ProbabilityLocalToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return Veko::Utility::VirDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

COptionStrategyBlockRectGL::COptionStrategyBlockRectGL(CWnd* owner) : CStrategyGraph(owner, ProbabilityFirstLargest, ProbabilityFirstMargin) {}

// Lies a little below yb, where a chance of 0 is drawn. Curve points therefore stay off this line,
// and a point found on it is one of the drops BuildPoints put in.
int COptionStrategyBlockRectGL::BaseLine() const { return GetLayout().yb + GraphSY(3); }

// On the day of expiry 0 days count as 1, so the time handed to the formula is 1 / 365 and not 0.
// An expiry 73 days ahead gives 0.2.
double COptionStrategyBlockRectGL::YearsToExpiry() const
{
    int days = DayCount(ProbabilityLocalToday(), expiry);
    if (days == 0) days = 1;
    return days / ProbabilityDaysPerYear;
}

void COptionStrategyBlockRectGL::SetData(const float* P, const float* V, int pricesCount, int profitsCount,
                                         const ContractKey* key, double volatility)
{
    // Unlike the payoff graph, this tests for empty input before comparing the lengths: counts of
    // 5 and 0 clear the curve here.
    if (pricesCount <= 0 || profitsCount <= 0 || !P || !V) {
        prices.RemoveAll();
        profits.RemoveAll();
        points.RemoveAll();
        probabilities.RemoveAll();
        ForgetLabels();
        return;
    }
    if (pricesCount != profitsCount) return;
    m_lowest = m_highest = P[0];
    prices.RemoveAll();
    profits.RemoveAll();
    probabilities.RemoveAll();
    for (int i = 0; i < pricesCount; i += 2) {
        prices.Add(P[i]);
        profits.Add(V[i]);
        m_lowest = std::fmin(m_lowest, P[i]);
        m_highest = std::fmax(m_highest, P[i]);
    }
    ComputeAreas();
    instrument = key ? *key : ContractKey();
    ComputeProbabilities(volatility);
    BuildPoints();
}

// Splits the plot at each change of sign and at each sample that reaches 0. An interval takes its
// kind from the sample before its end. Needs at least one sample, which SetData has checked.
void COptionStrategyBlockRectGL::ComputeAreas()
{
    areas.RemoveAll();
    const Layout l = GetLayout();
    const double priceStep = (m_highest - m_lowest) / 6.0;
    const float p0 = prices[0];
    // An x outside the plot would never be reached by the columns and would block the areas
    // after it: it is held inside.
    const auto place = [&](double x) {
        if (!std::isfinite(x)) return l.x0;
        return static_cast<int>(std::clamp(x, static_cast<double>(l.x0), static_cast<double>(l.x0 + l.W)));
    };
    for (int k = 1; k < profits.GetSize(); ++k) {
        const float a = profits[k - 1], b = profits[k];
        if (!((b > 0 && a < 0) || (b < 0 && a > 0) || (b == 0 && a != 0))) continue;
        const float D = (b - a) / (prices[k] - prices[k - 1]);
        // b / D is how far the zero lies before price k. With a = -1 at 3 and b = 1 at 4, D is 2
        // and the zero is at 4 - 0.5 = 3.5. For b = 0 it is the sample itself.
        const double x = priceStep == 0 ? l.x0 : l.x0 + (prices[k] - b / D - p0) / (6 * priceStep) * l.W;
        areas.Add({ place(x), AreaKindOf(a, 1e-9, -1e-9) });
    }
    // The last interval has no crossing to end it and closes at the right edge, with the kind of
    // the last profit: -0.000005 is flat, -0.00002 a loss.
    areas.Add({ l.x0 + l.W, AreaKindOf(profits[profits.GetSize() - 1], 0.000001, -0.00001) });
}

void COptionStrategyBlockRectGL::ComputeProbabilities(double volatility)
{
    const Veko::OptionInfo info = ReadOptionInfo(instrument);
    // Without valid option data the expiry from an earlier call stays in use.
    if (IsValidOptionInfo(info)) expiry = info.ExerciseEndDate();
    sigma = volatility;
    const double T = YearsToExpiry();
    const double S = GetUnderlyingPrice(instrument);
    // Before the first Resize the width is not positive: no column is computed, m_largest stays 0
    // and BuildPoints stops at the bare frame.
    const int n = GetPlotWidth();
    m_largest = 0;
    const double step = n > 0 ? (m_highest - m_lowest) / static_cast<double>(n) : 0;
    for (int i = 0; i < n; ++i) {
        // With prices from 2 to 5 over 600 columns the step is 0.005; column 300 stands for 3.5
        // and its band runs from 3.5 to 3.5005.
        const double r = m_lowest + i * step;
        const double p = Veko::PriceRangeProbability(S, r + step / 10, r, sigma, Rate, T);
        m_largest = std::fmax(m_largest, static_cast<float>(p));
        probabilities.Add(p);
    }
}

// The band goes from just above 0 up to the price. Underlying price and date are read anew on each
// call, while the curve keeps the values of the last SetData.
double COptionStrategyBlockRectGL::ProbabilityBelow(double price) const
{
    return Veko::PriceRangeProbability(GetUnderlyingPrice(instrument), price, 0.00001, sigma, Rate, YearsToExpiry());
}

void COptionStrategyBlockRectGL::BuildPoints()
{
    ForgetLabels();
    points.RemoveAll();
    // Eight steps make up the largest chance, so the highest column reaches yt and a chance of 0
    // lies on yb.
    m_valueStep = m_largest * 0.125f;
    m_priceStep = (m_highest - m_lowest) / 6;
    m_margin = labels ? LabelMargin(GraphSX(2)) : static_cast<int>(TextSize(L"-0.000").cx);
    const float top = 8 * m_valueStep;
    // All chances 0 leave the scale without a height: the frame alone shows.
    if (top == 0 || probabilities.GetSize() == 0) return;
    const Layout l = GetLayout();
    const int base = BaseLine();
    points.Add({ l.x0, base });
    // A working copy, used up from the left while the columns advance; the areas themselves are
    // still needed by DrawCurve to find the colours.
    std::deque<PriceProfitArea> work(areas.GetData(), areas.GetData() + areas.GetSize());
    for (int i = 0; i < probabilities.GetSize(); ++i) {
        const int x = l.x0 + i;
        // The drop goes in before the column's own curve point: the area to the left ends on the
        // base line and the next one rises from it at the same x.
        if (!work.empty() && work.front().x == x) {
            points.Add({ x, base });
            work.pop_front();
        }
        const double y = l.yt + (top - probabilities[i]) / top * l.H;
        points.Add({ x, static_cast<int>(std::clamp(y, -1e6, 1e6)) });
    }
    // The last area ends at x0 + W, one past the last column: with x0 = 51 and W = 600 the loop
    // ends at 650 and this drop stands at 651.
    if (work.size() == 1) points.Add({ work.front().x, base });
}

void COptionStrategyBlockRectGL::DrawValueColumn() const
{
    const Layout l = GetLayout();
    RECT column { 0, 1, l.m, l.h - GraphSY(20) };
    if (QuoteTheme.backgroundBrush) ::FillRect(memoryDC, &column, QuoteTheme.backgroundBrush);
    const SIZE title = TextSize(L"概率");
    const int right = l.m - GraphSX(2);
    PutText(L"概率", { 0, l.yt - title.cy / 2, right, l.yt - title.cy / 2 + title.cy }, DT_RIGHT | DT_TOP, QuoteTheme.text);
}

void COptionStrategyBlockRectGL::DrawPriceLabels() const
{
    if (points.GetSize() == 0) return;
    const Layout l = GetLayout();
    RECT band { 0, l.h - GraphSY(20) + 1, l.w, l.h };
    if (QuoteTheme.backgroundBrush) ::FillRect(memoryDC, &band, QuoteTheme.backgroundBrush);
    // Without labels the band is still cleared, but no text or price box is drawn.
    if (!labels) return;
    const int top = l.h - GraphSY(20) + GraphSY(2);
    const int bottom = top + GraphSY(2) + TextSize(L"0").cy;
    const double perPixel = static_cast<double>(m_highest - m_lowest) / (l.w - GraphSX(13) - l.m);
    for (int j = 0; j < 6; ++j) {
        const std::wstring text = FormatNumber(m_lowest + (j * l.C + 1) * perPixel);
        const int centre = l.m + j * l.C + GraphSX(2);
        const int width = TextSize(text).cx;
        PutText(text, { centre - width / 2, top, centre - width / 2 + width, bottom }, DT_CENTER | DT_TOP, QuoteTheme.text);
    }
    const int right = l.m + 6 * l.C + GraphSX(2);
    PutText(L"价格", { right - TextSize(L"价格").cx, top, right, bottom }, DT_RIGHT | DT_TOP, QuoteTheme.text);
    PriceBox(FormatNumber(currentPrice), currentX, l.h - GraphSY(20) + 1, l.h - 1);
}

void COptionStrategyBlockRectGL::Draw()
{
    const Layout l = GetLayout();
    // The price box below the plot stands where the line will: not where it stood last time.
    if (prices.GetSize() > 0) currentX = CurrentPriceX();
    const Selected pen(memoryDC, QuoteTheme.separatorPen);
    const Selected font(memoryDC, QuoteTheme.smallFont);
    DrawValueColumn();
    Line(l.m, l.yt - GraphSY(5) - 1, l.m + l.W + 1, l.yt - GraphSY(5) - 1);
    DrawPriceLabels();
    // The copy is taken before the frame lines, which lie just outside the two label areas, so
    // restoring the labels does not wipe them.
    KeepLabels();
    Line(l.m + l.W + 1, l.h - GraphSY(20) - 1, l.m + l.W + 1, l.yt - GraphSY(5) - 1);
    Line(l.m, l.h - GraphSY(20), l.m + l.W + 1, l.h - GraphSY(20));
    Line(l.m, l.h - GraphSY(20), l.m, l.yt - GraphSY(5));
    DrawCurve();
}

void COptionStrategyBlockRectGL::DrawCurve()
{
    const Layout l = GetLayout();
    const int base = BaseLine();
    const int count = points.GetSize();
    // Each fill ends at a drop, and the area ending at the same x supplies its colour. A drop
    // without a matching area gets the balance brush.
    FillToLine(base, [&](int k) {
        int kind = -1;
        for (int a = 0; a < areas.GetSize(); ++a)
            if (areas[a].x == points[k].x) kind = areas[a].kind;
        return kind == 0 ? QuoteTheme.optionGraphRedBrush : kind == 1 ? QuoteTheme.optionGraphGreenBrush : QuoteTheme.optionGraphBalanceBrush;
    });
    // The curve runs straight over the drops to the base line.
    std::vector<POINT> curve;
    // Leaves out the first and last points, and the test below leaves out the drops between the
    // areas.
    for (int k = 1; k <= count - 2; ++k)
        if (points[k].y != base) curve.push_back(points[k]);
    if (curve.size() > 1) {
        const Selected pen(memoryDC, QuoteTheme.optionGraphOutlinePen);
        ::Polyline(memoryDC, curve.data(), static_cast<int>(curve.size()));
    }
    if (crosshairShown) DrawCrosshair(false, lastX, lastY);
    DrawCurrentPriceLine(l.h - GraphSY(20), 2 * GraphSY(5));
}

void COptionStrategyBlockRectGL::DrawCrosshair(bool erasePrevious, int x, int y)
{
    if (points.GetSize() == 0 || !InPlotBox(x, y)) return;
    const Layout l = GetLayout();
    const Selected font(memoryDC, QuoteTheme.smallFont);
    if (!RestoreLabels()) {
        DrawValueColumn();
        DrawPriceLabels();
    }
    PriceBox(FormatNumber(PriceAt(x)), x, l.h - GraphSY(20) + 1, l.h - 1);
    const double below = ProbabilityBelow(PriceAt(x));
    // The right figure is the remainder to 1, so a chance of 0.3725 shows as 37.25% and 62.75%.
    const std::wstring left = platform::FormatW(L"%.2f%%", below * 100), right = platform::FormatW(L"%.2f%%", (1 - below) * 100);
    const SIZE leftSize = TextSize(left), rightSize = TextSize(right);
    const int top = 2 * GraphSY(5);
    PutText(left, { x - leftSize.cx - GraphSX(3), top, x, top + GraphSY(2) + leftSize.cy }, DT_CENTER | DT_VCENTER, QuoteTheme.text);
    PutText(right, { x, top, x + rightSize.cx + GraphSX(4), top + GraphSY(2) + rightSize.cy }, DT_CENTER | DT_VCENTER,
            QuoteTheme.text);
    if (erasePrevious) XorLine(lastX, l.h - GraphSY(20), lastX, 2 * GraphSY(5), QuoteTheme.optionGraphSolidPen);
    XorLine(x, l.h - GraphSY(20), x, 2 * GraphSY(5), QuoteTheme.optionGraphSolidPen);
    // On the current price's column the exclusive-or would discolour its line, so MouseMove is
    // asked for a full repaint.
    if (x == currentX) repaintNeeded = true;
    lastX = x;
    lastY = y;
}

}  // namespace zrfunc::stgy
