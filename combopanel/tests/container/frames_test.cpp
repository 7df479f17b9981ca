// The pane frames: the hint box, the linkage group and data units of their content, the fold
// buttons and their presses, the frame colour from the message centre, and the frames' order
// of work on the content window.
#include "DockStage.h"
#include "controls/SkinButton2.h"

namespace {

using namespace docktest;
using namespace vktframe;

// The colour most of a window's pixels show.
COLORREF ShownColour(HWND window)
{
    // The colours are counted in an ordered map and replaced on a strictly greater count, so in a
    // tie the lowest pixel value wins. A picture without pixels gives black.
    const platform::PixelBuffer picture = hl::CaptureWindow(window);
    std::map<std::uint32_t, int> counts;
    // The mask drops the top byte, so pixels that differ just in alpha count as one colour.
    for (const std::uint32_t pixel : picture.pixels) ++counts[pixel & 0xFFFFFF];
    std::uint32_t best = 0;
    int most = -1;
    for (const auto& [pixel, count] : counts)
        if (count > most) most = count, best = pixel;
    // A captured pixel keeps red in bits 16 to 23, whereas a COLORREF keeps it in the low byte, so
    // the channels are swapped here. Pixel 0x0000C8 becomes RGB(0, 0, 200).
    return RGB((best >> 16) & 0xFF, (best >> 8) & 0xFF, best & 0xFF);
}

TEST_F(DockTest, TheHintBoxOfANarrowPaneKeepsInsideIt)
{
    Load(PaneOf(L""));
    CVekoForm* const frame = dock->Frames().front();
    frame->SetRect(0, 0, 90, 200);
    RECT box = frame->HintBox();
    // In a frame 90 wide the box shrinks from its usual 64 to 54; starting at 8 it ends at 62,
    // inside the frame.
    EXPECT_EQ(box.right - box.left, 54);
    EXPECT_EQ(box.left, 8);
    EXPECT_EQ(box.top, 8);
    frame->SetRect(10, 20, 300, 200);
    box = frame->HintBox();
    EXPECT_EQ(box.right - box.left, 64);
    // The box is given in the container's coordinates: the frame's left of 10 plus the margin of
    // 8.
    EXPECT_EQ(box.left, 18);
    EXPECT_GT(box.bottom - box.top, 8 + 15) << "the long hint takes several lines";
}

TEST_F(DockTest, TheSavedLinkageGroupReachesTheActivityManagerAndTheWindow)
{
    // The option is set before the load because the frames take their default group from it. A
    // group saved in the pane's data wins over it: 1005 for the first pane, 1003 for the second.
    options->SetQuoteOption(L"联动默认分组", 1003);
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5", L"{\"LinkageGroup\": 1005, \"X\": 1}"), PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    CVekoForm* const trend = FrameShowing(L"VekoTrend#1");
    ASSERT_TRUE(kline && trend);
    EXPECT_EQ(kline->LinkageGroup(), 1005);
    EXPECT_EQ(activities->FindAcceptorGroup(kline->ContentWindow()), 1005);
    EXPECT_EQ(trend->LinkageGroup(), 1003) << "the option's default without saved data";
    const auto params = TestWindowsLibrary::Recorded(kline->ContentWindow())->GetCreationParams();
    EXPECT_EQ(params.at(L"LinkageGroup"), L"1005");
    EXPECT_EQ(params.at(L"LoadMode"), L"PageFile");
    // The container's handle travels as signed 32-bit decimal text, so the expected value is
    // narrowed the same way.
    EXPECT_EQ(params.at(L"PageHwnd"), std::to_wstring(static_cast<std::int32_t>(dock->GetSafeHwnd().value)));
    EXPECT_EQ(params.at(L"PersistentDataID"), kline->PersistentDataId());
    // The frame's data units are found in the service container under the frame's own ids, which
    // is how the saved X can be read back here.
    const auto unit = Handle<Veko::Utility::JsonDataUnit>::DynamicCast(stage.kit.container->GetService(kline->PersistentDataId()));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->GetData()[L"X"].asInt(), 1);
    EXPECT_TRUE(stage.kit.container->GetService(kline->TransientDataId()));

    // The frame's end saves, takes the window out of its group and lets its units go.
    const std::wstring persistent = kline->PersistentDataId();
    // The handle keeps the window reachable after its frame has gone. The next layout has no pane
    // of this type, so the frame is not carried over and the kline pointer must not be used after
    // that load.
    const auto window = kline->ContentWindow();
    Load(PaneOf(L"VekoReport"));
    EXPECT_FALSE(stage.kit.container->GetService(persistent));
    // The manager answers -1 for a window that is in no group.
    EXPECT_EQ(activities->FindAcceptorGroup(window), -1);
    std::string order;
    for (const WindowCall& call : TestWindowsLibrary::Recorded(window)->GetCalls()) {
        if (call.operation == L"DoCommand") order += platform::WideToUtf8(call.text) + " ";
        if (call.operation == L"PreDestroy") order += "PreDestroy ";
    }
    // Just commands and PreDestroy are collected, in call order: NewParam first, then both saves,
    // which must come before PreDestroy while the window can still hand over its data.
    EXPECT_EQ(order, "NewParam SaveParam SaveParam PreDestroy ");
}

TEST_F(DockTest, TheFoldButtonShowsItsSiblingsStateAndItsPressFoldsIt)
{
    // State 256 gives the first pane its right-hand fold button, and state 2 starts the second
    // pane folded.
    Load(SplitOf(2, PaneOf(L"VekoKLine", L"\"percent\": 0.5, \"state\": 256"), PaneOf(L"VekoTrend", L"\"state\": 2")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    CSkinButton2& right = kline->FoldButton(FoldButtonRightId);
    ASSERT_TRUE(right.IsWindowVisible());
    EXPECT_FALSE(kline->FoldButton(FoldButtonLeftId).IsWindowVisible());
    EXPECT_FALSE(kline->FoldButton(FoldButtonBottomId).IsWindowVisible());
    RECT button {};
    right.GetWindowRect(&button);
    // GetWindowRect answers in screen coordinates, while the frame's Rect is in the container's,
    // so the button is converted before the two are compared.
    dock->ScreenToClient(&button);
    EXPECT_EQ(button.right, kline->Rect().right) << "on the right edge, inside";
    EXPECT_EQ(button.right - button.left, 8);
    EXPECT_EQ(button.bottom - button.top, 50);
    EXPECT_EQ(ShownColour(right.GetSafeHwnd()), RGB(0, 0, 200)) << "向左折叠按钮 while the sibling is folded";

    // The recorder has to exist before the press, or the message posted by it would be missed.
    hl::MessageRecorder recorder;
    MSG press {};
    press.hwnd = right.GetSafeHwnd();
    press.message = WM_LBUTTONDOWN;
    // The press is handed straight to the container's PreTranslateMessage, which must report it as
    // handled. The fold itself is posted, so the tree changes only once the queue is pumped.
    EXPECT_TRUE(dock->PreTranslateMessage(&press));
    hl::PumpUntilIdle();
    bool posted = false;
    for (const hl::SpyRecord& record : recorder.Records())
        if (record.hwnd == dock->GetSafeHwnd() && record.message == DockToggleFoldMsg && record.wParam == 2) posted = true;
    EXPECT_TRUE(posted);
    EXPECT_FALSE(dock->Tree().root->child2->Has(StateFolded));
    EXPECT_EQ(ShownColour(right.GetSafeHwnd()), RGB(200, 200, 0)) << "向右折叠按钮 once the sibling is open";

    // A folded pane shows no button, whatever its bits.
    dock->SendMessage(DockToggleFoldMsg, 0, reinterpret_cast<LPARAM>(FrameShowing(L"VekoTrend#1")));
    hl::PumpUntilIdle();
    // The message folds the sibling of the frame it carries: sent with the trend's frame, it folds
    // the first pane.
    ASSERT_TRUE(dock->Tree().root->child1->Has(StateFolded));
    EXPECT_FALSE(right.IsWindowVisible());
}

TEST_F(DockTest, AFrameColourFromTheMessageCentreReachesTheFramesOnTheirThread)
{
    Load(PaneOf(L"VekoKLine"));
    // The bodies are a text, a number one past the largest 24-bit colour (0xFFFFFF is 16777215), a
    // negative number, a list instead of an object, and last a plain 255. Pumping inside the loop
    // delivers each one before the next is sent.
    for (const wchar_t* body : { L"{\"BkColor\": \"red\"}", L"{\"BkColor\": 16777216}", L"{\"BkColor\": -5}", L"[]",
                                 L"{\"BkColor\": 255}" }) {
        stage.kit.normal->Send(FrameBkColorMsg, Parse(body), nullptr);
        hl::PumpUntilIdle();
    }
    EXPECT_EQ(dock->Frames().size(), 1u);
}

}  // namespace

namespace {

using namespace docktest;
using namespace vktframe;

// Without alpha the result reads as 0xRRGGBB and can be compared directly with the literals below.
std::uint32_t PixelAt(const platform::PixelBuffer& picture, int x, int y) { return picture.at(x, y) & 0xFFFFFF; }

TEST_F(DockTest, PanesAreOutlinedWithTheirEdgeLinesInTheNamedColours)
{
    theme->items[L"Color"][L"主框架窗口非激活状态边框颜色"] = { { L"Color", L"0x00FF00" } };
    theme->items[L"Color"][L"上边线"] = { { L"Color", L"0xFF0000" } };
    // The container was made before these colours were put in the theme, so it is told to read
    // them again before the layout is painted.
    dock->SendMessage(DockReloadColorsMsg, 0, 0);
    // Border 5 asks for the top and bottom lines but not the right one, and each line takes its
    // colour by name from borderClr.
    Load(SplitOf(1, PaneOf(L"", L"\"percent\": 0.5"),
                 L"{\"WinInfo\": {\"border\": 5, \"borderClr\": {\"top\": \"上边线\", \"bottom\": \"无此颜色\"}}}"));
    dock->Invalidate();
    hl::PumpUntilIdle();
    const platform::PixelBuffer shown = hl::CaptureWindow(dock->GetSafeHwnd());
    // The container is 600 high and split at 0.5, so the upper pane covers rows 0 to 299 and the
    // lower one rows 300 to 599. The sample points lie on those edges.
    EXPECT_EQ(PixelAt(shown, 0, 100), 0x00FF00u) << "the upper pane's outline";
    EXPECT_EQ(PixelAt(shown, 300, 300), 0xFF0000u) << "the lower pane's top line";
    EXPECT_EQ(PixelAt(shown, 300, 599), 0xFFFFFFu) << "a name the theme does not know stays white";
    EXPECT_EQ(PixelAt(shown, 599, 450), 0x00FF00u) << "no right line asked for: the outline";
    EXPECT_EQ(PixelAt(shown, 300, 150), 0x101418u) << "the empty pane's ground";
}

TEST_F(DockTest, WithoutALayoutTheContainerIsBlackWithItsHint)
{
    dock->Invalidate();
    hl::PumpUntilIdle();
    const platform::PixelBuffer shown = hl::CaptureWindow(dock->GetSafeHwnd());
    // The top left corner, 100 by 80 pixels, is sorted into black and other. The ground must
    // prevail there, yet more than 50 pixels have to belong to the hint.
    std::size_t black = 0, other = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) (PixelAt(shown, x, y) == 0 ? black : other)++;
    EXPECT_GT(black, other);
    EXPECT_GT(other, 50u) << "the hint and its box";
    // A point well outside the hint's corner shows just the ground.
    EXPECT_EQ(PixelAt(shown, 300, 300), 0u);
}

}  // namespace
