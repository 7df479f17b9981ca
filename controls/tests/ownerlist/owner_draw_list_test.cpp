// The owner-drawn report list: its columns, rows and modes, the check-box column, the drop
// list, the kept window DC across a resize, and one golden picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../input_fixture.h"
#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VkOwnerDrawList.h"
#include "lists/OwnerDrawListCore.h"
#include "platform/afx/afxwin.h"

namespace {

namespace hl = platform::headless;

// A nine-image strip: image 4 green (unchecked), image 5 red (checked), the others grey.
HBITMAP MakeCheckStrip(HDC dc)
{
    HDC memory = CreateCompatibleDC(dc);
    // Made from the window's DC, not from the memory DC: a new memory DC holds a monochrome
    // bitmap, and a bitmap compatible with it would lose the colours.
    HBITMAP strip = CreateCompatibleBitmap(dc, 9 * 12, 12);
    HGDIOBJ old = SelectObject(memory, strip);
    for (int i = 0; i < 9; ++i) {
        const COLORREF colour = i == 4 ? RGB(0, 160, 0) : i == 5 ? RGB(200, 0, 0) : RGB(128, 128, 128);
        HBRUSH brush = CreateSolidBrush(colour);
        // Each image is 12 pixels wide with a margin of one: image 4 fills x 49 up to but not
        // including 59.
        const RECT r { i * 12 + 1, 1, i * 12 + 11, 11 };
        FillRect(memory, &r, brush);
        DeleteObject(brush);
    }
    // The strip must be out of the DC before the DC is deleted. It then belongs to the caller, who
    // deletes it.
    SelectObject(memory, old);
    DeleteDC(memory);
    return strip;
}

int g_cellCalls = 0;
// Highest column number handed to the cell callback since the last reset; -1 means that no cell
// was drawn.
int g_maxCellColumn = -1;

// Writes the row and column it was given into the cell, such as R2C1, so a picture shows which
// numbers the list passed. It also feeds the two counters and puts the DC's old font back.
void DrawNumberCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd*, void*, CVkOwnerDrawList*)
{
    ++g_cellCalls;
    g_maxCellColumn = std::max(g_maxCellColumn, column);
    const std::wstring text = L"R" + std::to_wstring(row) + L"C" + std::to_wstring(column);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, 0x070707);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), rect, DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, old);
}

void DrawSumFoot(HDC dc, UINT, RECT& rect, const OwnerDrawColumn*, UINT, CWnd*)
{
    SetTextColor(dc, 0x0000C0);
    RECT r = rect;
    DrawTextW(dc, L"Σ", 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Keeps a host popup for the list under test. Make creates a list of 280 by 270 pixels at (10, 10)
// in it without columns or rows; tests that need another order of calls or another size create
// their own.
class OwnerListTest : public testing::Test {
protected:
    OwnerListTest()
    {
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 320, 300,
                      HWND(), HMENU());
    }
    ~OwnerListTest() override
    {
        // The child list is destroyed while its host window still exists.
        list.reset();
        host.DestroyWindow();
    }
    void Make(bool checkColumn = false)
    {
        list = std::make_unique<CVkOwnerDrawList>();
        // Chosen before the first column is added, because the check-box column is put in together
        // with that one.
        if (checkColumn) list->SetFirstColumCheckBoxType(true);
        RECT r { 10, 10, 290, 280 };
        ASSERT_TRUE(list->Create(r, &host, 321));
        list->ShowWindow(SW_SHOW);
    }

    CWnd host;
    std::unique_ptr<CVkOwnerDrawList> list;
};

TEST_F(OwnerListTest, ColumnsNeedTheWindowAndTheCheckBoxColumnComesFirst)
{
    list = std::make_unique<CVkOwnerDrawList>();
    list->SetFirstColumCheckBoxType(true);
    wchar_t name[] = L"代码";
    // Without a window the call adds nothing, and the column is not remembered for later: after
    // Create it has to be added again.
    list->AddColumn(name, 80, DT_CENTER, DT_LEFT);
    EXPECT_EQ(list->GetColumnCount(), 0);
    EXPECT_EQ(list->GetFieldNum(), 0);
    RECT r { 10, 10, 290, 280 };
    ASSERT_TRUE(list->Create(r, &host, 321));
    list->AddColumn(name, 80, DT_CENTER, DT_LEFT);
    // One AddColumn gives two columns: the check-box column at index 0, with an empty title, and
    // the named one at index 1.
    ASSERT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->Core()->widths[0], DpiScaleX(30));
    EXPECT_STREQ(list->GetColumnString(0), L"");
    EXPECT_STREQ(list->GetColumnString(1), L"代码");
    EXPECT_EQ(list->GetColumnString(2), nullptr);
    list->AddColumn(name, 60, DT_CENTER, DT_LEFT);
    EXPECT_EQ(list->GetColumnCount(), 3);  // the check-box column only once
    // The result packs two x positions: the left edge of column 1 in the low word and the right
    // edge of column 2 in the high word. Unscaled that is 30 and 30 + 80 + 60 = 170.
    const DWORD span = list->GetFieldWidht(1, 2);
    EXPECT_EQ(LOWORD(span), DpiScaleX(30));
    EXPECT_EQ(HIWORD(span), DpiScaleX(30) + 140);
}

TEST_F(OwnerListTest, OwnerDrawnDataModeRefusesStoredRowsAndClampsTheCount)
{
    Make();
    wchar_t name[] = L"A";
    list->AddColumn(name, 80, 0, 0);
    list->OwerDrawData();
    // In this mode rows exist only as a count, so storing one is refused with -1.
    EXPECT_EQ(list->InsertItem(L"x"), -1);
    EXPECT_EQ(list->GetItemCount(), 0);
    list->SetItemCount(-5, TRUE);
    EXPECT_EQ(list->GetItemCountS(), 0);
    EXPECT_EQ(list->GetCurSel(), -1);
    list->SetItemCount(4, FALSE);
    list->SetCurSel(2);
    list->SetCurSel(4);  // the row count: no change
    // Four rows allow 0 to 3. Both 4 and -1 are ignored, so SetCurSel(-1) does not clear a
    // selection.
    list->SetCurSel(-1);
    EXPECT_EQ(list->GetCurSel(), 2);
}

TEST_F(OwnerListTest, StoredRowsGrowToLaterColumnsAndCutLongTexts)
{
    Make();
    wchar_t a[] = L"A", b[] = L"B";
    EXPECT_EQ(list->InsertItem(L"none yet"), -1);  // no columns
    list->AddColumn(a, 80, 0, 0);
    const std::wstring longText(300, L'x');
    EXPECT_EQ(list->InsertItem(longText.c_str()), 0);
    // A stored text keeps at most 255 characters; the other 45 of the 300 are cut.
    EXPECT_EQ(std::wstring(list->GetItemTxt(0, 0)).size(), 255u);
    list->AddColumn(b, 80, 0, 0);
    // The row was stored when there was one column, so it has no text for the new one: null, not
    // an empty string. SetItemTxt makes the room.
    EXPECT_EQ(list->GetItemTxt(0, 1), nullptr);
    list->SetItemTxt(0, 1, L"grown");
    EXPECT_STREQ(list->GetItemTxt(0, 1), L"grown");
    list->SetItemData(0, 1, 77);
    EXPECT_EQ(list->GetItemData(0, 1), 77u);
    EXPECT_EQ(list->GetItemData(5, 1), 0u);
    // With false the row is stored and gets its index at once, but the count that GetItemCountS
    // gives stays behind until ManualScrollbar lays the rows out again.
    EXPECT_EQ(list->InsertItemDraw(L"second", false), 1);
    EXPECT_EQ(list->GetItemCountS(), 1);  // not laid out yet
    list->ManualScrollbar();
    EXPECT_EQ(list->GetItemCountS(), 2);
    // The later row moves down to index 0, and here the count follows without another call.
    list->RemoveAt(0);
    EXPECT_STREQ(list->GetItemTxt(0, 0), L"second");
    EXPECT_EQ(list->GetItemCountS(), 1);
}

TEST_F(OwnerListTest, ColourSchemesOutsideTheTableChangeNothing)
{
    Make();
    list->SetColorScheme(100);
    OwnerDrawListCore& core = *list->Core();
    EXPECT_EQ(core.selBack, 0xC8C8C8u);
    // The frame colour is the inverse of 0xDCDCDC, that is 0x232323.
    EXPECT_EQ(list->GetCellFrameColor(), 0xFFFFFFu ^ 0xDCDCDCu);
    const COLORREF before[] = { core.rowBack, core.altRowBack, core.selBack, core.headBack, core.headText, core.rowSplit };
    // Scheme 7 does not exist, so the six colours set by scheme 100 must come through unchanged.
    list->SetColorScheme(7);
    const COLORREF after[] = { core.rowBack, core.altRowBack, core.selBack, core.headBack, core.headText, core.rowSplit };
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
}

TEST_F(OwnerListTest, ACheckBoxCellFarPastTheBitsDrawnFirstGrowsThemSafely)
{
    Make(true);
    wchar_t a[] = L"A";
    list->AddColumn(a, 80, 0, 0);
    list->OwerDrawData();
    list->m_pfnDrawCell = DrawNumberCell;
    list->SetItemCount(1000, FALSE);
    // The start is given in pixels, so 500 row heights bring row 500 to the top. The first paint
    // asked for here therefore needs check bits far beyond the first rows.
    list->SetStartRow(500 * list->GetItemHeight(0));
    g_cellCalls = 0;
    g_maxCellColumn = -1;
    // Painting directly runs the cell callback inside this call, so the counters can be read right
    // after it without pumping messages.
    list->Core()->Paint();
    EXPECT_GT(g_cellCalls, 0);
    // The single data column is column 1 of the list but reaches the callback as 0.
    EXPECT_EQ(g_maxCellColumn, 0);  // data columns counted without the check-box column
    EXPECT_FALSE(list->IsRowChecked(500));
}

TEST_F(OwnerListTest, DropListSelectsThroughTheCurrentSelection)
{
    Make();
    wchar_t a[] = L"A";
    list->AddColumn(a, 80, 0, 0);
    list->ListBox_AddString(L"one", 11);
    list->ListBox_AddString(L"two", 22);
    list->ListBox_SetSelectedItem(1);
    EXPECT_EQ(list->ListBox_GetSelectedItem(), 1);
    EXPECT_EQ(list->ListBox_GetItemData(1), 22u);
    wchar_t buffer[16] {};
    // Reading entry 0 while entry 1 is selected shows that the text comes from the index and not
    // from the selection.
    list->ListBox_GetString(0, buffer);
    EXPECT_STREQ(buffer, L"one");
}

TEST_F(OwnerListTest, APickInTheDropListGoesToTheParentAndHidesTheDropList)
{
    // Keeps both parameters of each WM_COMMAND, since the test checks who sent it as well as what
    // it says.
    class Recorder : public CWnd {
    public:
        std::vector<std::pair<WPARAM, LPARAM>> commands;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_COMMAND) commands.emplace_back(wParam, lParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } parent;
    parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE, 50, 50, 320, 300, HWND(), HMENU());
    CVkOwnerDrawList picked;
    RECT place { 10, 10, 290, 280 };
    ASSERT_TRUE(picked.Create(place, &parent, 321));
    picked.ShowWindow(SW_SHOW);
    // The drop list shares its id with the vertical bar: found by its class.
    HWND dropList {};
    // Walks the list's direct children and stops at the first one of class ListBox.
    for (HWND child = ::GetWindow(picked.m_hWnd, GW_CHILD); child && !dropList; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] {};
        ::GetClassNameW(child, name, 32);
        if (std::wstring(name) == L"ListBox") dropList = child;
    }
    ASSERT_TRUE(dropList);
    EXPECT_EQ(::GetDlgCtrlID(dropList), 9005);
    ::ShowWindow(dropList, SW_SHOW);
    // Two near misses: the drop list's id with another notification, then the right notification
    // from another id. Neither may reach the parent or hide the drop list.
    picked.SendMessage(WM_COMMAND, MAKEWPARAM(9005, LBN_DBLCLK), 0);
    picked.SendMessage(WM_COMMAND, MAKEWPARAM(9004, LBN_SELCHANGE), 0);
    hl::PumpUntilIdle();
    EXPECT_TRUE(parent.commands.empty()) << "only a change of selection in the drop list counts";
    EXPECT_TRUE(::IsWindowVisible(dropList));
    picked.SendMessage(WM_COMMAND, MAKEWPARAM(9005, LBN_SELCHANGE), 0);
    hl::PumpUntilIdle();
    ASSERT_EQ(parent.commands.size(), 1u);
    // The list speaks in its own name: its id 321 in the low word, 1, the value of LBN_SELCHANGE,
    // in the high word, and its own window instead of the drop list's in lParam.
    EXPECT_EQ(parent.commands[0].first, static_cast<WPARAM>(MAKEWPARAM(321, 1)));
    EXPECT_EQ(parent.commands[0].second, static_cast<LPARAM>(picked.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(dropList));
    // These windows are not the fixture's, so the test destroys them itself, child before parent.
    picked.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(OwnerListTest, TheKeptWindowDCFollowsAResize)
{
    Make();
    wchar_t a[] = L"A";
    // Wider than the list before and after the resize, so the selected row's colour reaches the
    // sampled point.
    list->AddColumn(a, 400, 0, 0);
    list->SetColorScheme(100);
    list->SetSelColor(RGB(0, 0, 200));
    list->OwerDrawData();
    list->SetItemCount(3, TRUE);
    list->SetCurSel(0);
    list->MoveWindow(20, 30, 200, 150);
    list->Invalidate(TRUE);
    hl::PumpUntilIdle();
    const int y = list->GetTitleHight() + 5;
    // Sampled in the host's coordinates: 30 pixels into the list at its new place (20, 30), and
    // five below the title in row 0. A DC still tied to the old place would paint elsewhere.
    EXPECT_EQ(ctltest::PixelAt(host.m_hWnd, 20 + 30, 30 + y), RGB(0, 0, 200));
}

// The title row's dark pixels: the x of the rightmost one, or -1.
int LastDarkX(HWND window, int top, int bottom, int width)
{
    const platform::PixelBuffer shot = hl::CaptureWindow(window);
    int last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = shot.at(x, y);
            // Dark means that the three channels add up to less than 300: a grey of 0x60 gives 288
            // and counts, 0x70 gives 336 and does not.
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) last = std::max(last, x);
        }
    return last;
}

// Measures the text with the given font in a screen DC, so a test can work out where drawn text
// has to end. The old font goes back before the DC is released.
int TextWidth(HFONT font, const std::wstring& text)
{
    HDC screen = ::GetDC(HWND());
    HGDIOBJ old = ::SelectObject(screen, font);
    SIZE size {};
    ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(screen, old);
    ::ReleaseDC(HWND(), screen);
    return size.cx;
}

TEST_F(OwnerListTest, ALongTitleIsCutTo63Characters)
{
    // The host grows so that the column of 860 pixels fits and the whole title could be seen if it
    // were drawn.
    host.MoveWindow(50, 50, 900, 300);
    list = std::make_unique<CVkOwnerDrawList>();
    RECT r { 0, 0, 880, 200 };
    ASSERT_TRUE(list->Create(r, &host, 321));
    list->ShowWindow(SW_SHOW);
    list->SetFont(L"Arial", -12, FW_NORMAL, L"Arial", -12, FW_NORMAL);
    std::wstring title(63, L'x');
    title += L"WWWWWWW";  // 70 characters: the capitals must not show
    list->AddColumn(title.data(), 860, DT_LEFT | DT_VCENTER | DT_SINGLELINE, 0);
    list->OwerDrawData();
    list->Invalidate(TRUE);
    hl::PumpUntilIdle();
    // The title starts three pixels in from the left. Had one of the capitals been drawn, the last
    // dark pixel would lie beyond this point.
    const int kept = 3 + TextWidth(list->Core()->titleFont, std::wstring(63, L'x'));
    const int last = LastDarkX(list->m_hWnd, 0, list->GetTitleHight(), 850);
    EXPECT_LE(last, kept + 1);
    // The lower bound shows that all 63 characters are there; four pixels allow for the blank edge
    // of the last glyph.
    EXPECT_GE(last, kept - 4);
}

TEST_F(OwnerListTest, AStoredTextTooWideForItsCellEndsInDots)
{
    Make();
    list->SetFont(L"Arial", -12, FW_NORMAL, L"Arial", -12, FW_NORMAL);
    wchar_t a[] = L"A";
    list->AddColumn(a, 90, 0, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const std::wstring text = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    ASSERT_EQ(list->InsertItem(text.c_str()), 0);
    list->Invalidate(TRUE);
    hl::PumpUntilIdle();
    const RECT cell = list->GetCellRect({ 0, 0 });
    // The text area without the cell's edges. The pictures are compared only here, so lines along
    // the edges play no part.
    const RECT inner { cell.left + 3, cell.top + 1, cell.right - 3, cell.bottom - 1 };
    // What the cut keeps: (inner width / width of one CJK character - 3) characters and "...".
    const HFONT font = list->Core()->titleFont;
    // Integer division first: with 84 pixels inside, a character 12 wide and no scaling, 84 / 12 -
    // 3 = 4, which gives ABCD and three dots.
    const int keep = (inner.right - inner.left) / TextWidth(font, L"试") - DpiScaleX(3);
    ASSERT_GT(keep, 0);
    const std::wstring want = text.substr(0, static_cast<size_t>(keep)) + L"...";
    const platform::PixelBuffer expected =
        ctltest::TextPicture(cell.right, cell.bottom, RECT { 0, 0, cell.right, cell.bottom }, list->Core()->rowBack, font,
                             want, RECT { cell.left + 3, cell.top, cell.right - 3, cell.bottom },
                             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const platform::PixelBuffer shown = hl::CaptureWindow(list->m_hWnd);
    // The mask drops the top byte, so only the colour is compared.
    for (int y = inner.top; y < inner.bottom; ++y)
        for (int x = inner.left; x < inner.right; ++x)
            ASSERT_EQ(shown.at(x, y) & 0xFFFFFF, expected.at(x, y) & 0xFFFFFF) << x << "," << y;
}

// The frame one pixel outside the list, drawn in the host on every erase, and the white corner
// where bars would meet once rows and columns overflow.
TEST_F(OwnerListTest, TheFrameGoesRoundTheListAndTheCornerFillsWhenBothOverflow)
{
    list = std::make_unique<CVkOwnerDrawList>();
    list->SetOwerdrawScroll();  // no bars of its own over the corner
    RECT r { 10, 10, 290, 280 };
    ASSERT_TRUE(list->Create(r, &host, 321));
    list->ShowWindow(SW_SHOW);
    wchar_t a[] = L"A";
    list->AddColumn(a, 200, 0, 0);
    list->OwerDrawData();
    // The ground must differ from white, or the check for an unfilled corner below could not tell
    // the two cases apart.
    list->SetBackColor(RGB(200, 210, 255));
    list->SetItemCount(5, TRUE);
    hl::PumpUntilIdle();
    list->SendMessage(WM_ERASEBKGND, 0, 0);
    // The list covers x 10 to 289 and y 10 to 279, so these four points lie just outside it, one
    // on each side, and belong to the host's picture.
    for (const POINT p : { POINT { 9, 100 }, POINT { 290, 100 }, POINT { 100, 9 }, POINT { 100, 280 } })
        EXPECT_EQ(ctltest::PixelAt(host.m_hWnd, p.x, p.y), RGB(0xB2, 0xB2, 0xB2)) << p.x << "," << p.y;
    HBRUSH red = ::CreateSolidBrush(RGB(200, 0, 0));
    list->DrawFrame(red);
    ::DeleteObject(red);
    EXPECT_EQ(ctltest::PixelAt(host.m_hWnd, 9, 100), RGB(200, 0, 0));

    // The corner starts one scroll bar's width and height before the end of the 280 by 270 client
    // area; two pixels more put the sample inside it.
    const int cornerX = 280 - ::GetSystemMetrics(SM_CXHSCROLL) + 2;
    const int cornerY = 270 - ::GetSystemMetrics(SM_CXVSCROLL) + 2;
    list->SendMessage(WM_NCPAINT, 1, 0);  // everything fits: nothing filled
    EXPECT_NE(hl::CaptureWindow(list->m_hWnd).at(cornerX, cornerY) & 0xFFFFFF, 0xFFFFFFu);
    // Two columns of 200 exceed the width of 280, and fifty rows exceed the height. Both are
    // needed before the corner is filled.
    list->AddColumn(a, 200, 0, 0);
    list->SetItemCount(50, FALSE);
    list->SendMessage(WM_NCPAINT, 1, 0);
    EXPECT_EQ(hl::CaptureWindow(list->m_hWnd).at(cornerX, cornerY) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(OwnerListTest, GoldenOwnerDrawnDataList)
{
    HDC screen = ::GetDC(host.m_hWnd);
    HBITMAP strip = MakeCheckStrip(screen);
    ::ReleaseDC(host.m_hWnd, screen);
    // A static shared by all lists, so it is set just for the making of this one and cleared again
    // before other tests create theirs.
    CVKTCtrlConfig::m_shCheckBox = strip;
    Make(true);
    CVKTCtrlConfig::m_shCheckBox = nullptr;
    list->SetColorScheme(100);
    wchar_t code[] = L"代码", name[] = L"名称";
    list->AddColumn(code, 90, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
    list->AddColumn(name, 100, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
    list->OwerDrawData();
    list->m_pfnDrawCell = DrawNumberCell;
    list->m_pfnDrawFoot = DrawSumFoot;
    list->SetFootHeight(22);
    list->SetSortFlag(1, 1);
    list->SetItemCount(10, TRUE);
    list->SetCurSel(2);
    list->Invalidate(TRUE);
    ctltest::ExpectGoldenIn(OWNERLIST_GOLDEN_DIR, list->m_hWnd, "owner_draw_list");
    // The list goes before the strip it draws its check boxes from is deleted.
    list.reset();
    DeleteObject(strip);
}

}  // namespace
