#include "combopanel/dock/HintText.h"

#include <algorithm>

#include "platform/winuser.h"

namespace vktframe {

HFONT CreateHintFont()
{
    LOGFONTW font {};
    font.lfHeight = 15;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(font.lfFaceName, L"Arial");
    return ::CreateFontIndirectW(&font);
}

RECT HintBox(HDC dc, const RECT& area, const std::wstring& text)
{
    SIZE glyph {};
    ::GetTextExtentPoint32W(dc, L"点", 1, &glyph);
    SIZE whole {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &whole);
    const int areaWidth = area.right - area.left;
    const int width = areaWidth > 100 ? 64 : areaWidth - 36;
    const int perLine = std::max(1, glyph.cx > 0 ? width / glyph.cx : 1);
    const int lines = glyph.cx > 0 ? whole.cx / (glyph.cx * perLine) + 1 : 1;
    RECT box { area.left + 8, area.top + 8, area.left + 8 + width, 0 };
    box.bottom = box.top + 8 + lines * glyph.cy;
    return box;
}

void DrawHint(HDC dc, const RECT& area, const std::wstring& text, COLORREF textColour, COLORREF outlineColour)
{
    const HFONT font = CreateHintFont();
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, textColour);
    RECT box = HintBox(dc, area, text);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_EDITCONTROL | DT_NOPREFIX | DT_WORDBREAK);
    RECT outline { box.left - 2, box.top - 2, box.right + 2, box.bottom + 2 };
    const HBRUSH brush = ::CreateSolidBrush(outlineColour);
    ::FrameRect(dc, &outline, brush);
    ::DeleteObject(brush);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
}

}  // namespace vktframe
