// The looks of each button family side by side in one small window: normal, hover, pressed,
// disabled and selected.
#include "buttons_fixture.h"
#include "controls/ImageButton.h"
#include "controls/SkinButton.h"
#include "controls/SkinButton2.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VkButton.h"
#include "controls/VkButton2.h"
#include "controls/VkImageButton.h"
#include "controls/VkImageButton2.h"
#include "controls/VkTradeButton.h"
#include "controls/VkTradeButton2.h"
#include "image_button_fixture.h"

namespace {

namespace hl = btntest::hl;

// Sets up the parent for the check box test: the base fixture's 300 x 200 host is cut down to 160
// x 110, just enough for two columns of five rows, and given a light grey brush to answer
// WM_CTLCOLORBTN with. Without that brush the host would answer none, and the buttons would have
// no parent colour to take.
class ButtonsGolden : public btntest::Buttons {
protected:
    ButtonsGolden()
    {
        // SWP_NOMOVE makes the two zeros count for nothing; the host stays where the base fixture
        // put it and changes its size alone.
        host.SetWindowPos(nullptr, 0, 0, 160, 110, SWP_NOMOVE | SWP_NOZORDER);
        background.CreateSolidBrush(RGB(240, 240, 240));
        host.ctlBrush = HBRUSH(static_cast<std::uint32_t>(background.m_hObject.value));
    }
    CBrush background;
};

// The second generation stands in the left column (x 0 to 70), the first in the right (80 to 150).
// Rows are 18 high at a pitch of 20, so the last one ends at 4 * 20 + 18 = 98, inside the host's
// 110.
TEST_F(ButtonsGolden, CheckBoxesOfBothGenerations)
{
    // Declared ahead of the buttons and so destroyed after them, since they are handed a bare
    // pointer to it.
    auto check = btntest::Strip(8, 12, 12);
    CVkButton2 v2[5];
    CVkButton v1[5];
    HBITMAP marks[2][4];
    // The first generation takes eight separate bitmaps in place of a strip. The index c * 4 + i
    // gives them the strip's colours in the same order: marks[1][2] is FrameColor(6), RGB(170, 80,
    // 104), like frame 6 of `check`.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4; ++i) marks[c][i] = btntest::BitmapStrip(1, 12, 12, c * 4 + i);
    LOGFONTW font {};
    // A negative height asks for a character height of 12 pixels; a positive one would mean the
    // cell, with its internal leading.
    font.lfHeight = -12;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(v2[i].Create(L"V2", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, i * 20, 70, i * 20 + 18),
                                 &host, 10 + i));
        v2[i].SetCheckImage(check.get());
        v2[i].InitDefaultBmps();
        // Given once more so that the strip is the last check image set, whatever InitDefaultBmps
        // does to it.
        v2[i].SetCheckImage(check.get());
        v2[i].SetTextColor(RGB(0, 0, 0));
        v2[i].SetTextFont(font);
        ASSERT_TRUE(v1[i].Create(L"V1", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(80, i * 20, 150, i * 20 + 18),
                                 &host, 20 + i));
        v1[i].SetCheckButtonBmps(marks);
        v1[i].SetTextColor(RGB(0, 0, 0));
        v1[i].SetTextFont(-12, FW_NORMAL, L"");
    }
    // Row 0 normal, 1 hover (set by a mouse move), 2 pressed, 3 disabled, 4 selected.
    v2[2].SetState(TRUE);
    v1[2].SetState(TRUE);
    v2[3].EnableWindow(FALSE);
    v1[3].EnableWindow(FALSE);
    v2[4].SetCheck(BST_CHECKED);
    v1[4].SetCheck(BST_CHECKED);
    // The point (30, 9) is halfway down an 18-pixel row. The moves end on the second generation's
    // button, so the pointer rests there when the window is captured.
    Move(v2[1], 30, 9);
    Move(v1[1], 30, 9);
    Move(v2[1], 30, 9);
    v2[1].Invalidate();
    v1[1].Invalidate();
    hl::PumpUntilIdle();
    ctltest::ExpectGoldenIn(BUTTONS_GOLDEN_DIR, host.m_hWnd, "check_boxes");
    // The handles belong to the test, and go only after the capture, when the painting that needs
    // them is done.
    for (auto& row : marks)
        for (HBITMAP b : row) ::DeleteObject(b);
}

// Rows: normal, hover, pressed, disabled, selected.
enum Look { Normal, Hover, Pressed, Disabled, Selected, Looks };

// A window of its own per family, painting its background (children included) so that the
// first generation's kept backgrounds are the same on every run.
class FamilyGolden : public btntest::ThemedButtons {
protected:
    FamilyGolden()
    {
        // The screen corner lies outside both the host and the family window, so no button starts
        // out hovered by a pointer left over from an earlier test.
        hl::MouseMove(0, 0);
        hl::PumpUntilIdle();
        font.lfHeight = -12;
    }
    // Must run before a test creates its buttons, as they take `window` for their parent. Pumping
    // here finishes the first paint while the window is still empty.
    void Open(int width, int height)
    {
        // Starts at x = 420, clear of the host, which ends at 100 + 300 = 400. Unlike the host it
        // has no WS_CLIPCHILDREN, which is what lets its background reach under the children.
        window.CreateEx(0, AfxDefaultWndClass(), L"family", WS_POPUP | WS_VISIBLE, 420, 120, width, height, HWND(), HMENU());
        hl::PumpUntilIdle();
    }
    ~FamilyGolden() override { window.DestroyWindow(); }
    // A press as the mouse gives it, the capture then let go so that the next press works.
    static void Press(CWnd& button)
    {
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::ReleaseCapture();
    }
    void Expect(const char* name)
    {
        hl::PumpUntilIdle();
        ctltest::ExpectGoldenIn(BUTTONS_GOLDEN_DIR, window.m_hWnd, name);
    }

    btntest::PaintingHost window { RGB(236, 240, 244) };
    btntest::PictureFiles files;
    LOGFONTW font {};
};

// Five rows at 5 + i * 25, each 20 high, end at 125 in a window of 130; later tests place their
// rows the same way.
TEST_F(FamilyGolden, SkinButtonsOfBothGenerations)
{
    Open(160, 130);
    auto strip = btntest::FramedStrip(3, 20, 20);
    CSkinButton2 v2[Looks];
    CSkinButton v1[Looks];
    for (int i = 0; i < Looks; ++i) {
        ASSERT_TRUE(v2[i].Create(L"确定", &window, 30 + i));
        v2[i].MoveWindow(5, 5 + i * 25, 70, 20);
        v2[i].SetBGColor(RGB(230, 230, 230), RGB(200, 220, 250), RGB(120, 160, 220));
        v2[i].SetBorderColor(RGB(150, 150, 150), RGB(80, 120, 200), RGB(40, 80, 160));
        v2[i].SetTextColor(RGB(0, 0, 0), RGB(0, 0, 120), RGB(255, 255, 255));
        v2[i].SetFont(font);
        ASSERT_TRUE(v1[i].Create(L"取消", &window, 40 + i));
        v1[i].MoveWindow(85, 5 + i * 25, 70, 20);
        v1[i].SetBgImageInfo(strip.get(), 3);
        v1[i].EnableImageText(TRUE);
        v1[i].SetTextColor(RGB(0, 0, 0), RGB(0, 0, 120), RGB(255, 255, 255));
        v1[i].SetFont(font);
    }
    // The message is sent directly because one pointer could not hover over two buttons at once.
    // The casts give the braced list a single element type, which the loop needs.
    for (CButton* b : { static_cast<CButton*>(&v2[Hover]), static_cast<CButton*>(&v1[Hover]) })
        b->SendMessage(WM_MOUSEHOVER);
    // The first generation keeps its pressed look when the focus moves on; the second does not.
    Press(v1[Pressed]);
    Press(v2[Pressed]);
    v2[Disabled].EnableWindow(FALSE);
    v1[Disabled].EnableWindow(FALSE);
    v2[Selected].SetSelect(true);
    v1[Selected].SetSelect(TRUE);
    for (auto& b : v1) b.Invalidate();
    Expect("skin_buttons");
}

TEST_F(FamilyGolden, ImageButtonsOfBothGenerationsAndThePlainOne)
{
    Open(230, 130);
    // Group and name must match those passed to LoadBackImageFile below, and the picture must be
    // in the theme before that call asks for it.
    AddPicture(L"条", btntest::FramedStrip(4, 20, 20));
    // The same framed picture as a PNG on disk, for the family that loads by path; -1 matches no
    // frame, so none is left transparent.
    const std::wstring file = files.Strip(4, 20, 20, -1, true);
    HBITMAP bitmaps[4];  // pressed, hover, normal, disabled
    // Counting down from 3 makes the pressed bitmap FrameColor(3), RGB(95, 140, 180), and the
    // disabled one FrameColor(0), RGB(20, 200, 0).
    for (int i = 0; i < 4; ++i) bitmaps[i] = btntest::BitmapStrip(1, 50, 20, 3 - i);
    CVkImageButton2 strip[Looks], rounded[Looks];
    CVkImageButton first[Looks];
    CImageButton plain[Looks];
    for (int i = 0; i < Looks; ++i) {
        const int y = 5 + i * 25;
        ASSERT_TRUE(strip[i].Create(L"买入", WS_CHILD | WS_VISIBLE, CRect(5, y, 55, y + 20), &window, 50 + i));
        strip[i].CreateBtnFont(font);
        strip[i].LoadBackImageFile(L"按钮", L"条", 4);
        strip[i].SetTextColor(RGB(0, 0, 0));
        strip[i].SetSelectTextColor(RGB(255, 255, 255));
        ASSERT_TRUE(rounded[i].Create(L"卖出", WS_CHILD | WS_VISIBLE, CRect(60, y, 110, y + 20), &window, 60 + i));
        rounded[i].CreateBtnFont(font);
        rounded[i].SetType(2);
        rounded[i].SetTextColor(RGB(0, 0, 0));
        rounded[i].SetSelectTextColor(RGB(0, 0, 160));
        rounded[i].SetTextColor2(RGB(200, 0, 0), 0);
        rounded[i].SetBtnBKColor(RGB(250, 250, 250));
        ASSERT_TRUE(first[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(115, y, 165, y + 20), &window, 70 + i));
        first[i].LoadImageFile(file, 4);
        first[i].SetImageText(L"撤单");
        first[i].SetTextFont(HFONT());
        first[i].SetTextColor(RGB(0, 0, 0));
        first[i].SetSelectTextColor(RGB(255, 255, 255));
        ASSERT_TRUE(plain[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(170, y, 220, y + 20), &window, 80 + i));
        // The five plain buttons share these four handles, so none of them may be left to free
        // one.
        plain[i].Attach(bitmaps[0], bitmaps[1], bitmaps[2], bitmaps[3]);
    }
    // Setting the state by call lets several buttons look hovered or pressed together: 2 goes to
    // the Hover row, 3 to the Pressed row.
    strip[Hover].SetBtnState(2);
    rounded[Hover].SetBtnState(2);
    first[Hover].SetBtnState(2);
    strip[Pressed].SetBtnState(3);
    rounded[Pressed].SetBtnState(3);
    first[Pressed].SetBtnState(3);
    Press(plain[Pressed]);
    strip[Disabled].EnableWindow(FALSE);
    rounded[Disabled].EnableWindow(FALSE);
    first[Disabled].EnableWindow(FALSE);
    plain[Disabled].EnableWindow(FALSE);
    strip[Selected].Select(true);
    rounded[Selected].Select(true);
    first[Selected].Select(TRUE);
    plain[Selected].ShowWindow(SW_HIDE);  // the plain button has no selection
    window.Invalidate();
    // Works off the repaint first, so that the mouse move is the last change before the capture.
    hl::PumpUntilIdle();
    ctltest::Move(plain[Hover], 25, 10);  // the only hover the plain button knows comes from the mouse
    Expect("image_buttons");
    // Every button lets go of the shared bitmaps before they are deleted.
    for (auto& b : plain) b.DetachBitmap();
    for (HBITMAP b : bitmaps) ::DeleteObject(b);
}

TEST_F(FamilyGolden, TradeButtonsOfBothGenerations)
{
    Open(220, 230);
    // The four names share the prefix 下单, the only part LoadImageFile is given, and differ in the
    // state after it. Each picture is cut into a different number of framed blocks, one to four,
    // so the golden shows which was drawn even where colours are close.
    AddPicture(L"下单-正常态", btntest::FramedStrip(1, 40, 20));
    AddPicture(L"下单-悬浮态", btntest::FramedStrip(2, 20, 20));
    AddPicture(L"下单-选中态", btntest::FramedStrip(3, 14, 20));
    AddPicture(L"下单-禁用态", btntest::FramedStrip(4, 10, 20));
    const std::wstring file = files.Strip(3, 20, 20, -1, true);
    CVkTradeButton2 v2[Looks];
    CVkTradeButton v1[Looks];
    LOGFONTW number = font;
    // Changes the copy alone; `font` stays normal for the captions and amounts.
    number.lfWeight = FW_BOLD;
    CFont caption;
    caption.CreateFontIndirect(&font);
    for (int i = 0; i < Looks; ++i) {
        const int y = 5 + i * 45;
        ASSERT_TRUE(v2[i].Create(L"买入开仓", WS_CHILD | WS_VISIBLE, CRect(5, y, 105, y + 40), &window, 90 + i));
        v2[i].LoadImageFile(L"按钮", L"下单");
        v2[i].SetPriceFont(number);
        v2[i].SetTextFont(font);
        v2[i].SetAmountFont(font);
        v2[i].SetTextColor(RGB(255, 255, 255));
        v2[i].SetSplitRate(0.3, 0.35);
        v2[i].SetMoneyText(L"3512");
        v2[i].SetMaxAmount(20, L"≤");
        ASSERT_TRUE(v1[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(115, y, 215, y + 40), &window, 100 + i));
        v1[i].LoadImageFile(file, 3);
        v1[i].SetImageText(L"卖出平仓");
        v1[i].SetTextFont(&caption);
        v1[i].SetTextColor(RGB(255, 255, 255));
        v1[i].SetMoneyText(L"3511");
    }
    v2[Hover].SetBtnState(2);
    v1[Hover].SetBtnState(2);
    v2[Pressed].SetBtnState(3);
    v1[Pressed].SetBtnState(3);
    v2[Disabled].EnableWindow(FALSE);
    v1[Disabled].EnableWindow(FALSE);
    v2[Selected].Select(true);
    v1[Selected].Select(TRUE);
    window.Invalidate();
    Expect("trade_buttons");
}

}  // namespace
