// The flat trade tab row: widths, gaps, not-selectable tabs, theme colours and display scaling.
#include <string>

#include "FakeTheme.h"
#include "controls/VkTabCtrl2.h"
#include "platform/commctrl.h"
#include "sdk/util/DpiScale.h"
#include "trade_tabs_fixture.h"

namespace {

using tabstest::hl::PumpUntilIdle;
using tabstest::Notice;

constexpr int Id = 301;
// The idFrom of a notification about a selectable tab. A tab that is not selectable sends its own
// index there instead.
constexpr UINT_PTR Selectable = static_cast<UINT_PTR>(-1);

// Holds the control and the dialog that receives its notifications. A test calls Make itself,
// since the constructor arguments differ and a theme has to be in place before it.
class TradeTab2 : public tabstest::Host {
protected:
    ~TradeTab2() override
    {
        // The control is a child window of the dialog, so it is destroyed before its parent.
        tab.reset();
        dialog.DestroyWindow();
        PumpUntilIdle();
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void Make(int itemWidth, int rightAligned, int margin, int width = 300)
    {
        ASSERT_TRUE(dialog.Make());
        tab = std::make_unique<CVkTabCtrl2>(itemWidth, rightAligned, margin, 24);
        ASSERT_TRUE(tab->Create(Id, &dialog));
        tab->SetTabFont(tabstest::SongFont());
        tab->MoveWindow(0, 0, width, 60);
        PumpUntilIdle();
    }
    // Reports a failed query and then returns an empty rectangle.
    RECT Rect(int index)
    {
        RECT r {};
        EXPECT_EQ(tab->GetItemRect(index, &r), 1);
        return r;
    }

    tabstest::NotifyDialog dialog;
    std::unique_ptr<CVkTabCtrl2> tab;
};

TEST_F(TradeTab2, ANotSelectableTabActsAsAButton)
{
    Make(0, 0, 2);
    tab->Add(L"买入", true);
    tab->Add(L"刷新", false);
    tab->Add(L"卖出", true);
    Click(*tab, Rect(1).left + 5, 10);
    EXPECT_EQ(tab->TabIndex(), 0) << "the current tab stays";
    Click(*tab, Rect(2).left + 5, 10);
    EXPECT_EQ(tab->TabIndex(), 2);
    tabstest::hl::AdvanceClock(1000);  // not a double click
    Click(*tab, Rect(2).left + 5, 10);
    const HWND self = tab->GetSafeHwnd();
    // Three clicks, three notes: the button gives its index 1; selecting tab 2 gives SELCHANGE
    // with -1; clicking tab 2 again, already current, gives SELCHANGING.
    EXPECT_EQ(dialog.notices, (std::vector<Notice> { { Id, self, 1, TCN_SELCHANGE },
                                                      { Id, self, Selectable, TCN_SELCHANGE },
                                                      { Id, self, Selectable, TCN_SELCHANGING } }));
}

TEST_F(TradeTab2, FixedWidthsShareTheRoomBetweenTheTexts)
{
    Make(100, 0, 2);
    tab->Add(L"持仓", true);
    tab->SetInfo(0, L"12");
    EXPECT_EQ(tab->GetItemWidth(0), 100);
    // A tab with an info keeps 30 pixels for margins, and the other 70 are shared equally: 35
    // each.
    EXPECT_EQ(tab->GetTabTextWidth(0), 35);
    EXPECT_EQ(tab->GetTabInfoWidth(0), 35);

    CVkTabCtrl2 narrow(20, 0, 2, 24);
    narrow.Add(L"委托", true);
    // Without an info the margins are 20, which would use up the whole item. The width is raised
    // to 30, leaving 10 for the text. No window is needed for this.
    EXPECT_EQ(narrow.GetItemWidth(0), 30);
    EXPECT_EQ(narrow.GetTabTextWidth(0), 10);
}

TEST_F(TradeTab2, MeasuredWidthsAddTheMargins)
{
    Make(0, 0, 2);
    // Checks the font first: four characters of 12 and five digits of 6. If these fail, the widths
    // below mean nothing.
    ASSERT_EQ(tabstest::TextWidth(tabstest::SongFont(), L"一二三四"), 48);
    ASSERT_EQ(tabstest::TextWidth(tabstest::SongFont(), L"12345"), 30);
    tab->Add(L"一二三四", true);
    tab->Add(L"一二三四", true);
    tab->SetInfo(0, L"12345");
    // 48 for the text, 30 for the info and 30 for the margins. The tab without an info has 48 + 20
    // = 68.
    EXPECT_EQ(tab->GetItemWidth(0), 108);
    EXPECT_EQ(tab->GetItemWidth(1), 68);
    EXPECT_EQ(tab->GetTabTextWidth(0), 48);
    EXPECT_EQ(tab->GetTabInfoWidth(0), 30);
    EXPECT_EQ(tab->GetProperWidth(), 2 + 108 + 68 + 4);

    // A new text is measured again at the next query; so is an info set by message.
    tab->SetText(1, L"一二");
    // Two characters of 12 and the margins of 20.
    EXPECT_EQ(tab->GetItemWidth(1), 44);
    // The message carries the index in wParam and the text pointer in lParam.
    tab->SendMessage(CVkTabCtrl2::SetInfoMessage, 1, LPARAM(L"12345"));
    EXPECT_STREQ(tab->GetTabInfo(1), L"12345");
    EXPECT_EQ(tab->GetItemWidth(1), 24 + 30 + 30);
    // Neither way of setting an info adds a tab for an index that does not exist.
    tab->SetInfo(9, L"ignored");
    tab->SendMessage(CVkTabCtrl2::SetInfoMessage, 9, LPARAM(L"ignored"));
    EXPECT_EQ(tab->Count(), 2);
    EXPECT_EQ(tab->GetTabText(9), nullptr);
}

TEST_F(TradeTab2, RightAlignedTabsKeepTheirGapsTowardTheLeft)
{
    Make(0, 1, 4, 300);
    tab->Add(L"12345", true);  // 30 + 20
    tab->Add(L"一", true);     // 12 + 18 + 30
    tab->SetInfo(1, L"123");
    ASSERT_EQ(tab->GetItemWidth(0), 50);
    ASSERT_EQ(tab->GetItemWidth(1), 60);
    // The tab added last sits at the right edge: 300 - 60 = 240.
    EXPECT_EQ(Rect(1).left, 240);
    EXPECT_EQ(Rect(1).right, 300);
    RECT gap {};
    ASSERT_EQ(tab->GetItemGapRect(1, &gap), 1);
    // The margin of 4 lies to its left, 236 to 240, and tab 0 ends where that gap begins: 236 - 50
    // = 186.
    EXPECT_EQ(gap.left, 236);
    EXPECT_EQ(gap.right, 240);
    EXPECT_EQ(Rect(0).left, 186);
    EXPECT_EQ(Rect(0).right, 236);
    EXPECT_EQ(tab->GetItemGapRect(0, &gap), 0) << "the far tab has no gap";
}

TEST_F(TradeTab2, LeftAlignedGapsFollowEachTabButTheLast)
{
    Make(50, 0, 4);
    tab->Add(L"a", true);
    tab->Add(L"b", true);
    EXPECT_EQ(Rect(0).left, 4);
    EXPECT_EQ(Rect(1).left, 58);
    // The row starts after a margin of 4, so tab 0 ends at 54 and the gap reaches to 58, where tab
    // 1 begins.
    RECT gap {};
    ASSERT_EQ(tab->GetItemGapRect(0, &gap), 1);
    EXPECT_EQ(gap.left, 54);
    EXPECT_EQ(gap.right, 58);
    EXPECT_EQ(tab->GetItemGapRect(1, &gap), 0);
}

TEST_F(TradeTab2, ThemeColoursAreReadAtConstruction)
{
    // The theme has to be filled before Make, because the control reads its colours in its
    // constructor.
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    stage.theme->items[L"Color"][L"交易窗口TAB页签常态色"] = { { L"Color", L"0x102030" } };
    stage.theme->items[L"Color"][L"交易窗口TAB页签选中色"] = { { L"Color", L"0xC0D0E0" } };
    stage.theme->items[L"Color"][L"交易窗口TAB分隔线色"] = { { L"Color", L"0xFF0000" } };
    Make(50, 0, 4);
    tab->Add(L"a", true);
    tab->Add(L"b", true);
    tab->Invalidate();
    PumpUntilIdle();
    // Tab 0 covers 4 to 54, the gap 54 to 58 and tab 1 58 to 108. The theme text is red, green,
    // blue from the left, so 0xFF0000 is red and not blue.
    EXPECT_EQ(PixelAt(*tab, 30, 3), RGB(0xC0, 0xD0, 0xE0)) << "the current tab";
    EXPECT_EQ(PixelAt(*tab, 80, 3), RGB(0x10, 0x20, 0x30)) << "a plain tab";
    EXPECT_EQ(PixelAt(*tab, 55, 3), RGB(0xFF, 0, 0)) << "the gap";
    // y = 40 is below the row of 24.
    EXPECT_EQ(PixelAt(*tab, 80, 40), RGB(0, 0, 0)) << "a page colour the theme does not know is 0";
    EXPECT_EQ(PixelAt(*tab, 200, 40), RGB(0x10, 0x20, 0x30)) << "beyond the tabs' own width";
}

TEST_F(TradeTab2, TheThemesCommonTextFontIsMadeOnCreation)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
    ASSERT_TRUE(dialog.Make());
    // Built by hand rather than with Make, which would set a font and hide the one from the theme.
    tab = std::make_unique<CVkTabCtrl2>(0, 0, 2, 24);
    ASSERT_TRUE(tab->Create(Id, &dialog));
    tab->Add(L"一二三四", true);
    // 48 for four characters shows that the theme's size of -12 is in use.
    EXPECT_EQ(tab->GetItemWidth(0), 48 + 20);
}

TEST_F(TradeTab2, PaintingAsksTheParentForTheButtonBackground)
{
    Make(50, 0, 2);
    tab->Add(L"a", true);
    tabstest::hl::MessageRecorder recorder;
    tab->Invalidate();
    PumpUntilIdle();
    bool asked = false;
    // Looks for a message sent to the dialog that names this control in lParam. Window handles
    // have 32 significant bits, so the recorded value is cut to that width before comparing.
    for (const auto& record : recorder.Records())
        if (record.hwnd == dialog.GetSafeHwnd() && record.message == WM_CTLCOLORBTN)
            asked = asked || HWND(static_cast<std::uint32_t>(record.lParam)) == tab->GetSafeHwnd();
    EXPECT_TRUE(asked);
}

// Stands in for the screen: 144 dots per inch is one and a half times the usual 96.
bool Screen144(int& x, int& y)
{
    x = y = 144;
    return true;
}

TEST(TradeTab2Scale, WidthsMarginAndHeightFollowTheScreen)
{
    Veko::Utility::SetScreenDpiReaderForTesting(&Screen144);
    {
        // The inner scope ends the control's life before the reader is put back.
        CVkTabCtrl2 tab(100, 0, 3, 25);
        tab.Add(L"a", true);
        EXPECT_EQ(tab.GetItemWidth(0), 150);
        // 3 x 1.5 = 4.5 becomes 4, and the height 25 x 1.5 = 37.5 becomes 37: fractions are
        // dropped, not rounded up.
        EXPECT_EQ(tab.StartMargin(), 4);
        RECT r {};
        tab.GetItemRect(0, &r);
        EXPECT_EQ(r.bottom, 37);
        EXPECT_EQ(r.left, 4);
    }
    // The reader is shared, so later tests would otherwise be scaled too.
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
}

}  // namespace
