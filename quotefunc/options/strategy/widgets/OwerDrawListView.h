// COwerDrawListView: the strategy views' owner-drawn list, a child window of the class
// "OWERLISTVIEW" with a header band, rows of their own heights and its own scroll bars. It
// keeps no row data: its user draws the header cells, row grounds and body cells through
// callbacks and sets the columns, the row count and the heights. Its painter holds the
// geometry and paints double-buffered; the header is drawn only while the module runs as the
// option strategy application.
//
// It tells its parent by WM_USER with the view as lParam (wParam 0 a row pressed, 1 a cell
// pressed with the left button, 3 a header column clicked, 4 a cell clicked, which is sent,
// 5 the hover cell changed, 8 the right button released) and by WM_NOTIFY with the control
// identifier (-3 a double click on a row, -5 the right button released). UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/CustomScrollBar.h"
#include "options/strategy/widgets/ListViewPainter.h"
#include "platform/afx/afxwin.h"

namespace zrfunc::stgy {

class COwerDrawListView : public CWnd {
public:
    using HeaderDrawFn = void (*)(HDC dc, int column, RECT* rect, const wchar_t* title, UINT format, CWnd* owner);
    using RowBackFn = void (*)(int row, HDC dc, RECT* rect, void* user);
    using DrawItemFn = void (*)(HDC dc, int row, int column, RECT* rect, HFONT boldFont, CWnd* owner, void* user,
                                COwerDrawListView* view);
    using CellClickFn = void (*)(HDC dc, int x, int y, int column, int row, RECT* rect, int* pressState, void* user);

    static constexpr const wchar_t* ClassName = L"OWERLISTVIEW";
    static constexpr UINT VerticalBarId = 5000;
    static constexpr UINT HorizontalBarId = 10006;
    static constexpr UINT ColumnFormat = 37;  // single line, centred both ways
    static constexpr int WheelStep = 22;
    enum Notice : WPARAM { RowPressed = 0, CellPressed = 1, HeaderClicked = 3, CellClicked = 4, HoverChanged = 5, RightReleased = 8 };
    enum PressState : int { Pressed = 2, Released = 3, Idle = 4 };

    struct Column {
        std::wstring title;  // at most 255 characters
        int width { 0 };
        int reserved { 0 };
        UINT format { ColumnFormat };
    };

    // Registers the window class with the module's instance unless it has it.
    COwerDrawListView();
    ~COwerDrawListView() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE);
    // Nothing before the window exists.
    void AddColumn(const wchar_t* title, int widthPixels);
    void UpdateScrollBars();
    void Redraw();
    void ApplyScrollBarColours();
    // What a user sets as the painter's row-ground drawer when it gives RowBackProc.
    static void ForwardRowBack(void* view, int row, HDC dc, RECT* rect);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    std::unique_ptr<CListViewPainter> painter;
    std::vector<Column> columns;
    CCustomScrollBar vScroll { 1 };
    CCustomScrollBar hScroll { 0 };
    int rightButtonSelects { 1 };
    bool centreWhenWide { false };
    bool scrollUsesMessagePos { false };
    int controlId { 0 };
    CWnd* owner { nullptr };
    int pressState { Idle };
    CellPosition pressedCell;
    RECT pressedRect {};
    POINT pressPoint { -1, -1 };
    CellPosition lastClicked;
    CellPosition hover;
    int clickedHeaderColumn { -1 };
    HeaderDrawFn HeaderDrawProc { nullptr };
    DrawItemFn DrawItemProc { nullptr };
    CellClickFn CellClickProc { nullptr };
    RowBackFn RowBackProc { nullptr };
    void* userData { nullptr };

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnNcPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    static void DrawHeaderCell(void* view, HDC dc, int column, RECT* rect);
    static void DrawBodyCell(void* view, HDC dc, int row, int column, RECT* rect);
    static void ScrollCallback(void* view, CCustomScrollBar* bar, int vertical, int position);
    void Post(WPARAM notice);
    void NotifyParent(int code);
    void Wheel(int delta);
    void ScrollVerticallyTo(int position);
    bool Shown(const CWnd& bar) const;

    HDC m_hdc {};
    bool m_trackingLeave { false };
};

}  // namespace zrfunc::stgy
