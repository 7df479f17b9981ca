// The quote windows' controls in the quote theme: a grid's scroll bars (the ground, the thumb
// and the arrows, lit while pressed or hovered, and the arrows that cannot move), the option
// windows' combo boxes (the drop button "更多" of "报价界面", the frame, the three backgrounds
// and texts, the small font or 宋体 of 12 pixels) and their 宋体 font of a given pixel height.
#pragma once

#include <cwchar>

#include "controls/CustomComboBox.h"
#include "controls/CustomGrid.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

inline void ApplyScrollBarColours(CCustomGrid& grid)
{
    const QuoteThemeValues& theme = QuoteTheme;
    grid.SetScrollBarBKColor(theme.background);
    grid.SetScrollBarBlockLowColor(theme.scrollThumb);
    grid.SetScrollBarBlockHighColor(theme.scrollThumbHighlight);
    grid.SetScrollBarArrowLowColor(theme.scrollThumb);
    grid.SetScrollBarArrowHighColor(theme.scrollThumbHighlight);
    grid.SetScrollBarArrowUnableColor(theme.scrollThumbDisabled);
}

inline void ApplyComboLook(CCustomComboBox& combo)
{
    const QuoteThemeValues& theme = QuoteTheme;
    combo.SetBtnImage(reinterpret_cast<Gdiplus::Image*>(GetSkinImage(L"报价界面", L"更多")), 1);
    combo.SetFrameClr(theme.controlBorder);
    combo.SetTextClr(theme.controlText, theme.controlHoverText, theme.controlSelectedText);
    combo.SetBkClr(theme.controlBackground, theme.controlHoverBackground, theme.controlSelectedBackground);
    LOGFONTW font = theme.smallFontDesc;
    if (!font.lfFaceName[0]) std::wcsncpy(font.lfFaceName, L"宋体", LF_FACESIZE - 1);
    if (!font.lfHeight) font.lfHeight = -ScaleY(12);
    combo.SetTextFont(font);
}

// 宋体 of `pixels` at 96 DPI, scaled, of normal weight.
inline HFONT CreateSongFont(int pixels)
{
    LOGFONTW font {};
    font.lfHeight = ScaleY(pixels);
    font.lfWeight = FW_NORMAL;
    std::wcsncpy(font.lfFaceName, L"宋体", LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&font);
}

}  // namespace zrfunc
