// The Veko grid's in-cell editors: opening over the cell, reporting back to the grid, the spin
// editor's steps by wheel and its threshold, and the password editor leaving nothing behind.
#include <string>

#include "veko_grid_fixture.h"

namespace {

using namespace vekogridtest;
using G = CVekoGrid;

class VekoGridEdit : public GridWindowTest {
protected:
    VekoGridEdit()
    {
        Make();
        grid.InsertCol_spin(0, L"s", 100, 1, 0.5, 0, 10, 0, 0, true);
        grid.InsertCol(1, L"t", 80, G::TypeEdit, 0, 0, 0, true);
        grid.InsertCol(2, L"p", 80, G::TypePassword, 0, 0, 0, true);
        grid.InsertRow(0, L"", 0);
        grid.SetCellValue(0, 0, 9.8, false);
        grid.Redraw();
    }
    static std::wstring TextOf(const CWnd& wnd)
    {
        wchar_t text[128] {};
        ::GetWindowTextW(wnd.m_hWnd, text, 128);
        return text;
    }
    // Somewhere else takes the focus: the open editor ends.
    void FocusAway()
    {
        ::SetFocus(parent.m_hWnd);
        hl::PumpUntilIdle();
    }
};

TEST_F(VekoGridEdit, SpinEditorOpensOverTheTextPartWithTheValue)
{
    Click(grid, 40, 41);
    ASSERT_TRUE(grid.m_spinEdit.m_hWnd);
    EXPECT_TRUE(grid.m_spinEdit.IsWindowVisible());
    EXPECT_EQ(::GetDlgCtrlID(grid.m_spinEdit.m_hWnd), 100);
    EXPECT_EQ(TextOf(grid.m_spinEdit), L"9.8");
    RECT r {};
    ::GetWindowRect(grid.m_spinEdit.m_hWnd, &r);
    EXPECT_EQ(r.right - r.left, 100 - 1 - 24);
}

TEST_F(VekoGridEdit, TypedSpinValuesCountFromOneStepOn)
{
    Click(grid, 40, 41);
    ::SetWindowTextW(grid.m_spinEdit.m_hWnd, L"9.6");  // less than a step away
    hl::PumpUntilIdle();
    EXPECT_DOUBLE_EQ(grid.GetCellValue(0, 0), 9.8);
    ::SetWindowTextW(grid.m_spinEdit.m_hWnd, L"42");  // beyond the maximum: clamped
    hl::PumpUntilIdle();
    EXPECT_DOUBLE_EQ(grid.GetCellValue(0, 0), 10);
    std::vector<GridNote> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, 13u);
}

TEST_F(VekoGridEdit, TheWheelStepsTheOpenSpinEditorAndNotTheGrid)
{
    Click(grid, 40, 41);
    hl::MouseWheel(100 + 10 + 40, 100 + 10 + 41, -120);
    hl::PumpUntilIdle();
    EXPECT_DOUBLE_EQ(grid.GetCellValue(0, 0), 9.3);
    EXPECT_EQ(TextOf(grid.m_spinEdit), L"9.3");
    hl::MouseWheel(100 + 10 + 40, 100 + 10 + 41, 120);
    hl::PumpUntilIdle();
    EXPECT_DOUBLE_EQ(grid.GetCellValue(0, 0), 9.8);
    EXPECT_EQ(grid.GetTop(), 0);
}

// The host's message loop hands keys to PreTranslateMessage first.
TEST_F(VekoGridEdit, EscapeAndEnterEndTheSpinEditor)
{
    for (WPARAM key : { WPARAM(VK_ESCAPE), WPARAM(VK_RETURN) }) {
        hl::AdvanceClock(1000);
        Click(grid, 40, 41);
        MSG msg {};
        msg.hwnd = grid.m_spinEdit.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = 'A';
        EXPECT_FALSE(grid.m_spinEdit.PreTranslateMessage(&msg));
        EXPECT_TRUE(grid.m_spinEdit.IsWindowVisible());
        msg.wParam = key;
        EXPECT_TRUE(grid.m_spinEdit.PreTranslateMessage(&msg));
        EXPECT_FALSE(grid.m_spinEdit.IsWindowVisible());
    }
}

TEST_F(VekoGridEdit, TextEditorWritesTheCellWithoutACode13)
{
    Click(grid, 140, 41);
    ASSERT_TRUE(grid.m_textEdit.m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(grid.m_textEdit.m_hWnd), 101);
    ::SetWindowTextW(grid.m_textEdit.m_hWnd, L"备注");
    hl::PumpUntilIdle();
    EXPECT_STREQ(grid.GetCellText(0, 1), L"备注");
    FocusAway();
    EXPECT_FALSE(grid.m_textEdit.IsWindowVisible());
    EXPECT_TRUE(Notes().empty());
}

TEST_F(VekoGridEdit, PasswordEditorForgetsThePasswordOnceReported)
{
    Click(grid, 220, 41);
    ASSERT_TRUE(grid.m_passEdit.m_hWnd);
    EXPECT_TRUE(grid.m_passEdit.GetStyle() & ES_PASSWORD);
    ::SetWindowTextW(grid.m_passEdit.m_hWnd, L"s3cret");
    hl::PumpUntilIdle();
    FocusAway();
    EXPECT_STREQ(grid.GetCellText(0, 2), L"s3cret");
    EXPECT_EQ(TextOf(grid.m_passEdit), L"");
    EXPECT_TRUE(grid.m_passEdit.GetLastText().empty());
    // Opening again shows the cell's password.
    hl::AdvanceClock(1000);
    Click(grid, 220, 41);
    EXPECT_EQ(TextOf(grid.m_passEdit), L"s3cret");
}

// Clicks on an open editor stay the editor's: the grid answers the hit test with HTOBJECT and
// lets the activation leave the focus where it is; elsewhere it takes the focus itself.
TEST_F(VekoGridEdit, AnOpenEditorKeepsItsClicksAndTheFocus)
{
    Click(grid, 40, 41);  // the spin editor exists from now on
    FocusAway();
    hl::AdvanceClock(1000);
    Click(grid, 140, 41);
    ASSERT_TRUE(grid.m_textEdit.IsWindowVisible());
    RECT editor {};
    ::GetWindowRect(grid.m_textEdit.m_hWnd, &editor);
    const POINT on { (editor.left + editor.right) / 2, (editor.top + editor.bottom) / 2 };
    const POINT off = Screen(grid, 40, 41);
    auto hit = [&](POINT p) {
        return grid.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    };
    EXPECT_EQ(hit(on), 19);
    EXPECT_EQ(hit(off), HTCLIENT);

    const LPARAM press = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    hl::MouseMove(on.x, on.y);
    EXPECT_EQ(grid.SendMessage(WM_MOUSEACTIVATE, static_cast<WPARAM>(host.m_hWnd.value), press), MA_ACTIVATE);
    hl::PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), grid.m_textEdit.m_hWnd);
    EXPECT_TRUE(grid.m_textEdit.IsWindowVisible());

    hl::MouseMove(off.x, off.y);
    EXPECT_EQ(grid.SendMessage(WM_MOUSEACTIVATE, static_cast<WPARAM>(host.m_hWnd.value), press), MA_ACTIVATE);
    hl::PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), grid.m_hWnd);
    EXPECT_FALSE(grid.m_textEdit.IsWindowVisible());
    EXPECT_EQ(hit(on), HTCLIENT);
}

}  // namespace
