// What the K-line window asks of one graph layer (the main graph or a sub-graph with its
// indicators): the window makes its layers through the part maker `klineGraphLayer`, places
// them on their panes, lets them draw and asks them for their rectangles and value ranges.
// The layers themselves come with the layer library; tests use a fake.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "platform/wingdi.h"
#include "platform/wintypes.h"

class CKLineWindowBaseGraph;
class CPShowQutationList;
struct ChartSelection;

class KLineGraphLayerI {
public:
    virtual ~KLineGraphLayerI() = default;

    virtual void Initialize() = 0;
    // The title strip's height and whether indicator titles wrap.
    virtual void SetTitleHeight(int height, bool wrap) = 0;
    virtual void SetAxes(bool leftShown, bool rightShown, int leftWidth, int rightWidth) = 0;
    // The main layer: the quote-list button in its title, its texts starting `leftOffset` on.
    virtual void SetQuoteListButton(CPShowQutationList* button, int leftOffset) = 0;
    virtual void SetPos(const RECT& rect) = 0;
    // The main layer only: main-graph indicators temporarily hidden.
    virtual void SetHideMainIndexes(bool hide) = 0;
    // The visible range: first bar, bar slots, shown bars, bar width and gap.
    virtual void SetBarRange(int first, int slots, int shown, double barWidth, double barGap) = 0;
    virtual void Recalculate() = 0;
    // Draws the bars from `first`, `count` of them; `recalc` lets the indicators recalculate.
    virtual void Draw(HDC dc, int first, int count, bool recalc) = 0;
    // What follows the cursor (titles with the cursor bar's values, cursor marks).
    virtual void DrawCursorPart(HDC dc, POINT point) = 0;
    virtual void DrawManualDrawings(HDC dc, POINT point) = 0;
    // Copies the picture under the cursor part back from `backBuffer` onto `target`.
    virtual void RestoreCursorRect(HDC target, HDC backBuffer) = 0;

    // Full rectangle, title strip, drawing area.
    virtual RECT GetRect() = 0;
    virtual RECT GetTitleRect() = 0;
    virtual RECT GetDrawRect() = 0;
    // The visible range; false for the empty range of a layer without data.
    virtual bool GetValueRange(double& minValue, double& maxValue) = 0;
    // The range over the layer's whole rectangle (the value rule runs over all of it).
    virtual bool GetExtendedRange(double& minValue, double& maxValue) = 0;

    // The drawing area less the layer's top and bottom margins (where values are plotted).
    virtual RECT GetValueRect() { return GetDrawRect(); }
    // The boxes of the value-axis labels the layer's last scale drew, in the picture's
    // coordinates: the cursor's price tag hides whole those it meets.
    virtual std::vector<RECT> GetAxisLabelBoxes() { return {}; }

    // Input the window offers the layer, which offers it to its drawing tools first. Answers:
    // below 0 (bit 31) a drag or drawing goes on and keeps the cursor confined; bit 16 used;
    // bits 16-19 a hover state; low 16 bits a repaint is needed. A layer that takes no input
    // answers 0.
    virtual int OnLButtonDown(UINT, POINT) { return 0; }
    virtual int OnLButtonUp(UINT, POINT) { return 0; }
    virtual int OnRButtonDown(UINT, POINT) { return 0; }
    virtual int OnRButtonUp(UINT, POINT) { return 0; }
    // Own title buttons answer 65537; a drawn bar or line 1.
    virtual int OnLButtonDblClk(UINT, POINT) { return 0; }
    virtual int OnMouseMove(UINT, POINT) { return 0; }
    virtual void OnMouseLeave() {}
    virtual void HideToolTip() {}
    virtual int OnKeyDown(UINT, UINT, UINT) { return 0; }
    virtual int OnKeyUp(UINT, UINT, UINT) { return 0; }
    // The indicator line (or title item) at the point; false when there is none.
    virtual bool HitTest(POINT, ChartSelection&) { return false; }
    // The title item at the point only.
    virtual bool HitTitle(POINT, ChartSelection&) { return false; }
    // The draw kind of the selected line's formula output; -1 when it has none.
    virtual int GetSelectionDrawKind(const ChartSelection&) { return -1; }
};

// A new layer for graph `graph` of the window; null when none can be made.
using KLineGraphLayerMaker = KLineGraphLayerI* (*)(CKLineWindowBaseGraph* window, int graph);
