/*
 * Small helpers shared by the chart layers, for turning prices into pixel rows and back, filling
 * and framing rectangles, drawing grid lines, naming cycles, and reaching theme colours and
 * element timers. They keep no state of their own: colours, pens and settings come from the UI
 * property manager, and timers go through the message agent.
 */
#include "charts/layers/ChartDrawUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/element/ChartTables.h"
#include "sdk/ui/ThemeValues.h"

namespace {

// Truncates toward zero; infinities saturate and NaN gives 0.
int ChartDrawUtilsPixel(double v)
{
    // Converting NaN or an out-of-range double to int is undefined in C++, so both are dealt with
    // before the cast.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -32767.0, 32767.0));
}

RECT ChartDrawUtilsNormalized(const RECT& rect)
{
    RECT r = rect;
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) {
        const int top = r.top;
        // A flipped rectangle moves down by one row: top 10 and bottom 5 become 6 and 11, which
        // covers rows 6 to 10. The left and right edges are swapped without a shift.
        r.top = r.bottom + 1;
        r.bottom = top + 1;
    }
    return r;
}

}  // namespace

// Higher prices give smaller rows, and prices outside the range stick to its edges. With a plot
// 100 high, offset 0 and a range of 10 to 20, price 15 gives row 51. When minimum equals maximum
// the product is NaN or the price lies above, so the result is rowOffset + 1.
int PriceToY(const RECT& plot, int rowOffset, double price, double minimum, double maximum)
{
    const double s = (plot.bottom - plot.top) / (maximum - minimum);
    if (price > maximum) return rowOffset + 1;
    if (price < minimum) return rowOffset + 1 + ChartDrawUtilsPixel((maximum - minimum) * s);
    return rowOffset + 1 + ChartDrawUtilsPixel((maximum - price) * s);
}

// Needs top and bottom to differ. With top 0, bottom 100, y 25 and a range of 10 to 20, r is 7.5,
// which gives 17.5, or 12.5 when reversed.
double YToPrice(bool reversed, const POINT& point, double maximum, int top, int bottom, double minimum)
{
    const double r = (bottom - point.y) * (maximum - minimum) / (bottom - top);
    return reversed ? maximum - r : minimum + r;
}

void FillNormalizedRect(HDC dc, const RECT& rect, HBRUSH brush)
{
    const RECT r = ChartDrawUtilsNormalized(rect);
    FillRect(dc, &r, brush);
}

void FrameNormalizedRect(HDC dc, const RECT& rect, HBRUSH brush)
{
    const RECT r = ChartDrawUtilsNormalized(rect);
    FrameRect(dc, &r, brush);
}

void DrawGridLine(HDC dc, int x1, int y1, int x2, int y2)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    // Straight lines are set pixel by pixel in the separator colour and leave out the larger end
    // coordinate, whichever way they run; two equal points draw nothing. Slanted lines use the
    // dotted pen.
    if (x1 == x2 || y1 == y2) {
        const COLORREF colour = ui->colors.separator;
        if (x1 == x2)
            for (int y = std::min(y1, y2); y < std::max(y1, y2); ++y) SetPixel(dc, x1, y, colour);
        else
            for (int x = std::min(x1, x2); x < std::max(x1, x2); ++x) SetPixel(dc, x, y1, colour);
        return;
    }
    HGDIOBJ old = SelectObject(dc, ui->pens.axisDotted);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
}

void ClearMenu(HMENU menu)
{
    // Goes from the last item to the first because a deletion moves up the items behind it. A
    // failed count of -1 starts the loop below zero, so nothing runs.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
}

void GetCycleDisplayNames(std::vector<std::wstring>& names)
{
    names.clear();
    for (const CycleNamePair& row : CycleShortNames) names.emplace_back(row.name);
}

// An unknown name gives an empty string.
std::wstring CycleDisplayNameToType(const std::wstring& displayName)
{
    for (const CycleNamePair& row : CycleShortNames)
        if (displayName == row.name) return row.cycle;
    return {};
}

std::wstring CycleTypeToDisplayName(const std::wstring& dataType) { return FindCycleShortName(dataType); }

int GetThemeColorByName(const std::wstring& name)
{
    COLORREF colour = 0;
    // A colour leaves the high byte of a COLORREF at zero, so -1 cannot be mistaken for one.
    if (!GetThemeColor(colour, name)) return -1;
    return static_cast<int>(colour);
}

// The process-wide flag that holds the setting; the user's stored option stays as it is.
void ResetKLineMouseMove() { GetUIPropertyMgr()->settings.mouseMoveKLine = false; }

UINT SetElementTimer(UINT timerId, CBaseUI* element, UINT elapse)
{
    return GetWndMsgAgent()->SetElementTimer(timerId, element, elapse);
}

int KillElementTimer(UINT timerId, CBaseUI* element) { return GetWndMsgAgent()->KillElementTimer(timerId, element); }
