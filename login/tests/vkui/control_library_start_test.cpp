// The login dialog's start hands its container to the control library, which then draws its
// controls with that container's theme. The library keeps the first container of a process, so
// the dialog opens once in this program.
#include <gtest/gtest.h>

#include "../dialog/DialogStage.h"
#include "controls/VKTCtrlConfig.h"
#include "templates/LoginTemplates.h"

namespace {

using namespace logintest;

class ControlLibraryStart : public DialogStage {};

TEST_F(ControlLibraryStart, TheDialogStartsTheLibraryWithItsContainer)
{
    const COLORREF shipped = RGB(0x12, 0x34, 0x56);
    theme->items[L"Color"][L"交易区域背景颜色"] = { { L"Color", L"0x123456" } };
    Add(theme);
    ASSERT_NE(CVKTCtrlConfig::m_sclrBackGround, shipped);

    Veko::Login::CDlgLogin dialog;
    COLORREF seenAtStart = 0;
    std::deque<ModalStep> steps {
        Do([&] { seenAtStart = CVKTCtrlConfig::m_sclrBackGround; }),
        Do([&] { dialog.PostMessage(WM_COMMAND, Veko::Login::IDC_LOGIN_CLOSE, 0); }),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    // The library's theme store read the colour from the dialog's container while it started.
    EXPECT_EQ(seenAtStart, shipped);
}

}  // namespace
