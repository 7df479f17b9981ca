#include "dialogs/LockText.h"

namespace zrctrls {

RECT CentredTextRect(const RECT& client, SIZE text, int trailing)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    RECT r {};
    r.left = client.left + (width - trailing - text.cx) / 2;
    r.top = client.top + (height - text.cy) / 2;
    r.right = r.left + text.cx;
    r.bottom = r.top + text.cy;
    return r;
}

SIZE TextExtent(HDC dc, const std::wstring& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void DrawLockText(HDC dc, const std::wstring& text, RECT rect)
{
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace zrctrls
