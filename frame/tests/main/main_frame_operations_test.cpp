// The main frame's cell operations: show, hide, maximise, restore, show and hide by lists,
// and popping a cell out into its popup and back in, with what each announces.
#include "FrameFixture.h"

#include "TradeStandIn.h"
#include "frame/main/DlgPopup.h"
#include "frame/options/FrameOptions.h"
#include "frame/theme/TransparentImage.h"
#include "sdk/json/writer.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace main_frame_operations_test {

namespace {

using frametest::Cell;
using frametest::Split;
using holdertest::Parse;
using holdertest::Text;
namespace hl = platform::headless;

class MainFrameOperations : public frametest::MainFrameTest {
protected:
    MainFrameOperations()
    {
        // The tests read the parent, styles and rectangle of the content windows, so these three
        // types get windows of their own.
        frametest::WindowScript own;
        own.ownWindow = true;
        for (const wchar_t* type : { L"VekoReport", L"CWVKTFrame", L"CWMiniMoneyBar" }) kit.SetScript(type, own);
    }
    // Runs before the base fixture is taken apart, so the frame closes while the services and the
    // kit are still there.
    ~MainFrameOperations() override { frame.reset(); }

    // A report over the trade panel, beside a status bar.
    CDlgFrame& MakeCells(const std::wstring& reportMore = L"", const std::wstring& tradeMore = L"")
    {
        // The inner split of kind 1 stacks the report over the trade panel; the outer split of
        // kind 2 puts the status bar beside them. Three cells let two leave, since the last docked
        // one must stay.
        WriteLayout(Split(2, Split(1, Cell(L"VekoReport", reportMore), Cell(L"CWVKTFrame", tradeMore)),
                          Cell(L"CWMiniMoneyBar")),
                    L"{\"Left\": 100, \"Top\": 50, \"Width\": 1000, \"Height\": 700}");
        return MakeFrame();
    }
    // Null when no window has that name. Node and Popup do not check for it, so use them only with
    // names from the layout.
    ContentWindowHolder* Holder(const std::wstring& name) { return GetFrameRegistry().FindNamedContentWindow(name); }
    LayoutNode* Node(const std::wstring& name) { return frame->FindNodeOfHolder(Holder(name)); }
    CDlgPopup* Popup(const std::wstring& name)
    {
        // Found through the content window's handle. The entry stays after a push-in, so a popup
        // returned here may be parked; whether the cell is out is told by NodePoppedOut.
        const PopupEntry* entry = FindPopupEntry(Holder(name)->GetWindowHwnd());
        return entry ? entry->popup : nullptr;
    }
    // The announcements sent so far, as "Opt CW State" lines, then forgotten.
    std::vector<std::string> Announced()
    {
        std::vector<std::string> lines;
        for (const auto& message : stage.kit.normal->log) {
            // Only sent messages with this id count. An empty State leaves a trailing space in the
            // line, as in "HideFrameCW VekoReport ", which the expected texts must keep.
            if (message.operation != "Send" || message.msgId != MsgFrameCWChanged) continue;
            lines.push_back(platform::WideToUtf8(message.payload[L"Opt"].asString() + L" " +
                                                 message.payload[L"CW"].asString() + L" " +
                                                 message.payload[L"State"].asString()));
        }
        // Clears the whole centre log, posts included, so each call reports only what came since
        // the last one.
        stage.kit.normal->log.clear();
        return lines;
    }
    static RECT ScreenRect(HWND window)
    {
        RECT r {};
        ::GetWindowRect(window, &r);
        return r;
    }
};

TEST_F(MainFrameOperations, PopOutPlacesThePopupAroundTheAskedContentArea)
{
    MakeCells();
    ASSERT_NE(Holder(L"VekoReport"), nullptr);
    // Called for its clearing alone: what the frame announced while starting must not show up in
    // the later comparison.
    Announced();
    frame->PopCell(Holder(L"VekoReport"), true,
                   Parse(LR"({"Left": "100", "Top": "80", "Width": "400", "Height": "300"})"));
    CDlgPopup* popup = Popup(L"VekoReport");
    ASSERT_NE(popup, nullptr);
    // Headless: SM_CXFRAME 4, SM_CYSMCAPTION 19.
    EXPECT_EQ(ScreenRect(popup->GetSafeHwnd()), (RECT { 96, 57, 96 + 408, 57 + 327 }));
    EXPECT_TRUE(popup->IsWindowVisible());
    // The content window itself moves into the popup; it is not made again.
    EXPECT_EQ(::GetParent(Holder(L"VekoReport")->GetWindowHwnd()), popup->GetSafeHwnd());
    EXPECT_TRUE(Node(L"VekoReport")->state & NodePoppedOut);
    EXPECT_EQ(frame->GetPoppedOut().count(Holder(L"VekoReport")), 1u);
    EXPECT_EQ(Announced(), (std::vector<std::string> { "PopupFrameCW VekoReport Popup" }));
}

TEST_F(MainFrameOperations, TheLastDockedWindowNeverLeaves)
{
    WriteLayout(Split(2, Cell(L"VekoReport"), Cell(L"CWVKTFrame")));
    MakeFrame();
    frame->PopCell(Holder(L"VekoReport"), true, Json::Value());
    EXPECT_TRUE(Node(L"VekoReport")->state & NodePoppedOut);
    // With the report out, the trade panel is the only docked cell left, so the request is ignored
    // and not even a popup is made for it.
    frame->PopCell(Holder(L"CWVKTFrame"), true, Json::Value());
    EXPECT_FALSE(Node(L"CWVKTFrame")->state & NodePoppedOut);
    EXPECT_EQ(Popup(L"CWVKTFrame"), nullptr);
}

TEST_F(MainFrameOperations, WithoutAPositionThePopupKeepsTheWindowWhereItWas)
{
    MakeCells();
    // Read before the pop-out, which moves the window. The popup's border and caption are then
    // added around this rectangle, so the content does not shift on the screen.
    const RECT before = ScreenRect(Holder(L"VekoReport")->GetWindowHwnd());
    frame->PopCell(Holder(L"VekoReport"), true, Json::Value());
    const RECT outer = ScreenRect(Popup(L"VekoReport")->GetSafeHwnd());
    EXPECT_EQ(outer.left, before.left - 4);
    EXPECT_EQ(outer.top, before.top - 4 - 19);
    EXPECT_EQ(outer.right - outer.left, before.right - before.left + 8);
    EXPECT_EQ(outer.bottom - outer.top, before.bottom - before.top + 19 + 8);
}

TEST_F(MainFrameOperations, TheMaximisedCellRestoresThenPopsOut)
{
    MakeCells();
    frame->MinMaxCell(Holder(L"VekoReport"), true);
    EXPECT_EQ(frame->GetMaximisedNode(), Node(L"VekoReport"));
    Announced();
    frame->PopCell(Holder(L"VekoReport"), true, Json::Value());
    // The restore comes first and is announced separately, so listeners never see a cell that is
    // both maximised and popped out.
    EXPECT_EQ(Announced(), (std::vector<std::string> { "RestoreFrameCW VekoReport ", "PopupFrameCW VekoReport Popup" }));
    EXPECT_FALSE(Node(L"VekoReport")->state & NodeMaximised);
}

TEST_F(MainFrameOperations, PushInTakesThePopupStylesOffAndParksThePopup)
{
    // `more` goes into the cell's layout entry and `removed` is the set of style bits that push-in
    // must clear for it. The set without a caption is part of the one with a caption.
    struct Case {
        std::wstring more;
        DWORD removed;
    } cases[] = { { L", \"with_caption\": true", 0x80CF0000 }, { L"", 0x80880000 } };
    for (const Case& c : cases) {
        MakeCells(c.more);
        ContentWindowHolder* holder = Holder(L"VekoReport");
        const HWND content = holder->GetWindowHwnd();
        frame->PopCell(holder, true, Json::Value());
        CDlgPopup* popup = Popup(L"VekoReport");
        ASSERT_NE(popup, nullptr);
        ::SetWindowLongW(content, GWL_STYLE, static_cast<LONG>(0x80CF0000 | 0x00800000 | WS_VISIBLE));
        Announced();
        frame->PopCell(holder, false, Json::Value());
        const DWORD style = static_cast<DWORD>(::GetWindowLongW(content, GWL_STYLE));
        // The whole larger set was put on the window just before the push-in, so zero here shows
        // that the bits were taken off and not merely absent.
        EXPECT_EQ(style & c.removed, 0u) << platform::WideToUtf8(c.more);
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_EQ(::GetParent(content), frame->GetSafeHwnd());
        EXPECT_TRUE(::IsWindowVisible(content)) << "hiding the parked popup leaves the window shown";
        EXPECT_FALSE(popup->IsWindowVisible());
        // The popup is not destroyed but hidden and shrunk to 10 x 10 at the screen's corner,
        // ready for the next pop-out.
        EXPECT_EQ(ScreenRect(popup->GetSafeHwnd()), (RECT { 0, 0, 10, 10 }));
        EXPECT_FALSE(Node(L"VekoReport")->state & NodePoppedOut);
        EXPECT_EQ(Announced(), (std::vector<std::string> { "PushInFrameCW VekoReport Pushin" }));

        // The next pop-out reuses the popup and does not title it again.
        popup->SetWindowText(L"kept");
        frame->PopCell(holder, true, Json::Value());
        EXPECT_EQ(Popup(L"VekoReport"), popup);
        wchar_t title[32] {};
        popup->GetWindowText(title, 32);
        EXPECT_STREQ(title, L"kept");
        // Each case needs a frame built from its own layout, so this one ends before the next
        // MakeCells.
        frame.reset();
    }
}

TEST_F(MainFrameOperations, ClosingAPopupBoundToPushInRunsTheBindingInstead)
{
    // OptType is the system command in hex: F060 is SC_CLOSE, the command the test sends below.
    // The binding then replaces the popup's normal closing.
    MakeCells(LR"(, "popupProperty": {"caption": "报价", "Opt": [{"OptType": "F060", "OptMode": "Instruct",
        "Instruct": "PushInFrameCW", "Param": {"FrameCW": "VekoReport"}}]})");
    frame->PopCell(Holder(L"VekoReport"), true, Json::Value());
    CDlgPopup* popup = Popup(L"VekoReport");
    ASSERT_NE(popup, nullptr);
    popup->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    hl::PumpUntilIdle();
    const auto pushes = instructions->Named(L"PushInFrameCW");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].params.at(L"FrameCW"), L"VekoReport");
    // The instruction is only recorded here, so nothing has moved yet. The cell goes back when the
    // frame gets the message below, which carries the holder in wParam.
    EXPECT_TRUE(popup->IsWindowVisible());
    // What the frame core then posts puts it back.
    frame->SendMessage(FramePushInCellMsg, reinterpret_cast<WPARAM>(Holder(L"VekoReport")), 0);
    EXPECT_FALSE(Node(L"VekoReport")->state & NodePoppedOut);
}

TEST_F(MainFrameOperations, TheTradePanelKeepsItsFirstPlace)
{
    MakeCells();
    // Empty until the trade panel has been popped out for the first time.
    EXPECT_EQ(frame->GetTradeWindowRect(), (RECT {}));
    frame->PopCell(Holder(L"CWVKTFrame"), true, Parse(LR"({"Left": "300", "Top": "200", "Width": "200", "Height": "100"})"));
    const RECT first = ScreenRect(Popup(L"CWVKTFrame")->GetSafeHwnd());
    EXPECT_EQ(frame->GetTradeWindowRect(), first);
    frame->PopCell(Holder(L"CWVKTFrame"), false, Json::Value());
    // The second position is ignored: the trade panel returns to the rectangle remembered from its
    // first pop-out.
    frame->PopCell(Holder(L"CWVKTFrame"), true, Parse(LR"({"Left": "10", "Top": "10", "Width": "50", "Height": "50"})"));
    EXPECT_EQ(ScreenRect(Popup(L"CWVKTFrame")->GetSafeHwnd()), first);
}

TEST_F(MainFrameOperations, HideShowAndTheMaximisedCell)
{
    MakeCells();
    LayoutNode* report = Node(L"VekoReport");
    // A minimise request for a cell that is not the maximised one does nothing.
    frame->MinMaxCell(Holder(L"CWVKTFrame"), false);
    EXPECT_EQ(frame->GetMaximisedNode(), nullptr) << "only the maximised cell is minimised";
    frame->MinMaxCell(Holder(L"VekoReport"), true);
    EXPECT_TRUE(report->state & NodeMaximised);
    Announced();
    // Hiding also ends the maximised state, but silently: the list below holds a hide and a show
    // and no restore. The last argument asks for a new layout.
    frame->ShowHideCell(Holder(L"VekoReport"), false, true);
    EXPECT_TRUE(report->state & NodeHidden);
    EXPECT_FALSE(report->state & NodeMaximised);
    EXPECT_EQ(frame->GetMaximisedNode(), nullptr);
    EXPECT_FALSE(::IsWindowVisible(Holder(L"VekoReport")->GetWindowHwnd()));
    frame->ShowHideCell(Holder(L"VekoReport"), true, true);
    EXPECT_FALSE(report->state & NodeHidden);
    EXPECT_EQ(Announced(), (std::vector<std::string> { "HideFrameCW VekoReport ", "ShowFrameCW VekoReport " }));

    // "DontRedraw" leaves the layout alone: the hidden cell keeps its rectangle.
    const RECT trade = RECT { Node(L"CWVKTFrame")->x, Node(L"CWVKTFrame")->y, Node(L"CWVKTFrame")->width,
                              Node(L"CWVKTFrame")->height };
    frame->ShowHideCell(Holder(L"VekoReport"), false, false);
    // In these two RECTs the right and bottom fields hold the width and height. They serve only to
    // compare all four numbers at once.
    EXPECT_EQ((RECT { Node(L"CWVKTFrame")->x, Node(L"CWVKTFrame")->y, Node(L"CWVKTFrame")->width,
                      Node(L"CWVKTFrame")->height }),
              trade);
    // Closing a cell that is hidden brings it back: the hidden state ends and the window is
    // visible again.
    frame->CloseCell(Holder(L"VekoReport"));
    EXPECT_FALSE(report->state & NodeHidden);
    EXPECT_TRUE(::IsWindowVisible(Holder(L"VekoReport")->GetWindowHwnd()));
}

TEST_F(MainFrameOperations, RestoreOfAPopupAnnouncesWhatItBecame)
{
    MakeCells();
    frame->PopCell(Holder(L"VekoReport"), true, Json::Value());
    // For a popped-out cell the popup is zoomed, not a place in the layout, and RestoreCell
    // likewise acts on the popup.
    frame->MinMaxCell(Holder(L"VekoReport"), true);
    EXPECT_TRUE(Popup(L"VekoReport")->IsZoomed());
    Announced();
    frame->RestoreCell(Holder(L"VekoReport"));
    EXPECT_FALSE(Popup(L"VekoReport")->IsZoomed());
    EXPECT_EQ(Announced(), (std::vector<std::string> { "RestoreFrameCW VekoReport " }));
    // No holder at all must be accepted.
    frame->RestoreCell(nullptr);
}

TEST_F(MainFrameOperations, ListsShowAndHideAndReverseToggles)
{
    MakeCells();
    Announced();
    // The unknown name is skipped without stopping the rest, and the money bar is not announced
    // because no account is active yet.
    frame->ShowHideCells(Parse(LR"({"HideCWs": ["VekoReport", "Unknown"], "ShowCWs": ["CWMiniMoneyBar"]})"));
    EXPECT_TRUE(Node(L"VekoReport")->state & NodeHidden);
    EXPECT_EQ(Announced(), (std::vector<std::string> { "HideFrameCW VekoReport " }))
        << "the money bar needs an account";

    // Here the names are toggled, not shown: the report was hidden and appears, while the visible
    // trade panel goes away although it stands under ShowCWs.
    frame->ShowHideCells(Parse(LR"({"ShowCWs": ["VekoReport", "CWVKTFrame"], "ReverseOperation": true})"));
    EXPECT_FALSE(Node(L"VekoReport")->state & NodeHidden);
    EXPECT_TRUE(Node(L"CWVKTFrame")->state & NodeHidden);
    EXPECT_EQ(Announced(), (std::vector<std::string> { "ShowFrameCW VekoReport ", "HideFrameCW CWVKTFrame " }));

    frame->ShowHideCells(Json::Value());
    // A string in place of a list and entries that are not strings are passed over, so nothing is
    // announced.
    frame->ShowHideCells(Parse(LR"({"ShowCWs": "CWVKTFrame", "HideCWs": [1, null]})"));
    EXPECT_TRUE(Announced().empty());

    // With an engine and an active account, the same money bar obeys both lists.
    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    Json::Value account(Json::objectValue);
    account[L"EAccountID"] = L"A1";
    engine->SetActiveAccount(account);
    frame->ShowHideCells(Parse(LR"({"HideCWs": ["CWMiniMoneyBar"]})"));
    frame->ShowHideCells(Parse(LR"({"ShowCWs": ["CWMiniMoneyBar"]})"));
    EXPECT_EQ(Announced(), (std::vector<std::string> { "HideFrameCW CWMiniMoneyBar ", "ShowFrameCW CWMiniMoneyBar " }));
}

TEST_F(MainFrameOperations, TheNavigationBarIsShownAtStartWhenItWasFolded)
{
    MakeCells();
    // In this test 16 stands for a bar folded at the last exit. The button is hidden by hand on
    // the next line so that its reappearing can be seen.
    stage.kit.container->tree[L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus"] = 16;
    frame->GetCollapseButton()->ShowWindow(SW_HIDE);
    frame->ApplyNavigationBarShowStatus();
    hl::PumpUntilIdle();
    const auto shows = instructions->Named(L"ShowFrameCW");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].params.at(L"FrameCW"), L"ZRNavigationBar");
    // The status is written back as 0, which is why the second call below does not show the bar
    // again.
    EXPECT_EQ(stage.JPath(L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus").asInt(), 0);
    EXPECT_EQ(Posts(MsgNavigationBarOpened), 1);
    EXPECT_EQ(behaviour->properties[58], L"1");
    EXPECT_TRUE(frame->GetCollapseButton()->IsWindowVisible());

    frame->ApplyNavigationBarShowStatus();
    EXPECT_EQ(instructions->Named(L"ShowFrameCW").size(), 1u) << "only the button when the bar is not folded";

    options->SetQuoteOption(L"系统.左侧功能导航栏常在", false);
    // The option is read from FrameOptions, so it must be reloaded before the next call can take
    // the other path and hide the bar.
    FrameOptions::Reload();
    frame->ApplyNavigationBarShowStatus();
    EXPECT_EQ(instructions->Named(L"HideNavigationBar").size(), 1u);
}

}  // namespace

namespace {

TEST_F(MainFrameOperations, TheFrameEndsCleanlyWithCellsOutAndParked)
{
    MakeCells();
    frame->PopCell(Holder(L"VekoReport"), true, Json::Value());
    // Out and in again leaves this popup parked while the report's stays out, so the teardown
    // meets both kinds. The status bar stays docked, which is what lets the second cell leave.
    frame->PopCell(Holder(L"CWVKTFrame"), true, Json::Value());
    frame->PopCell(Holder(L"CWVKTFrame"), false, Json::Value());
    // The handles are fetched now, because after the reset there is no holder left to look the
    // popups up by.
    const HWND out = Popup(L"VekoReport")->GetSafeHwnd();
    const HWND parked = Popup(L"CWVKTFrame")->GetSafeHwnd();
    frame.reset();
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(out));
    EXPECT_FALSE(::IsWindow(parked));
    // Both tables outlive the frame, so an entry left behind would name a dead window to the next
    // frame.
    EXPECT_TRUE(GetPopupTable().empty());
    EXPECT_TRUE(GetContentProcTable().empty());
}

}  // namespace

}  // namespace main_frame_operations_test
