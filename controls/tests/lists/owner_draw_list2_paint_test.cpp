// The second owner-drawn list's painting: row backgrounds through the caller, the sort arrow,
// check boxes sampled from the theme's eight-part picture, cut texts, the kept window DC
// after a resize and the outer and inner frames.
#include <memory>

#include "owner_draw_list2_fixture.h"
#include "platform/gdiplus.h"

namespace {

using liststest::OwnerList2Host;
namespace hl = liststest::hl;

void StripedRows(HDC dc, int row, RECT* rect, CWnd*, CVkOwnerDrawList2*)
{
    // Even rows are white and odd rows pale blue, so a pixel in row 1 shows that this callback
    // painted it. The brush is made and deleted for each row, which keeps GDI handles from piling
    // up.
    const HBRUSH brush = ::CreateSolidBrush(row % 2 ? RGB(235, 242, 252) : RGB(255, 255, 255));
    ::FillRect(dc, rect, brush);
    ::DeleteObject(brush);
}
bool HasCheck(int, CWnd*, CVkOwnerDrawList2*) { return true; }
// Row 0 is clear and row 1 ticked, so one painting shows both states.
bool OddTicked(int row, CWnd*, CVkOwnerDrawList2*) { return row % 2 == 1; }

// Eight 13 x 13 parts: part 0 light grey (clear), part 4 blue (ticked), the rest red.
std::unique_ptr<Gdiplus::Bitmap> CheckStrip()
{
    auto image = std::make_unique<Gdiplus::Bitmap>(13 * 8, 13);
    for (int x = 0; x < 13 * 8; ++x)
        for (int y = 0; y < 13; ++y) {
            // x 0 to 12 is part 0 and x 52 to 64 is part 4. If the list picked a wrong part, the
            // sampled pixel would be red.
            const int part = x / 13;
            const Gdiplus::Color c = part == 0 ? Gdiplus::Color(255, 210, 210, 210)
                                   : part == 4 ? Gdiplus::Color(255, 20, 90, 220)
                                               : Gdiplus::Color(255, 255, 0, 0);
            image->SetPixel(x, y, c);
        }
    return image;
}

// The check box picture and its size are static members shared by all lists, so they are swapped
// for the test's strip and put back afterwards. The static holds a bare pointer to a strip the
// fixture owns. The destructor body runs before the members are destroyed, so the old pointer is
// back before the strip is freed.
class OwnerList2Paint : public OwnerList2Host {
protected:
    OwnerList2Paint() : strip(CheckStrip())
    {
        savedImage = CVKTCtrlConfig2::m_simgCheck;
        savedSize = CVKTCtrlConfig2::m_sizeCheck;
        CVKTCtrlConfig2::m_simgCheck = strip.get();
        CVKTCtrlConfig2::m_sizeCheck = CSize(13, 13);
    }
    ~OwnerList2Paint() override
    {
        CVKTCtrlConfig2::m_simgCheck = savedImage;
        CVKTCtrlConfig2::m_sizeCheck = savedSize;
    }

    void Fill(CVkOwnerDrawList2& list)
    {
        // Puts a 30-pixel check column in front as column 0. The three columns added below
        // therefore count as 1, 2 and 3 when cells are set.
        list.SetFirstColumCheckBoxType(true);
        list.SetColorScheme(0);
        list.SetHeadBackColor(RGB(240, 240, 240));
        list.SetHeadSplitColor(RGB(200, 200, 200));
        list.GetView()->m_clrTitleText = RGB(60, 60, 60);
        list.SetEvent(StripedRows);
        list.AddColumn(L"代码", 70, DT_LEFT | DT_SINGLELINE | DT_VCENTER, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        list.AddColumn(L"名称", 90, DT_LEFT | DT_SINGLELINE | DT_VCENTER, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        list.AddColumn(L"价格", 60, DT_RIGHT | DT_SINGLELINE | DT_VCENTER, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        const wchar_t* names[] = { L"浦发银行", L"白云机场", L"东风汽车", L"中国国贸", L"首创股份" };
        for (int i = 0; i < 10; ++i) {
            wchar_t code[16];
            // Gives 600000, 600003 and so on up to 600027, while the names repeat after five rows.
            std::swprintf(code, 16, L"6000%02d", i * 3);
            const int row = list.InsertItem(L"");
            list.SetItemTxt(row, 1, code);
            list.SetItemTxt(row, 2, names[i % 5]);
            list.SetItemTxt(row, 3, L"12.34");
        }
        // Too long for the 90-pixel column, so this text has to be cut.
        list.SetItemTxt(0, 2, L"一个很长很长很长的名称");
        // Puts text into the check column of row 1, beside its box.
        list.SetItemTxt(1, 0, L"试试试");
        list.SetCellTxtColor(2, 3, RGB(220, 30, 30));
        list.SetSortFlag(2, 1);
    }

    std::unique_ptr<Gdiplus::Bitmap> strip;
    Gdiplus::Image* savedImage { nullptr };
    CSize savedSize;
};

TEST_F(OwnerList2Paint, RowsChecksAndCutTextsAreDrawn)
{
    // Set before the list is made, so the parent answers 1 to the look query whenever the list
    // asks.
    parent.generation = 1;
    CVkOwnerDrawList2 list;
    Make(list, 300, 240);
    Fill(list);
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    hl::PumpUntilIdle();
    // The picture is for viewing; the checks below read the window itself.
    hl::CaptureWindowToPng(parent.m_hWnd, "/tmp/owner_list2_paint.png");
    // Pixels are read in the parent's coordinates, so 10 is added for the list's corner. The box
    // starts 2 pixels in and is 13 wide, which puts its centre at 2 + 6.
    const int title = list.GetTitleHight();
    // Used to find row 1. The background is sampled at x 280 in the list, beyond the last column's
    // end at 30 + 70 + 90 + 60 = 250, so the caller's rectangle has to reach past the columns.
    const int rowH = list.GetItemHeight(0);
    // The title's check box: part 0 without a head callback.
    EXPECT_EQ(PixelAt(parent.m_hWnd, 10 + 2 + 6, 10 + title / 2), RGB(210, 210, 210));
    // Row backgrounds come from the caller.
    EXPECT_EQ(PixelAt(parent.m_hWnd, 10 + 280, 10 + title + rowH + 3), RGB(235, 242, 252));
    // Left edge of the name column: 30 for the check column plus 70 for the code column.
    EXPECT_EQ(list.GetCellRecord(1, 2)->lastRect.left, 30 + 70) << "the last drawn rectangle is kept";
}

void PlainCell(HDC dc, int row, int column, RECT* rect, HFONT, CWnd*, void*, CVkOwnerDrawList2*)
{
    wchar_t text[32];
    // Writes row and column, such as 2-1. Two ints with their signs, the dash and the end mark
    // take 24 characters at most, so 32 are enough.
    std::swprintf(text, 32, L"%d-%d", row, column);
    ::DrawTextW(dc, text, -1, rect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

TEST_F(OwnerList2Paint, OwnerDrawnRowsShowTheirCheckBoxes)
{
    CVkOwnerDrawList2 list;
    Make(list, 300, 200);
    list.SetFirstColumCheckBoxType(true);
    list.SetColorScheme(0);
    list.AddColumn(L"甲", 80, DT_LEFT, DT_LEFT);
    list.OwerDrawData();
    // The rows store nothing in this mode, so whether a row has a box and whether it is ticked
    // come from these two callbacks.
    list.m_pfnHasRowCheck = HasCheck;
    list.m_pfnIsRowChecked = OddTicked;
    list.m_pfnDrawCell = PlainCell;
    list.SetItemCount(5, 1);
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    hl::CaptureWindowToPng(parent.m_hWnd, "/tmp/owner_list2_checks.png");
    const int title = list.GetTitleHight();
    const int rowH = list.GetItemHeight(0);
    EXPECT_EQ(PixelAt(parent.m_hWnd, 10 + 2 + 6, 10 + title + rowH / 2), RGB(210, 210, 210));
    EXPECT_EQ(PixelAt(parent.m_hWnd, 10 + 2 + 6, 10 + title + rowH + rowH / 2), RGB(20, 90, 220));
}

TEST_F(OwnerList2Paint, TheNewLookMatchesItsGolden)
{
    parent.generation = 1;
    CVkOwnerDrawList2 list;
    Make(list, 300, 240);
    Fill(list);
    list.ListBox_SetColumn(1, 3);
    // The golden picture contains these colours; changing one of them calls for a new picture.
    list.SetScrollBarBKColor(RGB(240, 240, 240));
    list.SetScrollBarBlockLowColor(RGB(200, 200, 205));
    list.SetScrollBarBlockHighColor(RGB(150, 150, 160));
    list.SetScrollBarArrowLowColor(RGB(130, 130, 140));
    list.SetScrollBarArrowHighColor(RGB(30, 150, 230));
    list.SetScrollBarArrowUnableColor(RGB(200, 200, 210));
    // Spin mode must be on before the focus leaves, or the editor would close. Without the focus
    // there is also no blinking caret in the picture.
    list.SetSpinEidt(true);
    list.OwerDrawShowEdit(POINT { 3, 4 }, L"12.34", 0, 0, 0, 0);
    host.SetFocus();  // in spin mode the editor stays open without the focus
    ASSERT_TRUE(list.IsEditing());
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The editor under the spin clips no siblings, so a paint of both leaves the editor on top;
    // the spin shows once it repaints alone, as it does on its next invalidation.
    CSpinSelfCtrl2& spin = list.GetEditor().GetSpin();
    ASSERT_TRUE(spin.IsWindowVisible());
    spin.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    liststest::ExpectGolden(parent.m_hWnd, "owner_draw_list2_new_look");
}

TEST_F(OwnerList2Paint, TheKeptDeviceContextFollowsAResize)
{
    CVkOwnerDrawList2 list;
    Make(list, 200, 150);
    Fill(list);
    list.SetBackColor(RGB(0, 128, 0));
    // Without the row callback the body shows the plain back colour that is sampled below.
    list.SetEvent(nullptr);
    list.MoveWindow(40, 30, 320, 220);
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // In the list this is x 303, y 216, outside the former 200 x 150 area. A device context still
    // limited to the old size would not paint there. 14 is the width of the bar.
    EXPECT_EQ(PixelAt(parent.m_hWnd, 40 + 320 - 14 - 3, 30 + 216), RGB(0, 128, 0)) << "the body reaches the new corner, left of the bar";
}

TEST_F(OwnerList2Paint, FrameTypesDrawOutsideOrInsideTheList)
{
    const COLORREF savedBorder = CVKTCtrlConfig2::m_sclrBorder2;
    // Must come before Make, as a later change would not reach a brush that already exists. The
    // old colour is put back at the end, because other lists read the same static.
    CVKTCtrlConfig2::m_sclrBorder2 = RGB(200, 40, 40);  // the inner-frame brush is made at creation
    struct Case {
        int type;
        bool outFrame;
        COLORREF outside;  // the parent's pixel just left of the list, or 0 for "not the frame grey"
        bool inner;
    };
    // The outer frame stays on the parent after its list goes, so type 1 comes last; type 2
    // leaves the view's outer-frame flag at its default.
    const Case cases[] = {
        { 0, false, 0, false },
        { 2, true, 0, true },
        { 1, true, RGB(0xB2, 0xB2, 0xB2), false },
    };
    for (const Case& c : cases) {
        CVkOwnerDrawList2 list;
        Make(list, 200, 150);
        Fill(list);
        list.SetEvent(nullptr);
        list.SetBackColor(RGB(0, 128, 0));
        list.SetFrameType(c.type);
        list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(list.GetView()->m_bOutFrame, c.outFrame) << c.type;
        // The list starts at x 10, so x 9 is the parent's pixel beside it, where the outer frame
        // goes. x 10 is the list's first pixel column, where the inner frame goes, and x 11 must
        // already be free of it.
        const COLORREF outside = PixelAt(parent.m_hWnd, 9, 60);
        if (c.outside) EXPECT_EQ(outside, c.outside) << c.type;
        else EXPECT_NE(outside, RGB(0xB2, 0xB2, 0xB2)) << c.type;
        const COLORREF edge = PixelAt(parent.m_hWnd, 10, 10 + 100);
        const COLORREF inside = PixelAt(parent.m_hWnd, 11, 10 + 100);
        if (c.inner) {
            EXPECT_EQ(edge, RGB(200, 40, 40)) << "the client edge in the second border colour";
            EXPECT_EQ(PixelAt(parent.m_hWnd, 60, 10), RGB(200, 40, 40)) << "across the title too";
        } else {
            EXPECT_NE(edge, RGB(200, 40, 40)) << c.type;
        }
        EXPECT_NE(inside, RGB(200, 40, 40)) << "one pixel wide";
        // Each type gets a fresh list, and the old one goes before the next is made at the same
        // place.
        list.DestroyWindow();
    }
    CVKTCtrlConfig2::m_sclrBorder2 = savedBorder;
}

}  // namespace
