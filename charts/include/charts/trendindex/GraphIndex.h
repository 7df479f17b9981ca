// The indicator graphs of the time-sharing chart. CGraph is the base of an indicator graph drawn
// inside a chart element; CGraphIndex is one indicator pane below the volume pane: the output
// lines of its indicator over the chart's minute bars, a value scale with grid dots, a title
// strip with two image buttons, the indicator's name, parameters and current values, click
// selection of a line, and the drawing tools' view. Plain objects that the sub-index graph
// calls on the user-interface thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/common/CoordTrans.h"
#include "charts/common/LineKitMouseCapture.h"
#include "charts/common/ChartRecords.h"
#include "charts/layers/FormulaOutputRenderer.h"
#include "charts/layers/SubStockItem.h"
#include "platform/wingdi.h"
#include "platform/winmenu.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/ItemData.h"

class CGraphContext;
class CToolTip;
namespace Veko::Interface {
class ChartViewI;
}

// A mouse operation of a layer answers this when one of its title buttons took the event.
inline constexpr int TitleButtonTook = 0x10001;

// A clickable item of the title strip: its rectangle (relative to the strip) and the selection
// it makes.
struct TitleItem {
    RECT rect {};
    ChartSelection selection;
};

class CGraph {
public:
    CGraph();
    // The virtual operations, in this order.
    virtual ~CGraph();
    virtual void Init();
    virtual void Reserved2();
    virtual bool RefreshKey(int a, int b);
    virtual void Draw(HDC dc, void* chartState, int flags);
    virtual void DrawTitle(HDC dc, int a, int b);
    virtual void DrawDrawings(HDC dc, int a);
    virtual bool CalcRange();
    virtual int HitTestButtons(int a, POINT point);
    virtual bool Contains(int a, POINT point);
    virtual int OnClick(int a, POINT point);
    virtual int Reserved11();
    virtual int Reserved12();
    virtual int Reserved13();
    virtual int Reserved14();
    // The caller's list gains {"Identity": ...} per entry added.
    virtual bool BuildMenu(HMENU menu, UINT firstId, std::vector<Json::Value>& items);
    virtual bool OnMenuCommand(const Json::Value& item, int a);
    virtual bool SetRange(int firstIndex, int positionCount, int visibleCount, double barWidth, double barGap);
    virtual bool HitTest(POINT point, ChartSelection& selection);
    virtual void SetRect(int left, int top, int right, int bottom);

    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;

    CGraphContext* GetContext() const { return m_context.get(); }

    std::unique_ptr<CGraphContext> m_context;
    std::wstring m_indicatorName;
    std::unique_ptr<CToolTip> m_toolTip;
    int m_graphNumber { 0 };
    RECT m_wholeRect {};
    RECT m_areaRect {};
    RECT m_plotRect {};
    RECT m_titleRect {};
    int m_titleHeight { 0 };
    int m_leftScale { 0 };
    int m_rightScale { 0 };
    int m_rightScaleWidth { 0 };
    int m_leftScaleWidth { 0 };
    int m_topMargin { 0 };
    int m_bottomMargin { 10 };
    int m_firstIndex { -1 };
    int m_positionCount { 0 };
    int m_visibleCount { 0 };
    double m_barWidth { 1.0 };
    double m_barGap { 1.0 };
    std::wstring m_chartKey;
    Veko::DataKey m_dataKey;
    double m_minimum;
    double m_maximum;
    double m_topValue { 0 };
    double m_bottomValue { 0 };
    HGDIOBJ m_gdiObject {};
};

class CGraphIndex : public CGraph {
public:
    CGraphIndex();
    ~CGraphIndex() override;
    void Init() override;
    bool RefreshKey(int a, int b) override;
    void Draw(HDC dc, void* chartState, int flags) override;
    void DrawTitle(HDC dc, int a, int b) override;
    void DrawDrawings(HDC dc, int a) override;
    bool CalcRange() override;
    int HitTestButtons(int a, POINT point) override;
    bool Contains(int a, POINT point) override;
    int OnClick(int a, POINT point) override;
    bool BuildMenu(HMENU menu, UINT firstId, std::vector<Json::Value>& items) override;
    bool OnMenuCommand(const Json::Value& item, int a) override;
    bool SetRange(int firstIndex, int positionCount, int visibleCount, double barWidth, double barGap) override;
    bool HitTest(POINT point, ChartSelection& selection) override;
    void SetRect(int left, int top, int right, int bottom) override;

    // The value scale: labels, grid dots, ticks and the unit box.
    void DrawScale(HDC dc);
    // Releases the held view and asks the drawing-tool service for the view of this pane's
    // key and indicator.
    void SetupDrawingTools();

    std::vector<TitleItem> m_titleItems;
    Veko::BaseItemData m_itemSnapshot;
    std::shared_ptr<Veko::BaseItemData> m_itemData;
    std::wstring m_drawingKey;
    Veko::Utility::Handle<Veko::Interface::ChartViewI> m_drawingView;
    Veko::Utility::Handle<CCoordTrans> m_coordTrans;
    Veko::Utility::Handle<CLineKitMouseCaptrue> m_mouseCapture;
    int m_spareA { -1 };
    int m_spareB { -1 };
    std::vector<Json::Value> m_menuEntries;
    FormulaDrawContext m_renderContext;
    HDC m_titleDC {};
    HBITMAP m_titleBitmap {};
    HGDIOBJ m_titleOldBitmap {};
    RECT m_cycleButtonRect {};
    RECT m_listButtonRect {};
    HDC m_lineDC {};
    HBITMAP m_lineBitmap {};
    int m_titleWidth { 0 };
    int m_paneIndex { 0 };
    std::wstring m_labelFormat;
    // Bars before it are left out of the lines: the pane's cached picture holds them.
    int m_drawFrom { 0 };
    // What the lines' pixels depend on, line by line: kind, colour, width and value count in
    // `lines`, each value (NaN for none) in `values`; `maxWidth` the widest pen. False when a
    // line cannot be redrawn from a bar on (a kind other than solid curves and sticks, a
    // selected line, smoothing) or there is nothing to draw.
    bool LineValues(std::vector<double>& values, std::vector<int>& lines, int& maxWidth);

private:
    void DrawLines(HDC dc);
    void FreeTitleSurface();
    void FreeLineSurface();
    // The transform's size and scale from the area; the view's area and the capture's.
    void LayOutDrawingTools();
    // The transform's range, bars and items from the pane.
    void FeedTransform();
};

// One value label of the scale: its height above the area's bottom as a fraction of the area's
// height, and its value.
struct ScaleLabel {
    double fraction { 0 };
    double value { 0 };
};

// The step labels between a bottom value and a top value over an area `areaHeight` pixels
// high, in the order they are drawn; `decimals` gets the labels' decimal count. No labels for
// a range that spans nothing or is not finite.
std::vector<ScaleLabel> ComputeStepLabels(double top, double bottom, int areaHeight, int& decimals);
// The unit of the largest label ("X100万" to "X100", or empty) and the divisor of every value.
std::wstring ScaleUnitOf(const std::vector<ScaleLabel>& labels, double& divisor);
// A label's text in the format; with a graph number of 1 or more a text of more than four
// characters ending in "0000" ends in "万" instead.
std::wstring ScaleLabelText(const std::wstring& format, double value, int graphNumber);
