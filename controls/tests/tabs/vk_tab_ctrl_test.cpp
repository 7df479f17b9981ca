// The skinned trade tab row: measured widths, both alignments, selection notices and captions.
#include <string>

#include "controls/VkTabCtrl.h"
#include "platform/afx/afxgdi.h"
#include "platform/commctrl.h"
#include "trade_tabs_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace vk_tab_ctrl_test {

namespace {

using tabstest::hl::PumpUntilIdle;
using tabstest::Notice;

// The notices recorded by the dialog carry this control id, so the click test compares against it.
constexpr int Id = 300;

class TradeTab : public tabstest::Host {
protected:
    // An item width of 0 makes the control measure its tabs, and any other value is used as it
    // stands. The function returns void because the ASSERT macros need that.
    void Make(int itemWidth, int rightAligned, int margin, int width = 300)
    {
        ASSERT_TRUE(dialog.Make());
        tab = std::make_unique<CVkTabCtrl>(itemWidth, rightAligned, margin, 24);
        ASSERT_TRUE(tab->Create(Id, &dialog));
        CFont font;
        const LOGFONTW lf = tabstest::SongFont();
        // The measured pixel numbers in the tests rest on this 12 pixel glyph, so a different font
        // stops the set-up here.
        ASSERT_EQ(tabstest::TextWidth(lf, L"试"), 12);
        font.CreateFontIndirect(&lf);
        // SetTabFont empties the CFont, so the local object's destructor has no handle left to
        // delete while the control still uses the font.
        tab->SetTabFont(&font);
        EXPECT_EQ(font.GetSafeHandle(), HGDIOBJ()) << "the control takes the caller's font";
        for (const wchar_t* caption : { L"买入", L"卖出", L"撤单委托", L"查" }) tab->Add(caption);
        tab->MoveWindow(0, 0, width, 60);
        PumpUntilIdle();
    }
    ~TradeTab() override
    {
        // The control goes before the dialog that is its parent, and the pump then drains what
        // both windows left in the queue.
        tab.reset();
        dialog.DestroyWindow();
        PumpUntilIdle();
    }
    RECT Rect(int index)
    {
        RECT r {};
        EXPECT_EQ(tab->GetItemRect(index, &r), 1);
        return r;
    }

    tabstest::NotifyDialog dialog;
    std::unique_ptr<CVkTabCtrl> tab;
};

TEST_F(TradeTab, MeasuredTabsAreEquallyWideWhateverTheirCaptions)
{
    Make(0, 0, 2);
    // A tab starts 44 after the one before it, 42 of width and 2 of margin, which gives 2, 46, 90
    // and 134.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tab->GetItemWidth(i), 42) << i;
    EXPECT_EQ(Rect(0).left, 2);
    EXPECT_EQ(Rect(1).left, 46);
    EXPECT_EQ(Rect(2).left, 90);
    EXPECT_EQ(Rect(3).left, 134);
    EXPECT_EQ(Rect(3).right, 176);
    EXPECT_EQ(Rect(0).bottom, 24);
    // The proper width leaves out the leading margin: 4 * 42 + 3 * 2 = 174, while the last tab
    // ends at 176.
    EXPECT_EQ(tab->GetProperWidth(), 174);
    RECT none {};
    EXPECT_EQ(tab->GetItemRect(4, &none), 0);
    EXPECT_EQ(tab->GetItemWidth(-1), 0);
}

TEST_F(TradeTab, AFixedItemWidthIsTakenAsItIs)
{
    Make(60, 0, 2);
    EXPECT_EQ(tab->GetItemWidth(2), 60);
    // The second tab starts at 2 + 60 + 2 = 64.
    EXPECT_EQ(Rect(1).left, 64);
}

TEST_F(TradeTab, RightAlignedTabsOverlapByTheMargin)
{
    Make(0, 1, 2, 300);
    // The last tab ends one margin short of the window, 300 - 2 = 298, and starts at 298 - 42 =
    // 256. Its neighbour ends at 256 + 2 = 258, so the step between tabs is 40 here, not 44.
    EXPECT_EQ(Rect(3).left, 256);
    EXPECT_EQ(Rect(3).right, 298);
    EXPECT_EQ(Rect(2).left, 216);
    EXPECT_EQ(Rect(2).right, 258);
}

TEST_F(TradeTab, HitTestSpansLeftToRightExclusiveInsideTheRow)
{
    Make(0, 0, 2);
    int distance = 0;
    // Tab 1 covers x 46 to 87. At its left edge the tab width and the way to the right edge at 88
    // are both 42.
    EXPECT_EQ(tab->ItemAtPosI(46, 5, &distance), 1);
    EXPECT_EQ(distance, 42);
    EXPECT_EQ(tab->ItemAtPosI(87, 5, nullptr), 1);
    EXPECT_EQ(tab->ItemAtPosI(88, 5, nullptr), -1);
    EXPECT_EQ(tab->ItemAtPosI(44, 5, nullptr), -1) << "the gap";
    EXPECT_EQ(tab->ItemAtPosI(50, 0, nullptr), -1);
    EXPECT_EQ(tab->ItemAtPosI(50, 24, nullptr), -1);
}

TEST_F(TradeTab, AClickTellsTheDialogChangingOrChanged)
{
    Make(0, 0, 2);
    Click(*tab, 10, 10);  // the current tab
    tabstest::hl::AdvanceClock(1000);
    Click(*tab, 100, 10);
    Click(*tab, 45, 10);  // between tabs: nothing
    const HWND self = tab->GetSafeHwnd();
    // Three clicks leave two notices: x 10 hits current tab 0 and yields only the changing one, x
    // 100 hits tab 2 and yields only the changed one, and x 45 lies in the gap.
    EXPECT_EQ(dialog.notices, (std::vector<Notice> { { Id, self, 0, TCN_SELCHANGING }, { Id, self, 0, TCN_SELCHANGE } }));
    EXPECT_EQ(tab->TabIndex(), 2);
    EXPECT_EQ(TCN_SELCHANGE, static_cast<UINT>(-551));
    EXPECT_EQ(TCN_SELCHANGING, static_cast<UINT>(-552));

    // A nonzero second argument selects without a notice. Index 9 is out of range and leaves the
    // selection alone.
    tab->TabIndex(1, 1);
    EXPECT_EQ(tab->TabIndex(), 1);
    EXPECT_EQ(dialog.notices.size(), 2u) << "a quiet selection tells nobody";
    tab->TabIndex(9, 0);
    EXPECT_EQ(tab->TabIndex(), 1);
}

TEST_F(TradeTab, DeletingKeepsTheSameCaptionCurrent)
{
    Make(0, 0, 2);
    tab->TabIndex(2, 1);
    // Removing a tab in front of the current one moves the current index from 2 to 1, so the
    // caption stays the same. Removing tab 1 then takes the current tab itself and leaves none
    // selected.
    tab->Delete(0);
    EXPECT_STREQ(tab->GetString(tab->TabIndex()), L"撤单委托");
    tab->Delete(1);
    EXPECT_EQ(tab->TabIndex(), -1);
    tab->Delete(7);
    EXPECT_EQ(tab->Count(), 2);
    tab->RemoveAll();
    EXPECT_EQ(tab->Count(), 0);
    EXPECT_EQ(tab->TabIndex(), -1);
    EXPECT_EQ(tab->GetString(0), nullptr);
}

TEST_F(TradeTab, CaptionsKeepThirtyOneCharacters)
{
    Make(0, 0, 2);
    const std::wstring forty(40, L'x');
    // Add returns the index of the new tab, which GetString takes directly. This is the fifth tab,
    // and SetString with index 99 adds none.
    EXPECT_EQ(std::wstring(tab->GetString(tab->Add(forty.c_str()))), std::wstring(31, L'x'));
    tab->SetString(0, forty.c_str());
    EXPECT_EQ(std::wstring(tab->GetString(0)), std::wstring(31, L'x'));
    tab->SetString(99, L"ignored");
    EXPECT_EQ(tab->Count(), 5);
}

TEST_F(TradeTab, HotTabFollowsThePointerAndClearsOnLeave)
{
    Make(0, 0, 2);
    Move(*tab, 100, 10);
    EXPECT_EQ(tab->HotIndex(), 2);
    Move(*tab, 10, 10);
    EXPECT_EQ(tab->HotIndex(), 0);
    Move(host, 300, 250);
    EXPECT_EQ(tab->HotIndex(), -1);
}

TEST_F(TradeTab, PageRectangleFollowsTheStyle)
{
    Make(0, 0, 2, 300);
    tab->StartMargin(3);
    EXPECT_EQ(tab->StartMargin(), 3);
    CRect page;
    tab->GetClientRect(page);
    // With the row on top, the page begins at 24 + 1 = 25 and ends on the right at 300 - 1 = 299.
    EXPECT_EQ(page, CRect(4, 25, 299, 57));
    tab->SetTabPositionTop(0);
    tab->MoveWindow(0, 0, 300, 61);
    PumpUntilIdle();
    tab->GetClientRect(page);
    // With the row at the bottom, the page starts at 1 and ends above the row: 61 - 24 - 1 = 36.
    EXPECT_EQ(page, CRect(4, 1, 299, 36));
}

}  // namespace

}  // namespace vk_tab_ctrl_test
