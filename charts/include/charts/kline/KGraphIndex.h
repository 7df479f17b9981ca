// One graph layer of the K-line window with its indicators: the range over the visible bars
// (with the main graph's overlay modes and the indicators' reference lines), the vertical scale,
// the indicators' output lines drawn in three passes through the formula output renderer, the
// incremental paint over a cached picture of the older bars, and the hit tests of its title
// items and lines. The window makes one per graph through the part maker `klineGraphLayer`.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/common/CoordTrans.h"
#include "charts/common/LineKitMouseCapture.h"
#include "charts/kline/KGraph.h"
#include "charts/layers/FormulaOutputRenderer.h"
#include "charts/layers/SubStockItem.h"
#include "charts/trendindex/GraphIndex.h"
#include "sdk/util/ItemData.h"

class CDataLib;
class _outputdata;

namespace Veko::Interface {
class BaseQuoteDataSvcI;
class ChartViewI;
}

// The scale of a layer as computed before drawing: the ticks (position from the drawing area's
// bottom as a fraction of its height, and the value shown), the label format, the unit and its
// divisor, and the pixels of the grown step (0 when there was no step).
struct KLineScale {
    int axisKind { 1 };
    std::vector<ScaleLabel> ticks;
    std::wstring format;
    std::wstring unit;
    double divisor { 1 };
    int decimals { 0 };
    double stepPixels { 0 };
};

// What the step ticks need: axis kind 1 to 5, scale type (2 logarithmic), the scale, the drawing
// area's height, the percent axis's base price and the 10 % axis's base, the item's decimals.
struct KLineScaleInput {
    int axisKind { 1 };
    int scaleType { 1 };
    double top { 0 };
    double bottom { 0 };
    int height { 0 };
    double percentBase { 0 };
    double tenBase { 0 };
    int itemDecimals { 0 };
};

// The finite reference lines of an indicator's description (at most 11 are read); none for
// strategies and unknown ids.
int KLineReferenceLines(int indexId, double* values);
// The step ticks of an axis kind with its label format and unit. Every series is bounded: the
// 10 % and percent series start only from a base above 0 and stop at the drawing area's edges
// or after 1 000 ticks.
KLineScale ComputeKLineScale(const KLineScaleInput& input);
// The label format and unit of a tick list for an axis kind; the values are divided by the
// unit's divisor. `decimals` is the format's decimal count for kinds other than 2.
void ApplyKLineScaleFormat(KLineScale& scale, int axisKind, int decimals);
// A tick's label text: the value in the format, and on a sub-graph "万" for a trailing "0000".
std::wstring KLineScaleLabelText(const KLineScale& scale, int axisKind, double value, int layer);

class CKGraphIndex : public CKGraph {
public:
    CKGraphIndex(CKLineWindowBaseGraph* owner, int layer);
    ~CKGraphIndex() override;

    bool DrawBackground(HDC dc, int flags) override;
    void Paint(HDC dc, POINT position, bool incremental) override;
    void PaintTop(HDC dc, int x, int y, const RECT& rect) override;
    bool CalcRange() override;
    bool SetView(int first, int capacity, int shown, double barWidth, double barGap) override;
    bool HitTest(POINT point, ChartSelection& selection) override;
    bool HitTitle(POINT point, ChartSelection& selection) override;
    std::vector<RECT> GetAxisLabelBoxes() override { return m_axisLabelBoxes; }
    void SetRect(int left, int top, int right, int bottom) override;
    void PaintDrawings(HDC dc) override;
    // The title row: buttons, instrument, indicator values or overlays, and the quote summary,
    // drawn on the title surface and copied to `dc`.
    void DrawTitle(HDC dc, const RECT& rect) override;
    int OnLButtonDblClk(UINT flags, POINT point) override;
    int OnLButtonDown(UINT flags, POINT point) override;
    int OnLButtonUp(UINT flags, POINT point) override;
    int OnRButtonDown(UINT flags, POINT point) override;
    int OnRButtonUp(UINT flags, POINT point) override;
    int OnMouseMove(UINT flags, POINT point) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    // Appends the drawing view's entries for the cursor's point; 1 when there were any.
    int BuildContextMenu(HMENU menu, UINT firstId, std::vector<Json::Value>& items) override;
    // Runs the stored entry whose instruction is the item's "Identity"; 1 when one ran.
    int OnMenuCommand(const Json::Value& item, int value) override;
    int GetSelectionDrawKind(const ChartSelection& selection) override;

    // (Re)creates the drawing tools' view of the layer; nothing without their service.
    void AttachDrawingView();
    // The title buttons' tip and the hand cursor over them.
    void UpdateToolTip(POINT point);

    // Layer 0's instrument and period; `width` is what it took.
    void DrawInstrumentTitle(int x, const RECT& row, int& width, const Veko::BaseItemData& item);
    // Layer 0's overlaid instruments with their price difference at the reference date.
    void DrawOverlayTitle(int x, const RECT& row, int& width, int periodSlot, const Veko::Utility::VirDate* reference);
    // The indicators' names, parameters and values at the reference date, each a title item.
    void DrawIndicatorValues(int x, const RECT& row, int periodSlot, const Veko::Utility::VirDate* reference,
                             int& width);

    // The vertical scale of the layer (drawn after the frame, before the indicators).
    void DrawScale(HDC dc);
    // The ticks, format and unit the scale draws; false when the layer draws no ticks (no
    // instrument, no range, no indicators, no item data, a logarithmic type switched).
    bool BuildScale(KLineScale& scale);
    // Passes 1 and 2 for the bars [first, first + count).
    void DrawIndicators(HDC dc, int first, int count, bool incremental, bool cachePass);
    // Pass 3: the kind-31 outputs over the title row.
    void DrawTopIndicators(HDC dc, int first, int count);
    // Whether an output line of the layer's entries draws under everything else.
    bool HasBackgroundKinds();

    // Members, in this order.
    std::vector<TitleItem> m_titleItems;
    std::vector<SubStockItem> m_entries;
    Veko::BaseItemData m_item;
    std::shared_ptr<Veko::BaseItemData> m_itemRef;
    std::wstring m_chartKey;
    Veko::Utility::Handle<Veko::Interface::ChartViewI> m_drawingView;
    Veko::Utility::Handle<CCoordTrans> m_coordTrans;
    Veko::Utility::Handle<CLineKitMouseCaptrue> m_mouseCapture;
    POINT m_lastMouse { -1, -1 };
    std::vector<Json::Value> m_viewMenuItems;
    FormulaDrawContext m_context;
    HDC m_titleDC {};
    HBITMAP m_titleBitmap {};
    RECT m_fullTitle {};
    RECT m_cycleButton {};
    RECT m_listButton {};
    RECT m_mainListButton {};
    int m_cacheValid { 0 };
    HDC m_cacheDC {};
    HBITMAP m_cacheBitmap {};
    bool m_kind31 { false };
    bool m_noIncrement { false };

private:
    // The data key and the main indicator name from the window; true when either changed.
    bool RefreshBinding();
    // The entry passes the filter of the passes (overlays and the main-only flag).
    bool PassesFilter(const SubStockItem& entry);
    bool IsSelected(const SubStockItem& entry);
    // Passes 2 and 3: `topPass` draws only kind 31.
    void DrawLinePass(HDC dc, int first, int count, bool& incremental, bool cachePass, bool topPass);
    void DrawBackgroundPass(HDC dc, int first, int count, bool& incremental, bool cachePass);
    void FillContext(int first, int count, double minimum, double maximum, double xOffset, bool selected, bool main,
                     bool cachePass, bool incremental);
    void DrawDaySeparator(HDC dc);
    void DrawScaleTicks(HDC dc, const KLineScale& scale, int axisKind);
    void FreeTitleSurface();
    void FreeCacheSurface();
    // The drawing area's top-left corner in screen coordinates.
    POINT DrawAreaOnScreen();
    // A client point as the view's bar point.
    Veko::LineKit::gePoint ToBarPoint(POINT point);
    // The drawing tools' view becomes their current one.
    void MakeViewCurrent();
    std::vector<Veko::Utility::VirDate> m_axis;
    // The value labels the last scale drew.
    std::vector<RECT> m_axisLabelBoxes;

    // What the title row shows besides the window's data, which only a full paint changes: a
    // cursor move over the bar the row was drawn for copies the kept row again.
    struct TitleState {
        bool hasReference { false };
        Veko::Utility::VirDate reference;
        bool cursor { false };
        bool viewMoved { false };
        bool itemInfo { false };
        bool active { false };
        int overlays { 0 };
        bool reverseCoord { false };
        bool reverseSub { false };
        bool overlayIndexes { false };
        int excludeRight { 0 };
        bool arrows { false };
        int changeMethod { 0 };
        RECT area {};
        int start { 0 };
        int twoLines { 0 };
        bool hasQuote { false };
        Veko::DynItemData quote {};
    };
    // The row drawn anew; false when nothing was drawn.
    bool RenderTitle(HDC dc);
    // The row from the title surface onto the picture.
    void CopyTitle(HDC dc);
    void ReadTitleState(TitleState& state);
    static bool SameTitleState(const TitleState& a, const TitleState& b);
    bool m_titleKept { false };
    TitleState m_titleDrawn;
    TitleState m_titleNow;
    Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> m_titleQuotes;
    Veko::STKPTR m_titleStock;
};

// A small arrow just right of a text: up for direction 1, down otherwise.
void DrawTrendArrow(int direction, HDC dc, const RECT& text);

// The part maker the chart component registers for the K-line window.
KLineGraphLayerI* MakeKLineGraphLayer(CKLineWindowBaseGraph* window, int graph);
