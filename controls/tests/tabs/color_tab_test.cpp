// The colour tab strip: packing from both ends, the skip rule, selection, hover and theme sets.
#include <functional>

#include "FakeTheme.h"
#include "controls/VKColorTab.h"
#include "statics/TabItems.h"
#include "tabs_fixture.h"

namespace {

using tabstest::hl::PumpUntilIdle;

constexpr COLORREF Red = RGB(220, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 220);
constexpr COLORREF Green = RGB(0, 200, 0);

// Pixels of the host within `area` whose colour is mostly `pure` (antialiased edges aside).
int CountLike(const CWnd& host, RECT area, COLORREF pure)
{
    const platform::PixelBuffer shot = tabstest::hl::CaptureWindow(host.m_hWnd);
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t argb = shot.at(x, y);
            const int channel[3] = { int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF) };
            const int want[3] = { GetRValue(pure), GetGValue(pure), GetBValue(pure) };
            bool like = true;
            for (int c = 0; c < 3; ++c) like = like && std::abs(channel[c] - want[c]) < 90;
            count += like;
        }
    return count;
}

class ColorTab : public tabstest::Host {
protected:
    ColorTab()
    {
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"交易缺省字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
        stage.theme->items[L"Color"][L"交易文字色"] = { { L"Color", L"0xDC0000" } };
        stage.theme->items[L"Color"][L"桌面页签选中文字色"] = { { L"Color", L"0x0000DC" } };
        stage.theme->items[L"Color"][L"桌面页签悬停文字色"] = { { L"Color", L"0x00C800" } };
        strip = std::make_unique<CVKColorTab>(&host);
        strip->OnLoadTheme();
        strip->SetHeight(24);
    }
    ~ColorTab() override { strip.reset(); }

    void AddRight(const wchar_t* text, const wchar_t* key)
    {
        auto* data = new ColorTabData;
        data->strKey = key;
        data->nAlign = 1;
        strip->AddItemText(text, data);
    }
    RECT TabRect(int index) const { return strip->GetItemData(index)->rcTab; }
    // Draws the strip and lets the window show it.
    void Paint()
    {
        PumpUntilIdle();
        strip->Draw();
    }

    uitest::ContainerStage stage;
    std::unique_ptr<CVKColorTab> strip;
};

TEST_F(ColorTab, LeftTabsPackFromTheLeftAndRightTabsFromTheRight)
{
    strip->AddItemText(L"自选", L"a");  // 24 + 14
    strip->AddItemText(L"持仓单", L"b");
    AddRight(L"设置", L"s");  // 24 + 10
    Paint();
    EXPECT_EQ(TabRect(0).left, 0);
    EXPECT_EQ(TabRect(0).right, 38);
    EXPECT_EQ(TabRect(1).left, 38);
    EXPECT_EQ(TabRect(1).right, 88);
    EXPECT_EQ(TabRect(2).right, 400);
    EXPECT_EQ(TabRect(2).left, 366);
    EXPECT_EQ(TabRect(0).bottom, 24);
    EXPECT_EQ(strip->GetLeftTabCounts(), 2);
    EXPECT_EQ(strip->GetLeftTabWidth(), 88);
    EXPECT_EQ(strip->GetLeftTabWidth(0L), 38);
    EXPECT_EQ(strip->GetLeftTabWidth(7L), 0);
    EXPECT_EQ(strip->GetItemData(3), nullptr);
}

TEST_F(ColorTab, ARightTabReachingIntoTheLeftTabsIsNotDrawnYetAnswersAClick)
{
    strip->SetRect(*std::make_unique<CRect>(0, 0, 100, 30));
    strip->AddItemText(L"自选", L"a");
    strip->AddItemText(L"持仓单", L"b");  // left tabs end at 88
    AddRight(L"设置", L"s");              // 66 to 100
    Paint();
    ASSERT_LT(TabRect(2).left, 88);
    EXPECT_GT(CountLike(host, TabRect(1), Red), 0) << "a left tab's caption";
    EXPECT_EQ(CountLike(host, RECT { 89, 0, 100, 24 }, Red), 0);

    Move(host, 95, 10);
    EXPECT_EQ(strip->OnLeftUp(CPoint(95, 10)), 2);
    EXPECT_EQ(strip->GetSelected(), 0) << "a right tab only answers";
}

TEST_F(ColorTab, AClickSelectsALeftTabOnlyOverTheHost)
{
    strip->AddItemText(L"自选", L"a");
    strip->AddItemText(L"持仓单", L"b");
    Paint();
    Move(host, 50, 10);
    EXPECT_EQ(strip->OnLeftUp(CPoint(50, 10)), 1);
    EXPECT_EQ(strip->GetSelected(), 1);
    EXPECT_EQ(strip->OnLeftUp(CPoint(50, 40)), -1) << "below the strip";
    EXPECT_EQ(strip->OnLeftUp(CPoint(300, 10)), -1) << "on no tab";

    CWnd cover;
    cover.CreateEx(0, AfxDefaultWndClass(), L"cover", WS_POPUP | WS_VISIBLE, 140, 100, 50, 50, HWND(), HMENU());
    Move(cover, 5, 5);
    EXPECT_EQ(strip->OnLeftUp(CPoint(10, 10)), -1) << "the cursor is over another window";
    cover.DestroyWindow();
}

TEST_F(ColorTab, SelectMatchesTheKeyAndTheCaptionWhenGiven)
{
    strip->AddItemText(L"甲", L"k1");
    strip->AddItemText(L"乙", L"k2");
    strip->AddItemText(L"丙", L"k2");
    Paint();
    strip->Select(L"k2", L"");
    EXPECT_EQ(strip->GetSelected(), 1);
    strip->Select(L"k2", L"丙");
    EXPECT_EQ(strip->GetSelected(), 2);
    strip->Select(L"k3", L"");
    EXPECT_EQ(strip->GetSelected(), -1);
    strip->Select(L"k1", L"乙");
    EXPECT_EQ(strip->GetSelected(), -1);
}

TEST_F(ColorTab, ClearingLeavesTheSelectionAtZero)
{
    strip->AddItemText(L"甲", L"k1");
    strip->AddItemText(L"乙", L"k2");
    AddRight(L"丙", L"k3");
    strip->Select(L"k2", L"");
    strip->ClearLeftTabs();
    ASSERT_NE(strip->GetItemData(0), nullptr);
    EXPECT_EQ(strip->GetItemData(0)->nAlign, 1);
    EXPECT_EQ(strip->GetSelected(), 1) << "one side's clearing leaves the selection";
    strip->Clear();
    EXPECT_EQ(strip->GetSelected(), 0);
    EXPECT_EQ(strip->GetItemData(0), nullptr);
    Paint();
}

TEST_F(ColorTab, WithoutHeightNothingIsDrawnOrHit)
{
    CRect flat(0, 10, 200, 10);
    strip->SetRect(flat);
    strip->AddItemText(L"持仓", L"b");
    PumpUntilIdle();
    const COLORREF untouched = PixelAt(host, 10, 10);
    strip->Draw();
    EXPECT_EQ(PixelAt(host, 10, 10), untouched) << "a strip rectangle without height";
    CRect none;
    strip->SetRect(none);

    strip->SetHeight(0);
    strip->AddItemText(L"自选", L"a");
    PumpUntilIdle();
    const COLORREF before = PixelAt(host, 10, 0);
    strip->Draw();
    EXPECT_EQ(PixelAt(host, 10, 0), before);
    EXPECT_FALSE(strip->PtInRect(CPoint(0, 0)));
    EXPECT_FALSE(strip->PtInRect(CPoint(10, 5)));
    EXPECT_EQ(strip->OnLeftUp(CPoint(0, 0)), -1);

    strip->SetHeight(-5);
    strip->Draw();
    EXPECT_EQ(PixelAt(host, 10, 0), before);
}

TEST_F(ColorTab, HoveringTheSelectedLeftTabKeepsTheSelectedColour)
{
    strip->AddItemText(L"自选", L"a");
    strip->AddItemText(L"持仓单", L"b");
    Paint();
    strip->OnMouseMove(CPoint(10, 10));
    EXPECT_EQ(strip->GetHover(), 0);
    EXPECT_GT(CountLike(host, TabRect(0), Blue), 0);
    EXPECT_EQ(CountLike(host, TabRect(0), Green), 0);

    strip->OnMouseMove(CPoint(50, 10));
    EXPECT_GT(CountLike(host, TabRect(1), Green), 0);
    strip->OnMouseLeave();
    EXPECT_EQ(strip->GetHover(), -1);
    EXPECT_EQ(CountLike(host, TabRect(1), Green), 0);
    EXPECT_GT(CountLike(host, TabRect(1), Red), 0);
}

TEST_F(ColorTab, DesktopPageLookWithItsSelectionBarAndButtons)
{
    stage.theme->items[L"Color"][L"桌面页签背景色"] = { { L"Color", L"0xF4F6FA" } };
    stage.theme->items[L"Color"][L"桌面页签正常文字色"] = { { L"Color", L"0x333333" } };
    stage.theme->items[L"Color"][L"桌面页签选中景色"] = { { L"Color", L"0xFFFFFF" } };
    stage.theme->items[L"Color"][L"桌面页签按钮边框色"] = { { L"Color", L"0x9AA4B0" } };
    stage.theme->items[L"Color"][L"分界线颜色"] = { { L"Color", L"0xD0D4DA" } };
    stage.theme->items[L"Color"][L"桌面页签下划线"] = { { L"Color", L"0xE96A38" } };
    strip->SetEmbedCWFlag(true);
    strip->OnLoadTheme();
    strip->AddStytle(CVKColorTab::SelectionLook | CVKColorTab::FramedButtons);
    CRect area(0, 0, 300, 28);
    strip->SetRect(area);
    strip->SetHeight(28);
    strip->AddItemText(L"自选股", L"a");
    strip->AddItemText(L"沪深A股", L"b");
    strip->AddItemText(L"期货", L"c");
    AddRight(L"新建", L"new");
    AddRight(L"设置", L"set");
    strip->Select(L"b", L"");
    Paint();
    EXPECT_EQ(PixelAt(host, TabRect(1).left + 5, 26), RGB(0xE9, 0x6A, 0x38)) << "the selection bar";
    CWnd crop;
    crop.CreateEx(0, AfxDefaultWndClass(), L"crop", WS_POPUP | WS_VISIBLE, 100, 100, 300, 28, HWND(), HMENU());
    PumpUntilIdle();
    CVKColorTab shown(&crop);
    shown.SetEmbedCWFlag(true);
    shown.OnLoadTheme();
    shown.AddStytle(CVKColorTab::SelectionLook | CVKColorTab::FramedButtons);
    shown.SetRect(area);
    shown.SetHeight(28);
    shown.AddItemText(L"自选股", L"a");
    shown.AddItemText(L"沪深A股", L"b");
    shown.AddItemText(L"期货", L"c");
    auto* add = new ColorTabData;
    add->strKey = L"new";
    add->nAlign = 1;
    shown.AddItemText(L"新建", add);
    shown.Select(L"b", L"");
    shown.Draw();
    tabstest::ExpectGolden(crop.GetSafeHwnd(), "color_tab_strip");
    crop.DestroyWindow();
}

}  // namespace
