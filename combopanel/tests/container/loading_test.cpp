// Layouts loaded into the docking container: waiting for another window, frames carried over by
// their first window type, empty and odd layouts, and the stored form saved back.
#include "DockStage.h"

namespace {

using namespace docktest;
using namespace vktframe;

TEST_F(DockTest, ALayoutWaitsForTheReportChartNotice)
{
    // A layout that names a window to wait for is kept as the pending layout, and the tree stays
    // without a root until it is released.
    Load(L"{\"WinInfo\": {\"WaitForOtherCW\": \"X\", \"contentWins\": [{\"moduleName\": \"VekoReport\"}]}}");
    EXPECT_FALSE(dock->Tree().root) << "nothing loaded while it waits";
    EXPECT_FALSE(dock->PendingLayout().isNull());

    // This notice carries the very name the layout gave in WaitForOtherCW, and still does not
    // release it.
    Json::Value notice = Parse(L"{\"Opt\": \"PopupFrameCW\", \"CW\": \"X\", \"State\": \"\"}");
    stage.kit.normal->Send(ContentWindowStateMsg, notice, nullptr);
    hl::PumpUntilIdle();
    EXPECT_FALSE(dock->Tree().root) << "only the report chart's notice releases it";

    // The same notice is sent again with just CW changed, so that member alone makes the
    // difference.
    notice[L"CW"] = L"ReportChartSimple";
    stage.kit.normal->Send(ContentWindowStateMsg, notice, nullptr);
    hl::PumpUntilIdle();
    ASSERT_TRUE(dock->Tree().root);
    // Loading the held layout also clears it, so a later notice has nothing to load a second time.
    EXPECT_TRUE(dock->PendingLayout().isNull());
    ASSERT_EQ(dock->Frames().size(), 1u);
    EXPECT_TRUE(FrameShowing(L"VekoReport#1"));
    // A notice after the load finds nothing waiting.
    stage.kit.normal->Send(ContentWindowStateMsg, notice, nullptr);
    hl::PumpUntilIdle();
    EXPECT_TRUE(FrameShowing(L"VekoReport#1"));
}

TEST_F(DockTest, ASecondLayoutKeepsTheFrameOfTheSameFirstWindowType)
{
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5", L"{\"a\": 1}"), PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    ASSERT_TRUE(kline);
    // Held so that the window can be compared by address after the second load.
    const auto window = kline->ContentWindow();
    // Cleared between the two loads, so that an UpdateWindowData found below belongs to the second
    // one.
    kit.ClearCalls();

    // The type moves from the first child to the second and the split mode changes too: frames are
    // matched by window type, not by place in the tree.
    Load(SplitOf(2, PaneOf(L"VekoReport", L"\"percent\": 0.5"), PaneOf(L"VekoKLine", L"", L"{\"a\": 2}")));
    EXPECT_EQ(FrameShowing(L"VekoKLine#1"), kline) << "the frame and its window stay";
    EXPECT_EQ(kline->ContentWindow().get(), window.get());
    // The kept frame now belongs to a pane of the new tree, since the old panes were replaced.
    EXPECT_EQ(dock->PaneOf(kline), dock->Tree().root->child2.get());
    EXPECT_TRUE(FrameShowing(L"VekoReport#1"));
    EXPECT_FALSE(FrameShowing(L"VekoTrend#1")) << "the trend's frame went with the old layout";
    // The carried window got the new pane's data.
    const auto calls = TestWindowsLibrary::Recorded(window)->GetCalls();
    bool updated = false;
    for (const WindowCall& call : calls)
        if (call.operation == L"DoCommand" && call.text == L"UpdateWindowData") updated = true;
    EXPECT_TRUE(updated);
    // The window's data unit went from 1 to 2, so the kept window works with the second layout's
    // data.
    EXPECT_EQ(window->GetPersistentDataUnit(0)->GetData()[L"a"].asInt(), 2);
    // One window was carried over and one newly made; the trend's is no longer alive.
    EXPECT_EQ(kit.LiveWindows(), 2);
}

TEST_F(DockTest, ANullLayoutGivesOneEmptyPaneWithItsHint)
{
    Load(L"null");
    ASSERT_TRUE(dock->Tree().root);
    EXPECT_TRUE(dock->Tree().root->IsPane());
    ASSERT_EQ(dock->Frames().size(), 1u);
    EXPECT_FALSE(dock->Frames().front()->ContentWindow()) << "the hint pane";
    // The pane is filled with one default entry, active and without a type. The text is compared
    // exactly, including the key order and the closing line break.
    EXPECT_EQ(Text(dock->Tree().root->contentWins), "[{\"active\":true,\"caption\":\"\",\"data\":null,\"moduleName\":\"\"}]\n");
}

TEST_F(DockTest, PanesWhoseEntriesAreNoListGetNoFrame)
{
    // Three panes, one frame: an object and the number 7 are not lists, so those panes get none.
    // The third has a proper list whose type is unknown, so it gets a frame but no window.
    Load(SplitOf(1, L"{\"WinInfo\": {\"percent\": 0.5, \"contentWins\": {\"moduleName\": \"VekoReport\"}}}",
                 SplitOf(2, L"{\"WinInfo\": {\"percent\": 0.5, \"contentWins\": 7}}", PaneOf(L"NoSuchType"))));
    ASSERT_EQ(dock->Frames().size(), 1u) << "only the unknown type's pane has a frame";
    EXPECT_FALSE(dock->Frames().front()->ContentWindow()) << "which shows the hint";
    // A pane can be in the tree without a frame, so the result of FrameOf has to be checked before
    // use.
    EXPECT_EQ(dock->FrameOf(dock->Tree().root->child1.get()), nullptr);
    EXPECT_EQ(kit.LiveWindows(), 0);
    // The outlined panes paint without a frame.
    dock->Invalidate();
    hl::PumpUntilIdle();
}

TEST_F(DockTest, SaveWritesEachFramesParameters)
{
    // The script sets what the window stores when asked to save, and is in place before the load
    // that creates the window.
    WindowScript saving;
    saving.persistentOnSave = Parse(L"{\"Cycle\": \"Day\"}");
    kit.SetScript(L"VekoKLine", saving);
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5, \"caption\": \"K\"", L"{\"LinkageGroup\": 1005}"), PaneOf(L"")));
    const Json::Value saved = dock->Save();
    const Json::Value& entry = saved[L"WinChild1"][L"WinInfo"][L"contentWins"][0];
    EXPECT_EQ(entry[L"moduleName"].asString(), L"VekoKLine");
    EXPECT_EQ(entry[L"data"][L"Cycle"].asString(), L"Day");
    // The saved data joins the window's own Cycle with the group that came in with the layout.
    EXPECT_EQ(entry[L"data"][L"LinkageGroup"].asInt(), 1005);
    EXPECT_FALSE(entry.isMember(L"WindowPos")) << "a docked pane keeps no window position";
    // The layout's caption is stored under "name" in the saved pane.
    EXPECT_EQ(saved[L"WinChild1"][L"WinInfo"][L"name"].asString(), L"K");
    EXPECT_TRUE(saved[L"WinChild2"][L"WinInfo"][L"contentWins"][0].empty()) << "the hint pane saves nothing";
}

TEST_F(DockTest, TheFirstActivePaneIsActivatedAfterLoading)
{
    // State 1 marks the second pane as active, so activating simply the first pane would fail
    // here.
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend", L"\"state\": 1")));
    CVekoForm* const trend = FrameShowing(L"VekoTrend#1");
    EXPECT_EQ(dock->ActiveFrame(), trend);
    // The registry key is the prefix followed by the container's handle as signed 32-bit decimal
    // text; its value is the active frame's address as a number.
    const std::wstring name = ActiveFrameNamePrefix + std::to_wstring(static_cast<std::int32_t>(dock->GetSafeHwnd().value));
    EXPECT_EQ(registry->GetActiveWnd(name), reinterpret_cast<std::uintptr_t>(trend));
    // The handle is copied first because clearing the list destroys the container and leaves the
    // dock pointer dangling.
    const HWND window = dock->GetSafeHwnd();
    docks.clear();
    EXPECT_EQ(registry->GetActiveWnd(ActiveFrameNamePrefix + std::to_wstring(static_cast<std::int32_t>(window.value))), 0u)
        << "the container's entry goes with its window";
}

}  // namespace
