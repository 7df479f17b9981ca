// The volatility strip on the virtual clock: a typed text reported once within a second, the
// same text not again, not even by a second strip, "复位" reported at once, a text cut to 63
// characters, the layout, the colours and the selector's one entry.
#include <gtest/gtest.h>

#include "WidgetStage.h"
#include "dialogs/DialogFixture.h"
#include "options/strategy/widgets/DlgOptStgySetVolatility.h"
#include "platform/richedit.h"
#include "shell/QuoteTheme.h"

namespace volatilitystriptest {

using widgetstage::hl::AdvanceClock;
using widgetstage::hl::PumpUntilIdle;
using zrfunc::stgy::CDlgOptStgySetVolatility;

class VolatilityStrip : public widgetstage::WidgetStage {
protected:
    VolatilityStrip()
    {
        CDlgOptStgySetVolatility::ForgetLastReportedTextForTesting();
        zrfunc::QuoteTheme.background = RGB(10, 20, 30);
        zrfunc::QuoteTheme.reminderText = RGB(200, 100, 50);
    }
    ~VolatilityStrip() override
    {
        CDlgOptStgySetVolatility::ForgetLastReportedTextForTesting();
        zrfunc::ResetThemeValuesForTesting();
    }
    std::unique_ptr<CDlgOptStgySetVolatility> Make()
    {
        auto strip = std::make_unique<CDlgOptStgySetVolatility>();
        EXPECT_TRUE(strip->Create(&parent));
        strip->MoveWindow(0, 0, 300, 40);
        strip->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return strip;
    }
    std::vector<WPARAM> Reports() const { return parent.Codes(CDlgOptStgySetVolatility::ChangeMsg); }

    platform::headless::HeldClock clock;
};

TEST_F(VolatilityStrip, ATypedTextIsReportedOnceWithinASecondAndNotAgain)
{
    const auto strip = Make();
    // The empty text it starts with is reported at the first tick.
    AdvanceClock(1000);
    PumpUntilIdle();
    parent.notices.clear();
    strip->volatility.edit.SetFocus();
    widgetstage::hl::TypeText(L"0.3");
    PumpUntilIdle();
    AdvanceClock(1000);
    PumpUntilIdle();
    EXPECT_EQ(Reports(), (std::vector<WPARAM> { CDlgOptStgySetVolatility::TextChanged }));
    EXPECT_EQ(CDlgOptStgySetVolatility::LastReportedText(), L"0.3");
    for (const auto& n : parent.notices) {
        EXPECT_TRUE(n.sent);
        EXPECT_EQ(n.lParam, 0);
    }
    AdvanceClock(3000);
    PumpUntilIdle();
    EXPECT_EQ(Reports().size(), 1u);
    // Another strip with the same text says nothing: the last text is the process's.
    const auto second = Make();
    second->volatility.edit.SetWindowText(L"0.3");
    AdvanceClock(2000);
    PumpUntilIdle();
    EXPECT_EQ(Reports().size(), 1u);
    second->volatility.edit.SetWindowText(L"0.35");
    AdvanceClock(1000);
    PumpUntilIdle();
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(VolatilityStrip, ResetIsReportedAtOnce)
{
    const auto strip = Make();
    parent.notices.clear();
    frametest::PressButton(*strip, CDlgOptStgySetVolatility::ResetId);
    EXPECT_EQ(Reports(), (std::vector<WPARAM> { CDlgOptStgySetVolatility::ResetPressed }));
    CString caption;
    strip->reset.GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), L"复位");
}

TEST_F(VolatilityStrip, ALongTextIsCutTo63Characters)
{
    const auto strip = Make();
    strip->volatility.edit.SetWindowText(std::wstring(100, L'9').c_str());
    AdvanceClock(1000);
    PumpUntilIdle();
    EXPECT_EQ(CDlgOptStgySetVolatility::LastReportedText(), std::wstring(63, L'9'));
}

TEST_F(VolatilityStrip, TheSelectorSpinAndResetSitWhereTheLayoutPutsThem)
{
    const auto strip = Make();
    const auto placed = [&](CWnd& control) {
        CRect rect;
        control.GetWindowRect(&rect);
        strip->ScreenToClient(&rect);
        return static_cast<RECT>(rect);
    };
    // A drop-down list keeps the height of its selection field.
    const RECT selector = placed(strip->selector);
    EXPECT_EQ(selector.left, 1);
    EXPECT_EQ(selector.top, 3);
    EXPECT_EQ(selector.right, 71);
    EXPECT_EQ(placed(strip->volatility), (RECT { 80, 3, 130, 27 }));
    EXPECT_EQ(placed(strip->reset), (RECT { 137, 5, 187, 25 }));
    EXPECT_TRUE(strip->selector.IsWindowVisible());
    EXPECT_EQ(strip->selector.GetCount(), 1);
    EXPECT_EQ(strip->selector.GetCurSel(), 0);
    CString entry;
    strip->selector.GetLBText(0, entry);
    EXPECT_EQ(std::wstring(entry.GetString()), L"波动率");
    // The field's ground and default colour come from the theme.
    CHARFORMATW format;
    strip->volatility.edit.GetDefaultCharFormat(format);
    EXPECT_EQ(format.crTextColor, RGB(200, 100, 50));
    const auto pixels = widgetstage::hl::CaptureWindow(parent.GetSafeHwnd());
    EXPECT_EQ(pixels.at(75, 30) & 0xFFFFFF, 0x0A141Eu);  // between the selector and the spin: "背景色"
}

}  // namespace volatilitystriptest
