// The first-generation owner-drawn list at 144 DPI (factor 1.5): its default heights, the
// check-box column, the narrowest painted client, the least dragged width, the frame and the
// owner-drawn cell's prefix grow with the screen; the order list view keeps its plain pixels
// and only its fonts grow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "../input_fixture.h"
#include "common/SdkNames.h"
#include "lists/ListViewCore.h"
#include "lists/OwerDrawListView.h"
#include "lists/OwnerDrawListCore.h"
#include "platform/afx/afxwin.h"

namespace {

namespace hl = platform::headless;

// Google Test runs SetUp once before the first test, so the 144 DPI is in place before any window,
// font or list of this program is made.
class HighDpiScreen : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetScreenDpi(144);
    }
};
// Registered during static initialization, ahead of the test run. Google Test takes ownership of
// the object, so nothing here deletes it.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HighDpiScreen);

struct Rects {
    RECT head {};
    RECT cell {};
};
// Overwritten by each call of the recording hooks, so after a paint it holds the rectangles of the
// last cell drawn.
Rects g_rects;

// The 10 returned is the width the prefix took up. The tests expect the cell's own rectangle to
// start that many pixels, plus a gap, after the head's left edge.
int RecordHead(HDC, int, int, RECT* rect, HFONT, CWnd*, void*, CVkOwnerDrawList*)
{
    g_rects.head = *rect;
    return 10;
}
void RecordCell(HDC, int, int, RECT* rect, HFONT, CWnd*, void*, CVkOwnerDrawList*) { g_rects.cell = *rect; }
int RecordViewHead(HDC, int, int, RECT* rect, HFONT, CWnd*, void*, COwerDrawListView*)
{
    g_rects.head = *rect;
    return 10;
}
void RecordViewCell(HDC, int, int, RECT* rect, HFONT, CWnd*, void*, COwerDrawListView*) { g_rects.cell = *rect; }

int g_heads = 0;
void CountHead(HDC, HDC, UINT, RECT&, void*) { ++g_heads; }

class Scaled : public testing::Test {
protected:
    Scaled()
    {
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 400, 320,
                      HWND(), HMENU());
    }
    ~Scaled() override
    {
        // The lists are children of the host, so they are released before its window is destroyed,
        // and the pump then clears messages still queued.
        list.reset();
        view.reset();
        host.DestroyWindow();
        hl::PumpUntilIdle();
    }
    void MakeList(bool checkColumn)
    {
        list = std::make_unique<CVkOwnerDrawList>();
        list->SetFirstColumCheckBoxType(checkColumn);
        RECT r { 10, 10, 290, 280 };
        ASSERT_TRUE(list->Create(r, &host, 321));
        list->ShowWindow(SW_SHOW);
    }

    CWnd host;
    std::unique_ptr<CVkOwnerDrawList> list;
    std::unique_ptr<COwerDrawListView> view;
};

TEST_F(Scaled, HeightsAndTheCheckBoxColumnGrowWithTheScreen)
{
    ASSERT_DOUBLE_EQ(DpiFactorX(), 1.5);
    MakeList(true);
    // 22 x 1.5 = 33, where 22 is the height the order list view below keeps unscaled.
    EXPECT_EQ(list->GetItemHeight(0), 33);
    EXPECT_EQ(list->GetTitleHight(), 33);
    wchar_t name[] = L"代码";
    list->AddColumn(name, 80, DT_CENTER, DT_LEFT);
    // One AddColumn gives two columns because the check boxes take column 0, which is 30 x 1.5 =
    // 45 wide.
    ASSERT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->Core()->widths[0], 45);
}

TEST_F(Scaled, TheNarrowestPaintedClientAndTheLeastDraggedWidthGrow)
{
    HDC screen = ::GetDC(HWND());
    OwnerDrawListCore core(screen, nullptr);
    core.headHook = CountHead;
    core.widths.Add(100);
    core.Resize(29, 100);  // below int(20 x 1.5)
    // The counter is a global, so it is cleared before the paint that must draw no head. At width
    // 30 the limit is reached and the one column's head is counted.
    g_heads = 0;
    core.Paint();
    EXPECT_EQ(g_heads, 0);
    core.Resize(30, 100);
    core.Paint();
    EXPECT_EQ(g_heads, 1);

    core.Resize(300, 100);
    // The column is 100 wide, so x = 100 is its right border. The press selects no row and sets
    // resizing, which the tracking calls below rely on.
    ASSERT_EQ(core.SelectRowAt(100, 5), -1);  // on the border: the resize is armed
    ASSERT_TRUE(core.resizing);
    // The width must be strictly greater than 15: a drag to 15 leaves 100 in place, while 16 is
    // taken.
    core.TrackColumnResize(15, 5, HWND());  // not above int(10 x 1.5)
    EXPECT_EQ(core.widths[0], 100);
    core.TrackColumnResize(16, 5, HWND());
    EXPECT_EQ(core.widths[0], 16);
    core.EndColumnResize();
    ::ReleaseDC(HWND(), screen);
}

TEST_F(Scaled, TheFrameAndTheOwnerDrawnPrefixGrow)
{
    MakeList(false);
    wchar_t name[] = L"A";
    list->AddColumn(name, 200, 0, 0);
    list->OwerDrawData();
    list->m_pfnDrawRowHead = RecordHead;
    list->m_pfnDrawCell = RecordCell;
    list->SetItemCount(1, TRUE);
    hl::PumpUntilIdle();
    list->Core()->Paint();
    const RECT cell = list->GetCellRect({ 0, 0 });
    // The scaled sizes are cut to whole pixels: 2 x 1.5 = 3, 21 x 1.5 = 31.5 becomes 31, and the
    // gap 5 x 1.5 = 7.5 becomes 7. The 10 comes from the hook and isn't scaled.
    EXPECT_EQ(g_rects.head.left, cell.left + 3);
    EXPECT_EQ(g_rects.head.right - g_rects.head.left, 31);
    EXPECT_EQ(g_rects.cell.left, cell.left + 3 + 10 + 7);

    list->SendMessage(WM_ERASEBKGND, 0, 0);
    // One pixel outside on the left and top; the window size plus int(2 x 1.5) across.
    EXPECT_EQ(ctltest::PixelAt(host.m_hWnd, 9, 100), RGB(0xB2, 0xB2, 0xB2));
    // The list starts at x = 10 and is 280 wide. The frame starts at 9 and spans 283 pixels, so
    // its last column is 291.
    EXPECT_EQ(ctltest::PixelAt(host.m_hWnd, 9 + 280 + 3 - 1, 100), RGB(0xB2, 0xB2, 0xB2));
}

TEST_F(Scaled, TheOrderListViewKeepsItsPlainPixelsAndGrowsItsFonts)
{
    view = std::make_unique<COwerDrawListView>();
    RECT r { 10, 10, 310, 250 };
    ASSERT_TRUE(view->Create(r, &host, 77));
    view->ShowWindow(SW_SHOW);
    view->AppendColumn(L"价格", 120);
    view->OwerDrawData();
    view->m_pfnDrawRowHead = RecordViewHead;
    view->m_pfnDrawCell = RecordViewCell;
    view->SetItemCount(3, TRUE);
    EXPECT_EQ(view->FirstRowHeight(), 22);
    EXPECT_EQ(view->Core()->titleHeight, 22);
    LOGFONTW font {};
    ::GetObjectW(view->Core()->titleFont, sizeof font, &font);
    // 12 x 1.5 = 18, while the row and title heights above stay at 22.
    EXPECT_EQ(font.lfHeight, 18);
    view->Core()->Paint();
    // With three rows painted in order, the rectangles left in g_rects belong to the last one, row
    // 2.
    const RECT cell = view->CellRect(0, 2);
    EXPECT_EQ(g_rects.head.left, cell.left + 2);
    EXPECT_EQ(g_rects.head.right - g_rects.head.left, 21);
    EXPECT_EQ(g_rects.cell.left, cell.left + 2 + 10 + 5);
}

}  // namespace
