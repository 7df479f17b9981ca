// Notification and drawing helpers the list, tree, toolbar and date controls share.
#include <algorithm>

#include "common_controls_internal.h"

namespace platform::controls {

LRESULT SendNotify(HWND control, UINT code, NMHDR* header) { return SendNotifyTo(GetParent(control), control, code, header); }

LRESULT SendNotifyTo(HWND target, HWND control, UINT code, NMHDR* header)
{
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header->code = code;
    if (!target) return 0;
    return SendMessageW(target, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

LRESULT SendCustomDraw(HWND control, NMCUSTOMDRAW* record, DWORD stage)
{
    record->dwDrawStage = stage;
    return SendNotify(control, NM_CUSTOMDRAW, &record->hdr);
}

void DrawCellText(HDC dc, const std::wstring& text, RECT r, UINT format)
{
    if (text.empty() || r.right <= r.left) return;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

int TextWidth(HDC dc, const std::wstring& text)
{
    SIZE size {};
    if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace platform::controls
