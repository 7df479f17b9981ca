// The spin edit: steps of whole numbers and of decimals that never leave the value at or below
// zero, a text that is no number counting as 0, a press on either half of the knob, the layout
// of the field and the knob, and the change notice every step sends to the parent.
#include <gtest/gtest.h>

#include "WidgetStage.h"
#include "options/strategy/widgets/SpinEdit.h"
#include "platform/codec.h"

namespace spinedittest {

using zrfunc::stgy::CSpinEdit;
using widgetstage::hl::PumpUntilIdle;

class SpinEditTest : public widgetstage::WidgetStage {
protected:
    std::unique_ptr<CSpinEdit> Make(double doubleStep, int mode, int intStep)
    {
        auto spin = std::make_unique<CSpinEdit>(doubleStep, mode, intStep, &parent);
        EXPECT_TRUE(spin->Create(&parent));
        spin->MoveWindow(20, 30, 60, 24);
        spin->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        parent.notices.clear();
        return spin;
    }
    static std::wstring Text(CSpinEdit& spin)
    {
        CString text;
        spin.edit.GetWindowText(text);
        return text.GetString();
    }
};

TEST_F(SpinEditTest, StepsNeverLeaveTheValueAtOrBelowZero)
{
    struct Case {
        int mode;
        double doubleStep;
        int intStep;
        const wchar_t* text;
        bool up;
        const wchar_t* after;
    };
    const Case cases[] = {
        { CSpinEdit::WholeNumbers, 0, 1, L"1", false, L"1" },
        { CSpinEdit::WholeNumbers, 0, 1, L"5", true, L"6" },
        { CSpinEdit::WholeNumbers, 0, 1, L"5", false, L"4" },
        { CSpinEdit::WholeNumbers, 0, 5, L"", false, L"5" },
        { CSpinEdit::WholeNumbers, 0, 1, L"x7", true, L"1" },  // no number: 0
        { CSpinEdit::DecimalNumbers, 0.01, 1, L"0.01", false, L"0.01" },
        { CSpinEdit::DecimalNumbers, 0.01, 1, L"abc", true, L"0.01" },
        { CSpinEdit::DecimalNumbers, 0.01, 1, L"0.30", true, L"0.31" },
        { CSpinEdit::DecimalNumbers, 0.01, 1, L"0.30", false, L"0.29" },
    };
    for (const Case& c : cases) {
        const auto spin = Make(c.doubleStep, c.mode, c.intStep);
        spin->edit.SetWindowText(c.text);
        parent.notices.clear();
        spin->Step(c.up);
        EXPECT_EQ(Text(*spin), c.after) << platform::WideToUtf8(c.text) << (c.up ? " up" : " down");
        // Every step tells the parent once.
        ASSERT_EQ(parent.notices.size(), 1u);
        const auto& notice = parent.notices[0];
        EXPECT_EQ(notice.message, static_cast<UINT>(WM_COMMAND));
        EXPECT_EQ(LOWORD(notice.wParam), 4036);
        EXPECT_EQ(HIWORD(notice.wParam), 0x300);
        EXPECT_EQ(notice.lParam, static_cast<LPARAM>(spin->edit.GetSafeHwnd()));
    }
}

TEST_F(SpinEditTest, ZeroAndBelowStayWhenTheSpinAllowsThem)
{
    const auto spin = Make(0.5, CSpinEdit::DecimalNumbers, 1);
    spin->allowNonPositive = true;
    spin->decimals = 1;
    spin->edit.SetWindowText(L"0.2");
    spin->Step(false);
    EXPECT_EQ(Text(*spin), L"-0.3");
}

TEST_F(SpinEditTest, TheKnobSitsAtTheRightAndItsHalvesStepUpAndDown)
{
    const auto spin = Make(0, CSpinEdit::WholeNumbers, 1);
    EXPECT_EQ(spin->knobRect, (RECT { 50, 0, 60, 24 }));
    EXPECT_EQ(spin->editRect, (RECT { 1, 1, 49, 22 }));
    CRect field;
    spin->edit.GetWindowRect(&field);
    spin->ScreenToClient(&field);
    EXPECT_EQ(static_cast<RECT>(field), spin->editRect);
    EXPECT_EQ(spin->edit.GetDlgCtrlID(), 4036);
    spin->edit.SetWindowText(L"3");
    parent.notices.clear();
    widgetstage::hl::Click(20 + 55, 30 + 5);
    PumpUntilIdle();
    EXPECT_EQ(Text(*spin), L"4");
    // A second press soon after is a double click, which steps nothing: one press at a time.
    widgetstage::hl::Click(20 + 55, 30 + 20);
    PumpUntilIdle();
    EXPECT_EQ(Text(*spin), L"3");
    EXPECT_EQ(parent.Codes(WM_COMMAND).size(), 2u);
    // A press beside the knob steps nothing.
    widgetstage::hl::Click(20 + 10, 30 + 10);
    PumpUntilIdle();
    EXPECT_EQ(Text(*spin), L"3");
}

}  // namespace spinedittest
