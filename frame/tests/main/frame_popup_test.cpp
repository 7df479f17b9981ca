// The popup a frame cell's window goes out into: its making, its system commands bound through
// the cell's "Opt" entries, the parked popup and its end with the content window.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "frame/main/DlgPopup.h"
#include "frame/main/FrameRegistry.h"
#include "pages/HolderFixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace frame_popup_test {

namespace {

using holdertest::CallsOf;
using holdertest::Parse;
namespace hl = platform::headless;

class PopupTest : public holdertest::HolderTest {
protected:
    // The report gets a window of its own, because popup entries are found by the content window's
    // handle and PopOut moves that window to another parent.
    PopupTest()
    {
        frametest::WindowScript script;
        script.ownWindow = true;
        kit.SetScript(L"VekoReport", script);
    }
    // Runs before the base fixture's members are destroyed, so the popups and the registry let go
    // of the holders and nodes while these still exist.
    ~PopupTest() override
    {
        ReleaseCellPopups();
        GetFrameRegistry().ClearNamedContentWindows();
    }

    // A frame cell of the report with this popupProperty, its window made.
    ContentWindowHolder& FrameCell(const std::wstring& property)
    {
        // The holder keeps a plain pointer to its node, so the node has to stay at one address.
        // Held by unique_ptr, neither nodes nor holders move when their vectors grow, and
        // references returned earlier remain good.
        auto node = std::make_unique<LayoutNode>();
        node->moduleName = L"VekoReport";
        node->popupProperty = Parse(property);
        // The minimum of 120 by 90 returns later as the popup's smallest tracking size.
        node->minWidth = 120;
        node->minHeight = 90;
        node->width = 300;
        node->height = 200;
        nodes.push_back(std::move(node));
        holders.push_back(std::make_unique<ContentWindowHolder>(nodes.back().get(), page.GetSafeHwnd(), false));
        holders.back()->CreateWindow();
        return *holders.back();
    }
    // Made and with the content window moved in, as a pop-out does.
    CDlgPopup* PopOut(ContentWindowHolder& holder)
    {
        // Making the popup does not move the content; that is the caller's second step. A null
        // popup is handed back for the test to check.
        CDlgPopup* popup = CreateCellPopup(holder, *holder.GetNode());
        if (popup) holder.GetWindow()->SetParent(popup->GetSafeHwnd());
        hl::PumpUntilIdle();
        return popup;
    }
    std::wstring Title(HWND window)
    {
        wchar_t text[128] {};
        ::GetWindowTextW(window, text, 128);
        return text;
    }
};

TEST(PopupRect, KeepsTheContentWhereAskedOrWhereItWas)
{
    const Json::Value position = Parse(LR"({"Left": "100", "Top": "80", "Width": "400", "Height": "300"})");
    // The position describes the content, and the frame is added around it, with 8 for both
    // borders and 19 for the caption. Left is 100 - 4 = 96, top 80 - 4 - 19 = 57, width 400 + 8 =
    // 408 and height 300 + 8 + 19 = 327.
    const RECT asked = PopupOuterRect(position, RECT { 5, 5, 10, 10 }, 8, 19);
    EXPECT_EQ(asked.left, 96);
    EXPECT_EQ(asked.top, 57);
    EXPECT_EQ(asked.right - asked.left, 408);
    EXPECT_EQ(asked.bottom - asked.top, 327);
    const RECT smallCaption = PopupOuterRect(position, RECT {}, 8, 18);
    EXPECT_EQ(smallCaption.top, 58);
    EXPECT_EQ(smallCaption.bottom - smallCaption.top, 326);

    // With no position given, the content's present rectangle is used and gets the same frame: 200
    // - 4 = 196 and 100 - 23 = 77.
    const RECT inPlace = PopupOuterRect(Json::Value(), RECT { 200, 100, 500, 300 }, 8, 19);
    EXPECT_EQ(inPlace.left, 196);
    EXPECT_EQ(inPlace.top, 77);
    EXPECT_EQ(inPlace.right - inPlace.left, 308);
    EXPECT_EQ(inPlace.bottom - inPlace.top, 227);

    // Members are read as text only: the number 7 counts as 0, just like "x" and the missing
    // height. What is left is the frame itself around a width of 40, giving 48 by 27.
    const RECT garbage = PopupOuterRect(Parse(LR"({"Left": "x", "Top": 7, "Width": "40"})"), RECT {}, 8, 19);
    EXPECT_EQ(garbage.left, -4);
    EXPECT_EQ(garbage.top, -23);
    EXPECT_EQ(garbage.right - garbage.left, 48);
    EXPECT_EQ(garbage.bottom - garbage.top, 27);
}

TEST(PopupRect, StyleTextsReadAsHexadecimal)
{
    EXPECT_EQ(ParseHexText(L"F060"), 0xF060u);
    EXPECT_EQ(ParseHexText(L"0x80000"), 0x80000u);
    // Leading blanks are skipped and reading stops at the first character that is no hexadecimal
    // digit; a text without digits gives 0.
    EXPECT_EQ(ParseHexText(L" c00000 tail"), 0xC00000u);
    EXPECT_EQ(ParseHexText(L"zz"), 0u);
    EXPECT_EQ(ParseHexText(L""), 0u);
}

TEST_F(PopupTest, MadeOnceWithTheCellsCaptionStyleAndMinimum)
{
    // The style texts are hexadecimal: 20000 is WS_MINIMIZEBOX, to be removed, and 200000 is
    // WS_VSCROLL, to be added. The caption style is named in neither and must survive.
    ContentWindowHolder& holder = FrameCell(
        LR"({"caption": "交易", "style": {"removeStyle": "20000", "addStyle": "200000"}})");
    const HWND content = holder.GetWindowHwnd();
    ASSERT_TRUE(content);
    CDlgPopup* popup = PopOut(holder);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Title(popup->GetSafeHwnd()), L"交易");
    EXPECT_EQ(popup->GetName(), L"VekoReport");
    const DWORD style = popup->GetStyle();
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_VSCROLL);
    // The entry is keyed by the content's window, not the popup's, and leads to both the popup and
    // the holder.
    ASSERT_NE(FindPopupEntry(content), nullptr);
    EXPECT_EQ(FindPopupEntry(content)->popup, popup);
    EXPECT_EQ(FindPopupEntry(content)->holder, &holder);
    EXPECT_EQ(GetContentProcTable().count(content), 1u);

    MINMAXINFO info {};
    // Sent directly, so the limits can be read without a resize; they are the node's minWidth and
    // minHeight.
    popup->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 120);
    EXPECT_EQ(info.ptMinTrackSize.y, 90);
}

TEST_F(PopupTest, SizeFillsItWithTheContentWindow)
{
    ContentWindowHolder& holder = FrameCell(L"null");
    CDlgPopup* popup = PopOut(holder);
    ASSERT_NE(popup, nullptr);
    // Drops the calls made while the cell was created and popped out, leaving only what the
    // popup's resize causes.
    kit.ClearCalls();
    popup->MoveWindow(10, 10, 500, 400);
    hl::PumpUntilIdle();
    RECT client {};
    popup->GetClientRect(&client);
    const auto moves = CallsOf(Recorded(holder)->GetCalls(), L"Move");
    ASSERT_FALSE(moves.empty());
    // Several moves may be recorded on the way; the last one has to cover the whole client area
    // from its origin.
    EXPECT_EQ(moves.back().numbers, (std::vector<long> { 0, 0, client.right, client.bottom }));
}

TEST_F(PopupTest, SystemCommandsRunTheirBindings)
{
    // OptType holds the system command in hexadecimal: F060 is SC_CLOSE, F120 SC_RESTORE, F030
    // SC_MAXIMIZE and F020 SC_MINIMIZE. Only the first entry is complete as an instruction.
    ContentWindowHolder& holder = FrameCell(LR"({"Opt": [
        {"OptType": "F060", "OptMode": "Instruct", "Instruct": "PushInFrameCW", "Param": {"FrameCW": "VekoReport"}},
        {"OptType": "F120", "OptMode": "Message", "Message": "x"},
        {"OptType": "F030", "OptMode": "Message", "Message": "1234", "SyncMsg": true},
        {"OptType": "F020", "OptMode": "Instruct"},
        {"OptType": "F020", "Instruct": "Nothing"}]})");
    CDlgPopup* popup = PopOut(holder);
    ASSERT_NE(popup, nullptr);
    popup->ShowWindow(SW_SHOW);

    popup->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"PushInFrameCW");
    EXPECT_EQ(instructions->executed[0].params.at(L"FrameCW"), L"VekoReport");
    // A bound instruction replaces the default handling, so the popup has to be there still after
    // SC_CLOSE.
    EXPECT_TRUE(popup->IsWindowVisible()) << "the close did not run";

    // Restore runs RestoreFrameCW with the cell's name, although the only entry for F120 is a
    // "Message" one that binds nothing.
    popup->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_EQ(instructions->executed.size(), 2u);
    EXPECT_EQ(instructions->executed[1].name, L"RestoreFrameCW");
    EXPECT_EQ(instructions->executed[1].params.at(L"FrameCW"), L"VekoReport");

    // "Message" entries and entries without their member bind nothing: the default runs.
    popup->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(popup->IsZoomed());
    popup->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(popup->IsIconic());
    // Still two, so neither maximise nor minimise reached the instruction service.
    EXPECT_EQ(instructions->executed.size(), 2u);
}

TEST_F(PopupTest, WithoutTheInstructionServiceTheCommandsRunTheirDefault)
{
    ContentWindowHolder& holder = FrameCell(
        LR"({"Opt": [{"OptType": "F030", "OptMode": "Instruct", "Instruct": "X", "Param": {}}]})");
    CDlgPopup* popup = PopOut(holder);
    ASSERT_NE(popup, nullptr);
    popup->ShowWindow(SW_SHOW);
    // The service is taken away after the popup was made with its binding, so its absence has to
    // be noticed when the command arrives.
    stage.Remove(instructions);
    popup->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(popup->IsZoomed());
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(PopupTest, AParkedPopupStillRunsItsOwnProcedure)
{
    ContentWindowHolder& holder = FrameCell(
        LR"({"Opt": [{"OptType": "F060", "OptMode": "Instruct", "Instruct": "PushInFrameCW", "Param": {}}]})");
    CDlgPopup* popup = PopOut(holder);
    ASSERT_NE(popup, nullptr);
    // Parking means that the content window returns to the page while the popup lives on without
    // it.
    holder.GetWindow()->SetParent(page.GetSafeHwnd());
    // Setting the title goes through the popup's window procedure, which must keep working with no
    // content inside.
    popup->SetWindowText(L"parked");
    EXPECT_EQ(Title(popup->GetSafeHwnd()), L"parked");
    popup->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(instructions->executed.empty()) << "a parked popup binds nothing";
}

TEST_F(PopupTest, GoesWithItsContentWindow)
{
    // The content is destroyed once while parked on the page and once as the popup's child; the
    // popup has to go in both cases.
    for (const bool inside : { false, true }) {
        ContentWindowHolder& holder = FrameCell(L"null");
        const HWND content = holder.GetWindowHwnd();
        CDlgPopup* popup = PopOut(holder);
        ASSERT_NE(popup, nullptr);
        // Taken beforehand, since the popup object may no longer be asked for its handle once the
        // content is destroyed.
        const HWND popupWindow = popup->GetSafeHwnd();
        if (!inside) holder.GetWindow()->SetParent(page.GetSafeHwnd());
        ::DestroyWindow(content);
        hl::PumpUntilIdle();
        EXPECT_FALSE(::IsWindow(content)) << inside;
        EXPECT_FALSE(::IsWindow(popupWindow)) << inside;
        EXPECT_EQ(FindPopupEntry(content), nullptr) << inside;
        EXPECT_EQ(GetContentProcTable().count(content), 1u) << "the procedure entry stays";
    }
}

}  // namespace

}  // namespace frame_popup_test
