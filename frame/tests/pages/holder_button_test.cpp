// The cell's maximise button: its window, its place in the cell's corner, the picture and
// visibility each cell state gives it, a window's own pictures, and the maximised state told
// to the window.
#include "HolderFixture.h"
#include "controls/SkinButton.h"
#include "frame/pages/CellTabBar.h"
#include "sdk/util/DpiScale.h"

namespace {

using namespace holdertest;

constexpr const wchar_t* Group = L"切分窗口资源";

class HolderButton : public HolderTest {
protected:
    HolderButton()
    {
        // Every picture has a colour of its own, so one pixel of a screenshot tells which of them
        // the button shows.
        const struct {
            const wchar_t* name;
            Gdiplus::Color colour;
        } pictures[] = {
            { L"最大化", { 255, 200, 0, 0 } },     { L"最小化", { 255, 0, 200, 0 } },
            { L"激活最大化", { 255, 0, 0, 200 } }, { L"激活最小化", { 255, 200, 200, 0 } },
            { L"悬浮最大最小化", { 255, 0, 200, 200 } },
        };
        for (const auto& picture : pictures) AddPicture(*theme, Group, picture.name, 16, 16, picture.colour);
        // The window's own pictures are 20 x 10 instead of 16 x 16, so the button's size also
        // tells which set is in use.
        AddPicture(*theme, L"自有", L"放大", 20, 10, { 255, 250, 120, 0 });
        AddPicture(*theme, L"自有", L"还原", 20, 10, { 255, 120, 0, 250 });
    }

    Gdiplus::Bitmap* Picture(const std::wstring& group, const std::wstring& name)
    {
        // The theme keeps ownership. The tests compare these addresses with the holder's list, so
        // a copy of a picture with equal pixels would not match.
        return theme->bitmaps[group + L"/" + name + L".png"].get();
    }
    // The order counts, because the result is compared with GetButtonImages element by element:
    // maximise, restore, their active forms, then the hover picture.
    std::vector<Gdiplus::Bitmap*> Defaults()
    {
        std::vector<Gdiplus::Bitmap*> list;
        for (const wchar_t* name : { L"最大化", L"最小化", L"激活最大化", L"激活最小化", L"悬浮最大最小化" })
            list.push_back(Picture(Group, name));
        return list;
    }
    std::vector<Gdiplus::Bitmap*> Own() { return { Picture(L"自有", L"放大"), Picture(L"自有", L"还原") }; }
    // Has to run before the cell is made, since the window writes these keys into its transient
    // data when it is created. A restoreName the theme does not know leaves the set incomplete.
    void ScriptOwnPictures(const std::wstring& type, const std::wstring& restoreName = L"还原")
    {
        WindowScript own;
        own.transientOnCreate = Parse(L"{\"MaxBtnImagePath\": \"自有\", \"MaxBtnImageName\": \"放大\", "
                                      L"\"RestoreBtnImagePath\": \"自有\", \"RestoreBtnImageName\": \"" +
                                      restoreName + L"\"}");
        kit.SetScript(type, own);
    }
    // The colour the button shows at its centre, as BGR.
    COLORREF Shown(const ContentWindowHolder& holder)
    {
        // Pending paint messages are handled first; otherwise the capture could still hold the
        // previous picture.
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(page.GetSafeHwnd());
        const RECT button = holder.GetButtonRect();
        const int x = (button.left + button.right) / 2, y = (button.top + button.bottom) / 2;
        // Pixels lie row by row, so the index is y * width + x; at() throws if the button's centre
        // is outside the page. The red byte is the third from the bottom here but the lowest in a
        // COLORREF, hence the repacking.
        const std::uint32_t pixel = shot.pixels.at(static_cast<std::size_t>(y) * shot.width + x);
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // A window counts as visible only if its parents are too; the fixture creates the page
    // visible, so the answer depends on the button alone.
    bool ButtonVisible(const ContentWindowHolder& holder) { return ::IsWindowVisible(holder.GetMaxButton()->GetSafeHwnd()); }
};

TEST_F(HolderButton, TheButtonIsAChildOfThePageInTheCellsTopRightCorner)
{
    ContentWindowHolder& holder = ReportCell();
    CSkinButton* button = holder.GetMaxButton();
    ASSERT_TRUE(button && ::IsWindow(button->GetSafeHwnd()));
    EXPECT_EQ(::GetParent(button->GetSafeHwnd()), page.GetSafeHwnd());
    EXPECT_EQ(::GetDlgCtrlID(button->GetSafeHwnd()), 102);
    CString text;
    button->GetWindowText(text);
    EXPECT_STREQ(text.GetString(), L"最大化/还原");
    const LONG style = ::GetWindowLongW(button->GetSafeHwnd(), GWL_STYLE);
    EXPECT_TRUE((style & WS_CLIPSIBLINGS) && (style & WS_CLIPCHILDREN));
    EXPECT_EQ(holder.GetButtonImages(), Defaults());
    EXPECT_FALSE(holder.IsMaximized());

    // The button stays 2 pixels from the top and right edges: 400 - 2 = 398 on the right and 398 -
    // 16 = 382 on the left.
    EXPECT_EQ(holder.GetButtonRect(), (RECT { 382, 2, 398, 18 })) << "a 16 x 16 picture";
    // The window's real place, brought from screen to page coordinates, must agree with the
    // rectangle the holder reports.
    RECT placed;
    ::GetWindowRect(button->GetSafeHwnd(), &placed);
    ::MapWindowPoints(HWND(), page.GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed, (RECT { 382, 2, 398, 18 }));
    // The same margins in a cell away from the origin: 300 - 2 = 298, 298 - 16 = 282 and 50 + 2 =
    // 52.
    holder.SetRect({ 100, 50, 300, 250 });
    EXPECT_EQ(holder.GetButtonRect(), (RECT { 282, 52, 298, 68 }));

    theme->skins[Group].erase(L"最大化");
    ContentWindowHolder& without = ReportCell();
    EXPECT_EQ(without.GetButtonRect(), (RECT { 384, 2, 398, 16 })) << "the 14 x 14 default without a picture";
}

TEST_F(HolderButton, TheButtonAndTheTabStripFollowTheScreensScale)
{
    // Set before the cell is made, so that the button and the tab strip are laid out at this
    // scale.
    platform::headless::SetScreenDpi(144);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    ContentWindowHolder& holder = ReportCell(L"{\"TabData\": [{\"A\": \"x\"}, {\"+\": {\"Icon\": \"+\"}}]}");
    // The results are copied first and checked after the scale is back at 96, because the base
    // fixture does not restore it and a failed check must not leave it changed.
    const RECT button = holder.GetButtonRect();
    const int captionHeight = holder.GetCaptionHeight();
    const RECT icon = holder.GetTabBar()->GetIconRects().at(0);
    platform::headless::SetScreenDpi(96);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);

    // 16 * 1.5 = 24, so the left edge is 398 - 24 = 374; the 2 pixel margin is not scaled.
    EXPECT_EQ(button, (RECT { 374, 2, 398, 26 })) << "16 x 16 at one and a half";
    EXPECT_EQ(captionHeight, 30);
    EXPECT_EQ(icon, (RECT { 349, 2, 370, 26 }));
    // The window gets what the strip leaves of the cell: 300 - 30 = 270 in height.
    EXPECT_EQ(CallsOf(Recorded(holder)->GetCalls(), L"Move").back().numbers, (std::vector<long> { 0, 30, 400, 270 }));
}

TEST_F(HolderButton, EachCellStateShowsItsPicture)
{
    // Popped out wins over focused: that cell shows the plain maximise picture, not the active
    // one.
    const struct {
        unsigned state;
        COLORREF shown;
        bool visible;
    } cases[] = {
        { NodeFocused, RGB(0, 0, 200), true },
        { NodeMaximised, RGB(0, 200, 0), true },
        { NodeMaximised | NodeFocused, RGB(200, 200, 0), true },
        { 0, RGB(200, 0, 0), false },
        { NodePoppedOut | NodeFocused, RGB(200, 0, 0), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ContentWindowHolder& holder = ReportCell();
        // Hidden first, so that a visible button afterwards can only come from the cell's state.
        holder.ShowMaxButton(false);
        // Writing to the node does not reach the button; it takes the state in at the next
        // UpdateMaxButton.
        holder.GetNode()->state = c.state;
        holder.UpdateMaxButton(false, false);
        EXPECT_EQ(ButtonVisible(holder), c.visible) << "a plain cell keeps the button as it was";
        // Shown explicitly, because a plain or popped-out cell would leave it hidden and its
        // picture could not be captured.
        holder.ShowMaxButton(true);
        holder.UpdateMaxButton(true, false);
        EXPECT_EQ(Shown(holder), c.shown);
        // Destroys the cell with its button, which would otherwise lie at the same place as the
        // next round's button in the capture.
        holders.clear();
    }
}

TEST_F(HolderButton, APoppedOutCellHidesTheButtonAndAMovedOneIsPlacedInItsPopup)
{
    ContentWindowHolder& holder = ReportCell();
    holder.ShowMaxButton(true);
    ASSERT_TRUE(ButtonVisible(holder));
    holder.GetNode()->state = NodePoppedOut;
    holder.UpdateMaxButton(true, false);
    EXPECT_TRUE(ButtonVisible(holder)) << "without moving, the visibility stays";
    // With the second argument true the button is hidden and the window is placed at the origin of
    // its popup, in the cell's full size.
    holder.UpdateMaxButton(false, true);
    EXPECT_FALSE(ButtonVisible(holder));
    EXPECT_EQ(CallsOf(Recorded(holder)->GetCalls(), L"Move").back().numbers, (std::vector<long> { 0, 0, 400, 300 }));

    holder.SetRect({ 10, 10, 210, 110 });
    holder.UpdateMaxButton(false, false);
    // The node still says popped out, yet with both arguments false the window ends at its place
    // in the page: 210 - 10 = 200 wide and 110 - 10 = 100 high.
    EXPECT_EQ(CallsOf(Recorded(holder)->GetCalls(), L"Move").back().numbers, (std::vector<long> { 10, 10, 200, 100 }));
}

TEST_F(HolderButton, AWindowsOwnPicturesReplaceTheListWhenBothExist)
{
    ScriptOwnPictures(L"VekoReport");
    ContentWindowHolder& holder = ReportCell();
    EXPECT_EQ(holder.GetButtonImages(), Own());
    // The own set has no active pictures, so focus must not change the choice; only the maximised
    // state does.
    for (const unsigned state : { 0u, unsigned(NodeFocused) }) {
        holder.GetNode()->state = state;
        holder.UpdateMaxButton(false, false);
        EXPECT_EQ(Shown(holder), RGB(250, 120, 0)) << "the own maximise picture, also when active";
    }
    for (const unsigned state : { unsigned(NodeMaximised), unsigned(NodeMaximised | NodeFocused) }) {
        holder.GetNode()->state = state;
        holder.UpdateMaxButton(false, false);
        EXPECT_EQ(Shown(holder), RGB(120, 0, 250)) << "the own restore picture";
    }
    // 398 - 20 = 378 and 2 + 10 = 12.
    EXPECT_EQ(holder.GetButtonRect(), (RECT { 378, 2, 398, 12 })) << "sized by the own maximise picture";

    holder.ReloadButtonImages();
    EXPECT_EQ(holder.GetButtonImages(), Defaults()) << "after a theme change";

    // The set is taken whole or not at all: the maximise picture exists, but without its partner
    // the cell falls back to the theme's five.
    ScriptOwnPictures(L"VekoKLine", L"没有");
    EXPECT_EQ(PageCell(L"{\"moduleName\": \"VekoKLine\", \"data\": {}}").GetButtonImages(), Defaults())
        << "one picture missing";
}

TEST_F(HolderButton, ATypeChangeKeepsThePicturesAndUndoAndRedoTakeTheRestoredWindows)
{
    ScriptOwnPictures(L"VekoReport");
    ContentWindowHolder& holder = ReportCell();
    // The chart has no script and writes no picture keys, and a type change does not clear the
    // list, so the report's pictures stay.
    holder.ChangeCW(L"VekoKLine", {});
    EXPECT_EQ(holder.GetButtonImages(), Own()) << "the previous window's pictures";
    holder.UndoCW({});
    EXPECT_EQ(holder.GetButtonImages(), Own()) << "the report writes its pictures again";
    // The same chart as after the type change, but with other pictures: redo takes them from the
    // restored window's data and falls back to the defaults if the keys are missing.
    holder.RedoCW({});
    EXPECT_EQ(holder.GetButtonImages(), Defaults()) << "the chart's snapshot has no picture keys";
}

TEST_F(HolderButton, TheMaximisedStateIsToldWithTheWindowLeftLast)
{
    ContentWindowHolder& holder = ReportCell();
    holder.SetMaximized(true);
    holder.ChangeCW(L"VekoKLine", {});
    holder.SetMaximized(true);
    holder.SetMaximized(false);
    // Counted over the whole kit, because the report's own call was made before its window was
    // replaced: one from the report and two from the chart.
    EXPECT_TRUE(CallsOf(kit.GetCalls(), L"DoCommand", L"MaximizeEvent").size() == 3);
    const auto report = CallsOf(kit.GetCalls(), L"DoCommand", L"MaximizeEvent")[0];
    EXPECT_EQ(report.params, (TextMap { { L"State", L"MAX" } })) << "no window left yet";
    const auto chart = CallsOf(Recorded(holder)->GetCalls(), L"DoCommand", L"MaximizeEvent");
    ASSERT_EQ(chart.size(), 2u);
    // PreWindow names the type the cell held before the change, and it goes along with the return
    // to normal as well.
    EXPECT_EQ(chart[0].params, (TextMap { { L"State", L"MAX" }, { L"PreWindow", L"VekoReport" } }));
    EXPECT_EQ(chart[1].params, (TextMap { { L"State", L"Normal" }, { L"PreWindow", L"VekoReport" } }));
    EXPECT_FALSE(holder.IsMaximized());

    // A cell with an empty module name has no window to tell, but it must still remember the
    // state.
    ContentWindowHolder& empty = PageCell(L"{\"moduleName\": \"\"}");
    empty.SetMaximized(true);
    EXPECT_TRUE(empty.IsMaximized());
}

TEST_F(HolderButton, AFrameCellHasNoButton)
{
    // A frame cell takes its type from the node's moduleName instead of a contentWins list. The
    // node is declared before the holder, so it outlives the holder that points to it.
    auto node = std::make_unique<LayoutNode>();
    node->moduleName = L"CWMiniMoneyBar";
    node->width = 200;
    node->height = 30;
    ContentWindowHolder holder(node.get(), page.GetSafeHwnd(), false);
    holder.CreateWindow();
    EXPECT_FALSE(holder.GetMaxButton());
    // Both calls have to cope with the missing button, and the update must not place the window
    // again.
    holder.UpdateMaxButton(false, false);
    holder.ShowMaxButton(true);
    EXPECT_EQ(CallsOf(Recorded(holder)->GetCalls(), L"Move").size(), 1u) << "the frame cell's own placement only";
    EXPECT_EQ(holder.GetButtonRect(), RECT {});
}

}  // namespace
