// The first-generation grid under a host window that keeps its notifications, with the
// grid's protected parts opened for the tests and screen input in client points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "common/CustomGridCell.h"
#include "controls/CustomGrid.h"
#include "controls/CustomScrollBar.h"
#include "controls/CustomTab.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/image.h"

namespace customgridtest {

namespace hl = platform::headless;

// A host window receives the grid's notifications and copies each into a plain record, so tests
// can look at them after the senders' structures are gone. The test class creates that host,
// places a grid in it and drives it with simulated screen input, pumping the messages after each
// step. A test calls CreateGrid first, then usually Fill, and only then clicks, takes shots or
// asks for cells, because these need the grid's window or its rows and columns.
struct Note {
    UINT code;
    std::vector<int> values;
};

// Tells how many 32-bit fields follow the NMHDR of a notification. An unlisted code counts as two,
// so a notification with another layout needs its own case: with fewer fields ReadNote would read
// past the end, with more it would drop the rest.
inline int FieldCount(UINT code)
{
    switch (code) {
    case CGN_KEYDOWN:
    case CGN_TABSHEETSELECTED:
    case CGN_TABSHEETRCLICK:
        return 3;
    case CGN_BEGINROWCHANGED:
    case CGN_MOUSEWHEEL:
    case CGN_KEYUP:
        return 4;
    case CGN_CELLCLICK:
    case CGN_CELLLBUTTONUP:
        return 10;
    case CGN_MOUSEHOVER:
        return 6;
    case CGN_MOUSEMOVE:
        return 8;
    default:
        return 2;
    }
}

inline Note ReadNote(LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    Note note { header->code, {} };
    // The fields are read straight after the header as consecutive 32-bit integers, so a structure
    // with wider members or padding there would come out wrong.
    const auto* fields = reinterpret_cast<const std::int32_t*>(reinterpret_cast<const char*>(lParam) + sizeof(NMHDR));
    for (int i = 0; i < FieldCount(header->code); ++i) note.values.push_back(fields[i]);
    return note;
}

class NotifyHost : public CWnd {
public:
    std::vector<Note> notes;
    std::vector<MSG> messages;  // posted buttons and 9988

    // Returns copies in order of arrival, so a test can check both the number and the sequence.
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
        notes.push_back(ReadNote(lParam));
        *pResult = 0;
        // TRUE marks the notification as handled, with a result of 0 for the grid.
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == CCustomGrid::TabTypeChangedMsg) {
            MSG msg {};
            msg.message = message;
            msg.wParam = wParam;
            msg.lParam = lParam;
            messages.push_back(msg);
        }
        // Recording does not consume the message; normal handling still follows.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Adds no state or behaviour: the using declarations only make inherited members public, so the
// tests exercise the real grid.
class ProbeGrid : public CCustomGrid {
public:
    using CCustomGrid::CalcShowCols;
    using CCustomGrid::CalcShowRows;
    using CCustomGrid::DrawView;
    using CCustomGrid::m_activeRow;
    using CCustomGrid::m_backBrush;
    using CCustomGrid::m_cellArea;
    using CCustomGrid::m_cells;
    using CCustomGrid::m_colLeft;
    using CCustomGrid::m_colWidth;
    using CCustomGrid::GetColsLeft;
    using CCustomGrid::m_hBar;
    using CCustomGrid::m_hBarDockStyle;
    using CCustomGrid::m_hScrollRange;
    using CCustomGrid::m_pageCols;
    using CCustomGrid::m_hBarFixedLength;
    using CCustomGrid::m_hBarRect;
    using CCustomGrid::m_pageRows;
    using CCustomGrid::m_rowTop;
    using CCustomGrid::m_scrollBarWidth;
    using CCustomGrid::m_showHBar;
    using CCustomGrid::m_showTab;
    using CCustomGrid::m_showVBar;
    using CCustomGrid::m_tabBandHeight;
    using CCustomGrid::m_tabRect;
    using CCustomGrid::m_windowDC;
    using CCustomGrid::MoveCol;
    using CCustomGrid::RefreshRowCellColor;
};

// The tests' pinned face at a pixel height.
inline void MakeFont(CFont& font, int height)
{
    LOGFONTW lf {};
    // A positive lfHeight asks for the height of the whole character cell; a negative one would
    // mean the character height without internal leading.
    lf.lfHeight = height;
    std::wcscpy(lf.lfFaceName, L"DejaVu Sans");
    font.CreateFontIndirect(&lf);
}

inline COLORREF ToColor(std::uint32_t argb)
{
    // Each cast keeps the low eight bits, which drops alpha: 0xFF112233 becomes RGB(0x11, 0x22,
    // 0x33).
    return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

// A 400 x 300 popup host with a grid at its origin.
class GridHost : public testing::Test {
protected:
    GridHost()
    {
        // The window classes must exist before a grid and its scroll bars and tab can be created.
        CCustomGrid::RegisterWindowClass();
        CCustomScrollBar::RegisterWindowClass();
        CCustomTab::RegisterWindowClass();
        // No click or modifier of an earlier test carries over; a release needs a window to
        // reach, or the thread's key state never hears of it.
        hl::AdvanceClock(1000);
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400, 300,
                      HWND(), HMENU());
        for (int key : { VK_SHIFT, VK_CONTROL, VK_MENU })
            if (::GetKeyState(key) & 0x8000) hl::KeyUp(key);
        hl::PumpUntilIdle();
    }
    ~GridHost() override
    {
        if (::GetCapture()) ::ReleaseCapture();
        // A test may never have created the grid, or may have destroyed it already.
        if (grid.m_hWnd) grid.DestroyWindow();
        host.DestroyWindow();
        hl::PumpUntilIdle();
    }

    void CreateGrid(UINT id = 900, int width = 320, int height = 200)
    {
        // A failed assertion leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(grid.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, width, height }, &host, id));
        hl::PumpUntilIdle();
    }
    void Fill(int rows, int cols, int fixedRows = 0, int fixedCols = 0)
    {
        grid.SetBackColor(RGB(0, 0, 0));
        grid.SetCols(cols, 1);
        grid.SetRows(rows, 1);
        grid.SetFixedRows(fixedRows);
        grid.SetFixedCols(fixedCols);
        // The visible rows and columns are worked out here explicitly, after the fixed counts are
        // set, so tests can read the page sizes at once.
        grid.CalcShowRows();
        grid.CalcShowCols();
        hl::PumpUntilIdle();
    }
    platform::PixelBuffer Shot() const
    {
        hl::PumpUntilIdle();
        return hl::CaptureWindow(grid.m_hWnd);
    }
    POINT Screen(int x, int y) const
    {
        // The host stands at (100, 100) without a border, so the grid's point (5, 5) becomes (105,
        // 105).
        POINT p { x, y };
        ::ClientToScreen(grid.m_hWnd, &p);
        return p;
    }
    void Click(int x, int y)
    {
        const POINT p = Screen(x, y);
        // The move comes first so that the grid has seen the pointer at this point before the
        // button goes down.
        hl::MouseMove(p.x, p.y);
        hl::MouseDown(p.x, p.y);
        hl::MouseUp(p.x, p.y);
        hl::PumpUntilIdle();
    }
    void Down(int x, int y)
    {
        const POINT p = Screen(x, y);
        hl::MouseMove(p.x, p.y);
        hl::MouseDown(p.x, p.y);
        hl::PumpUntilIdle();
    }
    // Moves before it releases, so Down at one point and Up at another make a drag.
    void Up(int x, int y)
    {
        const POINT p = Screen(x, y);
        hl::MouseMove(p.x, p.y);
        hl::MouseUp(p.x, p.y);
        hl::PumpUntilIdle();
    }
    POINT Middle(int row, int col) const
    {
        // The rectangle is asked for on each call, so the point follows scrolling and changed
        // column widths.
        const RECT r = grid.GetCellRect(row, col);
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }

    NotifyHost host;
    ProbeGrid grid;
};

}  // namespace customgridtest
