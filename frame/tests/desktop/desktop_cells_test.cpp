// Cell operations: split, close, maximise and restore, focus, the hint box, the message-centre
// hand-off, and the pictures of a 2 × 2 page and of the empty-cell hint.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "DesktopFixture.h"
#include "controls/SkinButton.h"
#include "golden_sample.h"
#include "platform/image.h"

namespace desktoptest {
namespace {

// Mode 2 puts the cells side by side, so in the tests below the first child is the left cell and
// the second the right one. The left one starts with state 1.
std::wstring TwoCells()
{
    return Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend"), 0));
}

TEST_F(DesktopTest, SplitWithOnePutsTheNewFocusedCellFirst)
{
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1, L"0.7")));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    ContentWindowHolder* old = desktop.FindHolder(desktop.GetRoot());
    ASSERT_TRUE(old);
    // Message 1057 splits side by side. wParam 1 puts the new cell first, and lParam names the
    // holder to split.
    desktop.SendMessage(1057, 1, Of(old));

    LayoutNode* root = desktop.GetRoot();
    ASSERT_FALSE(root->IsLeaf());
    EXPECT_EQ(root->mode, 2);
    // The new parent takes over the 0.7 that the old cell had among its siblings, and the two
    // cells below it start again at half each.
    EXPECT_FLOAT_EQ(root->percent, 0.7f);
    EXPECT_FLOAT_EQ(root->first->percent, 0.5f);
    EXPECT_FLOAT_EQ(root->second->percent, 0.5f);
    // The old holder keeps its own node, which is moved below the new parent instead of being
    // copied.
    EXPECT_EQ(root->second.get(), old->GetNode());
    EXPECT_TRUE(root->first->state & NodeFocused);
    EXPECT_FALSE(root->second->state & NodeFocused);
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), desktop.FindHolder(root->first.get()));
    EXPECT_TRUE(desktop.IsLayoutModified());
    EXPECT_EQ(instructions->executed.back().params.at(L"Name"), L"Link");
    EXPECT_LT(root->first->x, root->second->x);

    // With 0 the new cell comes second, here below the old one.
    desktop.SendMessage(1055, 0, Of(old));
    // Looked up after the message, because each split inserts a new parent above the old cell.
    LayoutNode* inner = old->GetNode()->parent;
    EXPECT_EQ(inner->mode, 1);
    EXPECT_EQ(inner->first.get(), old->GetNode());
    EXPECT_TRUE(inner->second->state & NodeFocused);
}

TEST_F(DesktopTest, SplittingAnotherCellLeavesOneFocusedCell)
{
    WriteUserPage(1001, PageFile(TwoCells()));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    ContentWindowHolder* right = desktop.FindHolder(desktop.GetRoot()->second.get());
    desktop.SendMessage(1056, 0, Of(right));
    int focused = 0;
    // Adds one for each leaf with the focus bit. Counting over the whole tree also catches an old
    // mark left on a cell that was not split.
    for (LayoutNode* leaf : Leaves(desktop.GetRoot())) focused += (leaf->state & NodeFocused) != 0;
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(right->GetNode()->parent->second->state & NodeFocused);
}

TEST_F(DesktopTest, ClosingTheRootDoesNothingAndASiblingBecomesTheRoot)
{
    WriteUserPage(1001, PageFile(TwoCells()));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    LayoutNode* root = desktop.GetRoot();
    // Copied as plain numbers, because closing the cell replaces the root node and `root` must not
    // be read after that.
    const int x = root->x, y = root->y, w = root->width, h = root->height;
    ContentWindowHolder* left = desktop.FindHolder(root->first.get());
    ContentWindowHolder* right = desktop.FindHolder(root->second.get());
    // Fetched while the left holder still has its window; once the cell is closed, the holder can
    // no longer be asked for it.
    frametest::RecordedWindowI* closedWindow = frametest::TestWindowsLibrary::Recorded(left->GetWindow());

    desktop.SendMessage(DesktopCloseCell, 0, Of(left));
    LayoutNode* newRoot = desktop.GetRoot();
    ASSERT_EQ(newRoot, right->GetNode());
    // The surviving cell had 0.5 of the page and now has all of it, so its share goes to 1.
    EXPECT_FLOAT_EQ(newRoot->percent, 1.0f);
    EXPECT_EQ(newRoot->x, x);
    EXPECT_EQ(newRoot->y, y);
    // The edges are adjusted again: the root now reaches the client's right and bottom.
    EXPECT_EQ(newRoot->x + newRoot->width, std::max(x + w, 800));
    EXPECT_EQ(newRoot->y + newRoot->height, std::max(y + h, 600));
    EXPECT_FALSE(CallsOf(closedWindow->GetCalls(), L"PreDestroy").empty());
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), right);
    // The closed holder serves purely as a key for the lookup here; it must not be dereferenced
    // any more.
    EXPECT_FALSE(desktop.FindNode(left));

    // The last cell has no sibling that could take its place, so the request leaves both the node
    // and its holder as they were.
    desktop.SendMessage(DesktopCloseCell, 0, Of(right));
    EXPECT_EQ(desktop.GetRoot(), newRoot);
    EXPECT_EQ(desktop.FindHolder(newRoot), right);
}

TEST_F(DesktopTest, RequestsForAHolderNoCellHoldsAreIgnored)
{
    WriteUserPage(1001, PageFile(TwoCells()));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    // Never dereferenced: only looked up.
    auto* stranger = reinterpret_cast<ContentWindowHolder*>(0x10);
    // The page is compared as text before and after, so a change to any part of the saved layout
    // would show.
    const std::string before = Text(desktop.BuildPageConfig());
    // Message 10000 carries the holder in wParam, as the focus request does, while the other five
    // carry it in lParam.
    for (const UINT message : { 1055u, 1058u, 1061u, 1062u, 1028u, 10000u })
        desktop.SendMessage(message, message == 10000u ? reinterpret_cast<WPARAM>(stranger) : 0,
                            message == 10000u ? 0 : Of(stranger));
    // A null holder has to be ignored in the same way as an unknown one.
    desktop.SendMessage(DesktopMaximiseCell, 0, 0);
    EXPECT_EQ(Text(desktop.BuildPageConfig()), before);
}

TEST_F(DesktopTest, MaximiseTogglesTheBitAndTheTipFollowsIt)
{
    WriteUserPage(1001, PageFile(TwoCells()));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    ContentWindowHolder* left = desktop.FindHolder(desktop.GetRoot()->first.get());
    LayoutNode* node = left->GetNode();

    EXPECT_EQ(desktop.SendMessage(DesktopMaximiseCell, 0, Of(left)), 1);
    EXPECT_TRUE(node->state & NodeMaximised);
    EXPECT_TRUE(left->IsMaximized());
    EXPECT_EQ(left->GetMaxButton()->GetTipMsg(), L"还原\r\n");
    // The root carries the bit as well, which marks the whole page as showing a maximised cell.
    // Both bits have to be cleared together on restoring.
    EXPECT_TRUE(desktop.GetRoot()->state & NodeMaximised);
    // The cell now spans the width of the root less 2 pixels, not its own half of the page.
    EXPECT_EQ(left->GetCellRect().right - left->GetCellRect().left, desktop.GetRoot()->width - 2);
    const auto events = CallsOf(frametest::TestWindowsLibrary::Recorded(left->GetWindow())->GetCalls(), L"DoCommand",
                                L"MaximizeEvent");
    ASSERT_FALSE(events.empty());
    // The window inside the cell is told as well; the last event counts, since earlier ones may
    // have been recorded while loading.
    EXPECT_EQ(events.back().params.at(L"State"), L"MAX");

    EXPECT_EQ(desktop.SendMessage(DesktopMaximiseCell, 0, Of(left)), 1);
    EXPECT_FALSE(node->state & NodeMaximised);
    EXPECT_FALSE(left->IsMaximized());
    EXPECT_EQ(left->GetMaxButton()->GetTipMsg(), L"最大化\r\n");
    EXPECT_FALSE(desktop.GetRoot()->state & NodeMaximised);
}

TEST_F(DesktopTest, FocusMovesTheMarkAndRegistersTheDesktop)
{
    WriteUserPage(1001, PageFile(TwoCells()));
    CDlgDesktop& desktop = MakeDesktop();
    // Set before the page is loaded, so that the desktop does not register itself as the main
    // frame's at any step.
    desktop.inScreenWindow = true;
    Load(desktop, 1001);
    ContentWindowHolder* right = desktop.FindHolder(desktop.GetRoot()->second.get());
    desktop.SendMessage(DesktopFocusCell, reinterpret_cast<WPARAM>(right), 0);
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), right);
    EXPECT_TRUE(right->GetNode()->state & NodeFocused);
    EXPECT_FALSE(desktop.GetRoot()->first->state & NodeFocused);
    EXPECT_EQ(GetWindowRegistry().FindNamedWindow(L"CD"), desktop.GetSafeHwnd());
    // A screen window's desktop is no main-frame desktop.
    EXPECT_NE(GetWindowRegistry().FindNamedWindow(L"CMD"), desktop.GetSafeHwnd());
}

TEST(EmptyCellHint, BoxIs164WideAbove200PixelsAndSurvivesAZeroWidthFont)
{
    // The box starts 8 pixels inside the cell and is as wide as the cell less 36, at most 164.
    // First row: 164 / 15 gives 10 characters or 150 pixels a line, 300 / 150 + 1 makes 3 lines,
    // and the bottom is the cell's top + 16 + 3 * 16. Last row: 20 - 36 = -16 puts the right edge
    // at -8, and the height is that of one character per line, 300 / 15 + 1 = 21 lines.
    struct Case {
        RECT cell;
        int textWidth, w, h;
        RECT box;
    } const cases[] = {
        { { 0, 0, 300, 200 }, 300, 15, 16, { 8, 8, 172, 16 + 3 * 16 } },          // 10 per line
        { { 10, 20, 210, 100 }, 150, 15, 16, { 18, 28, 182, 20 + 16 + 2 * 16 } },
        { { 0, 0, 200, 100 }, 300, 15, 16, { 8, 8, 172, 16 + 3 * 16 } },          // 164: 10 per line
        { { 0, 0, 100, 100 }, 300, 15, 16, { 8, 8, 72, 16 + 6 * 16 } },           // 64: 4 per line
        { { 0, 0, 300, 200 }, 300, 0, 16, { 8, 8, 172, 16 + 2 * 16 } },           // "点" measures 0
        { { 0, 0, 20, 20 }, 300, 15, 16, { 8, 8, -8, 16 + 21 * 16 } },            // no character fits
    };
    for (const Case& c : cases) {
        const RECT box = EmptyCellHintBox(c.cell, c.textWidth, c.w, c.h);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right) << c.cell.right;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.cell.right << " " << c.w;
    }
}

class DesktopPictures : public DesktopTest {
protected:
    // The colours have to be in the theme service before LoadFrameTheme reads them. They are fixed
    // here because the picture tests compare exact pixel values.
    DesktopPictures()
    {
        Colour(L"背景色", RGB(20, 24, 32));
        Colour(L"分界线颜色", RGB(200, 60, 60));
        Colour(L"文字颜色", RGB(230, 230, 230));
        LoadFrameTheme();
    }
    void Colour(const wchar_t* name, COLORREF colour)
    {
        // The colour is stored as the decimal text of its COLORREF, which has red in the lowest
        // byte: RGB(20, 24, 32) becomes 20 + 24 * 256 + 32 * 65536 = 2103316.
        theme->items[L"Color"][name] = { { L"Color", std::to_wstring(colour) } };
    }
    void ExpectGolden(HWND window, const char* name)
    {
        const platform::PixelBuffer picture = hl::CaptureWindow(window);
        const std::string golden = std::string(DESKTOP_GOLDEN_DIR) + "/" + name;
        // With this variable set, the reference picture is written first and the comparison below
        // then runs against the new one.
        if (std::getenv("VEKO_UPDATE_GOLDENS")) {
            std::filesystem::create_directories(DESKTOP_GOLDEN_DIR);
            ASSERT_TRUE(hl::CaptureWindowToPng(window, golden));
        }
        gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
    }
};

TEST_F(DesktopPictures, TwoByTwoPageHasNoLineOnTheLeftEdge)
{
    // Mode 1 stacks two cells into a column, and the page places the same column twice side by
    // side. Leaves() visits first children first, so the order is top left, bottom left, top
    // right, bottom right.
    const std::wstring column = Split(1, Leaf(Window(L"VekoReport")), Leaf(Window(L"VekoTrend")), L"0.5");
    WriteUserPage(1001, PageFile(Split(2, column, column)));
    CDlgDesktop& desktop = MakeDesktop(240, 160);
    Load(desktop, 1001);
    desktop.Invalidate();
    // The repaint is just queued by Invalidate; it has to be carried out before the window is
    // captured.
    hl::PumpUntilIdle();
    const auto leaves = Leaves(desktop.GetRoot());
    ASSERT_EQ(leaves.size(), 4u);
    const platform::PixelBuffer picture = hl::CaptureWindow(desktop.GetSafeHwnd());
    // The theme's colours as ARGB pixels: RGB(200, 60, 60) is C83C3C and RGB(20, 24, 32) is
    // 141820.
    const std::uint32_t line = 0xFFC83C3C, back = 0xFF141820;
    // The whole first pixel column keeps the background colour; the line on the left is found one
    // pixel further in.
    for (int y = 0; y < picture.height; ++y) EXPECT_EQ(picture.at(0, y), back) << y;
    EXPECT_EQ(picture.at(1, 80), line);
    // Sampled at a quarter of the height (40 of 160), and below at a quarter of the width (60 of
    // 240), so that neither point lies where the two lines cross.
    EXPECT_EQ(picture.at(leaves[2]->x, 40), line);
    EXPECT_EQ(picture.at(60, leaves[1]->y), line);
    ExpectGolden(desktop.GetSafeHwnd(), "desktop_2x2.png");
}

TEST_F(DesktopPictures, SingleEmptyCellShowsTheHint)
{
    WriteUserPage(1001, PageFile(Leaf(L"null", 1, L"1")));
    CDlgDesktop& desktop = MakeDesktop(320, 160);
    Load(desktop, 1001);
    desktop.Invalidate();
    hl::PumpUntilIdle();
    ExpectGolden(desktop.GetSafeHwnd(), "desktop_empty_hint.png");
}

TEST_F(DesktopTest, CentreMessagesReachTheWindowThroughTheMailboxOnly)
{
    auto desktop = std::make_unique<CDlgDesktop>();
    // Before the window exists the message is dropped.
    desktop->OnVekoNotify(MsgReportAutoSave, Json::Value(), Json::Value());
    stage.kit.normal->Deliver();
    EXPECT_TRUE(stage.kit.normal->Ids("Post").empty());

    ASSERT_TRUE(desktop->CreateAsChild(&frame));
    hl::PumpUntilIdle();
    // Emptied after the window is made, so that the check below sees just the post caused by the
    // notification.
    stage.kit.normal->log.clear();
    desktop->OnVekoNotify(MsgReportAutoSave, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(stage.kit.normal->Ids("Post"), std::vector<std::uint32_t> { MsgAutoSaveState });
    // 11040 from elsewhere, with a foreign lParam, is not read.
    desktop->SendMessage(DesktopNotifyMsg, MsgReportAutoSave, 0x1234);
    EXPECT_EQ(stage.kit.normal->Ids("Post").size(), 1u);

    // Kept aside, because the CWnd loses its handle when the window is destroyed.
    const HWND window = desktop->GetSafeHwnd();
    desktop->DestroyWindow();
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
    desktop->OnVekoNotify(MsgReportAutoSave, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    // The count is still 1, so a notification that arrives after the window's end is dropped like
    // the one before its creation.
    EXPECT_EQ(stage.kit.normal->Ids("Post").size(), 1u);
    // The C++ object still exists here. The registrations have to end with the window, not wait
    // for the destructor.
    for (const std::uint32_t id : { MsgReportAutoSave, MsgDesktopSent, MsgReportCycleState, MsgOptionsChanged, MsgCrossCursorOption })
        EXPECT_EQ(stage.kit.normal->Registrations(id), 0u) << id;
}

TEST_F(DesktopTest, RegistersItsFiveNumbersInOrder)
{
    // No window is made: the constructor alone has to register the numbers.
    auto desktop = std::make_unique<CDlgDesktop>();
    std::vector<std::uint32_t> registered;
    for (const auto& message : stage.kit.normal->log)
        if (message.operation == "Register") registered.push_back(message.msgId);
    EXPECT_EQ(registered, (std::vector<std::uint32_t> { MsgReportAutoSave, MsgDesktopSent, MsgReportCycleState,
                                                        MsgOptionsChanged, MsgCrossCursorOption }));
    desktop->DetachHandler();
}

}  // namespace
}  // namespace desktoptest

namespace desktoptest {
namespace {

// Reaches the counted handler the centres hold, as a centre's worker does.
class ReachableDesktop : public CDlgDesktop {
public:
    Handle<Veko::Kernel::MsgReceiver::MyMsgHandler> Handler() const { return m_msgHandler; }
};

TEST_F(DesktopTest, SentMessageWaitsForTheWindowAndEndsWithTheDesktop)
{
    auto desktop = std::make_unique<ReachableDesktop>();
    ASSERT_TRUE(desktop->CreateAsChild(&frame));
    hl::PumpUntilIdle();
    // This counted handle keeps the handler alive after the desktop is deleted, which the second
    // half needs because a worker is still inside a call on it.
    const auto handler = desktop->Handler();

    // Atomic, because the workers write it while this thread polls it.
    std::atomic<bool> returned { false };
    std::thread worker([&] {
        handler->OnVekoNotify(MsgDesktopSent, Json::Value(), Json::Value());
        returned = true;
    });
    // Gives the worker time to reach its wait. This thread handles no messages meanwhile, so the
    // call cannot have returned yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned);
    // The window's thread has to process messages for the worker to get on. The loop is bounded at
    // 200 rounds of at least 5 ms, about a second.
    for (int i = 0; i < 200 && !returned; ++i) {
        hl::PumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    EXPECT_TRUE(returned);

    // Waiting while the desktop goes: its end lets the worker go instead of waiting on it.
    returned = false;
    std::thread late([&] {
        handler->OnVekoNotify(MsgDesktopSent, Json::Value(), Json::Value());
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned);
    // No messages are pumped before this, so the worker can be released solely by the desktop's
    // end. The join has to come after it, or both threads would wait for each other.
    desktop.reset();
    late.join();
    EXPECT_TRUE(returned);
    hl::PumpUntilIdle();
}

}  // namespace
}  // namespace desktoptest
