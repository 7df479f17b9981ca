// The message box functions: a main trade window that is gone gives the frame's main window,
// the focus comes back after Escape (which answers 0); the JSON form keeps the caller's parent
// and sits above the focused trade button like the text form, the second generation takes the
// active window. The fading notices
// live in their registry until they fade; the notice dialog shows its texts.
#include "controls/DlgFlushMsgBox.h"
#include "controls/DlgFlushMsgBox2.h"
#include "controls/DlgNotice.h"
#include "controls/DlgVkMsgBox.h"
#include "controls/DlgVkMsgBox2.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkTradeButton2.h"
#include "dialogs/OpenDialogs.h"
#include "modal_fixture.h"
#include "platform/afx/afxstr.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace message_boxes_test {

using namespace vkuitest;

namespace {

// The owner tells which parent a box was really given, as these are top-level windows.
HWND Owner(HWND window) { return ::GetWindow(window, GW_OWNER); }

RECT ScreenRect(HWND window)
{
    RECT r {};
    ::GetWindowRect(window, &r);
    return r;
}

class MessageBoxTest : public testing::Test {
protected:
    // Runs VKUI_MsgBox; `look` sees the box, which Escape then ends.
    int Box(CWnd* parent, const std::function<void(HWND)>& look)
    {
        // The step has to be in place before the call, because VKUI_MsgBox returns only when its
        // modal loop ends. Escape is pressed after the look, while the box still exists.
        ModalSteps steps({ [look](HWND box) {
            look(box);
            hl::PressKey(VK_ESCAPE);
        } });
        const int result = VKUI_MsgBox(parent, L"正文", L"提示", RGB(255, 0, 0), MB_OK);
        // Without this check a box that never appeared would let the assertions inside the look
        // pass unseen.
        EXPECT_EQ(steps.Ran(), 1);
        return result;
    }

    TradeStage stage;
};

}  // namespace

TEST_F(MessageBoxTest, AMainTradeHandleOfNoWindowFallsBackToTheFrameAndEscapeGivesTheFocusBack)
{
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, stage.trade, HMENU()));
    // Focus is placed in the other top-level window, so finding it there again shows that the box
    // gave it back.
    edit.SetFocus();
    // The property holds a value that belongs to no window. With a null parent the library can't
    // use it and has to fall back to the frame's main window.
    stage.engine->SetProperty(L"HwndMainTrade", 0x7FFF0000);
    HWND owner;
    EXPECT_EQ(Box(nullptr, [&](HWND box) { owner = Owner(box); }), 0) << "Escape answers 0";
    EXPECT_EQ(owner, stage.main.GetSafeHwnd());
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
}

TEST_F(MessageBoxTest, TheJsonFormKeepsTheCallersParentAndTheSecondGenerationTakesTheActiveWindow)
{
    // The JSON form takes its text as an array of records; one run with a text is enough here.
    Json::Value runs(Json::arrayValue);
    Json::Value run(Json::objectValue);
    run[L"text"] = L"一行";
    runs.append(run);
    CVkTradeButton2 button;
    ASSERT_TRUE(button.Create(L"买入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 150, 180, 190), &stage.main, 31));
    Json::Value control(Json::objectValue);
    // The switch that places a box above the focused trade button. It works together with the
    // SetFocus below.
    control[L"MsgBoxAtTradeButton"] = true;
    stage.Configure(control);
    button.SetFocus();
    // Starts with a value that is not null, so the null owner expected later proves that the step
    // ran and wrote it.
    HWND owner(0xFFFFFFFFu);
    RECT box {};
    {
        ModalSteps steps({ [&](HWND dialog) {
            owner = Owner(dialog);
            box = ScreenRect(dialog);
            hl::PressKey(VK_ESCAPE);
        } });
        EXPECT_EQ(VKUI_MsgBoxEx(nullptr, runs, L"提示", MB_OK), 0);
    }
    EXPECT_EQ(owner, HWND()) << "no fallback for the JSON form";
    const RECT at = ScreenRect(button);
    EXPECT_EQ(box.left, at.left);
    // The box ends 5 pixels above the button and shares its left edge. For a button at 100,150 in
    // a popup at 0,0 that means left 100 and bottom 145.
    EXPECT_EQ(box.bottom, at.top - 5);
    EXPECT_EQ(::GetFocus(), button.GetSafeHwnd());

    // Makes the trade window active, which differs from the frame's main window, so the owner
    // below can't come from the frame fallback.
    stage.trade.SetActiveWindow();
    ASSERT_EQ(::GetActiveWindow(), stage.trade.GetSafeHwnd());
    // Stays null if the dialog is of another class. After the loop it is compared with null and
    // not followed, as the box has been closed by then.
    CDlgVkMsgBox2* shown = nullptr;
    {
        ModalSteps steps({ [&](HWND box) {
            owner = Owner(box);
            shown = dynamic_cast<CDlgVkMsgBox2*>(CWnd::FromHandlePermanent(box));
            hl::PressKey(VK_ESCAPE);
        } });
        VKUI_MsgBox2(nullptr, L"正文", L"提示", 0, MB_OK);
    }
    EXPECT_TRUE(shown) << "the second-generation box";
    EXPECT_EQ(owner, stage.trade.GetSafeHwnd());
}

TEST_F(MessageBoxTest, FadingNoticesLiveInTheirRegistryUntilTheyFade)
{
    auto& open = zrctrls::OpenNotices();
    auto& open2 = zrctrls::OpenNotices2();
    // Counts are compared with these starting values, so notices left open by other tests don't
    // matter.
    const std::size_t before = open.Count(), before2 = open2.Count();
    // Unlike the message boxes these calls return at once, so no modal steps are needed and
    // several notices can be open together.
    EXPECT_EQ(VKUI_FlushMsgBox(&stage.main, L"已保存", L"提示", RGB(255, 0, 0)), 0);
    EXPECT_EQ(VKUI_FlushMsgBox(nullptr, L"无主", L"提示", 0), 0);
    Json::Value runs(Json::arrayValue);
    // An empty array of runs still makes a notice, which is the third of the first generation.
    EXPECT_EQ(VKUI_FlushMsgBoxEx(&stage.main, runs, L"提示"), 0);
    EXPECT_EQ(VKUI_FlushMsgBox2(&stage.main, L"二代", L"提示", 0), 0);
    EXPECT_EQ(open.Count(), before + 3) << "two at once are fine";
    EXPECT_EQ(open2.Count(), before2 + 1);

    int shown = 0;
    // Walks the top-level windows, since the notices are not children of the test windows, and
    // picks them by their run-time class.
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (auto* notice = dynamic_cast<CDlgFlushMsgBox*>(CWnd::FromHandlePermanent(w))) {
            shown += ::IsWindowVisible(w) ? 1 : 0;
            if (notice->GetText() == L"无主") {
                EXPECT_EQ(Owner(w), HWND()) << "a notice without parent has no owner";
            }
            if (notice->GetText() == L"已保存") {
                EXPECT_EQ(Owner(w), stage.main.GetSafeHwnd());
            }
        }
    // Three first-generation notices are visible: two from the text form and one from the JSON
    // form.
    EXPECT_EQ(shown, 3);

    // The clock is moved by hand, so nothing really waits. After 1600 ms the first generation's
    // 1500 ms are over, while the second still has 1400 ms of its 3000 left.
    hl::AdvanceClock(1600);
    hl::PumpUntilIdle();
    EXPECT_EQ(open.Count(), before) << "the first generation's are gone after 1.5 s";
    EXPECT_EQ(open2.Count(), before2 + 1);
    // Together 3100 ms have now passed, which is beyond the second generation's 3000.
    hl::AdvanceClock(1500);
    hl::PumpUntilIdle();
    EXPECT_EQ(open2.Count(), before2) << "the second generation's after 3 s";
}

TEST_F(MessageBoxTest, TheNoticeDialogShowsOneNoticeOrAList)
{
    CString title, content;
    // A value LB_GETCOUNT can't give for two notices, so a step that did not run would show.
    int listed = -1;
    {
        // Two steps for two dialogs: the first reads the single notice, the second counts the rows
        // of the list. Each closes its dialog, otherwise the call that opened it would not return.
        ModalSteps steps({ [&](HWND dialog) {
                              ::GetWindowTextW(dialog, title.GetBuffer(64), 64);
                              title.ReleaseBuffer();
                              wchar_t text[64] {};
                              ::GetWindowTextW(::GetDlgItem(dialog, CDlgNotice::IdText), text, 64);
                              content = text;
                              hl::PressKey(VK_ESCAPE);
                          },
                           [&](HWND dialog) {
                               listed = static_cast<int>(::SendMessageW(::GetDlgItem(dialog, CDlgNotice::IdList), LB_GETCOUNT, 0, 0));
                               hl::PressKey(VK_ESCAPE);
                           } });
        VKUI_PopNotice(1, L"系统公告", L"今晚升级");
        Json::Value notices(Json::arrayValue);
        for (const wchar_t* caption : { L"一", L"二" }) {
            Json::Value n(Json::objectValue);
            n[L"Caption"] = caption;
            n[L"Content"] = L"内容";
            notices.append(n);
        }
        // Runs after VKUI_PopNotice has returned, so the second step meets this dialog and not the
        // first.
        VKUI_PopNotices(2, notices);
        EXPECT_EQ(steps.Ran(), 2);
    }
    EXPECT_STREQ(title.GetString(), L"系统公告");
    EXPECT_STREQ(content.GetString(), L"今晚升级");
    EXPECT_EQ(listed, 2);
}

}  // namespace message_boxes_test
