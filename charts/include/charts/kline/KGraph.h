// The base of a K-line window's graph layers (the main graph and each sub-graph): the layer's
// rectangles and margins, the visible bars the window hands down, the value range with the
// scale stretched over the margins, the frame lines, and the operations through which the
// window drives every layer. The window reaches a layer through KLineGraphLayerI, whose calls
// this base turns into its own operations; the layers reach the window only through its
// accessor interface. The window never makes a bare CKGraph.
//
// User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "charts/common/ChartRecords.h"
#include "charts/kline/KLineGraphLayer.h"
#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"

class CKLineWindowBaseGraph;
class CPShowQutationList;
class CToolTip;

class CKGraph : public KLineGraphLayerI {
public:
    CKGraph(CKLineWindowBaseGraph* owner, int layer);
    CKGraph(const CKGraph&) = delete;
    CKGraph& operator=(const CKGraph&) = delete;

    // The layer operations, in this order.
    ~CKGraph() override;
    virtual void Init();
    virtual void Uninit();
    // The frame of the background; `flags` is the window's paint scope.
    virtual bool DrawBackground(HDC dc, int flags);
    // `position` is the window's first bar and bar count, passed through.
    virtual void Paint(HDC dc, POINT position, bool incremental);
    virtual void PaintTop(HDC dc, int x, int y, const RECT& rect);
    virtual void PaintDrawings(HDC dc);
    virtual void SetOwner(CKLineWindowBaseGraph* owner);
    virtual bool CalcRange();
    virtual int OnLButtonDblClk(UINT flags, POINT point);
    virtual int OnLButtonDown(UINT flags, POINT point);
    virtual int OnLButtonUp(UINT flags, POINT point);
    virtual int OnRButtonDown(UINT flags, POINT point);
    virtual int OnRButtonUp(UINT flags, POINT point);
    virtual int OnMouseMove(UINT flags, POINT point);
    virtual void HideToolTip();
    virtual int OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual int OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual int BuildContextMenu(HMENU menu, UINT firstId, std::vector<Json::Value>& items);
    virtual int OnMenuCommand(const Json::Value& item, int value);
    virtual bool SetView(int first, int capacity, int shown, double barWidth, double barGap);
    virtual bool HitTest(POINT point, ChartSelection& selection);
    virtual bool HitTitle(POINT point, ChartSelection& selection);
    virtual void SetRect(int left, int top, int right, int bottom);
    virtual void DrawTitle(HDC dc, const RECT& rect);

    // The window's own name for the owner change.
    void SetOwnerWindow(CKLineWindowBaseGraph* owner) { SetOwner(owner); }
    // Scale top and bottom from the range, so that the range fills the data area exactly.
    void StretchRange();
    bool HasRange() const;

    // What the window calls.
    void Initialize() override { Init(); }
    void SetTitleHeight(int height, bool wrap) override;
    void SetAxes(bool leftShown, bool rightShown, int leftWidth, int rightWidth) override;
    void SetQuoteListButton(CPShowQutationList* button, int leftOffset) override;
    void SetPos(const RECT& rect) override { SetRect(rect.left, rect.top, rect.right, rect.bottom); }
    void SetHideMainIndexes(bool hide) override { m_mainOnly = hide; }
    void SetBarRange(int first, int slots, int shown, double barWidth, double barGap) override
    {
        SetView(first, slots, shown, barWidth, barGap);
    }
    void Recalculate() override { CalcRange(); }
    void Draw(HDC dc, int first, int count, bool incremental) override { Paint(dc, POINT { first, count }, incremental); }
    void DrawCursorPart(HDC dc, POINT point) override { PaintTop(dc, point.x, point.y, RECT {}); }
    void DrawManualDrawings(HDC dc, POINT) override { PaintDrawings(dc); }
    // The title row is what follows the cursor.
    void RestoreCursorRect(HDC target, HDC backBuffer) override;
    RECT GetRect() override { return m_rect; }
    RECT GetTitleRect() override { return m_titleArea; }
    RECT GetDrawRect() override { return m_drawArea; }
    RECT GetValueRect() override { return m_dataArea; }
    bool GetValueRange(double& minValue, double& maxValue) override;
    bool GetExtendedRange(double& minValue, double& maxValue) override;

    // Members, in this order.
    CPShowQutationList* m_quoteListButton { nullptr };
    CKLineWindowBaseGraph* m_owner { nullptr };
    CToolTip* m_toolTip { nullptr };
    int m_layer { 0 };
    int m_titleReserve { 0 };
    RECT m_rect {};
    RECT m_drawArea {};
    RECT m_dataArea {};
    RECT m_titleArea {};
    int m_titleHeight { 0 };
    int m_leftAxis { 0 };
    int m_rightAxis { 0 };
    int m_rightAxisWidth { 0 };
    int m_leftAxisWidth { 0 };
    int m_bottomMargin { 0 };
    int m_firstBar { -1 };
    int m_capacity { 0 };
    int m_shownBars { 0 };
    double m_barWidth { 1.0 };
    double m_barGap { 1.0 };
    std::wstring m_mainName;
    Veko::DataKey m_dataKey;
    double m_minimum;
    double m_maximum;
    double m_scaleTop;
    double m_scaleBottom;
    int m_titleStart { 0 };
    int m_topMargin { 0 };
    int m_twoLineTitle { 0 };
    bool m_mainOnly { false };

protected:
    // The window's content type is the full K-line chart's.
    bool IsFullChart();
    // The axis column stands right of the drawing area.
    bool AxisOnRight() const { return !m_leftAxis && m_rightAxis; }
};
