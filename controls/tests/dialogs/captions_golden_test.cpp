// Pictures of the caption dialogs and message boxes at 96 DPI, compared with kept PNGs. Run
// with VEKO_UPDATE_GOLDEN=1 to write them again after a deliberate change.
#include "caption_fixture.h"
#include "controls/CustomCaption2Dlg.h"
#include "controls/DlgVkMsgBox2.h"
#include "dialog_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace captions_golden_test {

using namespace captiontest;

namespace {

const std::string Folder = DIALOGS_GOLDEN_DIR;

}  // namespace

TEST(CaptionGolden, BothGenerationsAt96Dpi)
{
    ThemeStage theme;
    ExpectCaptionGolden<CCustomCaptionDlg>(Folder, "caption_dlg_96", 260, 150);
    ExpectCaptionGolden<CCustomCaption2Dlg>(Folder, "caption2_dlg_96", 260, 150);
}

TEST(CaptionGolden, MessageBoxesOfTypes0x41And0x24)
{
    ThemeStage theme;
    const struct {
        UINT type;
        const wchar_t* text;
        const char* name;
    } cases[] = {
        { 0x41, L"委托已提交，是否查看成交回报？\n合约 rb2705", "msg_box2_0x41" },
        { 0x24, L"确认撤销全部挂单吗？", "msg_box2_0x24" },
    };
    for (const auto& c : cases) {
        Probe<CDlgVkMsgBox2> box(nullptr, CString(c.text), CString(L"提示"), RGB(0, 0, 0), c.type);
        box.steps.push_back([&](Probe<CDlgVkMsgBox2>& b) {
            ctltest::ExpectGoldenIn(Folder, b, c.name);
            hl::PressKey(VK_ESCAPE);
        });
        box.DoModal();
    }
}

}  // namespace captions_golden_test
