// The skinned report list: default column widths and their bad input, the column menu, the
// row height the parent gives, scroll mirroring and the cell notifications.
#include <climits>
#include <string>

#include "controls/VKTCtrlConfig.h"
#include "controls/VkListCtrl.h"
#include "controls/VkScrollBar.h"
#include "lists_fixture.h"

namespace {

namespace hl = liststest::hl;

// Owner-drawn rows, as the parent measures them; the header is the store's small row high.
class VkList : public liststest::Host {
protected:
    // The height is a static shared by the whole process, so it is set before a test creates its
    // list, and the destructor puts it back to 0 for the tests that follow.
    VkList() { CVKTCtrlConfig::m_siListRowHeightSmall = 23; }
    ~VkList() override { CVKTCtrlConfig::m_siListRowHeightSmall = 0; }

    void Make(int columns, int rows, int rowHeight = 20)
    {
        // Must be set before Create: an owner-drawn list of fixed height asks its parent for the
        // row height while it is being created.
        host.measuredHeight = rowHeight;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, RECT { 0, 0, 300, 200 }, &host, 21));
        for (int c = 0; c < columns; ++c) list.InsertColumn(c, L"列", LVCFMT_LEFT, 50);
        for (int i = 0; i < rows; ++i) list.InsertItem(i, L"row");
        hl::PumpUntilIdle();
    }
    std::vector<int> Widths() const
    {
        std::vector<int> w;
        for (int c = 0; c < list.GetColumnCount(); ++c) w.push_back(list.GetColumnWidth(c));
        return w;
    }
    std::vector<int> Order()
    {
        // Sized beforehand because the call fills the array in place.
        std::vector<int> order(static_cast<size_t>(list.GetColumnCount()));
        list.GetColumnOrderArray(order.data(), static_cast<int>(order.size()));
        return order;
    }

    // The bars receive the address of a list that is not yet constructed, which is enough for
    // keeping a pointer. The list is declared last, so it is destroyed first, while both bars
    // still exist.
    CVkScrollBar horizontal { &list, 0 };
    CVkScrollBar vertical { &list, 1 };
    CVkListCtrl list { &horizontal, &vertical };
};

TEST_F(VkList, DefaultColumnsComeBackInTheirNaturalOrder)
{
    Make(3, 5);
    int moved[] = { 2, 0, 1 };
    list.SetColumnOrderArray(3, moved);
    list.SetColumnWidth(1, 33);
    // The blanks around 120 are ignored. Column 1 goes from 33 to 120, and the order 2, 0, 1 goes
    // back to 0, 1, 2.
    list.SetColumnsDefault("80| 120 |60");
    list.LoadColumnsDefaul();
    EXPECT_EQ(Widths(), (std::vector<int> { 80, 120, 60 }));
    EXPECT_EQ(Order(), (std::vector<int> { 0, 1, 2 }));
}

TEST_F(VkList, AllZeroDefaultsChangeNothing)
{
    Make(2, 5);
    // Were zeros applied, both columns would vanish; they keep the 50 that Make gave them.
    list.SetColumnsDefault("0|0");
    list.LoadColumnsDefaul();
    EXPECT_EQ(Widths(), (std::vector<int> { 50, 50 }));
    list.SetColumnsDefault(nullptr);
    list.LoadColumnsDefaul();
    EXPECT_EQ(Widths(), (std::vector<int> { 50, 50 }));
}

TEST_F(VkList, DefaultTextsOutsideTheRulesAreCutNotTrusted)
{
    Make(40, 1);
    std::string many;
    // Builds "10|11|...|49|", so entry i holds 10 + i and entry 31 holds 41.
    for (int i = 0; i < 40; ++i) many += std::to_string(10 + i) + "|";
    list.SetColumnsDefault(many.c_str());
    // The pointer is fetched once and read again after each later SetColumnsDefault, so the list
    // has to go on using the same array.
    const int* widths = list.GetDefaultWidths();
    EXPECT_EQ(widths[0], 10);
    EXPECT_EQ(widths[31], 41) << "only 32 columns take part";

    // In a double-byte code page 0x81 takes the next byte with it, even a bar. "\x81|9|" is
    // therefore a single field that does not start with a digit and gives 0, with nothing left for
    // the second column.
    struct Case {
        const char* text;
        int first;
        int second;
    } cases[] = {
        { "1234567890123456789|7", 2147483647, 7 },  // 15 bytes kept, then clamped to int
        { "  25  |\x81", 25, 0 },                   // a lone lead byte at the end
        { "\x81|9|", 0, 0 },                        // the bar inside a double-byte character
        { "abc|12", 0, 12 },
    };
    for (const Case& c : cases) {
        list.SetColumnsDefault(c.text);
        EXPECT_EQ(widths[0], c.first) << c.text;
        EXPECT_EQ(widths[1], c.second) << c.text;
        // Entry 2 held 12 after the long text, so a 0 here shows that a shorter text also clears
        // the entries it does not name.
        EXPECT_EQ(widths[2], 0) << c.text;
    }
}

TEST(VkHeaderMenu, HidingIsOfferedOnlyOverAColumn)
{
    for (bool onItem : { false, true }) {
        HMENU menu = CVkHeaderCtrl::BuildColumnMenu(onItem);
        const int count = ::GetMenuItemCount(menu);
        EXPECT_EQ(count, onItem ? 4 : 2);
        bool hasHide = false;
        for (int i = 0; i < count; ++i) {
            wchar_t text[64] {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            hasHide = hasHide || std::wstring(text) == L"隐藏该列 (&H)";
        }
        EXPECT_EQ(hasHide, onItem);
        ::DestroyMenu(menu);
    }
}

TEST_F(VkList, TheHideCommandNarrowsTheColumnToNothing)
{
    Make(3, 2);
    // FromHandlePermanent finds just those windows that have a lasting object, so a null would
    // mean the list had not attached its own header class.
    CVkHeaderCtrl* header = static_cast<CVkHeaderCtrl*>(CWnd::FromHandlePermanent(HWND(static_cast<std::uint32_t>(
        list.SendMessage(LVM_GETHEADER)))));
    ASSERT_NE(header, nullptr);
    header->RunColumnCommand(CVkHeaderCtrl::HideCommand, 1);
    EXPECT_EQ(list.GetColumnWidth(1), 0);
    list.SetColumnsDefault("70|70|70");
    // -1 stands for no column; the defaults concern the whole list and also bring back the hidden
    // column, from 0 to 70.
    header->RunColumnCommand(CVkHeaderCtrl::DefaultsCommand, -1);
    EXPECT_EQ(Widths(), (std::vector<int> { 70, 70, 70 }));
}

TEST_F(VkList, ASilentParentLeavesTheRowHeightZeroAndSetTopIndexInert)
{
    // A measured height of 0 plays the parent that gives no answer.
    Make(1, 100, 0);
    EXPECT_EQ(list.GetRowHeight(), 0);
    list.SetTopIndex(50);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

TEST_F(VkList, SetTopIndexStopsAtTheLastPage)
{
    Make(1, 100);
    ASSERT_EQ(list.GetRowHeight(), 20);
    list.SetTopIndex(50);
    EXPECT_EQ(list.GetTopIndex(), 50);
    list.SetTopIndex(99);
    // With 200 - 23 = 177 pixels for rows of 20, 8 whole rows fit, so the last top row would be 92
    // and a request for 99 stops there.
    EXPECT_EQ(list.GetTopIndex(), 100 - list.GetCountPerPage());
}

TEST_F(VkList, TheBarsMirrorTheListsScrollState)
{
    // The bars get their windows before the list is filled, so they are there to follow its scroll
    // state.
    ASSERT_TRUE(horizontal.Create(&host));
    ASSERT_TRUE(vertical.Create(&host));
    Make(3, 100);
    EXPECT_TRUE(vertical.IsVisible());
    // Three columns of 50 need 150 of the 300 pixels; widening the first to 400 makes 500 and
    // calls for the bar.
    EXPECT_FALSE(horizontal.IsVisible());
    EXPECT_EQ(vertical.GetScrollInfo().nMax, 99);
    list.SetColumnWidth(0, 400);
    hl::PumpUntilIdle();
    EXPECT_TRUE(horizontal.IsVisible()) << "the nudge mirrored the wider content";
    list.SetTopIndex(30);
    hl::PumpUntilIdle();
    EXPECT_EQ(vertical.GetScrollInfo().nPos, 30);
}

TEST_F(VkList, HoverAndPressesReachTheParentAsCellRecords)
{
    Make(2, 10);
    host.notices.clear();
    // 23 for the header, two rows of 20 and 5 more give y = 68, in row 2; x = 60 lies in column 1,
    // which spans 50 to 99. The second move stays in that cell and must add no record.
    Move(list, 60, 23 + 20 * 2 + 5);
    Move(list, 61, 23 + 20 * 2 + 6);
    Click(list, 60, 23 + 20 * 2 + 5);
    std::vector<std::vector<int>> hovers, presses;
    for (const auto& n : host.notices) {
        const std::vector<int> words(n.words, n.words + 6);
        if (n.code == CVkListCtrl::HoverCode) hovers.push_back(words);
        if (n.code == CVkListCtrl::NM_LDOWN) presses.push_back(words);
    }
    ASSERT_EQ(hovers.size(), 1u) << "one record per cell";
    EXPECT_EQ(hovers[0], (std::vector<int> { 0, 0, 0, 2, 1, 0 }));
    ASSERT_EQ(presses.size(), 2u);
    // Words 3 and 4 are the row and the column. One click yields two records with this code, which
    // differ in the last word: 1, then 0.
    EXPECT_EQ(presses[0], (std::vector<int> { 0, 0, 0, 2, 1, 1 }));
    EXPECT_EQ(presses[1], (std::vector<int> { 0, 0, 0, 2, 1, 0 }));
}

}  // namespace
