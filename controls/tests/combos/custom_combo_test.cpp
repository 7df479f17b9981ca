// The custom combo box: its height fitted to the items, the close button of the highlighted
// item, the hover and mouse-inside states, the rounded clip, the wheel time and the map of
// replaced child windows.
#include <memory>

#include "combos_fixture.h"
#include "controls/CustomComboBox2.h"
#include "platform/clock.h"
#include "platform/gdiplus.h"

namespace combotest {
// Its own namespace: the folder's tests are compiled together in batches.
namespace custom_combo_test {
namespace {

constexpr UINT Id = 13;
constexpr DWORD ListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

// Two frames of 12 x 12: grey, then red (the close cross drawn from the second).
std::unique_ptr<Gdiplus::Bitmap> CloseStrip()
{
    auto strip = std::make_unique<Gdiplus::Bitmap>(24, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            strip->SetPixel(x, y, x < 12 ? Gdiplus::Color(255, 128, 128, 128) : Gdiplus::Color(255, 220, 30, 30));
    return strip;
}

struct Custom {
    Host host;
    CCustomComboBox2 combo;

    explicit Custom(DWORD style = ListStyle)
    {
        // As a dialog item: the children exist when the control takes the window over.
        const HWND hwnd = ::CreateWindowExW(0, L"ComboBox", L"", style, 10, 10, 140, 24, host.m_hWnd,
                                            HMENU(static_cast<std::uint32_t>(Id)), HINSTANCE(), nullptr);
        EXPECT_TRUE(combo.SubclassWindow(hwnd));
        // The paint surface comes with the first size change: a field of 16 + 8 pixels.
        combo.SetItemHeight(-1, 16);
        // The list's rows as the control measures them; the window was made before it took over.
        combo.SetItemHeight(0, 20);
        combo.SetBackClr(RGB(40, 44, 52), RGB(60, 66, 78), RGB(20, 24, 30), 0);
        combo.SetTextClr(RGB(230, 230, 230), RGB(255, 255, 0), RGB(255, 128, 0), 0);
        combo.SetFrameColor(RGB(120, 130, 140));
    }
    // The field and the list below it: a combo box's size asks for both.
    int DroppedHeight() const
    {
        RECT r {};
        combo.GetDroppedControlRect(&r);
        return r.bottom - r.top;
    }
};

TEST(CustomComboTest, AdjustHeightFitsItemsUpToTheLimit)
{
    Custom c;
    c.combo.SetItemHeight(-1, 20);
    // A few rows at least, so the height the control asks for is what the list takes.
    ::SendMessageW(c.combo.m_hWnd, CB_SETMINVISIBLE, 5, 0);
    c.combo.AdjustHeight(300);
    EXPECT_EQ(c.DroppedHeight(), 50);
    for (int i = 0; i < 40; ++i) c.combo.AddString((L"code" + std::to_wstring(i)).c_str());
    c.combo.AdjustHeight(300);
    EXPECT_EQ(c.DroppedHeight(), 300);
    RECT field;
    ::GetWindowRect(c.combo.m_hWnd, &field);
    EXPECT_EQ(field.bottom - field.top, 28) << "the field keeps its height";
}

TEST(CustomComboTest, CloseButtonDeletesHighlightedItemAndTellsParent)
{
    Custom c;
    auto strip = CloseStrip();
    c.combo.SetCloseItemImage(strip.get(), 2);
    c.combo.EnableCloseItem(TRUE);
    for (const wchar_t* s : { L"a", L"b", L"c" }) c.combo.AddString(s);
    c.combo.SetCurSel(1);
    c.combo.ShowDropDown(TRUE);
    platform::headless::PumpUntilIdle();
    ASSERT_TRUE(c.combo.GetDroppedState());

    // The highlighted item drawn in the open list places the close button at its right end.
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_COMBOBOX;
    item.itemID = 1;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_SELECTED;
    item.hDC = ::GetDC(InfoOf(c.combo.m_hWnd).hwndList);
    item.rcItem = RECT { 0, 20, 120, 40 };
    c.combo.DrawItem(&item);
    ::ReleaseDC(InfoOf(c.combo.m_hWnd).hwndList, item.hDC);
    const RECT close = c.combo.CloseButtonRect();
    EXPECT_EQ(close.left, 108);
    EXPECT_EQ(close.right, 120);

    const HWND list = InfoOf(c.combo.m_hWnd).hwndList;
    ::SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(114, 30));
    EXPECT_TRUE(c.combo.IsCloseHot());
    EXPECT_EQ(::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(114, 30)), 0);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(ItemsOf(c.combo.m_hWnd), (std::vector<std::wstring> { L"a", L"c" }));
    EXPECT_EQ(c.combo.GetCurSel(), 0);
    EXPECT_EQ(c.host.Count(CustomComboItemClosed), 1);

    // Away from the button the list takes its clicks as usual.
    ::SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(20, 30));
    EXPECT_FALSE(c.combo.IsCloseHot());
}

TEST(CustomComboTest, HoverCountsAsPressedOnlyWithTheLeftButtonAlone)
{
    Custom c;
    c.combo.SendMessage(WM_MOUSEHOVER, MK_LBUTTON | MK_SHIFT, 0);
    EXPECT_TRUE(c.combo.IsHover());
    EXPECT_FALSE(c.combo.IsPressed());
    c.combo.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(c.combo.IsHover());
    c.combo.SendMessage(WM_MOUSEHOVER, MK_LBUTTON, 0);
    EXPECT_TRUE(c.combo.IsPressed());
}

TEST(CustomComboTest, PaintBeforeFirstSizeChangeDrawsNothing)
{
    Host host;
    const HWND hwnd = ::CreateWindowExW(0, L"ComboBox", L"", ListStyle, 10, 10, 140, 24, host.m_hWnd, HMENU(), HINSTANCE(), nullptr);
    CCustomComboBox2 combo;
    ASSERT_TRUE(combo.SubclassWindow(hwnd));
    combo.SetRoundRectFactor(6, 6);
    combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(combo.ClippedLastPaint());
}

TEST(CustomComboTest, CornersClipOnlyWhenSet)
{
    Custom c;
    c.combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(c.combo.ClippedLastPaint());
    c.combo.SetRoundRectFactor(6, 6);
    c.combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(c.combo.ClippedLastPaint());
}

// Two poll periods: the first tick may land on the hover that the move asked for.
void Tick()
{
    for (int i = 0; i < 2; ++i) {
        platform::headless::AdvanceClock(30);
        platform::headless::PumpUntilIdle();
    }
}

TEST(CustomComboTest, PollFollowsTheMouseInAndOut)
{
    platform::headless::AdvanceClock(1);
    Custom c;
    platform::headless::MouseMove(40, 20);
    c.combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 10));
    Tick();
    EXPECT_TRUE(c.combo.IsMouseInside());
    platform::headless::MouseMove(300, 200);
    Tick();
    EXPECT_FALSE(c.combo.IsMouseInside());
}

TEST(CustomComboTest, WheelTimeIsKept)
{
    Custom c;
    platform::headless::AdvanceClock(1234);
    c.combo.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(c.combo.GetLastMouseWheel(), ::GetTickCount());
}

TEST(CustomComboTest, EditReportsFocusAndDestroyLeavesNoMapEntries)
{
    const int before = CCustomComboBox2::s_mapComboWnd.GetCount();
    {
        Custom c(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
        const COMBOBOXINFO info = InfoOf(c.combo.m_hWnd);
        ASSERT_TRUE(info.hwndItem);
        EXPECT_EQ(CCustomComboBox2::s_mapComboWnd.GetCount(), before + 3);
        ::SetFocus(info.hwndItem);
        platform::headless::PumpUntilIdle();
        EXPECT_TRUE(c.combo.IsFocused());
        EXPECT_TRUE(c.combo.IsPressed());
        c.combo.DestroyWindow();
        EXPECT_EQ(CCustomComboBox2::s_mapComboWnd.GetCount(), before);
    }
}

TEST(CustomComboTest, AControlMakingItsOwnWindowFollowsItsChildrenToo)
{
    const int before = CCustomComboBox2::s_mapComboWnd.GetCount();
    Host host;
    CCustomComboBox2 combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(10, 10, 150, 120), &host, Id));
    const COMBOBOXINFO info = InfoOf(combo.m_hWnd);
    ASSERT_TRUE(info.hwndItem);
    ASSERT_TRUE(info.hwndList);
    EXPECT_EQ(CCustomComboBox2::s_mapComboWnd.GetCount(), before + 3);
    HWND mapped;
    ASSERT_TRUE(CCustomComboBox2::s_mapComboWnd.Lookup(info.hwndList, mapped));
    EXPECT_EQ(mapped, combo.m_hWnd);

    ::SetFocus(info.hwndItem);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(combo.IsFocused()) << "the edit reports its focus";

    auto strip = CloseStrip();
    combo.SetCloseItemImage(strip.get(), 2);
    combo.EnableCloseItem(TRUE);
    for (const wchar_t* s : { L"a", L"b" }) combo.AddString(s);
    combo.SetCurSel(1);
    combo.ShowDropDown(TRUE);
    platform::headless::PumpUntilIdle();
    const RECT close = combo.CloseButtonRect();
    ASSERT_FALSE(::IsRectEmpty(&close)) << "the open list drew its highlighted item";
    ::SendMessageW(info.hwndList, WM_MOUSEMOVE, 0, MAKELPARAM(close.left + 2, close.top + 2));
    EXPECT_TRUE(combo.IsCloseHot()) << "the list reports the mouse";

    combo.DestroyWindow();
    EXPECT_EQ(CCustomComboBox2::s_mapComboWnd.GetCount(), before);
}

TEST(CustomComboTest, ZeroFrameCountsPaintAsOneFrame)
{
    Custom c;
    auto strip = CloseStrip();
    c.combo.SetBackImage(strip.get(), 0);
    c.combo.SetBtnImage(strip.get(), 0);
    c.combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(c.combo.m_hWnd);
    EXPECT_GT(shot.width, 0);
}

TEST(CustomComboTest, LooksClosedHoveredAndOpen)
{
    Custom c;
    c.combo.AddString(L"600000 浦发银行");
    c.combo.SetCurSel(0);
    c.combo.SetRoundRectFactor(4, 4);
    ExpectWindowLikeGolden(c.combo.m_hWnd, "custom_closed.png");
    c.combo.SendMessage(WM_MOUSEHOVER, 0, 0);
    ExpectWindowLikeGolden(c.combo.m_hWnd, "custom_hover.png");
    c.combo.SendMessage(WM_MOUSELEAVE);

    // Open, on a smaller host: the highlighted item shows its close button.
    Host host(200, 140);
    CCustomComboBox2 combo;
    ASSERT_TRUE(combo.Create(ListStyle, CRect(10, 10, 150, 34), &host, Id));
    combo.SetItemHeight(-1, 20);
    combo.SetItemHeight(0, 20);
    combo.SetBackClr(RGB(40, 44, 52), RGB(60, 66, 78), RGB(20, 24, 30), 0);
    combo.SetTextClr(RGB(230, 230, 230), RGB(255, 255, 0), RGB(255, 128, 0), 0);
    combo.SetFrameColor(RGB(120, 130, 140));
    combo.SetTextStartXShift(4);
    auto strip = CloseStrip();
    combo.SetCloseItemImage(strip.get(), 2);
    combo.EnableCloseItem(TRUE);
    for (const wchar_t* s : { L"600000 浦发银行", L"000001 平安银行", L"600519 贵州茅台" }) combo.AddString(s);
    combo.SetCurSel(1);
    combo.AdjustHeight(100);
    combo.ShowDropDown(TRUE);
    ExpectScreenAreaLikeGolden(host.m_hWnd, "custom_open.png");
    combo.ShowDropDown(FALSE);
}

}  // namespace
}  // namespace custom_combo_test
}  // namespace combotest
