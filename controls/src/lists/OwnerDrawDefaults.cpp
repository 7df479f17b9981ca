#include "lists/OwnerDrawDefaults.h"

#include <algorithm>
#include <string>

#include "platform/windows.h"
#include "theme/SharedHelpers.h"

namespace {

constexpr size_t TitleLimit = 63;
constexpr size_t CutTextLimit = 252;

}  // namespace

void MakeListBars(CWnd* list, UINT verticalId, UINT horizontalId, const SCROLLBARCALLBACK& record,
                  std::unique_ptr<CCustomScrollBar>& vertical, std::unique_ptr<CCustomScrollBar>& horizontal)
{
    CCustomScrollBar::RegisterWindowClass();  // the library's start does it too; a list may come first
    vertical = std::make_unique<CCustomScrollBar>(1);
    horizontal = std::make_unique<CCustomScrollBar>(0);
    vertical->Create(L"", WS_CHILD | WS_VISIBLE, RECT {}, list, verticalId);
    horizontal->Create(L"", WS_CHILD | WS_VISIBLE, RECT {}, list, horizontalId);
    for (CCustomScrollBar* bar : { vertical.get(), horizontal.get() }) {
        bar->ShowWindow(SW_HIDE);
        bar->SetCallbackFun(record);
    }
}

void DrawOwnerDrawTitle(HDC dc, const OwnerDrawColumn& column, UINT index, DWORD sortFlag, const RECT& rect,
                        const OwnerDrawArrowRoom& arrow)
{
    RECT r { rect.left + 3, rect.top, rect.right - 3, rect.bottom };
    std::wstring text = column.title;
    if (index == (sortFlag & 0xFFFF)) text += (sortFlag >> 16) ? L"↑" : L"↓";
    if (text.size() > TitleLimit) text.resize(TitleLimit);
    if (column.dropList == 1) {
        const int right = r.right;
        r.right -= arrow.room;
        if (r.right < r.left + arrow.minText) return;
        FillDownTriangle(dc, { r.right + arrow.left, r.top + arrow.top, right - arrow.right, r.bottom - arrow.bottom });
    }
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, column.titleFormat);
}

void DrawOwnerDrawStoredCell(HDC dc, OwnerDrawCell& cell, const RECT& rect, UINT format, int reserve)
{
    if (cell.back < OwnerDrawCell::Unset) {
        RECT inner { rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1 };
        HBRUSH brush = CreateSolidBrush(cell.back);
        FillRect(dc, &inner, brush);
        DeleteObject(brush);
    }
    cell.painted = rect;
    if (cell.text[0] == L'\0') return;
    RECT r { rect.left + 3, rect.top, rect.right - 3, rect.bottom };
    std::wstring text = cell.text;
    SIZE full {}, glyph {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &full);
    GetTextExtentPoint32W(dc, L"试", 2, &glyph);
    if (full.cx > r.right - r.left && glyph.cx > 0) {
        const int n = std::max(0, static_cast<int>((r.right - r.left) / glyph.cx) - reserve);
        text.resize(std::min({ static_cast<size_t>(n), text.size(), CutTextLimit }));
        text += L"...";
    }
    COLORREF previous = 0;
    const bool coloured = cell.textColor < OwnerDrawCell::Unset;
    if (coloured) previous = SetTextColor(dc, cell.textColor);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    if (coloured) SetTextColor(dc, previous);
}

void FrameInParent(HWND window, HBRUSH brush, int grow)
{
    const HWND parent = GetParent(window);
    if (!parent) return;
    RECT bounds;
    GetWindowRect(window, &bounds);
    POINT origin { 0, 0 };
    ClientToScreen(window, &origin);
    ScreenToClient(parent, &origin);
    const RECT frame { origin.x - 1, origin.y - 1, origin.x - 1 + (bounds.right - bounds.left) + grow,
                       origin.y - 1 + (bounds.bottom - bounds.top) + grow };
    HDC dc = GetDC(parent);
    HBRUSH own = brush ? nullptr : CreateSolidBrush(0xB2B2B2);
    FrameRect(dc, &frame, brush ? brush : own);
    if (own) DeleteObject(own);
    ReleaseDC(parent, dc);
}

void FillBarCorner(HWND window, HDC dc, int contentBottom, int columnsWidth)
{
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    if (client.bottom >= contentBottom || columnsWidth <= client.right) return;
    RECT bounds;
    GetWindowRect(window, &bounds);
    const int w = GetSystemMetrics(SM_CXHSCROLL), h = GetSystemMetrics(SM_CXVSCROLL);
    const int right = bounds.right - bounds.left, bottom = bounds.bottom - bounds.top;
    const RECT corner { right - w, bottom - h, right, bottom };
    FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}
