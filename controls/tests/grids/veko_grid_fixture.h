// The Veko grid's tests: a parent that records the grid's notifications, the grid on the
// headless screen with scroll bars 10 pixels thick, and the model built without a window.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../common/host_fixture.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/OptListTradeBatch.h"
#include "controls/VekoGrid.h"
#include "skin_fixture.h"
#include "veko_fixture.h"

namespace vekogridtest {

namespace hl = platform::headless;
constexpr UINT GridId = 0x31;

struct GridNote {
    UINT code;
    UINT id;
    LPARAM lParam;
};

class NoteParent : public CWnd {
public:
    std::vector<GridNote> notes;

    BOOL Make(CWnd* parent, const RECT& r)
    {
        return CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, r, parent, 9);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == GridNotifyMsg)
            notes.push_back(GridNote { static_cast<UINT>(wParam >> 16), static_cast<UINT>(wParam & 0xFFFF), lParam });
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Lets the tests reach the protected switches.
template <class Grid>
class Exposed : public Grid {
public:
    using Grid::SetAlternateRows;
    using Grid::SetBottomRowVisible;
    HBITMAP Picture() const { return this->m_bmpMem; }

    SCROLLINFO BarInfo(bool vertical) const
    {
        SCROLLINFO info {};
        if (vertical)
            this->m_vScroll.GetScrollInfo(&info, SIF_ALL);
        else
            this->m_hScroll.GetScrollInfo(&info, SIF_ALL);
        return info;
    }
};
using TestGrid = Exposed<CVekoGrid>;

class TestBatch : public Exposed<COptListTradeBatch> {
public:
    using COptListTradeBatch::m_mapCodeName;
};

namespace colors {
constexpr COLORREF HeaderBk = RGB(200, 200, 220);
constexpr COLORREF HeaderLine = RGB(100, 100, 120);
constexpr COLORREF GridLine = RGB(150, 150, 150);
constexpr COLORREF SelBk = RGB(0, 0, 200);
constexpr COLORREF SelText = RGB(255, 255, 255);
constexpr COLORREF HoverBk = RGB(200, 230, 200);
constexpr COLORREF DataBk = RGB(255, 255, 255);
constexpr COLORREF DataBk2 = RGB(240, 240, 200);
constexpr COLORREF GridBk = RGB(230, 230, 230);
constexpr COLORREF Unchecked = RGB(255, 0, 0);
constexpr COLORREF Checked = RGB(0, 160, 0);
constexpr COLORREF Disabled = RGB(128, 0, 0);
constexpr COLORREF CheckedDisabled = RGB(0, 80, 0);
constexpr COLORREF Button = RGB(60, 90, 160);
constexpr COLORREF ButtonPressed = RGB(20, 40, 90);
constexpr COLORREF Drop = RGB(90, 90, 90);
}  // namespace colors

inline HICON SolidIconSized(int width, int height, COLORREF color)
{
    HBITMAP bitmap = skintest::SolidBitmap(width, height, color);
    HICON icon = skintest::IconFrom(bitmap);
    DeleteObject(bitmap);
    return icon;
}

// The grid's theme values put straight into the store, marked loaded.
inline void InstallSkinOnce()
{
    static const bool installed = [] {
        using C = CVKTCtrlConfig;
        using skintest::SolidBitmap;
        vekotest::InstallScrollSkin();
        vekotest::InstallPopListSkin();
        C::m_InitGrid = true;
        C::m_clrGridBk = colors::GridBk;
        C::m_clrGridBkData = colors::DataBk;
        C::m_clrGridBkData2 = colors::DataBk2;
        C::m_clrGridHeaderBk = colors::HeaderBk;
        C::m_clrGridHeaderGridLine = colors::HeaderLine;
        C::m_clrGridHeaderTxt = RGB(0, 0, 0);
        C::m_clrGridSelBk = colors::SelBk;
        C::m_clrGridSelTxt = colors::SelText;
        C::m_clrGridHoverBk = colors::HoverBk;
        C::m_clrGridHoverTxt = RGB(0, 0, 0);
        C::m_clrGridLine = colors::GridLine;
        C::m_fntGrid = vekotest::TestFont(-12);
        C::m_fntGridHeader = vekotest::TestFont(-12);
        C::m_GridCheckImg = SolidBitmap(12, 12, colors::Unchecked);
        C::m_GridCheckImg_ck = SolidBitmap(12, 12, colors::Checked);
        C::m_GridCheckImg_dis = SolidBitmap(12, 12, colors::Disabled);
        C::m_GridCheckImg_ck_dis = SolidBitmap(12, 12, colors::CheckedDisabled);
        C::m_GridBtnHeight = 19;
        C::m_GridBtnIconW = 4;
        C::m_GridBtnBmp = SolidBitmap(4, 19, colors::Button);
        C::m_GridBtnBmp_Press = SolidBitmap(4, 19, colors::ButtonPressed);
        C::m_GridBtnIcon_L = SolidIconSized(4, 19, colors::Button);
        C::m_GridBtnIcon_R = SolidIconSized(4, 19, colors::Button);
        C::m_GridBtnIcon_L_press = SolidIconSized(4, 19, colors::ButtonPressed);
        C::m_GridBtnIcon_R_press = SolidIconSized(4, 19, colors::ButtonPressed);
        C::m_GridDropIcon = skintest::SolidIcon(10, colors::Drop);
        C::m_GridDropIconSize = SIZE { 10, 10 };
        return true;
    }();
    (void)installed;
}

// Before the grid: a grid copies the theme values when it is constructed.
struct SkinInstalled {
    SkinInstalled() { InstallSkinOnce(); }
};

template <class Grid>
class GridWindowTestOf : public hosttest::Host {
protected:
    GridWindowTestOf() { parent.Make(&host, RECT { 0, 0, 400, 300 }); }
    ~GridWindowTestOf() override
    {
        if (grid.m_hWnd) grid.DestroyWindow();
        parent.DestroyWindow();
    }
    void Make(const RECT& r = RECT { 10, 10, 310, 210 })
    {
        grid.Create(nullptr, L"", WS_VISIBLE, r, &parent, GridId);
        grid.AfterSubclassWindow();
    }
    // The middle of column `col` and row `row` with columns 60 wide from x = 1 and rows 27 high
    // from y = 28 (no groups, no fixed columns, unscrolled).
    static int X(int col) { return 1 + 60 * col + 30; }
    static int Y(int row) { return 28 + 27 * row + 13; }
    // The composed colour of a cell, just inside its left edge.
    COLORREF CellPixel(int row, int col) const
    {
        RECT cell {};
        RECT visible {};
        grid.GetCellRect2(row, col, cell, visible);
        return Pixel(cell.left + 3, (cell.top + cell.bottom) / 2);
    }
    // What reached the parent since the last call, once the queue is empty; every note carries
    // the grid's id.
    std::vector<GridNote> Notes()
    {
        hl::PumpUntilIdle();
        std::vector<GridNote> notes;
        notes.swap(parent.notes);
        for (const GridNote& note : notes) EXPECT_EQ(note.id, GridId);
        return notes;
    }
    // The composed picture's pixel, client coordinates.
    COLORREF Pixel(int x, int y) const
    {
        const HDC screen = ::GetDC(HWND());
        const HDC dc = ::CreateCompatibleDC(screen);
        const HGDIOBJ old = ::SelectObject(dc, grid.Picture());
        const COLORREF color = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::ReleaseDC(HWND(), screen);
        return color;
    }
    // The x of every pixel on line y from x0 to x1 that is dark (text).
    std::vector<int> DarkAlong(int y, int x0, int x1) const
    {
        std::vector<int> xs;
        for (int x = x0; x < x1; ++x) {
            const COLORREF c = Pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) xs.push_back(x);
        }
        return xs;
    }
    // Dark pixels anywhere in `r`, column by column: the columns that hold some.
    std::vector<int> DarkColumns(const RECT& r) const
    {
        std::vector<int> xs;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y) {
                const COLORREF c = Pixel(x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                    xs.push_back(x);
                    break;
                }
            }
        return xs;
    }

    SkinInstalled skin;
    NoteParent parent;
    Grid grid;
};
using GridWindowTest = GridWindowTestOf<TestGrid>;

}  // namespace vekogridtest
