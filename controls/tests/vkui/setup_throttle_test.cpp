// The library's start: the first container wins and the theme stores load once. The query
// throttle: a query within the interval of the last one (the bound included) is refused with
// the interval shown, later ones are allowed and recorded, a limit of 0 always allows and
// records; without the trade engine it raises.
#include <atomic>

#include "controls/DlgFlushMsgBox.h"
#include "controls/DlgVkMsgBox.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkDlgKeyBoard.h"
#include "controls/ZRCtrlsApp.h"
#include "dialogs/OpenDialogs.h"
#include "kernel/Container.h"
#include "modal_fixture.h"
#include "platform/afx/afxstr.h"
#include "platform/windlg.h"
#include "sdk/kernel/ContainerAccess.h"
#include "theme/QueryClock.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace setup_throttle_test {

using namespace vkuitest;

namespace {

// One clock for the whole program, in seconds. Tests move it and don't set it back, so they
// compare differences from now and never absolute times.
std::atomic<std::int64_t> g_now { 1'700'000'000 };
std::int64_t Now() { return g_now.load(); }

// The interval of 3 is part of the text, so it fits only tests that set LimitFrequencyTime to 3.
// The label and the fading notice show this short form; the modal box adds two paragraphs.
constexpr wchar_t ShortText[] = L"为减轻对交易服务器的压力，两次查询时间应间隔3秒。\r\n\r\n";

class ThrottleTest : public testing::Test {
protected:
    ThrottleTest()
    {
        zrctrls::SetCalendarClock(&Now);
        stage.engine->SetQueryClock(&Now);
        EXPECT_TRUE(label.CreateEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, stage.main, HMENU()));
    }
    // The calendar clock is set for the whole library and would outlast this fixture, so the test
    // function is taken out again.
    ~ThrottleTest() override { zrctrls::SetCalendarClock(nullptr); }
    // A last query `ago` seconds before now.
    void LastQuery(int ago)
    {
        // The engine records whatever its clock says, so the clock goes back, the query is
        // recorded and the clock returns. With ago 3 and now 1,700,000,000 the record is
        // 1,699,999,997.
        g_now -= ago;
        stage.engine->UpdateLastQueryTime();
        g_now += ago;
    }
    CString Label()
    {
        CString text;
        label.GetWindowText(text);
        return text;
    }

    TradeStage stage;
    CWnd label;
};

}  // namespace

TEST_F(ThrottleTest, WithinTheIntervalTheQueryIsRefusedAndAfterItAllowedAndRecorded)
{
    // With a limit of 3, an age of 3 is still refused and 4 is the first age allowed.
    stage.engine->SetSetting(L"Control", L"LimitFrequencyTime", 3);
    const struct {
        int ago;
        bool allowed;
    } cases[] = { { 0, false }, { 2, false }, { 3, false }, { 4, true }, { 100, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ago);
        LastQuery(c.ago);
        // Kept so that a refusal can be shown to leave the recorded time alone. If it were
        // renewed, repeated tries would push the next allowed query further away.
        const std::int64_t last = stage.engine->GetLastQueryTime();
        // Emptied for each case, as the text of an earlier refusal would otherwise still stand
        // there when a query is allowed.
        label.SetWindowText(L"");
        EXPECT_EQ(VKUI_CheckLimitFrequencyStatic(nullptr, &label, 7), c.allowed);
        EXPECT_EQ(stage.engine->GetLastQueryTime(), c.allowed ? Now() : last);
        EXPECT_STREQ(Label().GetString(), c.allowed ? L"" : ShortText);
    }
}

TEST_F(ThrottleTest, ALimitOfZeroAlwaysAllowsAndRecords)
{
    stage.engine->SetSetting(L"Control", L"LimitFrequencyTime", 0);
    LastQuery(0);
    // Moves now one second past the last query. Without it the recorded time would already equal
    // now and the next check would prove nothing.
    g_now += 1;
    EXPECT_TRUE(VKUI_CheckLimitFrequency(&stage.main, 0, false));
    EXPECT_EQ(stage.engine->GetLastQueryTime(), Now());
    EXPECT_TRUE(VKUI_CheckLimitFrequencyStatic(nullptr, &label, 0));
    EXPECT_TRUE(VKUI_CheckLimitFrequency(&stage.main, 0, true)) << "the setting's default is 0 too";
}

TEST_F(ThrottleTest, ARefusalShowsARedBoxOrNoticeWithTheInterval)
{
    stage.engine->SetSetting(L"Control", L"LimitFrequencyTime", 3);
    LastQuery(1);
    // Filled inside the modal loop and compared after it, because the box can't be asked once it
    // has closed.
    CString text, caption;
    UINT type = 0;
    HWND owner;
    {
        ModalSteps steps({ [&](HWND dialog) {
            auto* box = dynamic_cast<CDlgVkMsgBox*>(CWnd::FromHandlePermanent(dialog));
            ASSERT_TRUE(box);
            text = box->GetText();
            type = box->GetType();
            box->GetWindowText(caption);
            owner = ::GetWindow(dialog, GW_OWNER);
            hl::PressKey(VK_ESCAPE);
        } });
        // The last argument false gives the modal box, so the call blocks until the step presses
        // Escape; true, used further down, gives the fading notice.
        EXPECT_FALSE(VKUI_CheckLimitFrequency(&stage.main, 0, false));
        EXPECT_EQ(steps.Ran(), 1);
    }
    EXPECT_STREQ(text.GetString(),
                 L"为减轻对交易服务器的压力，两次查询时间应间隔3秒。\r\n\r\n"
                 L"刷新当日委托、当日成交和持仓，查询资金、结算单、持仓明细、历史成交、交易统计和出入金都受此时间限制。\r\n\r\n"
                 L"当日委托、当日成交和持仓均为自动刷新，通常您无需手工刷新，更不必频繁刷新。\r\n");
    EXPECT_STREQ(caption.GetString(), L"提示");
    EXPECT_EQ(type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(owner, stage.main.GetSafeHwnd());

    // The first refusal recorded nothing, so the query is still one second old and the second call
    // is refused as well.
    const std::size_t before = zrctrls::OpenNotices().Count();
    EXPECT_FALSE(VKUI_CheckLimitFrequency(&stage.main, 0, true));
    ASSERT_EQ(zrctrls::OpenNotices().Count(), before + 1);
    // The notice is found by its caption, which is the same as that of the box; the box is already
    // closed here.
    const HWND notice = hl::FindWindowByText(L"提示");
    auto* shown = dynamic_cast<CDlgFlushMsgBox*>(CWnd::FromHandlePermanent(notice));
    ASSERT_TRUE(shown);
    EXPECT_STREQ(shown->GetText().GetString(), ShortText);
    // Lets the notice fade, so it doesn't stay in the shared registry for later tests.
    hl::AdvanceClock(1600);
    hl::PumpUntilIdle();
}

TEST_F(ThrottleTest, WithoutTheTradeEngineTheThrottleRaises)
{
    // The inner stage owns the registry. With the engine unregistered both forms must raise rather
    // than allow or refuse.
    stage.stage.registry->UnregisterAPI(stage.engine);
    EXPECT_THROW(VKUI_CheckLimitFrequency(&stage.main, 0, true), Veko::Utility::NullHandleException);
    EXPECT_THROW(VKUI_CheckLimitFrequencyStatic(nullptr, &label, 0), Veko::Utility::NullHandleException);
}

// The only test of this program that starts the library: the first container stays.
TEST(LibraryInit, TheFirstContainerWinsAndTheThemeStoresLoadOnce)
{
    // The container pointer is global to the program, so it is kept here and put back at the end
    // for the other tests.
    Veko::Interface::ContainerI* const before = Veko::Kernel::g_container.load();
    {
        uitest::ContainerStage first;
        first.AddRegistry();
        first.AddTheme();
        uitest::ContainerStage second;
        second.AddRegistry();
        second.AddTheme();
        // Read right before the start, so a change can be put down to VKUI_Init.
        const std::uint32_t generation = Veko::Kernel::g_containerGeneration.load();
        VKUI_Init(first.container.get());
        EXPECT_NE(Veko::Kernel::g_containerGeneration.load(), generation) << "services kept before are not handed out";
        // The number of reads so far; the second start must leave it as it is.
        const int loaded = first.theme->calls.load();
        EXPECT_GT(loaded, 0) << "both theme stores read the theme";
        EXPECT_EQ(Veko::Kernel::g_container.load(), first.container.get());

        VKUI_Init(second.container.get());
        EXPECT_EQ(Veko::Kernel::g_container.load(), first.container.get()) << "changes nothing";
        EXPECT_EQ(second.theme->calls.load(), 0) << "loads nothing";
        EXPECT_EQ(first.theme->calls.load(), loaded);
        // Has to come before the closing brace, because the global pointer still names the first
        // stage's container, which is destroyed there.
        SetControlsContainer({});
    }
    Veko::Kernel::g_container = before;
}

TEST_F(ThrottleTest, ReleaseDestroysTheFirstGenerationKeyboardAndUpdateThemeReloadsColours)
{
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 30, 100, 20, stage.main, HMENU()));
    ASSERT_TRUE(VKUI_KeyBoardShow(stage.main, edit, nullptr));
    HWND keyboard;
    // The keyboard's handle is not returned by the call, so it is looked for among the top-level
    // windows by its class.
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (dynamic_cast<CVkDlgKeyBoard*>(CWnd::FromHandlePermanent(w))) keyboard = w;
    ASSERT_TRUE(::IsWindow(keyboard));
    VKUI_Release();
    EXPECT_FALSE(::IsWindow(keyboard));
    // A second release finds no keyboard and has to pass without harm.
    VKUI_Release();

    // The text holds red, green and blue in that order: 0x0C is 12, 0x22 is 34 and 0x38 is 56. The
    // new colour counts only after VKUI_UpdateTheme reads it.
    stage.stage.theme->items[L"Color"][L"交易报表滚动条背景颜色"] = { { L"Color", L"0x0C2238" } };
    VKUI_UpdateTheme();
    EXPECT_EQ(CVKTCtrlConfig::m_sclrListScrollBarBK, RGB(12, 34, 56));
}

}  // namespace setup_throttle_test
