// A host window that keeps the grid's notifications and the button messages posted to it, a
// grid with its protected parts opened for the tests, and screen input in client points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/CustomGrid2.h"
#include "controls/CustomScrollBar2.h"
#include "controls/CustomTab2.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/image.h"

namespace grid2test {

namespace hl = platform::headless;

// GoogleTest runs SetUp before the first test, so the variable is in place before a fixture
// creates its first window.
class HeadlessScreen : public testing::Environment {
public:
    // The last argument overwrites a value that the caller's environment already holds.
    void SetUp() override { setenv("VEKO_HEADLESS", "1", 1); }
};

// A copy of one notification: the code and the fields behind its header, which stay readable after
// the sender's record is gone.
struct Note {
    UINT code;
    std::vector<int> values;
};

// The number of 32-bit fields after the header, by code.
inline int FieldCount(UINT code)
{
    // OnNotify reads exactly this many integers from the sender's record, so a count above the
    // record's real length would read past its end. A code with other than two fields needs its
    // own case here.
    switch (code) {
    case CGN2_ACTIVEROW:
    case CGN2_KEYDOWN:
    case CGN2_TABSHEETRCLICK:
    case CGN2_TABEXBTNCLICK:
        return 3;
    case CGN2_WHEEL:
    case CGN2_KEYUP:
    case CGN2_SCROLLPARAM:
        return 4;
    // As the input tests read them: the button first, then from the third field on row, column,
    // screen x and y, the cell's screen corner, and its width and height.
    case CGN2_CLICK:
        return 10;
    case CGN2_HOVER:
        return 6;
    case CGN2_TABSHEETSELECTED:
        return 1;
    default:
        return 2;
    }
}

// Parent window of the grid under test. Notifications arrive through OnNotify and button messages
// through WindowProc, and both are stored in order of arrival.
class NotifyHost : public CWnd {
public:
    std::vector<Note> notes;
    std::vector<MSG> posted;  // button messages
    // Runs inside the notification, after the note is stored and before the sender gets control
    // back.
    std::function<void(const Note&)> onNote;

    // Returns copies in order of arrival, so a result stays valid when the test clears notes for
    // its next step.
    std::vector<Note> Of(UINT code) const
    {
        std::vector<Note> found;
        for (const Note& n : notes)
            if (n.code == code) found.push_back(n);
        return found;
    }

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        Note note { header->code, {} };
        // The payload starts straight after NMHDR and is read as consecutive 32-bit integers.
        const auto* fields = reinterpret_cast<const std::int32_t*>(reinterpret_cast<const char*>(lParam) + sizeof(NMHDR));
        for (int i = 0; i < FieldCount(header->code); ++i) note.values.push_back(fields[i]);
        notes.push_back(note);
        // The callback gets a reference into notes, which holds until notes grows or is cleared.
        if (onNote) onNote(notes.back());
        *pResult = 0;
        // TRUE tells MFC that the notification is handled, so it is not routed further.
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both messages are recorded and still passed on to CWnd below, so keeping them does not
        // change how the host reacts.
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
            MSG msg {};
            msg.message = message;
            msg.wParam = wParam;
            msg.lParam = lParam;
            posted.push_back(msg);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The using-declarations republish inherited members as public. They add no state or behaviour, so
// tests exercise the real grid.
class ProbeGrid : public CCustomGrid2 {
public:
    using CCustomGrid2::ActiveRow;
    using CCustomGrid2::CalcShowCols;
    using CCustomGrid2::CalcShowRows;
    using CCustomGrid2::ChangeActiveRowOneRow;
    using CCustomGrid2::DrawActiveRowBK;
    using CCustomGrid2::DrawCell;
    using CCustomGrid2::DrawView;
    using CCustomGrid2::FindClickCell;
    using CCustomGrid2::GetPartRect;
    using CCustomGrid2::m_activeBrush;
    using CCustomGrid2::m_backBrush;
    using CCustomGrid2::m_cellArea;
    using CCustomGrid2::m_clientRect;
    using CCustomGrid2::m_colLeft;
    using CCustomGrid2::m_colWidth;
    using CCustomGrid2::m_defaultColWidth;
    using CCustomGrid2::m_defaultRowHeight;
    using CCustomGrid2::m_hBar;
    using CCustomGrid2::m_hBarDockStyle;
    using CCustomGrid2::m_hBarFixedLength;
    using CCustomGrid2::m_hBarRect;
    using CCustomGrid2::m_lock;
    using CCustomGrid2::m_memDc;
    using CCustomGrid2::m_pageRows;
    using CCustomGrid2::m_rowTop;
    using CCustomGrid2::m_scrollBarHeight;
    using CCustomGrid2::m_scrollBarWidth;
    using CCustomGrid2::m_showTab;
    using CCustomGrid2::m_tab;
    using CCustomGrid2::m_tabBandHeight;
    using CCustomGrid2::m_tabRect;
    using CCustomGrid2::m_vBar;
    using CCustomGrid2::MoveRow;
    using CCustomGrid2::ReDrawRows;
};

// The bar's colour objects, which exist only once their setters ran.
class ProbeBar : public CCustomScrollBar2 {
public:
    using CCustomScrollBar2::CCustomScrollBar2;
    using CCustomScrollBar2::m_speed;
    using CCustomScrollBar2::m_thumbLow;
    using CCustomScrollBar2::MoveTo;  // as a drag of the thumb would

    // The same of a bar the grid made, which is no ProbeBar and so is not cast to one.
    static int SpeedOf(const CCustomScrollBar2* bar) { return bar->*(&ProbeBar::m_speed); }
    // Naming the member through ProbeBar passes the access check, while the pointer's type still
    // belongs to the base class. That is why it can be applied to a plain CCustomScrollBar2.
    static HBRUSH ThumbLowBrushOf(const CCustomScrollBar2* bar) { return (bar->*(&ProbeBar::m_thumbLow)).brush; }
};

// Pixels hold red in bits 16 to 23, while a COLORREF holds it in the low byte. For example,
// 0xFFFF0000 becomes RGB(255, 0, 0), which is 0x000000FF; the alpha byte is dropped.
inline COLORREF ToColor(std::uint32_t argb)
{
    return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

// A 400 x 300 popup host at (100, 100) with a 320 x 200 grid (id 900) at its origin.
class GridHost : public testing::Test {
protected:
    // Makes the host but not the grid, so a test calls CreateGrid first and can choose the size.
    GridHost()
    {
        CCustomGrid2::RegisterWindowClass();
        CCustomScrollBar2::RegisterWindowClass();
        CCustomTab2::RegisterWindowClass();
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400, 300,
                      HWND(), HMENU());
    }
    ~GridHost() override
    {
        // A test that stops between Down and Up would leave the mouse captured, and the next
        // test's input would go to the wrong window.
        if (::GetCapture()) ::ReleaseCapture();
        // The child goes before its parent; the check covers a test that created no grid.
        if (grid.m_hWnd) grid.DestroyWindow();
        host.DestroyWindow();
        // Handles what the destruction left in the queue, so that it does not reach the next test.
        hl::PumpUntilIdle();
    }

    void CreateGrid(int width = 320, int height = 200)
    {
        // A failed ASSERT here returns from CreateGrid alone; the calling test goes on.
        ASSERT_TRUE(grid.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, width, height }, &host, 900));
        hl::PumpUntilIdle();
    }
    // Rows of `cols` columns, texts "r,c", a black back and white grid lines.
    void Fill(int rows, int cols, int fixedRows = 0, int fixedCols = 0)
    {
        // Colours are fixed here so that pixel checks do not rest on the grid's defaults.
        grid.SetBackColor(RGB(0, 0, 0));
        grid.SetGridColor(RGB(255, 255, 255));
        grid.SetActiveRowGridColor(RGB(255, 255, 0));
        grid.SetCols(cols, 1);
        grid.SetRows(rows, 1);
        grid.SetFixedRows(fixedRows);
        grid.SetFixedCols(fixedCols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                grid.SetCellText(r, c, CString((std::to_wstring(r) + L"," + std::to_wstring(c)).c_str()));
        // The shown rows and columns are worked out again once the counts and fixed parts are
        // final, and before the paint uses them.
        grid.CalcShowRows();
        grid.CalcShowCols();
        Paint();
    }
    void Paint()
    {
        // FALSE skips erasing the background; the pump then delivers the paint before the call
        // returns.
        grid.Invalidate(FALSE);
        hl::PumpUntilIdle();
    }
    platform::PixelBuffer Shot() const
    {
        // Pending paints run first, so the picture includes changes made just before the call.
        hl::PumpUntilIdle();
        return hl::CaptureWindow(grid.m_hWnd);
    }
    // Captures the whole window per call; keep one Shot when many pixels are needed.
    COLORREF PixelAt(int x, int y) const { return ToColor(Shot().at(x, y)); }

    POINT Screen(int x, int y) const
    {
        POINT p { x, y };
        ::ClientToScreen(grid.m_hWnd, &p);
        return p;
    }
    void Move(int x, int y)
    {
        const POINT p = Screen(x, y);
        hl::MouseMove(p.x, p.y);
        hl::PumpUntilIdle();
    }
    void Down(int x, int y)
    {
        // The pointer arrives first, so the grid handles the move before it sees the button.
        Move(x, y);
        const POINT p = Screen(x, y);
        hl::MouseDown(p.x, p.y);
        hl::PumpUntilIdle();
    }
    void Up(int x, int y)
    {
        // With the button held this move is the last step of a drag, so Up at a new point means
        // drag there and release.
        Move(x, y);
        const POINT p = Screen(x, y);
        hl::MouseUp(p.x, p.y);
        hl::PumpUntilIdle();
    }
    // The client point in the middle of a cell.
    POINT Middle(int row, int col) const
    {
        // With the default sizes cell (1, 1) spans x 51 to 100 and y 21 to 40, so integer division
        // gives (75, 30).
        const RECT r = grid.GetCellRect(row, col);
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }

    // Declared before the grid, so the grid object is destroyed while its parent object still
    // exists.
    NotifyHost host;
    ProbeGrid grid;
};

}  // namespace grid2test
