// The message box functions: the owner falls back from the main trade window to the frame's
// main window to none, the box sits above a focused second-generation trade button when the
// trade configuration asks, the focus comes back after Escape (which answers 0); the JSON form
// keeps the caller's parent, the second generation takes the active window. The fading notices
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

using namespace vkuitest;

namespace {

const auto* const g_screen = testing::AddGlobalTestEnvironment(new dlgtest::Screen96);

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
        ModalSteps steps({ [look](HWND box) {
            look(box);
            hl::PressKey(VK_ESCAPE);
        } });
        const int result = VKUI_MsgBox(parent, L"正文", L"提示", RGB(255, 0, 0), MB_OK);
        EXPECT_EQ(steps.Ran(), 1);
        return result;
    }

    TradeStage stage;
};

}  // namespace

TEST_F(MessageBoxTest, TheOwnerFallsBackFromTheMainTradeWindowToTheFramesMainWindowToNone)
{
    const struct {
        int hwndMainTrade;
        bool engine;
        bool frame;
        const CWnd* owner;
    } cases[] = {
        { static_cast<int>(stage.trade.GetSafeHwnd().value), true, true, &stage.trade },
        { 0, true, true, &stage.main },
        { -1, true, true, &stage.main },
        { 0x7FFF0000, true, true, &stage.main },  // no such window
        { static_cast<int>(stage.trade.GetSafeHwnd().value), false, true, &stage.main },
        { 0, false, false, nullptr },
        { 0, true, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hwndMainTrade << " engine " << c.engine << " frame " << c.frame);
        stage.engine->SetProperty(L"HwndMainTrade", c.hwndMainTrade);
        if (!c.engine) stage.stage.registry->UnregisterAPI(stage.engine);
        if (!c.frame) stage.stage.registry->UnregisterAPI(stage.frame);
        HWND owner(0xFFFFFFFFu);
        EXPECT_EQ(Box(nullptr, [&](HWND box) { owner = Owner(box); }), 0) << "Escape answers 0";
        EXPECT_EQ(owner, c.owner ? c.owner->GetSafeHwnd() : HWND());
        if (!c.engine) stage.stage.registry->RegisterAPI(stage.engine);
        if (!c.frame) stage.stage.registry->RegisterAPI(stage.frame);
    }
    HWND owner;
    Box(&stage.trade, [&](HWND box) { owner = Owner(box); });
    EXPECT_EQ(owner, stage.trade.GetSafeHwnd()) << "a given parent";
}

TEST_F(MessageBoxTest, AboveTheFocusedTradeButtonWhenTheConfigurationAsksAndTheFocusComesBack)
{
    CVkTradeButton2 button;
    ASSERT_TRUE(button.Create(L"买入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 150, 180, 190), &stage.main, 31));
    CButton plain;
    ASSERT_TRUE(plain.Create(L"其他", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 150, 80, 190), &stage.main, 32));
    const RECT at = ScreenRect(button);

    const struct {
        bool anchorOn;
        CWnd* focus;
        bool anchored;
    } cases[] = { { true, &button, true }, { false, &button, false }, { true, &plain, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchorOn << " " << (c.focus == &button));
        Json::Value control(Json::objectValue);
        control[L"MsgBoxAtTradeButton"] = c.anchorOn;
        stage.Configure(control);
        c.focus->SetFocus();
        RECT box {};
        Box(nullptr, [&](HWND b) { box = ScreenRect(b); });
        EXPECT_EQ(box.left == at.left && box.bottom == at.top - 5, c.anchored);
        EXPECT_EQ(::GetFocus(), c.focus->GetSafeHwnd()) << "back after Escape";
    }
}

TEST_F(MessageBoxTest, TheJsonFormKeepsTheCallersParentAndTheSecondGenerationTakesTheActiveWindow)
{
    Json::Value runs(Json::arrayValue);
    Json::Value run(Json::objectValue);
    run[L"text"] = L"一行";
    runs.append(run);
    HWND owner(0xFFFFFFFFu);
    {
        ModalSteps steps({ [&](HWND box) {
            owner = Owner(box);
            hl::PressKey(VK_ESCAPE);
        } });
        EXPECT_EQ(VKUI_MsgBoxEx(nullptr, runs, L"提示", MB_OK), 0);
    }
    EXPECT_EQ(owner, HWND()) << "no fallback for the JSON form";

    stage.trade.SetActiveWindow();
    ASSERT_EQ(::GetActiveWindow(), stage.trade.GetSafeHwnd());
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
    const std::size_t before = open.Count(), before2 = open2.Count();
    EXPECT_EQ(VKUI_FlushMsgBox(&stage.main, L"已保存", L"提示", RGB(255, 0, 0)), 0);
    EXPECT_EQ(VKUI_FlushMsgBox(nullptr, L"无主", L"提示", 0), 0);
    Json::Value runs(Json::arrayValue);
    EXPECT_EQ(VKUI_FlushMsgBoxEx(&stage.main, runs, L"提示"), 0);
    EXPECT_EQ(VKUI_FlushMsgBox2(&stage.main, L"二代", L"提示", 0), 0);
    EXPECT_EQ(open.Count(), before + 3) << "two at once are fine";
    EXPECT_EQ(open2.Count(), before2 + 1);

    int shown = 0;
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (auto* notice = dynamic_cast<CDlgFlushMsgBox*>(CWnd::FromHandlePermanent(w))) {
            shown += ::IsWindowVisible(w) ? 1 : 0;
            if (notice->GetText() == L"无主") EXPECT_EQ(Owner(w), HWND()) << "a notice without parent has no owner";
            if (notice->GetText() == L"已保存") EXPECT_EQ(Owner(w), stage.main.GetSafeHwnd());
        }
    EXPECT_EQ(shown, 3);

    hl::AdvanceClock(1600);
    hl::PumpUntilIdle();
    EXPECT_EQ(open.Count(), before) << "the first generation's are gone after 1.5 s";
    EXPECT_EQ(open2.Count(), before2 + 1);
    hl::AdvanceClock(1500);
    hl::PumpUntilIdle();
    EXPECT_EQ(open2.Count(), before2) << "the second generation's after 3 s";
}

TEST_F(MessageBoxTest, TheNoticeDialogShowsOneNoticeOrAList)
{
    CString title, content;
    int listed = -1;
    {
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
        VKUI_PopNotices(2, notices);
        EXPECT_EQ(steps.Ran(), 2);
    }
    EXPECT_STREQ(title.GetString(), L"系统公告");
    EXPECT_STREQ(content.GetString(), L"今晚升级");
    EXPECT_EQ(listed, 2);
}
