// The news list box: its measured rows, the theme's fills for odd, even and selected rows
// (again after a theme change), titles cut with an ellipsis inside their margins, the colour
// of opened news in every list, and the selection callback.
#include "NewsStage.h"
#include "news/NewsInfoListBox.h"
#include "news/OpenedNews.h"

namespace newslistboxtest {

using namespace newstest;
using z::CNewsInfoListBox;

constexpr COLORREF Text = RGB(0, 255, 0);
constexpr COLORREF Opened = RGB(255, 0, 0);
constexpr COLORREF SelectedText = RGB(0, 0, 255);
// The news pages' list: child, visible, vertical scroll bar, notify, owner-drawn fixed rows
// with strings.
constexpr DWORD NewsListStyle = 0x50200051;

class NewsListBox : public NewsStage {
protected:
    NewsListBox() { z::ForgetOpenedNewsForTesting(); }
    ~NewsListBox() override
    {
        lists.clear();
        z::ForgetOpenedNewsForTesting();
    }

    CNewsInfoListBox& MakeList(int x = 0, int width = 300, int rowHeight = 0)
    {
        lists.push_back(std::make_unique<CNewsInfoListBox>());
        CNewsInfoListBox& list = *lists.back();
        if (rowHeight) list.rowHeight = rowHeight;
        list.textColour = Text;
        list.openedTextColour = Opened;
        list.selectedTextColour = SelectedText;
        // Ids of their own: the frame finds the list that asks for its height by its id.
        EXPECT_TRUE(list.Create(NewsListStyle, RECT { x, 0, x + width, 200 }, &frame, 2006 + UINT(lists.size())));
        return list;
    }
    static void AddRow(CNewsInfoListBox& list, const std::wstring& title, DWORD_PTR id)
    {
        list.SetItemData(list.AddString(title.c_str()), id);
    }
    // Whether any pixel of the row's text area has that colour, pure.
    static bool RowHas(const platform::PixelBuffer& shot, int row, int height, COLORREF colour)
    {
        for (int y = row * height; y < (row + 1) * height; ++y)
            for (int x = CNewsInfoListBox::TitleMargin; x < 200; ++x)
                if (At(shot, x, y) == Pixel(colour)) return true;
        return false;
    }

    std::vector<std::unique_ptr<CNewsInfoListBox>> lists;
};

TEST_F(NewsListBox, RowsAreMeasuredAndFilledFromTheThemeAgainAfterItChanges)
{
    CNewsInfoListBox& list = MakeList();
    EXPECT_EQ(list.GetItemHeight(0), 26);
    CNewsInfoListBox& set = MakeList(320, 300, 22);
    EXPECT_EQ(set.GetItemHeight(0), 22) << "a height set before the window is made is the one asked";
    for (int i = 0; i < 4; ++i) AddRow(list, L"标题", DWORD_PTR(i));
    list.SetCurSel(3);
    auto fills = [&](const platform::PixelBuffer& shot, int row) { return At(shot, 2, row * 26 + 2); };
    platform::PixelBuffer shot = Shot(list.GetSafeHwnd());
    EXPECT_EQ(fills(shot, 0), Pixel(EvenRow));
    EXPECT_EQ(fills(shot, 1), Pixel(Background));
    EXPECT_EQ(fills(shot, 2), Pixel(EvenRow));
    EXPECT_EQ(fills(shot, 3), Pixel(SelectedRow));
    EXPECT_TRUE(RowHas(shot, 3, 26, SelectedText));
    EXPECT_FALSE(RowHas(shot, 3, 26, Text));

    Colour(L"偶行背景色", RGB(1, 2, 3));
    Colour(L"激活行背景色", RGB(4, 5, 6));
    ReloadTheme();
    list.Invalidate(TRUE);
    shot = Shot(list.GetSafeHwnd());
    EXPECT_EQ(fills(shot, 0), Pixel(RGB(1, 2, 3)));
    EXPECT_EQ(fills(shot, 3), Pixel(RGB(4, 5, 6)));
}

// The columns holding ink of the text colour in a row, and whether a column holds any in the
// upper half of the row.
struct Ink {
    std::vector<int> columns;
    std::vector<bool> high;
};
Ink InkOf(const platform::PixelBuffer& shot, int height)
{
    Ink ink;
    for (int x = 0; x < shot.width; ++x) {
        bool any = false, high = false;
        for (int y = 0; y < height; ++y) {
            const std::uint32_t p = shot.at(x, y) & 0xFFFFFF;
            if (((p >> 8) & 0xFF) < 0x80) continue;  // the green text, blended or not
            any = true;
            high = high || y < height / 2 - 1;
        }
        if (any) {
            ink.columns.push_back(x);
            ink.high.push_back(high);
        }
    }
    return ink;
}

TEST_F(NewsListBox, ALongTitleEndsInAnEllipsisInsideItsMargins)
{
    CNewsInfoListBox& list = MakeList(0, 300);
    AddRow(list, std::wstring(300, L'国'), 1);
    const Ink ink = InkOf(Shot(list.GetSafeHwnd()), 26);
    ASSERT_FALSE(ink.columns.empty());
    RECT client;
    list.GetClientRect(&client);
    EXPECT_GE(ink.columns.front(), CNewsInfoListBox::TitleMargin);
    EXPECT_LT(ink.columns.back(), client.right - CNewsInfoListBox::TitleMargin);
    // The last marks are the dots of the ellipsis, low on the line, where a cut character
    // would reach the top.
    const std::size_t n = ink.columns.size();
    for (std::size_t i = n - 3; i < n; ++i) EXPECT_FALSE(ink.high[i]) << "column " << ink.columns[i];
    EXPECT_TRUE(ink.high[n / 2]);
}

TEST_F(NewsListBox, AnOpenedNewsIsDrawnInTheOpenedColourInEveryList)
{
    CNewsInfoListBox& first = MakeList(0);
    CNewsInfoListBox& second = MakeList(320);
    for (CNewsInfoListBox* list : { &first, &second }) {
        AddRow(*list, L"未读", 7);
        AddRow(*list, L"已读", 1750000003);
    }
    platform::PixelBuffer shot = Shot(first.GetSafeHwnd());
    EXPECT_TRUE(RowHas(shot, 1, 26, Text));
    EXPECT_FALSE(RowHas(shot, 1, 26, Opened));

    z::MarkNewsOpened(1750000003);
    for (CNewsInfoListBox* list : { &first, &second }) {
        list->Invalidate(TRUE);
        shot = Shot(list->GetSafeHwnd());
        EXPECT_TRUE(RowHas(shot, 0, 26, Text));
        EXPECT_FALSE(RowHas(shot, 0, 26, Opened));
        EXPECT_TRUE(RowHas(shot, 1, 26, Opened));
        EXPECT_FALSE(RowHas(shot, 1, 26, Text));
    }
}

struct Selection {
    void* user { nullptr };
    int code { 0 };
    int row { -2 };
    int calls { 0 };
};

TEST_F(NewsListBox, TheUsersSelectionCallsTheOwnerBackWithCodeOneAndTheRow)
{
    CNewsInfoListBox& list = MakeList();
    Selection got;
    list.userData = &got;
    list.selectionCallback = [](void* user, int code, int row) {
        auto* s = static_cast<Selection*>(user);
        s->user = user;
        s->code = code;
        s->row = row;
        ++s->calls;
    };
    for (int i = 0; i < 3; ++i) AddRow(list, L"标题", DWORD_PTR(i));
    list.SetCurSel(0);
    hl::PumpUntilIdle();
    EXPECT_EQ(got.calls, 0) << "a selection the program makes calls nobody";
    POINT row2 { 50, 2 * 26 + 13 };
    list.ClientToScreen(&row2);
    hl::Click(row2.x, row2.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.user, &got);
    EXPECT_EQ(got.code, 1);
    EXPECT_EQ(got.row, 2);

    // Without a callback a selection goes unheard.
    list.selectionCallback = nullptr;
    POINT row1 { 50, 26 + 13 };
    list.ClientToScreen(&row1);
    hl::Click(row1.x, row1.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(got.calls, 1);
}

}  // namespace newslistboxtest
