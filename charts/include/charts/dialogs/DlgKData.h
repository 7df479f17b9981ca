// The K-line chart's price query window ("查价窗口"): a borderless child of the chart's window
// that lists the fields of the bar under the crosshair, drawn through a back buffer. It can
// be dragged by its body, switches between two display modes with its mode button (on the
// release) and closes itself, switching the chart's crosshair off, with its close button.
// Its mode and last position live in the quote settings. User-interface thread.
#pragma once

#include <vector>

#include "charts/dialogs/QueryWindowFrame.h"
#include "platform/afx/afxdlgs.h"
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

class CDlgKData : public CDialog {
public:
    explicit CDlgKData(KDataQueryOwner* owner);
    ~CDlgKData() override;

    // Creates the window, hidden, as a child of the chart's window.
    BOOL Create(CWnd* parent);
    BOOL Create(HWND parent);
    // Answers what the invalidation answers.
    BOOL SetPoint(POINT point);

    int GetMode() const { return m_mode; }
    const QueryWindowFrame::Buttons& GetButtons() const { return m_buttons; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void MakeBuffer();
    void DropBuffer();
    void Draw(HDC dc);

    KDataQueryOwner* m_owner;
    POINT m_point { -1, -1 };
    QueryWindowFrame::Buttons m_buttons;
    int m_mode { 0 };
    int m_dayCycle { -1 };
    HDC m_buffer {};
    HBITMAP m_bitmap {};
    HGDIOBJ m_oldBitmap {};
    RECT m_client {};
    CWnd m_parentWnd;
};
