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
    HBITMAP strip = CreateCompatibleBitmap(dc, 9 * 12, 12);
    HGDIOBJ old = SelectObject(memory, strip);
    for (int i = 0; i < 9; ++i) {
        const COLORREF colour = i == 4 ? RGB(0, 160, 0) : i == 5 ? RGB(200, 0, 0) : RGB(128, 128, 128);
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT r { i * 12 + 1, 1, i * 12 + 11, 11 };
        FillRect(memory, &r, brush);
        DeleteObject(brush);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    return strip;
}

int g_cellCalls = 0;
int g_maxCellColumn = -1;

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

class OwnerListTest : public testing::Test {
protected:
    OwnerListTest()
    {
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 320, 300,
                      HWND(), HMENU());
    }
    ~OwnerListTest() override
    {
        list.reset();
        host.DestroyWindow();
    }
    void Make(bool checkColumn = false)
    {
        list = std::make_unique<CVkOwnerDrawList>();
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
    list->AddColumn(name, 80, DT_CENTER, DT_LEFT);
    EXPECT_EQ(list->GetColumnCount(), 0);
    EXPECT_EQ(list->GetFieldNum(), 0);
    RECT r { 10, 10, 290, 280 };
    ASSERT_TRUE(list->Create(r, &host, 321));
    list->AddColumn(name, 80, DT_CENTER, DT_LEFT);
    ASSERT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->Core()->widths[0], DpiScaleX(30));
    EXPECT_STREQ(list->GetColumnString(0), L"");
    EXPECT_STREQ(list->GetColumnString(1), L"代码");
    EXPECT_EQ(list->GetColumnString(2), nullptr);
    list->AddColumn(name, 60, DT_CENTER, DT_LEFT);
    EXPECT_EQ(list->GetColumnCount(), 3);  // the check-box column only once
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
    EXPECT_EQ(list->InsertItem(L"x"), -1);
    EXPECT_EQ(list->GetItemCount(), 0);
    list->SetItemCount(-5, TRUE);
    EXPECT_EQ(list->GetItemCountS(), 0);
    EXPECT_EQ(list->GetCurSel(), -1);
    list->SetItemCount(4, FALSE);
    list->SetCurSel(2);
    list->SetCurSel(4);  // the row count: no change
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
    EXPECT_EQ(std::wstring(list->GetItemTxt(0, 0)).size(), 255u);
    list->AddColumn(b, 80, 0, 0);
    EXPECT_EQ(list->GetItemTxt(0, 1), nullptr);
    list->SetItemTxt(0, 1, L"grown");
    EXPECT_STREQ(list->GetItemTxt(0, 1), L"grown");
    list->SetItemData(0, 1, 77);
    EXPECT_EQ(list->GetItemData(0, 1), 77u);
    EXPECT_EQ(list->GetItemData(5, 1), 0u);
    EXPECT_EQ(list->InsertItemDraw(L"second", false), 1);
    EXPECT_EQ(list->GetItemCountS(), 1);  // not laid out yet
    list->ManualScrollbar();
    EXPECT_EQ(list->GetItemCountS(), 2);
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
    EXPECT_EQ(list->GetCellFrameColor(), 0xFFFFFFu ^ 0xDCDCDCu);
    const COLORREF before[] = { core.rowBack, core.altRowBack, core.selBack, core.headBack, core.headText, core.rowSplit };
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
    list->SetStartRow(500 * list->GetItemHeight(0));
    g_cellCalls = 0;
    g_maxCellColumn = -1;
    list->Core()->Paint();
    EXPECT_GT(g_cellCalls, 0);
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
    list->ListBox_GetString(0, buffer);
    EXPECT_STREQ(buffer, L"one");
}

TEST_F(OwnerListTest, TheKeptWindowDCFollowsAResize)
{
    Make();
    wchar_t a[] = L"A";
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
    EXPECT_EQ(ctltest::PixelAt(host.m_hWnd, 20 + 30, 30 + y), RGB(0, 0, 200));
}

TEST_F(OwnerListTest, GoldenOwnerDrawnDataList)
{
    HDC screen = ::GetDC(host.m_hWnd);
    HBITMAP strip = MakeCheckStrip(screen);
    ::ReleaseDC(host.m_hWnd, screen);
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
    list.reset();
    DeleteObject(strip);
}

}  // namespace
