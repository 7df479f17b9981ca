// The grid stand-in, headless: its cells as a table (counts, sizes, long texts, cell types, rows
// deleted), clicks on check and text cells, in-place editing kept and dropped, the colours it
// paints and scrolling by the wheel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gridctrl/GridCtrl.h"
#include "platform/afx/afxgdi.h"
#include "platform/headless.h"
#include "platform/winuser_controls.h"

namespace {

namespace hl = platform::headless;

constexpr UINT GridId = 3114;

class Grid : public testing::Test {
protected:
    Grid()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        if (!AfxGetThread()) m_app = std::make_unique<CWinApp>(L"grid");
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 500, 300, HWND(),
                      HMENU());
        grid.Create(RECT { 0, 0, 400, 200 }, &host, GridId, WS_CHILD | WS_VISIBLE);
        grid.SetColumnCount(3);
        grid.SetRowCount(4);
        for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, 100);
        for (int r = 0; r < 4; ++r) {
            grid.SetRowHeight(r, 25);
            for (int c = 1; c < 3; ++c) grid.SetItemText(r, c, L"r" + std::to_wstring(r) + L"c" + std::to_wstring(c));
            grid.SetCellType(r, 0, RUNTIME_CLASS(CGridCellCheck));
        }
        hl::PumpUntilIdle();
    }
    ~Grid() override
    {
        grid.DestroyWindow();
        host.DestroyWindow();
        hl::PumpUntilIdle();
    }

    POINT Screen(int x, int y) const
    {
        POINT p { x, y };
        ::ClientToScreen(grid.m_hWnd, &p);
        return p;
    }
    void Click(int x, int y)
    {
        const POINT p = Screen(x, y);
        hl::MouseMove(p.x, p.y);
        hl::Click(p.x, p.y);
        hl::PumpUntilIdle();
    }
    void DoubleClick(int x, int y)
    {
        const POINT p = Screen(x, y);
        hl::MouseMove(p.x, p.y);
        hl::DoubleClick(p.x, p.y);
        hl::PumpUntilIdle();
    }
    bool Checked(int row) const { return static_cast<CGridCellCheck*>(grid.GetCell(row, 0))->GetCheck() != FALSE; }
    COLORREF PixelAt(int x, int y) const
    {
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(grid.m_hWnd);
        const std::uint32_t argb = shot.at(x, y);
        return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
    }

    CWnd host;
    CGridCtrl grid;

private:
    std::unique_ptr<CWinApp> m_app;
};

TEST_F(Grid, KeepsItsCellsThroughCountsTypesAndDeletedRows)
{
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetColumnWidth(2), 100);
    EXPECT_EQ(grid.GetRowHeight(3), 25);
    EXPECT_EQ(grid.GetItemText(9, 0), L"");
    EXPECT_EQ(grid.GetCell(0, 3), nullptr);

    // A cell holds any length of text.
    const std::wstring longText(10000, L'长');
    ASSERT_TRUE(grid.SetItemText(1, 2, longText));
    EXPECT_EQ(grid.GetItemText(1, 2), longText);

    // A new type keeps the text and the format.
    grid.SetItemFormat(2, 1, DT_CENTER | DT_SINGLELINE);
    ASSERT_TRUE(grid.SetCellType(2, 1, RUNTIME_CLASS(CGridCellCheck)));
    EXPECT_TRUE(grid.GetCell(2, 1)->IsKindOf(RUNTIME_CLASS(CGridCellCheck)));
    EXPECT_EQ(grid.GetItemText(2, 1), L"r2c1");
    EXPECT_EQ(grid.GetItemFormat(2, 1), static_cast<UINT>(DT_CENTER | DT_SINGLELINE));
    EXPECT_FALSE(grid.SetCellType(2, 1, RUNTIME_CLASS(CWnd)));

    // Rows after a deleted one move up, with the selection.
    grid.SetFocusCell(3, 2);
    ASSERT_TRUE(grid.DeleteRow(1));
    EXPECT_FALSE(grid.DeleteRow(3));
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetItemText(1, 1), L"r2c1");
    EXPECT_EQ(grid.GetItemText(2, 2), L"r3c2");
    EXPECT_TRUE(grid.IsCellSelected(2, 2));

    // Grown again, the new rows are empty text cells; shrunk, the selection past the end goes.
    grid.SetRowCount(5);
    EXPECT_EQ(grid.GetItemText(4, 1), L"");
    EXPECT_FALSE(grid.GetCell(4, 0)->IsKindOf(RUNTIME_CLASS(CGridCellCheck)));
    grid.SetRowCount(2);
    EXPECT_FALSE(grid.IsCellSelected(2, 2));
    grid.SetColumnCount(1);
    EXPECT_EQ(grid.GetCell(0, 1), nullptr);
}

TEST_F(Grid, AClickFlipsACheckCellAndSelectsTheCell)
{
    Click(50, 12);
    EXPECT_TRUE(Checked(0));
    EXPECT_TRUE(grid.IsCellSelected(0, 0));
    Click(50, 37);
    Click(50, 12);
    EXPECT_FALSE(Checked(0));
    EXPECT_TRUE(Checked(1));
    // A double click is two clicks; a text cell's click checks nothing.
    DoubleClick(50, 62);
    EXPECT_FALSE(Checked(2));
    Click(150, 87);
    EXPECT_FALSE(Checked(3));
    EXPECT_TRUE(grid.IsCellSelected(3, 1));
    grid.ResetSelectedRange();
    EXPECT_FALSE(grid.IsCellSelected(3, 1));
    // Below the rows nothing is hit.
    Click(50, 150);
    EXPECT_FALSE(grid.IsCellSelected(0, 0));
}

TEST_F(Grid, InPlaceEditingKeepsTheTextOnEnterAndDropsItOnEscape)
{
    struct Case {
        const char* name;
        int key;
        const wchar_t* after;
    };
    const Case cases[] = { { "Enter", VK_RETURN, L"新名" }, { "Escape", VK_ESCAPE, L"r1c1" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetItemText(1, 1, L"r1c1");
        DoubleClick(150, 37);
        const HWND editor = grid.GetEditorWindow();
        ASSERT_TRUE(editor);
        wchar_t shown[16] {};
        ::GetWindowTextW(editor, shown, 16);
        EXPECT_EQ(std::wstring(shown), L"r1c1");
        ::SetWindowTextW(editor, L"新名");
        hl::PressKey(c.key);
        hl::PumpUntilIdle();
        EXPECT_FALSE(grid.GetEditorWindow());
        EXPECT_EQ(grid.GetItemText(1, 1), c.after);
    }

    // A typed character starts an edit with that character; a click elsewhere keeps it.
    Click(250, 62);
    hl::TypeText(L"x");
    hl::PumpUntilIdle();
    ASSERT_TRUE(grid.GetEditorWindow());
    hl::TypeText(L"yz");
    Click(150, 87);
    EXPECT_FALSE(grid.GetEditorWindow());
    EXPECT_EQ(grid.GetItemText(2, 2), L"xyz");

    // Check cells and a grid made read-only open no editor.
    DoubleClick(50, 12);
    EXPECT_FALSE(grid.GetEditorWindow());
    grid.SetEditable(FALSE);
    DoubleClick(150, 12);
    EXPECT_FALSE(grid.GetEditorWindow());
}

TEST_F(Grid, PaintsTheGridColourOutsideTheCellsAndEachCellsOwnOrTheDefaultBack)
{
    grid.SetGridBkColor(RGB(255, 255, 255));
    grid.GetDefaultCell()->SetBackClr(RGB(0xE6, 0xE6, 0xE6));
    grid.SetItemBkColour(2, 2, RGB(10, 120, 200));
    grid.Refresh();
    EXPECT_EQ(PixelAt(350, 50), RGB(255, 255, 255)) << "right of the columns";
    EXPECT_EQ(PixelAt(200, 150), RGB(255, 255, 255)) << "below the rows";
    EXPECT_EQ(PixelAt(280, 5), RGB(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(PixelAt(280, 55), RGB(10, 120, 200));
    grid.SetItemBkColour(2, 2);
    grid.Refresh();
    EXPECT_EQ(PixelAt(280, 55), RGB(0xE6, 0xE6, 0xE6));
}

TEST_F(Grid, KeepsTheFontItIsGivenAndHandsItToItsEditor)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(110, L"宋体"));
    grid.SetFont(&font, FALSE);
    EXPECT_EQ(HFONT(static_cast<std::uint32_t>(grid.SendMessage(WM_GETFONT, 0, 0))), static_cast<HFONT>(font));
    DoubleClick(150, 12);
    ASSERT_TRUE(grid.GetEditorWindow());
    EXPECT_EQ(HFONT(static_cast<std::uint32_t>(::SendMessageW(grid.GetEditorWindow(), WM_GETFONT, 0, 0))),
              static_cast<HFONT>(font));
    grid.EndEditing(false);
}

TEST_F(Grid, TheWheelScrollsWholeRowsAndStopsWithTheLastRowShown)
{
    grid.SetRowCount(40);
    for (int r = 0; r < 40; ++r) grid.SetRowHeight(r, 25);
    // The wheel goes to the window with the focus.
    grid.SetFocus();
    const POINT p = Screen(150, 100);
    hl::MouseMove(p.x, p.y);
    hl::MouseWheel(p.x, p.y, -WHEEL_DELTA);
    hl::PumpUntilIdle();
    EXPECT_EQ(grid.GetTopRow(), 3);
    int row = -1, column = -1;
    ASSERT_TRUE(grid.CellFromPoint(POINT { 150, 10 }, row, column));
    EXPECT_EQ(row, 3);
    for (int i = 0; i < 20; ++i) hl::MouseWheel(p.x, p.y, -WHEEL_DELTA);
    hl::PumpUntilIdle();
    // 200 pixels hold 8 rows of 25.
    EXPECT_EQ(grid.GetTopRow(), 32);
    grid.EnsureVisible(20);
    EXPECT_EQ(grid.GetTopRow(), 20);
}

}  // namespace
