// The looks of each button family side by side in one small window: normal, hover, pressed,
// disabled and selected.
#include "buttons_fixture.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VkButton.h"
#include "controls/VkButton2.h"

namespace {

namespace hl = btntest::hl;

class ButtonsGolden : public btntest::Buttons {
protected:
    ButtonsGolden()
    {
        host.SetWindowPos(nullptr, 0, 0, 160, 110, SWP_NOMOVE | SWP_NOZORDER);
        background.CreateSolidBrush(RGB(240, 240, 240));
        host.ctlBrush = HBRUSH(static_cast<std::uint32_t>(background.m_hObject.value));
    }
    CBrush background;
};

TEST_F(ButtonsGolden, CheckBoxesOfBothGenerations)
{
    auto check = btntest::Strip(8, 12, 12);
    CVkButton2 v2[5];
    CVkButton v1[5];
    HBITMAP marks[2][4];
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4; ++i) marks[c][i] = btntest::BitmapStrip(1, 12, 12, c * 4 + i);
    LOGFONTW font {};
    font.lfHeight = -12;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(v2[i].Create(L"V2", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, i * 20, 70, i * 20 + 18),
                                 &host, 10 + i));
        v2[i].SetCheckImage(check.get());
        v2[i].InitDefaultBmps();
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
    Move(v2[1], 30, 9);
    Move(v1[1], 30, 9);
    Move(v2[1], 30, 9);
    v2[1].Invalidate();
    v1[1].Invalidate();
    hl::PumpUntilIdle();
    ctltest::ExpectGoldenIn(BUTTONS_GOLDEN_DIR, host.m_hWnd, "check_boxes");
    for (auto& row : marks)
        for (HBITMAP b : row) ::DeleteObject(b);
}

}  // namespace
