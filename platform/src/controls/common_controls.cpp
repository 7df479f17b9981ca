// Notification and drawing helpers the list, tree, toolbar and date controls share.
#include <algorithm>

#include "common_controls_internal.h"

namespace platform::controls {

// Turns control events into WM_NOTIFY messages and provides small text, image-size and wheel
// helpers. SendPlainNotify and SendCustomDraw go through SendNotify to SendNotifyTo, which fills
// the header and hands back the receiver's answer. The record stays the caller's, so whatever the
// receiver writes into it can be read after the call.
LRESULT SendNotify(HWND control, UINT code, NMHDR* header) { return SendNotifyTo(GetParent(control), control, code, header); }

LRESULT SendNotifyTo(HWND target, HWND control, UINT code, NMHDR* header)
{
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header->code = code;
    if (!target) return 0;
    // The receiver casts this pointer back to the full record, so the NMHDR must be the record's
    // first member.
    return SendMessageW(target, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

LRESULT SendPlainNotify(HWND control, UINT code)
{
    NMHDR header;
    return SendNotify(control, code, &header);
}

LRESULT SendCustomDraw(HWND control, NMCUSTOMDRAW* record, DWORD stage)
{
    record->dwDrawStage = stage;
    return SendNotify(control, NM_CUSTOMDRAW, &record->hdr);
}

void DrawCellText(HDC dc, std::wstring_view text, RECT r, UINT format)
{
    if (text.empty() || r.right <= r.left) return;
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format);
}

int TextWidth(HDC dc, std::wstring_view text)
{
    SIZE size {};
    if (!text.empty()) GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::wstring_view ShownText(const std::wstring& text)
{
    constexpr size_t kShownChars = 259;
    return std::wstring_view(text).substr(0, kShownChars);
}

void CopyText(const std::wstring& text, LPWSTR out, int max)
{
    if (!out || max <= 0) return;
    // `max` counts the terminator: with max 5, "abcdefg" becomes "abcd" and a null.
    const size_t n = std::min(text.size(), static_cast<size_t>(max - 1));
    std::copy_n(text.data(), n, out);
    out[n] = L'\0';
}

SIZE ImageListSize(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    if (!list || !ImageList_GetIconSize(list, &cx, &cy)) return SIZE {};
    return SIZE { cx, cy };
}

int WheelRows(WPARAM wp)
{
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Multiplying before dividing keeps part notches: at 3 lines, a delta of 120 gives -3 rows and
    // a delta of 40 still gives -1.
    return -GET_WHEEL_DELTA_WPARAM(wp) * static_cast<int>(lines) / WHEEL_DELTA;
}

}  // namespace platform::controls
