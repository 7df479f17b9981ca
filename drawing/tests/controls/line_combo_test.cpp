// The line-sample box: what each mode adds, and how an item is drawn.
#include "ControlsFixture.h"
#include "drawing/property/LineCombox.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::CLineCombox;

// Fills combo boxes with line samples and checks two things apart from each other: the item data
// each mode adds, and the drawing of a single item. For the drawing, a test calls DrawItem
// directly on a memory bitmap filled beforehand with a known colour, so an untouched pixel can be
// told from a painted one. Only the last test also lets the window paint itself, once empty and
// once with thousands of items.
class LineComboTest : public ControlsTest {
protected:
    void Make(CLineCombox& box, UINT id)
    {
        // CBS_HASSTRINGS makes the box keep an item's text apart from its item data; without it
        // the data would be the string pointer itself.
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                               CRect(10, 10, 110, 200), &host, id));
    }
    std::vector<DWORD_PTR> Data(const CLineCombox& box) const
    {
        std::vector<DWORD_PTR> data;
        for (int i = 0; i < box.GetCount(); ++i) data.push_back(box.GetItemData(i));
        return data;
    }

    // A 100 x 20 item drawn into a picture first filled with `under`.
    struct Picture {
        HDC screen {}, dc {};
        HBITMAP bitmap {};
        HGDIOBJ old {};
        Picture(COLORREF under)
        {
            screen = ::GetDC(HWND());
            dc = ::CreateCompatibleDC(screen);
            bitmap = ::CreateCompatibleBitmap(screen, 100, 20);
            old = ::SelectObject(dc, bitmap);
            const RECT all { 0, 0, 100, 20 };
            const HBRUSH brush = ::CreateSolidBrush(under);
            ::FillRect(dc, &all, brush);
            ::DeleteObject(brush);
        }
        // The old bitmap goes back first, since a bitmap still selected into a device context
        // cannot be deleted. The screen context is released, not deleted, because it came from
        // GetDC.
        ~Picture()
        {
            ::SelectObject(dc, old);
            ::DeleteObject(bitmap);
            ::DeleteDC(dc);
            ::ReleaseDC(HWND(), screen);
        }
        COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }
    };
    static void Draw(CLineCombox& box, const Picture& picture, UINT item, UINT state)
    {
        DRAWITEMSTRUCT record {};
        record.CtlType = ODT_COMBOBOX;
        record.itemID = item;
        record.itemState = state;
        record.hDC = picture.dc;
        record.rcItem = { 0, 0, 100, 20 };
        // Item -1 is how Windows asks an owner to draw a box with no item. There is no data to
        // fetch for it, so the record carries 0.
        record.itemData = item == static_cast<UINT>(-1) ? 0 : box.GetItemData(static_cast<int>(item));
        box.DrawItem(&record);
    }
};

TEST_F(LineComboTest, EachModeAddsItsItemsAndAnswersItsWord)
{
    CLineCombox widths, styles, other;
    Make(widths, 1);
    Make(styles, 2);
    Make(other, 3);
    // The answer is no success flag: mode 0 adds its three widths and still answers -1, while mode
    // 1 answers 1. The 5 and 6 passed here give the same widths as the call without them further
    // down.
    EXPECT_EQ(widths.AddLineStyles(0, 5, 6), -1);
    EXPECT_EQ(Data(widths), (std::vector<DWORD_PTR> { 1, 3, 5 }));
    EXPECT_EQ(widths.GetMode(), 0);
    EXPECT_EQ(styles.AddLineStyles(1), 1);
    EXPECT_EQ(Data(styles), (std::vector<DWORD_PTR> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(styles.GetValues(), (std::vector<int> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(styles.GetMode(), 1);
    // Another mode adds nothing and keeps the mode.
    EXPECT_EQ(other.AddLineStyles(2), -1);
    EXPECT_EQ(other.GetCount(), 0);
    EXPECT_EQ(styles.AddLineStyles(-1), -1);
    EXPECT_EQ(styles.GetCount(), 5);
    EXPECT_EQ(styles.GetMode(), 1);
    // Again: after the items already there.
    EXPECT_EQ(widths.AddLineStyles(0), -1);
    EXPECT_EQ(Data(widths), (std::vector<DWORD_PTR> { 1, 3, 5, 1, 3, 5 }));
}

TEST_F(LineComboTest, ASelectedWidthItemIsAThreePixelLineOnTheHighlight)
{
    CLineCombox box;
    Make(box, 1);
    box.AddLineStyles(0);
    box.SetLineOffset(10);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const Picture picture(RGB(1, 2, 3));
    // Item 1 carries the data 3, which is the line's width in pixels.
    Draw(box, picture, 1, ODS_SELECTED);
    std::vector<int> rows;
    for (int y = 0; y < 20; ++y)
        if (picture.At(50, y) == RGB(80, 80, 80)) rows.push_back(y);
    ASSERT_EQ(rows.size(), 3u);
    // Together with the count, this wants the line to cover row 10, the offset set above, without
    // fixing which side gets the spare row: rows 9 to 11 pass, and so do 8 to 10.
    EXPECT_LE(rows.front(), 10);
    EXPECT_GE(rows.back(), 10);
    EXPECT_EQ(picture.At(50, 3), highlight);
    EXPECT_EQ(picture.At(50, 17), highlight);
    // From 3 pixels in on the left to 3 in on the right; the edges stay the background.
    EXPECT_EQ(picture.At(3, 10), RGB(80, 80, 80));
    EXPECT_EQ(picture.At(96, 10), RGB(80, 80, 80));
    EXPECT_EQ(picture.At(0, 10), highlight);
    EXPECT_EQ(picture.At(99, 10), highlight);

    // Unselected on the window colour, a style item two pixels wide.
    CLineCombox styles;
    Make(styles, 2);
    styles.AddLineStyles(1);
    styles.SetLineOffset(6);
    const Picture plain(RGB(1, 2, 3));
    Draw(styles, plain, 0, 0);
    EXPECT_EQ(plain.At(50, 2), ::GetSysColor(COLOR_WINDOW));
    int lit = 0;
    for (int y = 0; y < 20; ++y) lit += plain.At(50, y) == RGB(80, 80, 80) ? 1 : 0;
    // Item 0 carries the data 0, yet its line is two pixels high: in this mode the data picks a
    // style, not a width.
    EXPECT_EQ(lit, 2);
}

TEST_F(LineComboTest, AnEmptyBoxAndManyFillsStayWhole)
{
    CLineCombox box;
    Make(box, 1);
    const Picture picture(RGB(1, 2, 3));
    Draw(box, picture, static_cast<UINT>(-1), ODS_SELECTED | ODS_FOCUS);
    // Even with the selected and focus flags set, no background is painted. Every seventh column
    // is sampled.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; x += 7) ASSERT_EQ(picture.At(x, y), RGB(1, 2, 3));
    box.Invalidate();
    hl::PumpUntilIdle();

    // The remainder runs through 0, 1 and 2: widths, styles, and a mode that adds nothing. The
    // 10000 rounds begin and end with a remainder of 0, hence one more fill of widths than of
    // styles, and 10002 + 16665 = 26667 items.
    for (int i = 0; i < 10000; ++i) box.AddLineStyles(i % 3);
    // 3334 fills of widths and 3333 of styles.
    EXPECT_EQ(box.GetCount(), 3334 * 3 + 3333 * 5);
    // The box's own list of values must grow in step with the window's items.
    EXPECT_EQ(box.GetValues().size(), static_cast<size_t>(box.GetCount()));
    box.SetCurSel(box.GetCount() - 1);
    box.Invalidate();
    hl::PumpUntilIdle();
}

}  // namespace
