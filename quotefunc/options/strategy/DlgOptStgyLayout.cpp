#include "options/strategy/DlgOptStgyLayout.h"

#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"

namespace zrfunc::stgy {

namespace {

RECT LayoutBox(int x, int y, int width, int height) { return { x, y, x + width, y + height }; }

}  // namespace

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
    if (days < 370) return { FormatText(L"剩余 %d 天", days), days < 10, false };
    return { L"剩余 -- 天", false, false };
}

}  // namespace zrfunc::stgy
