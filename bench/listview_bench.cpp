// Paging through a 10,000-row, 8-column report list with full repaints on a 1920 x 1080
// headless screen, against drawing the same visible cells with DrawTextW on a memory DC.
// The list's page should cost at most 1.5 times the plain drawing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/commctrl.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRows = 10'000;
constexpr int kColumns = 8;
constexpr int kColumnWidth = 230;
constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

std::wstring CellText(int row, int column)
{
    switch (column) {
    case 0: return std::to_wstring(600000 + row) + L".SH";
    case 1: return L"证券" + std::to_wstring(row % 977);
    default: return std::to_wstring((row * 37 + column * 101) % 10000) + L"." + std::to_wstring((row + column) % 100);
    }
}

struct Fixture {
    HWND frame;
    HWND list;
    int rowHeight { 0 };
    int headerHeight { 0 };
};

Fixture& Shared()
{
    static Fixture f = [] {
        Fixture made;
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"ListBenchFrame";
        RegisterClassExW(&wc);
        made.frame = CreateWindowExW(0, L"ListBenchFrame", L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), HMENU(),
                                     HINSTANCE(), nullptr);
        made.list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, kWidth, kHeight, made.frame,
                                    HMENU(1u), HINSTANCE(), nullptr);
        for (int c = 0; c < kColumns; ++c) {
            LVCOLUMNW column;
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            std::wstring title = L"列" + std::to_wstring(c);
            column.pszText = title.data();
            column.cx = kColumnWidth;
            column.fmt = c < 2 ? LVCFMT_LEFT : LVCFMT_RIGHT;
            SendMessageW(made.list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        }
        SendMessageW(made.list, LVM_SETITEMCOUNT, kRows, 0);
        for (int r = 0; r < kRows; ++r) {
            std::wstring text = CellText(r, 0);
            LVITEMW item;
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.pszText = text.data();
            SendMessageW(made.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            for (int c = 1; c < kColumns; ++c) {
                std::wstring sub = CellText(r, c);
                LVITEMW cell;
                cell.iSubItem = c;
                cell.pszText = sub.data();
                SendMessageW(made.list, LVM_SETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&cell));
            }
        }
        RECT first {}, second {};
        first.left = second.left = LVIR_BOUNDS;
        SendMessageW(made.list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        SendMessageW(made.list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
        made.rowHeight = second.top - first.top;
        made.headerHeight = first.top;
        UpdateWindow(made.frame);
        return made;
    }();
    return f;
}

void BM_ListViewPage(benchmark::State& state)
{
    Fixture& f = Shared();
    SendMessageW(f.list, WM_VSCROLL, SB_TOP, 0);
    const auto page = static_cast<int>(SendMessageW(f.list, LVM_GETCOUNTPERPAGE, 0, 0));
    for (auto _ : state) {
        if (SendMessageW(f.list, LVM_GETTOPINDEX, 0, 0) + 2 * page >= kRows) SendMessageW(f.list, WM_VSCROLL, SB_TOP, 0);
        else SendMessageW(f.list, WM_VSCROLL, SB_PAGEDOWN, 0);
        InvalidateRect(f.list, nullptr, TRUE);
        UpdateWindow(f.list);
    }
    state.counters["rows_per_page"] = page;
}
BENCHMARK(BM_ListViewPage)->Unit(benchmark::kMillisecond);

// The same visible cells drawn directly: background, then each cell's text in its column.
void BM_DrawTextSameCells(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto page = static_cast<int>(SendMessageW(f.list, LVM_GETCOUNTPERPAGE, 0, 0));
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(HWND(), screen);
    SelectObject(dc, bitmap);
    SelectObject(dc, HGDIOBJ(static_cast<std::uint32_t>(SendMessageW(f.list, WM_GETFONT, 0, 0))));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    int top = 0;
    for (auto _ : state) {
        top = top + 2 * page >= kRows ? 0 : top + page;
        RECT all { 0, 0, kWidth, kHeight };
        FillRect(dc, &all, white);
        for (int r = top; r < top + page + 1 && r < kRows; ++r) {
            const int y = f.headerHeight + (r - top) * f.rowHeight;
            for (int c = 0; c < kColumns; ++c) {
                const std::wstring text = CellText(r, c);
                RECT cell { c * kColumnWidth + 6, y, (c + 1) * kColumnWidth - 6, y + f.rowHeight };
                DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell, kFormat | (c < 2 ? DT_LEFT : DT_RIGHT));
            }
        }
    }
    DeleteObject(white);
    DeleteDC(dc);
    DeleteObject(bitmap);
}
BENCHMARK(BM_DrawTextSameCells)->Unit(benchmark::kMillisecond);

}  // namespace
