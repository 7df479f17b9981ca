// The picture and line-style combo boxes: refused plain strings, item heights that follow the
// tallest picture, pictures that stay on their items, the line items and their look.
#include <memory>

#include "combos_fixture.h"
#include "controls/VkIconComboBox.h"
#include "platform/afx/afxgdi.h"

namespace combotest {
// Its own namespace: the folder's tests are compiled together in batches.
namespace picture_combo_test {
namespace {

constexpr UINT Id = 11;
// The variable style lets items carry their own heights, which the tests read back by index.
constexpr DWORD IconStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;

// The caller owns the returned bitmap; deleting the CBitmap deletes the GDI handle attached to it.
std::unique_ptr<CBitmap> Solid(int width, int height, COLORREF color)
{
    HDC screen = ::GetDC(HWND());
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colour.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(color);
    const RECT all { 0, 0, width, height };
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
    auto out = std::make_unique<CBitmap>();
    out->Attach(bitmap);
    return out;
}

TEST(PictureComboTest, PlainStringsAreRefused)
{
    Host host;
    CVkIconComboBox combo;
    ASSERT_TRUE(combo.Create(IconStyle, CRect(10, 10, 160, 200), &host, Id));
    // Text without a picture is turned away with -1, and the count below confirms that no item
    // slipped in.
    EXPECT_EQ(combo.AddString(L"x"), -1);
    EXPECT_EQ(combo.InsertString(0, L"x"), -1);
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST(PictureComboTest, TallerBitmapResizesEveryItem)
{
    Host host;
    CVkIconComboBox combo;
    ASSERT_TRUE(combo.Create(IconStyle, CRect(10, 10, 160, 200), &host, Id));
    auto small = Solid(16, 10, RGB(255, 0, 0));
    auto tall = Solid(12, 20, RGB(0, 0, 255));
    EXPECT_EQ(combo.AddBitmap(small.get(), L"small"), 0);
    // An item is 4 pixels higher than the tallest picture: 10 gives 14, then 20 gives 24. The
    // first item has to grow too, although its own picture is still 10 high.
    EXPECT_EQ(combo.GetItemHeight(0), 14);
    EXPECT_EQ(combo.AddBitmap(tall.get(), L"tall"), 1);
    EXPECT_EQ(combo.GetItemHeight(0), 24);
    EXPECT_EQ(combo.GetItemHeight(1), 24);
    MEASUREITEMSTRUCT measure {};
    combo.MeasureItem(&measure);
    // Width and height come from different pictures, each with 2 added: 16 + 2 from the wide one,
    // 20 + 2 from the tall one.
    EXPECT_EQ(measure.itemWidth, 18u);
    EXPECT_EQ(measure.itemHeight, 22u);
}

TEST(PictureComboTest, PicturesStayOnTheirItems)
{
    Host host;
    CVkIconComboBox combo;
    ASSERT_TRUE(combo.Create(IconStyle, CRect(10, 10, 160, 200), &host, Id));
    auto a = Solid(8, 8, RGB(255, 0, 0));
    auto b = Solid(8, 8, RGB(0, 255, 0));
    auto c = Solid(8, 8, RGB(0, 0, 255));
    combo.AddBitmap(a.get(), L"a");
    combo.AddBitmap(b.get(), L"b");
    EXPECT_EQ(combo.InsertBitmap(0, c.get(), L"c"), 0);  // c a b
    // The result is the number of items left, which here happens to equal the deleted index.
    EXPECT_EQ(combo.DeleteString(2), 2);                // c a
    ASSERT_EQ(ItemsOf(combo.m_hWnd), (std::vector<std::wstring> { L"c", L"a" }));
    // The same address comes back, so the combo box refers to the caller's bitmap instead of
    // copying it; the bitmap has to live as long as it is shown.
    EXPECT_EQ(combo.BitmapOf(0), c.get());
    EXPECT_EQ(combo.BitmapOf(1), a.get());
    EXPECT_EQ(combo.BitmapOf(2), nullptr);
    // A delete through the base class keeps them in step as well.
    static_cast<CComboBox&>(combo).DeleteString(0);
    // The items were c and a, so after the first is gone a must have moved to index 0. The base
    // class call does not pass through the derived DeleteString, so the pictures cannot rely on
    // that method alone.
    EXPECT_EQ(combo.BitmapOf(0), a.get());
    combo.ResetContent();
    EXPECT_EQ(combo.BitmapOf(0), nullptr);
    EXPECT_EQ(combo.DeleteString(5), CB_ERR);
}

// One call of AddLineStyles with its expected result and item values. Kind 0 reads the width count
// and gives odd widths, so 3 yields 1, 3, 5; kind 1 reads the style count and numbers the styles
// from 0.
struct LineCase {
    const char* name;
    int kind, widths, styles;
    int result;
    std::vector<int> data;
};

class LineStyleCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineStyleCases, AddsItemsWithTheirValues)
{
    const LineCase& c = GetParam();
    Host host;
    CLineCombox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(10, 10, 160, 200), &host, Id));
    // The result does not tell whether items were added: -1 is expected both for the three widths
    // and for the unknown kind that adds none. The values below decide.
    EXPECT_EQ(combo.AddLineStyles(c.kind, c.widths, c.styles), c.result);
    std::vector<int> data;
    for (int i = 0; i < combo.GetCount(); ++i) data.push_back(static_cast<int>(combo.GetItemData(i)));
    EXPECT_EQ(data, c.data);
    // The values are kept in two places, as item data and in the control's own list, and both must
    // agree.
    EXPECT_EQ(combo.GetValues(), c.data);
    if (!c.data.empty()) {
        CString text;
        combo.GetLBText(0, text);
        EXPECT_STREQ(text.GetString(), L"item0");
    }
}

// The case name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, LineStyleCases,
                         ::testing::Values(LineCase { "Widths", 0, 3, 0, -1, { 1, 3, 5 } },
                                           LineCase { "Styles", 1, 0, 5, 1, { 0, 1, 2, 3, 4 } },
                                           LineCase { "OtherKind", 2, 3, 3, -1, {} }),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts exact matches of the sample line's grey, so blended or background pixels do not add to
// it.
int GreyPixels(HDC dc, int width, int height)
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += ::GetPixel(dc, x, y) == RGB(80, 80, 80) ? 1 : 0;
    return n;
}

TEST(LineComboTest, SampleLineOrNoneForStylesNoPenCanMake)
{
    Host host;
    CLineCombox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(10, 10, 160, 200), &host, Id));
    // Adds a single item with value 0, the solid pen style.
    combo.AddLineStyles(1, 0, 1);
    HDC screen = ::GetDC(HWND());
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 60, 20);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_COMBOBOX;
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = dc;
    item.rcItem = RECT { 0, 0, 60, 20 };
    combo.DrawItem(&item);
    // A solid line across the 60 pixel rectangle leaves more than 50 grey pixels even with a small
    // margin at its ends.
    EXPECT_GT(GreyPixels(dc, 60, 20), 50);
    combo.SetItemData(0, 8);  // alternate dots: no geometric pen
    combo.DrawItem(&item);
    // The bitmap still held the first sample, so a count of 0 also shows that drawing an item
    // clears what was there before.
    EXPECT_EQ(GreyPixels(dc, 60, 20), 0);
    // No item: the call has to return without reading item data for an index that does not exist.
    item.itemID = static_cast<UINT>(-1);
    combo.DrawItem(&item);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
}

TEST(PictureComboTest, LooksClosedHoveredAndOpen)
{
    Host host(220, 160);
    CVkIconComboBox icons;
    ASSERT_TRUE(icons.Create(IconStyle, CRect(10, 10, 110, 150), &host, Id));
    auto red = Solid(12, 12, RGB(220, 40, 40));
    auto blue = Solid(12, 12, RGB(40, 40, 220));
    icons.AddBitmap(red.get(), L"red");
    icons.AddBitmap(blue.get(), L"blue");
    icons.SetCurSel(1);
    CLineCombox lines;
    ASSERT_TRUE(lines.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(115, 10, 215, 150), &host, Id + 1));
    lines.AddLineStyles(0, 3, 0);
    // The last of the widths 1, 3, 5, so the closed field shows the thickest sample.
    lines.SetCurSel(2);
    ExpectWindowLikeGolden(host.m_hWnd, "picture_closed.png");
    // Neither has a look of its own under the mouse.
    platform::headless::MouseMove(60, 20);
    // The pointer is now over the first combo box, and the same picture has to match again.
    ExpectWindowLikeGolden(host.m_hWnd, "picture_closed.png");
    icons.ShowDropDown(TRUE);
    ExpectScreenAreaLikeGolden(host.m_hWnd, "picture_icons_open.png");
    // Closed before the other list opens, or it would still be on the screen in the next picture.
    icons.ShowDropDown(FALSE);
    lines.ShowDropDown(TRUE);
    ExpectScreenAreaLikeGolden(host.m_hWnd, "picture_lines_open.png");
    lines.ShowDropDown(FALSE);
}

}  // namespace
}  // namespace picture_combo_test
}  // namespace combotest
