// Popping cells out into windows of their own: the refusal of the last cell, the close box that
// embeds again, the reused window with its title and style, popped siblings, and the closing of
// one desktop's pop-outs only.
#include "DesktopFixture.h"
#include "frame/dialogs/DlgContentWinPop.h"
#include "sdk/window/ContentWindowI.h"

namespace desktoptest {
namespace {

// Starts with a space because the caption from popupProperty goes in front; with no caption this
// is the whole title.
constexpr wchar_t Tail[] = L" 窗口已弹出，关闭后还原为内嵌模式";

class PopOutTest : public DesktopTest {
protected:
    // Popping out moves a content window to another parent, so each type here is scripted to have
    // a window of its own. The scripts have to be in place before a page loads and its windows are
    // made.
    PopOutTest()
    {
        frametest::WindowScript own;
        own.ownWindow = true;
        for (const wchar_t* type : { L"VekoReport", L"VekoTrend", L"VekoKLine" }) kit.SetScript(type, own);
    }
    // Runs before the base fixture's members are destroyed, so the desktops go while the rest of
    // the fixture still exists.
    ~PopOutTest() override { desktops.clear(); }

    static std::wstring Id(ContentWindowHolder* holder) { return holder->GetWindow()->GetCWID(); }
    // Null when the id has no record or the record no window. A handle does not mean that the cell
    // is out now, since a closed pop-out is hidden and kept; IsPoppedOut tells that.
    static HWND PopOutWindow(ContentWindowHolder* holder)
    {
        const PopOutRecord* record = FindPopOutRecord(Id(holder));
        return record && record->window ? record->window->GetSafeHwnd() : HWND();
    }
    static std::wstring Title(HWND window)
    {
        wchar_t text[128] {};
        ::GetWindowTextW(window, text, 128);
        return text;
    }
};

TEST_F(PopOutTest, OneOfTwoGoesOutTheOtherFillsAndStays)
{
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend")))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    ContentWindowHolder* left = desktop.FindHolder(desktop.GetRoot()->first.get());
    ContentWindowHolder* right = desktop.FindHolder(desktop.GetRoot()->second.get());
    const RECT before = left->GetCellRect();

    // SendMessage returns after the desktop has handled the request, so the results can be checked
    // without pumping first.
    desktop.SendMessage(DesktopPopOut, 0, Of(left));
    EXPECT_TRUE(left->GetNode()->state & NodePoppedOut);
    EXPECT_TRUE(IsPoppedOut(Id(left)));
    const HWND popOut = PopOutWindow(left);
    ASSERT_TRUE(::IsWindow(popOut));
    EXPECT_TRUE(::IsWindowVisible(popOut));
    EXPECT_EQ(::GetParent(left->GetWindow()->GetHandle()), popOut);
    EXPECT_EQ(Title(popOut), Tail);
    // The pop-out covers the cell the window left.
    RECT placed {};
    ::GetWindowRect(popOut, &placed);
    POINT corner { before.left, before.top };
    desktop.ClientToScreen(&corner);
    // The pop-out's border and title bar lie outside the cell, so its window rectangle begins left
    // of and above the cell's corner.
    EXPECT_LT(placed.left, corner.x);
    EXPECT_LT(placed.top, corner.y);
    EXPECT_EQ(desktop.CountEmbeddedCells(), 1);
    // The cell that stays takes over the whole root: its content starts one pixel inside and is
    // over 790 of the root's 798 pixels wide.
    EXPECT_EQ(right->GetCellRect().left, desktop.GetRoot()->x + 1);
    EXPECT_GT(right->GetCellRect().right - right->GetCellRect().left, 790);
    const auto commands = CallsOf(frametest::TestWindowsLibrary::Recorded(left->GetWindow())->GetCalls(), L"DoCommand",
                                  L"PopWindow");
    EXPECT_EQ(commands.size(), 1u);

    // The last embedded cell stays in.
    desktop.SendMessage(DesktopPopOut, 0, Of(right));
    // With one of two cells out the embedded count is already 1, and a second pop-out would leave
    // the desktop with nothing to lay out.
    EXPECT_FALSE(right->GetNode()->state & NodePoppedOut);
    EXPECT_FALSE(FindPopOutRecord(Id(right)));
}

TEST_F(PopOutTest, CloseBoxEmbedsAndTheHiddenWindowComesBackWithTitleAndStyle)
{
    WriteUserPage(1001, PageFile(Split(2,
                                       Leaf(Window(L"VekoReport"), 1, L"0.5",
                                            L", \"popupProperty\": {\"caption\": \"N\", \"style\": {\"addStyle\": "
                                            L"\"40000\", \"removeStyle\": \"\"}}"),
                                       Leaf(Window(L"VekoTrend")))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    ContentWindowHolder* left = desktop.FindHolder(desktop.GetRoot()->first.get());
    desktop.SendMessage(DesktopPopOut, 0, Of(left));
    const HWND popOut = PopOutWindow(left);
    ASSERT_TRUE(popOut);

    ::SendMessageW(popOut, WM_SYSCOMMAND, SC_CLOSE, 0);
    hl::PumpUntilIdle();
    EXPECT_FALSE(left->GetNode()->state & NodePoppedOut);
    EXPECT_FALSE(IsPoppedOut(Id(left)));
    // Closing hides the pop-out and keeps it, which lets the next pop-out of this cell come back
    // with the same handle.
    EXPECT_TRUE(::IsWindow(popOut));
    EXPECT_FALSE(::IsWindowVisible(popOut));
    EXPECT_EQ(::GetParent(left->GetWindow()->GetHandle()), desktop.GetSafeHwnd());
    EXPECT_EQ(desktop.CountEmbeddedCells(), 2);

    desktop.SendMessage(DesktopPopOut, 0, Of(left));
    EXPECT_EQ(PopOutWindow(left), popOut);
    EXPECT_TRUE(::IsWindowVisible(popOut));
    EXPECT_EQ(Title(popOut), std::wstring(L"N") + Tail);
    // addStyle is read as hexadecimal: "40000" becomes 0x40000, the WS_THICKFRAME bit. Read as
    // decimal it would be 0x9C40, which does not contain that bit.
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongPtrW(popOut, GWL_STYLE)) & 0x40000u, 0x40000u);
    // Alt+F4 comes as the same command with low bits set.
    ::SendMessageW(popOut, WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);
    // Windows uses the low four bits of a system command itself, so they have to be masked off
    // before comparing: 0xF063 & 0xFFF0 is 0xF060, SC_CLOSE.
    hl::PumpUntilIdle();
    EXPECT_FALSE(IsPoppedOut(Id(left)));
}

TEST_F(PopOutTest, NonHexadecimalStylesChangeNothing)
{
    // "zz" is no number at all, but "-1" is the trickier text: a C parser such as wcstoul accepts
    // the sign and yields all bits set, which as removeStyle would strip the entire style.
    WriteUserPage(1001, PageFile(Split(2,
                                       Leaf(Window(L"VekoReport"), 1, L"0.5",
                                            L", \"popupProperty\": {\"style\": {\"addStyle\": \"zz\", \"removeStyle\": "
                                            L"\"-1\"}}"),
                                       Split(2, Leaf(Window(L"VekoTrend")), Leaf(Window(L"VekoKLine"))))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    ContentWindowHolder* odd = desktop.FindHolder(desktop.GetRoot()->first.get());
    // This cell has no popupProperty, so its pop-out shows the default style to compare with. The
    // third cell stays embedded, or the second pop-out would be refused.
    ContentWindowHolder* plain = desktop.FindHolder(desktop.GetRoot()->second->first.get());
    desktop.SendMessage(DesktopPopOut, 0, Of(odd));
    desktop.SendMessage(DesktopPopOut, 0, Of(plain));
    EXPECT_EQ(::GetWindowLongPtrW(PopOutWindow(odd), GWL_STYLE) & ~WS_VISIBLE,
              ::GetWindowLongPtrW(PopOutWindow(plain), GWL_STYLE) & ~WS_VISIBLE);
}

TEST_F(PopOutTest, TwoPoppedSiblingsMakeTheirParentSkipped)
{
    WriteUserPage(1001, PageFile(Split(1, Leaf(Window(L"VekoReport"), 1),
                                       Split(2, Leaf(Window(L"VekoTrend")), Leaf(Window(L"VekoKLine")), L"0.5"))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    LayoutNode* inner = desktop.GetRoot()->second.get();
    ContentWindowHolder* top = desktop.FindHolder(desktop.GetRoot()->first.get());
    desktop.SendMessage(DesktopPopOut, 0, Of(desktop.FindHolder(inner->first.get())));
    // With one child still embedded the inner split has to be laid out. Once both are out it is
    // marked itself, and the top cell gets nearly all of the root's 598 pixels of height.
    EXPECT_FALSE(inner->state & NodePoppedOut);
    desktop.SendMessage(DesktopPopOut, 0, Of(desktop.FindHolder(inner->second.get())));
    EXPECT_TRUE(inner->state & NodePoppedOut);
    EXPECT_GT(top->GetCellRect().bottom - top->GetCellRect().top, 590);
}

TEST_F(PopOutTest, PoppingAMaximisedCellRestoresItFirst)
{
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend")))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    ContentWindowHolder* left = desktop.FindHolder(desktop.GetRoot()->first.get());
    desktop.SendMessage(DesktopMaximiseCell, 0, Of(left));
    // Sent while the cell is still maximised. Leaf and root both carry that mark, so it has to be
    // cleared from both.
    desktop.SendMessage(DesktopPopOut, 0, Of(left));
    EXPECT_FALSE(left->GetNode()->state & NodeMaximised);
    EXPECT_FALSE(desktop.GetRoot()->state & NodeMaximised);
    EXPECT_TRUE(left->GetNode()->state & NodePoppedOut);
    // A popped-out cell is not maximised.
    desktop.SendMessage(DesktopMaximiseCell, 0, Of(left));
    EXPECT_FALSE(left->GetNode()->state & NodeMaximised);
}

TEST_F(PopOutTest, ClosingOneDesktopLeavesTheOthersPopOutsAlone)
{
    // Both desktops show this one page, so their cells have the same types; the content window ids
    // tell the pop-outs apart.
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend")))));
    CDlgDesktop& first = MakeDesktop(400, 300);
    Load(first, 1001);
    CDlgDesktop& second = MakeDesktop(400, 300, 450, 0);
    Load(second, 1001);
    ContentWindowHolder* mine = first.FindHolder(first.GetRoot()->first.get());
    ContentWindowHolder* theirs = second.FindHolder(second.GetRoot()->first.get());
    first.SendMessage(DesktopPopOut, 0, Of(mine));
    second.SendMessage(DesktopPopOut, 0, Of(theirs));
    // Ids, handles and the recorder below are fetched while the first desktop exists, since they
    // are reached through its holder and needed after DestroyWindow.
    const std::wstring mineId = Id(mine), theirsId = Id(theirs);
    const HWND minePopOut = PopOutWindow(mine), theirsPopOut = PopOutWindow(theirs);
    frametest::RecordedWindowI* mineWindow = frametest::TestWindowsLibrary::Recorded(mine->GetWindow());
    const HWND firstWindow = first.GetSafeHwnd();
    ASSERT_EQ(CountPopOutRecords(), 2);

    first.DestroyWindow();
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(minePopOut));
    EXPECT_FALSE(IsPoppedOut(mineId));
    EXPECT_FALSE(FindPopOutRecord(mineId));
    // The window went back into its desktop, hidden, before its pop-out went.
    const auto parents = CallsOf(mineWindow->GetCalls(), L"SetParent");
    ASSERT_GE(parents.size(), 2u);
    // Out and back make at least two SetParent calls, and the last names the desktop. The order
    // matters because destroying a window destroys its children: a content window left in its
    // pop-out would go with it.
    EXPECT_EQ(parents.back().numbers, std::vector<long> { static_cast<long>(firstWindow.value) });

    EXPECT_TRUE(::IsWindow(theirsPopOut));
    EXPECT_TRUE(::IsWindowVisible(theirsPopOut));
    EXPECT_TRUE(IsPoppedOut(theirsId));
    EXPECT_EQ(::GetParent(theirs->GetWindow()->GetHandle()), theirsPopOut);
    EXPECT_EQ(CountPopOutRecords(), 1);
}

}  // namespace
}  // namespace desktoptest
