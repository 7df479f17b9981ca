// The switcher: the opened screens and pages, newest first; Tab steps the highlight while Ctrl
// is held, and the 100 ms timer that finds Ctrl released hides the list and opens the entry.
#include "DialogFixture.h"
#include "frame/dialogs/DlgSelect.h"
#include "frame/main/OpenPageList.h"
#include "frame/options/FrameOptions.h"
#include "platform/headless.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace switcher_test {

namespace {

using namespace frametest;

// HeldClock is the first base, so it is built before DialogTest and destroyed after it. The tests
// move time themselves with AdvanceClock, so timer ticks fall at known points. The open-page list
// is reached through a global accessor and outlives each test, which is why it is emptied on both
// sides.
class Switcher : private platform::headless::HeldClock, public DialogTest {
protected:
    Switcher()
    {
        EmptyOpenPages();
        FrameOptions::ResetForTesting();
    }
    ~Switcher() override
    {
        // Releases both keys whatever state the test ended in, so that no held key carries over to
        // the next one. The window exists only if Open() got as far as creating it.
        hl::KeyUp(VK_TAB);
        hl::KeyUp(VK_CONTROL);
        hl::PumpUntilIdle();
        if (switcher.GetSafeHwnd()) switcher.DestroyWindow();
        EmptyOpenPages();
    }
    static void EmptyOpenPages()
    {
        // The loop variable is a copy, so the record passed on does not depend on the entry being
        // removed.
        for (Json::Value record : GetOpenPageList().GetOpenPagesJson()) GetOpenPageList().RemoveOpenPage(record);
    }
    // What the frame's "ShowWindowList" does.
    bool Open()
    {
        // The window is created once and reused by later calls. Refresh(true) fails when there is
        // nothing to list, and the return then comes before the timer starts or the window shows.
        if (!switcher.GetSafeHwnd() && !switcher.Create(CDlgSelect::TemplateId)) return false;
        if (!switcher.Refresh(true)) return false;
        // Needed on each opening, because the timer is gone once an entry has been opened.
        switcher.SetTimer(CDlgSelect::TimerId, CDlgSelect::TimerPeriodMs);
        switcher.CenterWindow();
        switcher.ShowWindow(SW_SHOW);
        switcher.SetActiveWindow();
        switcher.List().SetFocus();
        PumpTranslated();
        return true;
    }
    // Down and up are pumped separately, so each call is one complete press and one step of the
    // highlight.
    void PressTab()
    {
        hl::KeyDown(VK_TAB);
        PumpTranslated();
        hl::KeyUp(VK_TAB);
        PumpTranslated();
    }
    std::vector<std::wstring> Texts()
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < switcher.List().GetCount(); ++i) {
            CString text;
            switcher.List().GetText(i, text);
            texts.push_back(text.GetString());
        }
        return texts;
    }

    Handle<RecordingInstructSvc> instructions { stage.Add<RecordingInstructSvc>() };
    CDlgSelect switcher;
};

TEST_F(Switcher, ListsTheOpenedScreensAndPagesNewestFirstInAWindowOfTheirHeight)
{
    // Open() gives up at Refresh, after Create, so there is a window to ask about its visibility.
    EXPECT_FALSE(Open()) << "nothing opened yet: not shown";
    EXPECT_FALSE(switcher.IsWindowVisible());

    GetOpenPageList().AddOpenPage(1, false, L"自选");
    GetOpenPageList().AddOpenPage(2, true, L"屏幕二");
    // An empty name is still listed, as the bare "[页面] " prefix.
    GetOpenPageList().AddOpenPage(3, false, L"");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"[页面] ", L"[屏幕] 屏幕二", L"[页面] 自选" }));
    CRect window, list;
    switcher.GetWindowRect(&window);
    switcher.List().GetWindowRect(&list);
    // GetWindowRect answers in screen coordinates. In client coordinates the three rows of 28 run
    // from 3 to 87.
    switcher.ScreenToClient(&list);
    EXPECT_EQ(window.Height(), 3 * 28 + 2 * CDlgSelect::Margin);
    EXPECT_EQ(list, CRect(3, 3, window.Width() - 3, 3 + 3 * 28));
    EXPECT_EQ(switcher.List().GetItemHeight(0), 28);
    EXPECT_EQ(switcher.Highlight(), 0);
    EXPECT_EQ(switcher.List().GetCurSel(), 0);
}

TEST_F(Switcher, TabWhileCtrlIsHeldStepsTheHighlightAndReleasingOpensTheEntry)
{
    // Newest first, the rows are 自选, 屏幕二, 期货. Three presses go to 1, 2 and back to 0, and the
    // fourth rests on 屏幕二, a screen.
    GetOpenPageList().AddOpenPage(11, false, L"期货");
    GetOpenPageList().AddOpenPage(2, true, L"屏幕二");
    GetOpenPageList().AddOpenPage(7, false, L"自选");
    ASSERT_TRUE(Open());
    hl::KeyDown(VK_CONTROL);
    PumpTranslated();
    EXPECT_EQ(switcher.Highlight(), 0) << "Ctrl alone steps nothing";
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        PressTab();
        seen.push_back(switcher.List().GetCurSel());
    }
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 0 }));
    PressTab();

    // Held, the timer keeps waiting.
    hl::AdvanceClock(250);
    PumpTranslated();
    EXPECT_TRUE(switcher.IsWindowVisible());
    EXPECT_TRUE(instructions->executed.empty());

    // The key release alone changes nothing; the list is hidden at the next tick, which finds Ctrl
    // up.
    hl::KeyUp(VK_CONTROL);
    PumpTranslated();
    EXPECT_TRUE(switcher.IsWindowVisible());
    hl::AdvanceClock(100);
    PumpTranslated();
    EXPECT_FALSE(switcher.IsWindowVisible());
    // Stops the test here if nothing was executed, as the next lines index the first record.
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ShowChildFrame");
    EXPECT_EQ(instructions->executed[0].params,
              (Veko::Interface::InstructParams { { L"NaviPageID", L"2" }, { L"Name", L"屏幕二" } }));
    EXPECT_TRUE(instructions->executed[0].extra.empty());

    // The timer is gone: later ticks open nothing more.
    hl::AdvanceClock(500);
    PumpTranslated();
    EXPECT_EQ(instructions->executed.size(), 1u);

    // Opened again, the list is read afresh from the top; a page opens as a page.
    ASSERT_TRUE(Open());
    EXPECT_EQ(switcher.Highlight(), 0);
    hl::AdvanceClock(100);
    PumpTranslated();
    ASSERT_EQ(instructions->executed.size(), 2u);
    EXPECT_EQ(instructions->executed[1].name, L"ShowNaviPage");
    EXPECT_EQ(instructions->executed[1].params,
              (Veko::Interface::InstructParams { { L"NaviPageID", L"7" }, { L"Name", L"自选" } }));
}

TEST_F(Switcher, WithoutTheInstructionServiceReleasingOnlyHides)
{
    stage.Remove(instructions);
    GetOpenPageList().AddOpenPage(1, false, L"自选");
    ASSERT_TRUE(Open());
    // Ctrl was never pressed, so one period is enough to hide the list.
    hl::AdvanceClock(100);
    PumpTranslated();
    EXPECT_FALSE(switcher.IsWindowVisible());
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(Switcher, TheHighlightedEntryIsDrawnInTheSelectedColours)
{
    GetOpenPageList().AddOpenPage(1, false, L"自选");
    GetOpenPageList().AddOpenPage(2, false, L"期货");
    ASSERT_TRUE(Open());
    // RDW_UPDATENOW paints before the call returns, so the pixels read below are those of the
    // finished list.
    switcher.List().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const auto pixel = [&](int row) {
        CRect item;
        switcher.List().GetItemRect(row, &item);
        CClientDC dc(&switcher.List());
        // Samples just inside the top right corner of the row, to read its background and not the
        // text.
        return dc.GetPixel(item.right - 2, item.top + 1);
    };
    // Row 0 is the newer 期货, highlighted on opening; row 1 shows the plain background.
    EXPECT_EQ(pixel(0), CDlgSelect::SelectedBackground);
    EXPECT_EQ(pixel(1), CDlgSelect::Background);
}

}  // namespace

}  // namespace switcher_test
