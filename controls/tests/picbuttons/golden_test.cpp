// The looks of the strip, picture-only and colour buttons and of the check box window, side by
// side in small windows: normal, hover, pressed, disabled and their other faces.
#include "controls/BmpButton.h"
#include "controls/VKBmpButtonEx.h"
#include "controls/VKColorButton.h"
#include "controls/VkCheckBox2.h"
#include "picbuttons_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace golden_test {

namespace {

namespace hl = picbtn::hl;

// Builds two crowded windows of buttons and check boxes, puts each control into a chosen look, and
// compares the whole host window with a stored picture. Looks are set directly through state
// fields, messages and enabling, so no mouse movement is needed. Pictures handed to controls are
// declared before the controls that use them, because locals are destroyed in reverse order and
// the controls must go first.
constexpr int Table[] = { 0, 1, 2, 3 };

class PicButtonsGolden : public picbtn::Buttons {
protected:
    // SWP_NOMOVE makes the two zeros meaningless: the position stays and the size changes. The
    // size counts, as the host itself is what gets compared.
    void Size(int width, int height) { host.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER); }
};

TEST_F(PicButtonsGolden, StripAndPictureButtons)
{
    Size(260, 96);
    auto strip = picbtn::Strip(4, 60, 24);
    const HBITMAP face = picbtn::ColumnBitmap(120, 24);
    LOGFONTW font {};
    font.lfHeight = -12;
    CVkBmpButton2 second[4];
    CBmpButton first[4];
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(second[i].Create(L"确定", &host, 10 + i));
        // Steps of 64 leave 4 pixels between buttons 60 wide: the last starts at 196 and ends at
        // 256, 4 short of the host's edge.
        second[i].MoveWindow(4 + i * 64, 4, 60, 24);
        second[i].SetBack(strip.get(), 4, Table, FALSE);
        second[i].SetFont(font);
        second[i].SetTxtOffset(8);
        // Writing the state by hand gives each button another look without input, but a plain
        // field write causes no repaint, hence the Invalidate calls before the comparison.
        second[i].m_nState = i;
        ASSERT_TRUE(first[i].Create(L"取消", &host, 20 + i));
        first[i].MoveWindow(4 + i * 64, 34, 60, 24);
        first[i].SetBack(face, 3, Table, FALSE);
        first[i].SetFont(font);
        first[i].SetDefaultBKColor(RGB(240, 240, 240));
        first[i].m_nState = i;
    }
    second[3].EnableWindow(FALSE);
    first[3].EnableWindow(FALSE);
    auto picture = picbtn::Strip(3, 24, 24);
    // Serves both as the table given to SetBack and as the states set below, so each button is put
    // in a state its table lists.
    const int resting[] = { 0, 5, 2 };
    CVKBmpButtonEx ex[3];
    CVKButtonMultiPic multi[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ex[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(4 + i * 28, 64, 28 + i * 28, 88), &host, 30 + i));
        ex[i].SetBack(picture.get(), 3, resting, FALSE);
        ex[i].m_nState = resting[i];
        ASSERT_TRUE(multi[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(100 + i * 28, 64, 124 + i * 28, 88), &host, 40 + i));
        multi[i].SetBack(picture.get(), 3, resting, FALSE);
        multi[i].m_nState = resting[i];
    }
    for (auto& b : second) b.Invalidate();
    for (auto& b : first) b.Invalidate();
    for (auto& b : ex) b.Invalidate();
    for (auto& b : multi) b.Invalidate();
    ctltest::ExpectGoldenIn(PICBUTTONS_GOLDEN_DIR, host.m_hWnd, "strip_and_picture_buttons");
    // These buttons were given the GDI bitmap, which the test has to delete, so they are destroyed
    // before it goes.
    for (auto& b : first) b.DestroyWindow();
    ::DeleteObject(face);
}

TEST_F(PicButtonsGolden, ColourButtonsAndCheckBoxes)
{
    Size(268, 104);
    CVKColorButton plain[3], order[2];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(plain[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(4 + i * 64, 4, 64 + i * 64, 28), &host, 50 + i));
        plain[i].SetButtonTitle(L"撤单");
        plain[i].SetBackColor(RGB(60, 120, 200), CVKColorButton::NoColor, CVKColorButton::NoColor);
        plain[i].SetTextColor(RGB(255, 255, 255));
    }
    // The three plain buttons become normal, hovered and disabled.
    plain[1].SendMessage(WM_MOUSEHOVER);
    plain[2].EnableWindow(FALSE);
    const COLORREF faces[] = { RGB(220, 60, 60), RGB(40, 160, 80) };
    const wchar_t* titles[] = { L"买入", L"卖出" };
    for (int i = 0; i < 2; ++i) {
        // Each order button is 46 high with 4 between them: 4 to 50 and 54 to 100 in a host of
        // 104.
        ASSERT_TRUE(order[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(196, 4 + i * 50, 264, 50 + i * 50), &host, 55 + i));
        order[i].SetOrderButton(1);
        order[i].SetButtonTitle(titles[i]);
        order[i].SetButtonPrice(L"3521.0");
        order[i].SetBackColor(faces[i], CVKColorButton::NoColor, CVKColorButton::NoColor);
        order[i].SetTextColor(RGB(255, 255, 255));
    }
    order[1].SetBorderColor(RGB(30, 30, 30));
    order[1].SetFocusBorderColor(RGB(255, 220, 0));
    // One window at a time can hold the focus, so the second order button shows the focus frame
    // and border while the first shows neither.
    order[1].SetFocus();

    auto marks = picbtn::Strip(8, 16, 16);
    CVkCheckBox2 boxes[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(boxes[i].CreateEx(WS_EX_TRANSPARENT, nullptr, L"自动", WS_CHILD | WS_VISIBLE,
                                      CRect(4, 36 + i * 22, 100, 52 + i * 22), &host, 60 + i));
        boxes[i].SetCheckImage(marks.get());
    }
    // The boxes end up unchecked, checked, and checked but disabled, which shows frames 0, 3 and 7
    // of the strip.
    boxes[1].SetCheck(true);
    boxes[2].SetCheck(true);
    boxes[2].EnableWindow(FALSE);
    for (auto& b : boxes) b.Invalidate();
    for (auto& b : plain) b.Invalidate();
    ctltest::ExpectGoldenIn(PICBUTTONS_GOLDEN_DIR, host.m_hWnd, "colour_buttons_and_check_boxes");
}

}  // namespace

}  // namespace golden_test
