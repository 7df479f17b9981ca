/*
 * Turns a client size and a few flags into child rectangles, and quote figures into header texts
 * with colours. The rectangles are chained: the top block's bottom fixes the order list, whose
 * bottom fixes the graphs, the analysis box and the order strip, so a change near the top moves
 * nearly all that follows. The header functions replace a missing figure with a placeholder, so
 * callers can paint the result as it is.
 */
#include "options/strategy/DlgOptStgyLayout.h"

#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"

namespace zrfunc::stgy {

namespace {

RECT LayoutBox(int x, int y, int width, int height) { return { x, y, x + width, y + height }; }

}  // namespace

// At 96 DPI with height 700 and the system catalogue, the top block runs from 31 to 365, the order
// list from 366 to 523 and the analysis box from 553 to 699.
StrategyDialogLayout LayOutStrategyDialog(const StrategyDialogLayoutInput& in)
{
    StrategyDialogLayout l {};
    const int cx = in.width, cy = in.height, W = ScaleX(298);
    l.underlying = LayoutBox(ScaleX(5), ScaleY(5), ScaleX(120), ScaleY(23));
    l.month = LayoutBox(ScaleX(131), ScaleY(5), ScaleX(145), ScaleY(23));
    l.filterButton = LayoutBox(cx - ScaleX(5) - ScaleX(88) - W, ScaleY(5), ScaleX(70), ScaleY(20));
    l.deleteButton = LayoutBox(ScaleX(210), ScaleY(35), ScaleX(80), ScaleY(20));
    int blockBottom = 0;
    if (in.catalogueExists) {
        const int top = in.savedStrategiesChosen ? ScaleY(60) : ScaleY(31);
        const int height = (cy - top) / 2;
        l.topBlock = LayoutBox(ScaleX(201), top, cx - ScaleX(500), height);
        blockBottom = top + height;
    }
    const int y0 = blockBottom + static_cast<int>(GetDpiScaleY());
    const int orderHeight = (cy - ScaleY(20) - y0) / 2;
    l.orderList = LayoutBox(ScaleX(201), y0, cx - ScaleX(500), orderHeight);
    int y = y0 + orderHeight;
    const int graph = (y - ScaleY(90)) / 2;
    l.payoffHost = LayoutBox(cx - W, ScaleY(60), W, graph);
    // The height is the remainder down to y, so the pixel lost by halving lands here: with y 523
    // the payoff graph gets 216 and this one 217.
    l.probabilityHost = LayoutBox(cx - W, graph + ScaleY(90), W, y - ScaleY(90) - graph);
    l.analysisBox = LayoutBox(cx - W, y + ScaleY(30), W, cy - ScaleY(31) - y);
    l.catalogue = LayoutBox(0, ScaleY(31), ScaleX(200), cy - ScaleY(33));
    l.volatilityStrip = LayoutBox(cx - W, 0, W, ScaleY(30));
    l.orderStrip = LayoutBox(ScaleX(201), y, cx - ScaleX(499), ScaleY(30));
    if (in.orderStripExists) y += ScaleY(30);
    l.queryWindow = LayoutBox(ScaleX(201), y, cx - ScaleX(500), cy - y);
    return l;
}

DaysText MakeDaysText(bool known, int days)
{
    // A month without an expiry date would count from an all-zero date: about -739,000 days in
    // the rise colour. It shows no count instead.
    if (!known) return { L"剩余 -- 天", false, true };
    // Nine days or fewer, negative counts included, take the rise colour.
    if (days < 370) return { FormatText(L"剩余 %d 天", days), days < 10, false };
    return { L"剩余 -- 天", false, false };
}

std::vector<HeaderItem> StrategyHeaderItems(const HeaderQuote& q)
{
    const bool rated = q.known && q.priceRate > 0;
    const bool priced = rated && q.last > 0;
    const bool changed = priced && q.previousSettlement > 0;
    HeaderColour rise = HeaderColour::Flat;
    if (q.last > q.previousSettlement) rise = HeaderColour::Rise;
    if (q.last < q.previousSettlement) rise = HeaderColour::Fall;
    // The value is formatted before `ok` is looked at, so a zero rate is divided by in floating
    // point and the result is then dropped for "--".
    const auto item = [](const wchar_t* label, bool ok, std::wstring value, HeaderColour colour) {
        return ok ? HeaderItem { label, std::move(value), colour } : HeaderItem { label, L"--", HeaderColour::Text };
    };
    const double rate = q.priceRate;
    std::vector<HeaderItem> items;
    items.push_back({ L"标的名称:", q.known ? q.name : std::wstring(L"--"), HeaderColour::Text });
    // The inner call builds the format itself: with 2 decimals it gives "%.2lf".
    items.push_back(item(L"最新价:", priced, FormatText(FormatText(L"%%.%dlf", q.decimals).c_str(), q.last / rate), rise));
    items.push_back(item(L"涨跌:", changed, FormatText(L"%.03lf", (q.last - q.previousSettlement) / rate), rise));
    // For 10500 against a settlement of 10000 this is 5, shown as "5.00%"; the price rate cancels
    // out.
    const double percent = changed ? (q.last - q.previousSettlement) * 100.0 / q.previousSettlement : 0;
    items.push_back(item(L"幅度:", changed, FormatText(L"%.02lf%%", percent), rise));
    // A unit of 0 would divide by zero: the volume then shows as it is.
    const double unit = q.volumeUnit > 0 ? q.volumeUnit : 1;
    items.push_back(item(L"成交量:", rated, FormatText(L"%.0lf", q.volume / unit), HeaderColour::Text));
    const bool holdings = q.groupFlag == 100 || q.groupFlag == 101 || q.groupFlag == 102 || q.groupFlag == 110 || q.groupFlag == 112;
    items.push_back(item(holdings ? L"持仓:" : L"金额:", rated, FormatText(L"%.0lf", holdings ? q.openInterest : q.amount),
                         HeaderColour::Text));
    return items;
}

}  // namespace zrfunc::stgy
