// The chart magnifier: a round lens opened by a right click while a trade line is dragged or a
// draw-line order is armed, showing seven price rows one tick apart; a left click inside it
// picks the nearest row's price through the chart's relate window. User-interface thread only.
#pragma once

#include "charts/tradelines/CMagnifierI.h"
#include "platform/wingdi.h"

class IMagnifierRelateWnd;

class CMagnifier : public CMagnifierI {
public:
    // `borrowed`: the chart keeps the relate window; otherwise the lens deletes it.
    CMagnifier(IMagnifierRelateWnd* relate, bool borrowed);
    ~CMagnifier() override;
    CMagnifier(const CMagnifier&) = delete;
    CMagnifier& operator=(const CMagnifier&) = delete;

    bool IsActive() override { return m_active; }
    POINT GetPoint() override { return POINT { m_centreX, m_centreY }; }
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnRButton(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnKey(UINT key) override;
    void Draw(HDC dc) override;
    void RecreateFont() override;
    void DeleteFont() override;
    void Close() override { m_active = false; }

    // Clips the cursor to the rectangle between the centre and the point once the point leaves
    // the lens; inside it the clip is released.
    void UpdateCursorClip(POINT point);
    IMagnifierRelateWnd* Relate() const { return m_relate; }

    // Decimals of the row labels: from the tick when it is between 1e-6 and 1, else `contract`.
    static int LabelDecimals(double tick, int contract);
    // The price snapped to the nearest multiple of the tick, halves away from zero; unchanged
    // for a tick of 1e-8 or less (or not a number) and for a price that is not finite.
    static double SnapToTick(double price, double tick);

private:
    int AlwaysZero(UINT, POINT) { return 0; }
    void SetCentre(int x, int y);
    void CreateLabelFont();
    void DrawRows(HDC dc, int cx, int cy, int radius);
    void DrawCursorRow(HDC dc, int cx, int cy, int radius);

    IMagnifierRelateWnd* m_relate { nullptr };
    HDC m_memDC {};
    HBITMAP m_bitmap {};
    HGDIOBJ m_oldBitmap {};
    int m_srcX { 0 };
    int m_srcY { 0 };
    int m_width { 0 };
    int m_height { 0 };
    HFONT m_font {};
    bool m_relateBorrowed { false };
    int m_centreX { 0 };
    int m_centreY { 0 };
    bool m_active { false };
};

// The row of the lens nearest to a click at `clickY`, -3 (top) to 3, the upper one winning a
// tie; false when every row is 177 pixels or more away.
bool NearestMagnifierRow(int centreY, int rowStep, int clickY, int& row);
class TradeLineMgrI;
// A picked price handed on: the current trade line is dropped at it (a refused drop resets the
// selection), else an armed draw-line order takes it ("ShowPrice", and "ConditionPrice" divided
// by the chart's price factor) and is finished. The cursor clip is released.
void HandOnPickedPrice(TradeLineMgrI* lines, double price, double factor);

// Makers of the three charts' lenses (through the chart part makers).
class CKLineWindowBaseGraph;
CMagnifierI* MakeKLineMagnifier(CKLineWindowBaseGraph* window);
class CTickGraph;
CMagnifierI* MakeTickMagnifier(CTickGraph* chart);
CMagnifierI* MakeTrendMagnifier(IMagnifierRelateWnd* chart);
