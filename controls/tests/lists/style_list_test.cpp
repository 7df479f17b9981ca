// The styled lists and headers: the forced header height, title placement, the white area of
// the second-generation header, growing the per-column vectors, refusals, drawers that take a
// press, text colours, and style copies that share their drawers.
#include <memory>

#include "controls/StyleListCtrl.h"
#include "controls/VKTCtrlConfig2.h"
#include "lists_fixture.h"

namespace {

namespace hl = liststest::hl;

// A drawer that records its calls, answers presses as told and counts its releases.
template <class Base>
class Recording : public Base {
public:
    // The counter belongs to the test and must outlive the drawer, since Release writes to it.
    explicit Recording(int* released, int pressAnswer = 0) : Base(nullptr), m_released(released), m_press(pressAnswer) {}
    void Release() override
    {
        // Counted before the delete, because the object and its pointer are gone afterwards.
        // Drawers must therefore be made with new.
        ++*m_released;
        delete this;
    }
    int OnLButtonDown(int, int, const CPoint&) override
    {
        ++presses;
        return m_press;
    }
    void Draw(CDC* dc, CRect* rect, int row, int column, const wchar_t* text, UINT format) override
    {
        // Copied before the base class draws, because rect is a pointer the base could write
        // through.
        lastRect = *rect;
        lastFormat = format;
        lastRow = row;
        lastColumn = column;
        Base::Draw(dc, rect, row, column, text, format);
    }

    CRect lastRect;
    UINT lastFormat { 0 };
    // -1 means not drawn yet, so a drawer that was never called cannot pass for one called with
    // row 0.
    int lastRow { -1 };
    int lastColumn { -1 };
    int presses { 0 };

private:
    int* m_released;
    int m_press;
};
using Drawer1 = Recording<CListItemEx>;
using Drawer2 = Recording<CListItemEx2>;

// With LVS_OWNERDRAWFIXED the system asks for the row height and leaves each row's drawing to the
// list's own code; it works in report view.
constexpr DWORD ListStyle = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED;

template <class List>
void Fill(List& list, int rows, int format0 = LVCFMT_LEFT)
{
    // Two columns of 100 leave a 300-pixel list free from x 200 on, where the header test samples.
    list.InsertColumn(0, L"代码", format0, 100);
    list.InsertColumn(1, L"名称", LVCFMT_LEFT, 100);
    for (int i = 0; i < rows; ++i) {
        list.InsertItem(i, L"600000");
        list.SetItemText(i, 1, L"浦发银行");
    }
    // Lets the pending paints run, so that the drawers have recorded their calls before a test
    // reads them.
    hl::PumpUntilIdle();
}

CRect HeaderRect(const CListCtrl& list)
{
    CRect r;
    ::GetWindowRect(HWND(static_cast<std::uint32_t>(::SendMessageW(list.m_hWnd, LVM_GETHEADER, 0, 0))), &r);
    return r;
}

class StyledList : public liststest::Host {};

TEST_F(StyledList, StyleHeightGivesTheHeaderItsHeightAndStartsTheRowsBelowIt)
{
    CStyleListCtrl first;
    // The height is set before Create, so the header already has it when it is first laid out.
    first.m_style.m_headerStyle.m_nHeight = 30;
    ASSERT_TRUE(first.Create(ListStyle, RECT { 0, 0, 300, 200 }, &host, 11));
    Fill(first, 3);
    CStyleListCtrl2 second;
    second.m_style.m_headerStyle.m_nHeight = 30;
    ASSERT_TRUE(second.Create(ListStyle, RECT { 0, 0, 300, 200 }, &host, 12));
    Fill(second, 3);
    for (CListCtrl* list : { static_cast<CListCtrl*>(&first), static_cast<CListCtrl*>(&second) }) {
        EXPECT_EQ(HeaderRect(*list).Height(), 30);
        CRect row;
        ASSERT_TRUE(list->GetItemRect(0, &row, LVIR_BOUNDS));
        EXPECT_EQ(row.top, 30);
        EXPECT_EQ(row.Height(), 25) << "the style's row height";
    }
}

TEST_F(StyledList, TitlesSitFiveInOrThirteenWithASortMark)
{
    struct Case {
        int format;
        int right;
        UINT align;
    } cases[] = {
        { HDF_RIGHT, 95, DT_RIGHT },
        { HDF_RIGHT | HDF_SORTUP, 87, DT_RIGHT },
        { HDF_CENTER | HDF_SORTDOWN, 87, DT_CENTER },
        { HDF_LEFT, 95, DT_LEFT },
    };
    for (const Case& c : cases) {
        // Lives outside the inner block, so that the count can still be read after the list is
        // destroyed.
        int released = 0;
        {
            CStyleListCtrl list;
            auto* title = new Drawer1(&released);
            list.m_style.m_headerStyle.SetListItemClass(0, title);
            ASSERT_TRUE(list.Create(ListStyle, RECT { 0, 0, 300, 200 }, &host, 11));
            Fill(list, 1);
            HDITEMW item;
            // The mask limits the call to the format, so the other fields may stay unset.
            item.mask = HDI_FORMAT;
            // The new format replaces the old one as a whole, so HDF_STRING has to be given again
            // for the title to keep its text.
            item.fmt = c.format | HDF_STRING;
            list.m_header.SetItem(0, &item);
            list.m_header.Invalidate();
            hl::PumpUntilIdle();
            // The column is 100 wide: the text ends at 95, or at 87 when a sort mark needs room.
            // The left edge stays at 5 whatever the alignment.
            EXPECT_EQ(title->lastRect, CRect(5, 1, c.right, 21)) << c.format;
            EXPECT_EQ(title->lastFormat, c.align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX) << c.format;
            EXPECT_EQ(title->lastRow, 0);
            EXPECT_EQ(title->lastColumn, 0);
            list.DestroyWindow();
        }
        EXPECT_EQ(released, 1) << "the header releases its drawers";
    }
}

TEST_F(StyledList, SecondGenerationHeaderIsWhiteRightOfTheLastColumn)
{
    CStyleListCtrl first;
    ASSERT_TRUE(first.Create(ListStyle, RECT { 0, 0, 300, 120 }, &host, 11));
    Fill(first, 2);
    CStyleListCtrl2 second;
    ASSERT_TRUE(second.Create(ListStyle, RECT { 0, 150, 300, 270 }, &host, 12));
    Fill(second, 2);
    // The columns end at 200, so x 250 lies beyond them and x 150 inside the second one. The last
    // check shows that the white is confined to the free area and the titles keep their grey.
    EXPECT_EQ(PixelAt(first.m_header.m_hWnd, 250, 8), RGB(0xEB, 0xEB, 0xEB));
    EXPECT_EQ(PixelAt(second.m_header.m_hWnd, 250, 8), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(second.m_header.m_hWnd, 150, 8), RGB(0xEB, 0xEB, 0xEB));
}

TEST(ColumnVectors, GrowToTheColumnPlusTenKeepingWhatTheyHeld)
{
    // Declared first and so destroyed last: the style's drawers still write to it when they are
    // released at the end.
    int released = 0;
    VekoListStyle style;
    auto* early = new Drawer1(&released);
    style.SetListItemClass(3, early);
    auto* late = new Drawer1(&released);
    EXPECT_TRUE(style.SetListItemClass(25, late));
    // Column 25 is past the 20 slots a list style starts with, so the vector grows to 25 + 10 =
    // 35. Slot 34 is then valid but empty, and asking beyond the end, as with 1000, gives null as
    // well.
    ASSERT_EQ(style.m_drawers.size(), 35u);
    EXPECT_EQ(style.GetListItemClass(3), early);
    EXPECT_EQ(style.GetListItemClass(25), late);
    EXPECT_EQ(style.GetListItemClass(34), nullptr);
    EXPECT_EQ(style.GetListItemClass(1000), nullptr);

    auto colour = [](void*, int, int, const wchar_t*) -> COLORREF { return 1; };
    // Fills the first 20 slots, so that the growth caused by column 25 could lose any of them and
    // be noticed.
    for (UINT c = 0; c < 20; ++c) style.SetItemTextColor(c, colour);
    EXPECT_TRUE(style.SetItemTextColor(25, colour));
    ASSERT_EQ(style.m_colorFuncs.size(), 35u);
    for (UINT c = 0; c < 20; ++c) EXPECT_NE(style.GetItemTextColor(c), nullptr) << c;

    HeaderCtrlStyle header;
    auto* title = new Drawer1(&released);
    EXPECT_TRUE(header.SetListItemClass(3, title));
    // The header's vector follows the same rule: 3 + 10 = 13.
    EXPECT_EQ(header.m_drawers.size(), 13u);
    EXPECT_EQ(header.GetListItemClass(3), title);
    title->Release();
}

TEST(ColumnVectors, RefuseColumnsNoListViewHasAndReleaseTheRefusedDrawer)
{
    int released = 0;
    VekoListStyle style;
    HeaderCtrlStyle2 header;
    // Adding 10 to the first value wraps round to 9 and to the second gives exactly 0, so a size
    // worked out that way would be smaller than the column. The third does not wrap but would ask
    // for more than two thousand million slots.
    for (UINT column : { 0xFFFFFFFFu, 0xFFFFFFF6u, 0x7FFFFFFFu }) {
        // The drawer changes hands with the call, even when the column is refused, so the caller
        // must not use or release it afterwards. Three columns with two drawers each make the 6
        // releases.
        EXPECT_FALSE(style.SetListItemClass(column, new Drawer1(&released)));
        EXPECT_FALSE(header.SetListItemClass(column, new Drawer2(&released)));
        EXPECT_FALSE(style.SetItemTextColor(column, nullptr));
    }
    EXPECT_EQ(released, 6);
    EXPECT_EQ(style.m_drawers.size(), 20u);
    EXPECT_TRUE(header.m_drawers.empty());
}

TEST(StyleCopies, ShareTheirDrawersAndReleaseEachOnce)
{
    int released = 0;
    {
        // Held by a pointer so that it can be destroyed before its copies.
        auto original = std::make_unique<VekoListStyle>();
        original->SetListItemClass(2, new Drawer1(&released));
        VekoListStyle copy(*original);
        VekoListStyle assigned;
        assigned = copy;
        // Goes into the assigned style alone. That makes two drawers in all: one shared by three
        // styles, one with a single holder. Each is released once, when its last holder goes.
        assigned.SetListItemClass(4, new Drawer1(&released));
        original.reset();
        EXPECT_EQ(released, 0) << "the copies still use the drawer";
    }
    EXPECT_EQ(released, 2);
}

TEST_F(StyledList, ADrawerThatTakesThePressKeepsTheRowUnselected)
{
    int released = 0;
    for (int answer : { 1, 0 }) {
        CStyleListCtrl list;
        auto* cell = new Drawer1(&released, answer);
        list.m_style.SetListItemClass(1, cell);
        ASSERT_TRUE(list.Create(ListStyle, RECT { 0, 0, 300, 200 }, &host, 11));
        Fill(list, 4);
        // Without this style a click outside the first column does not select a row in report
        // view, so the pass with answer 0 would fail at x 150.
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        // The header is 22 high and the rows 25, so y 82 falls in row 2, which runs from 72 to 97.
        Click(list, 150, 22 + 25 * 2 + 10);
        EXPECT_EQ(cell->presses, 1);
        EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED) != 0, answer == 0) << answer;
        list.DestroyWindow();
    }
    EXPECT_EQ(released, 2);
}

TEST_F(StyledList, TextWithoutColourFunctionIsBlackOrThePopUpTextColour)
{
    CStyleListCtrl first;
    CStyleListCtrl2 second;
    // Neither list has a window here; the colour is worked out from the style alone.
    EXPECT_EQ(first.GetItemColor(0, 0, L"x"), RGB(0, 0, 0));
    EXPECT_EQ(second.GetItemColor(0, 0, L"x"), CVKTCtrlConfig2::m_sclrPopDlgText);
    // Puts row and column into the colour, so swapped arguments would show: row 4, column 1 gives
    // (200, 4, 1) and not (200, 1, 4).
    auto red = [](void*, int row, int column, const wchar_t*) -> COLORREF { return RGB(200, row, column); };
    first.m_style.SetItemTextColor(1, red);
    second.m_style.SetItemTextColor(1, red);
    EXPECT_EQ(first.GetItemColor(4, 1, L"x"), RGB(200, 4, 1));
    EXPECT_EQ(second.GetItemColor(4, 1, L"x"), RGB(200, 4, 1));
}

TEST_F(StyledList, ARowHeightOfZeroLeavesTheSystemHeight)
{
    CStyleListCtrl list;
    list.m_style.m_nRowHeight = 0;
    MEASUREITEMSTRUCT measure;
    // Stands for the height the system proposes; a style height of 0 must leave it untouched.
    measure.itemHeight = 17;
    list.MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, 17u);
    list.m_style.m_nRowHeight = 40;
    list.MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, 40u);
}

TEST_F(StyledList, FirstGenerationPassesTheRowAsColumnToItsDrawers)
{
    int released = 0;
    CStyleListCtrl list;
    auto* cell = new Drawer1(&released);
    list.m_style.SetListItemClass(1, cell);
    ASSERT_TRUE(list.Create(ListStyle, RECT { 0, 0, 300, 200 }, &host, 11));
    Fill(list, 5);
    // The drawer is set on column 1 but gets the row number in both places. Drawers written for
    // this generation cannot learn their column from the call, while the second generation below
    // passes the real one.
    EXPECT_EQ(cell->lastRow, cell->lastColumn);
    EXPECT_EQ(cell->lastFormat, 36u);
    CStyleListCtrl2 second;
    auto* cell2 = new Drawer2(&released);
    second.m_style.SetListItemClass(1, cell2);
    ASSERT_TRUE(second.Create(ListStyle, RECT { 0, 0, 300, 200 }, &host, 12));
    Fill(second, 5);
    EXPECT_EQ(cell2->lastColumn, 1);
}

}  // namespace
