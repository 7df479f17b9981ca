// The K-line chart's price query window ("查价窗口"): lists the fields of the bar under the
// crosshair. It is dragged by its body, switches between its two display modes when the mode
// button is released and closes itself, switching the chart's crosshair off, with its close
// button. User-interface thread.
#pragma once

#include <vector>

#include "charts/dialogs/QueryWindowBase.h"
#include "sdk/quote/STKPTR.h"

class CrossCursor;

// What the window asks of its K-line chart.
class KDataQueryOwner {
public:
    virtual ~KDataQueryOwner() = default;
    // The chart's current instrument.
    virtual Veko::STKPTR GetDataKey() = 0;
    // Appends the rows of the bar at the point; one line per row when oneLine.
    virtual void GetCursorBarItems(bool oneLine, int x, int y, Veko::STKPTR stock, std::vector<CursorBarItem>& out) = 0;
    // Computes m_queryRect from the settings.
    virtual void LayoutQueryWindow() = 0;
    virtual bool IsDayCycle() = 0;
    virtual CrossCursor* GetCrossCursor() = 0;
    virtual void Repaint() = 0;

    // The window's place in the chart window's client coordinates.
    RECT m_queryRect {};
};

inline constexpr UINT KDataTemplateId = 502;

class CDlgKData : public CQueryWindowBase {
public:
    explicit CDlgKData(KDataQueryOwner* owner);

    // Answers what the invalidation answers.
    BOOL SetPoint(POINT point);

protected:
    bool Draw(HDC dc) override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    KDataQueryOwner* m_owner;
    POINT m_point { -1, -1 };
    int m_dayCycle { -1 };
};
