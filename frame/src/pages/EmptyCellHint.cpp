// The hint an empty cell shows: where to right-click to give the cell its content.
#include <algorithm>
#include <cwchar>
#include <string>

#include "frame/pages/DlgDesktop.h"
#include "frame/theme/FrameTheme.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

constexpr wchar_t HintText[] = L"点击鼠标右键，在弹出的菜单中指定窗口内容。";
constexpr int HintFontHeight = 15;

}  // namespace

RECT EmptyCellHintBox(const RECT& rect, int textWidth, int w, int h)
{
    const int width = rect.right - rect.left;
    const int k = width > 200 ? 164 : width - 36;
    // A font that measures "点" as 0 pixels would divide by zero.
    const int charWidth = std::max(w, 1);
    const int perLine = std::max(k / charWidth, 1);
    const int lines = textWidth / std::max(charWidth * perLine, 1) + 1;
    return { rect.left + 8, rect.top + 8, rect.left + 8 + k, rect.top + 16 + lines * h };
}

void DrawEmptyCellHint(HWND window, const RECT& rect)
{
    if (!::IsWindow(window)) return;
    const HDC dc = ::GetDC(window);
    if (!dc) return;
    const HBRUSH background = ::CreateSolidBrush(GetFrameColor(FrameColor::Background));
    ::FillRect(dc, &rect, background);
    ::DeleteObject(background);

    LOGFONTW logFont {};
    logFont.lfHeight = static_cast<LONG>(HintFontHeight * (::GetDeviceCaps(dc, LOGPIXELSX) / 96.0));
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(logFont.lfFaceName, L"Arial", LF_FACESIZE - 1);
    const HFONT font = ::CreateFontIndirectW(&logFont);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    const COLORREF textColour = GetFrameColor(FrameColor::Text);
    ::SetTextColor(dc, textColour);

    const int length = static_cast<int>(std::wcslen(HintText));
    SIZE text {}, one {};
    ::GetTextExtentPoint32W(dc, HintText, length, &text);
    ::GetTextExtentPoint32W(dc, L"点", 1, &one);
    RECT box = EmptyCellHintBox(rect, text.cx, one.cx, one.cy);
    ::DrawTextW(dc, HintText, length, &box, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    RECT frame { box.left - 2, box.top - 2, box.right + 2, box.bottom + 2 };
    const HBRUSH frameBrush = ::CreateSolidBrush(textColour);
    ::FrameRect(dc, &frame, frameBrush);
    ::DeleteObject(frameBrush);

    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::ReleaseDC(window, dc);
}
