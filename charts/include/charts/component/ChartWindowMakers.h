// The makers through which the chart windows and parts of other parts of the library come into
// the component: each window class, and each service or dialog the component hands out, puts
// its maker here when it is linked in. A maker left empty makes nothing: the provider then gives
// no window of its types, and the start-up skips the step that needs it.
//
// Threads: the makers are set while the library starts (before the component runs) and read on
// any thread; the tables are copied under a lock.
#pragma once

#include <string>

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/core/Handle.h"

namespace Veko {
class STKPTR;
}
namespace Veko::Utility {
class VirDate;
}
namespace Veko::Kernel {
class ContentWindow;
}
namespace Veko::Interface {
class ServiceInterfaceI;
}
class CKLineWindowBaseGraph;
class KLineGraphLayerI;
class TradeLineMgrI;
class CTradeLineRelateWnd;
class CMagnifierI;
class CTickGraph;
class IMagnifierRelateWnd;

namespace zrgraph {

// One window of a class from the page's parameters; null when it cannot be made.
using ChartWindowMaker = Veko::Kernel::ContentWindow* (*)(const Veko::Interface::ContentWindowParams& params);
// The K-line window also takes the type it was asked for.
using KLineWindowMaker = Veko::Kernel::ContentWindow* (*)(const Veko::Interface::ContentWindowParams& params,
                                                          const std::wstring& type);

struct ChartWindowMakers {
    ChartWindowMaker tick { nullptr };         // CWTick, "TickWindow"
    ChartWindowMaker trend { nullptr };        // CWTrend, "TrendChart"
    KLineWindowMaker kline { nullptr };        // CWKLineSingle, "KLineChart"
    ChartWindowMaker itemInfo { nullptr };     // CWItemInfo, "ItemInfo"
    ChartWindowMaker panKouInfo { nullptr };   // CWItemPanKouInfo, "ItemPanKouInfo"
    ChartWindowMaker tradeDetail { nullptr };  // CWItemTradeDetailInfo, "ItemTradeDetail"
    ChartWindowMaker multiStock { nullptr };   // CWMultiStockCombo, the multi-stock types
    ChartWindowMaker pageCombo { nullptr };    // CWWndCombo, the page types
};

// The draw-line order dialog as the instruction provider drives it (a modeless dialog made from
// its template as a child of nothing, owned by the provider).
class DrawOrderDialog {
public:
    virtual ~DrawOrderDialog() = default;
    // The owner window it was told to remember; null when none.
    virtual HWND RememberedOwner() = 0;
    // Centres the dialog on the owner and remembers it.
    virtual void CentreOn(HWND owner) = 0;
    virtual void ShowCloseButton(bool show) = 0;    // "平"
    virtual void ShowReverseButton(bool show) = 0;  // "反"
    virtual void SetQuantityText(const std::wstring& text) = 0;
    // Shows it and brings it to the top.
    virtual void ShowOnTop() = 0;
};

// The history-trend dialog of the time-sharing chart, as a window of the caller.
class HisTrendDialog {
public:
    virtual ~HisTrendDialog() = default;
    // The caption, and the instrument and day it shows; set before it runs.
    virtual void SetTitle(const std::wstring&) {}
    virtual void SetStockDate(const Veko::STKPTR&, const Veko::Utility::VirDate&) {}
    // Runs it modally; its answer.
    virtual INT_PTR DoModal() { return 0; }
};

struct ChartPartMakers {
    // DrawOrderImp: the draw-line order service, "Veko.VekoTools.DrawOrder".
    Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> (*drawOrderService)() { nullptr };
    // CDlgDrawOrder: a new dialog, not yet made a window; null when it cannot be made.
    DrawOrderDialog* (*drawOrderDialog)() { nullptr };
    // CDlgHisTrend, for the time-sharing chart's parent window.
    HisTrendDialog* (*hisTrendDialog)(HWND parent) { nullptr };
    // CKGraphIndex: a graph layer of a K-line window, for graph number `graph` (0 the main one).
    KLineGraphLayerI* (*klineGraphLayer)(CKLineWindowBaseGraph* window, int graph) { nullptr };
    // TradeLineMgr over the K-line adapter that refers to the window.
    TradeLineMgrI* (*klineTradeLines)(CKLineWindowBaseGraph* window) { nullptr };
    // CMagnifier over the K-line adapter that refers to the window.
    CMagnifierI* (*klineMagnifier)(CKLineWindowBaseGraph* window) { nullptr };
    // TradeLineMgr over the tick chart's relate window (borrowed: the chart keeps it).
    TradeLineMgrI* (*tickTradeLines)(CTradeLineRelateWnd* relate) { nullptr };
    // TradeLineMgr over the time-sharing chart itself (borrowed), without a last-price line.
    TradeLineMgrI* (*trendTradeLines)(CTradeLineRelateWnd* relate) { nullptr };
    // CMagnifier over a new CTickMagnifierGraph of the tick chart, which the lens owns.
    CMagnifierI* (*tickMagnifier)(CTickGraph* chart) { nullptr };
    // CMagnifier over the time-sharing chart itself (borrowed); the main graph deletes the lens.
    CMagnifierI* (*trendMagnifier)(IMagnifierRelateWnd* chart) { nullptr };
};

ChartWindowMakers GetChartWindowMakers();
void SetChartWindowMakers(const ChartWindowMakers& makers);
ChartPartMakers GetChartPartMakers();
void SetChartPartMakers(const ChartPartMakers& makers);

}  // namespace zrgraph
