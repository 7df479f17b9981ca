/*
 * Each reader starts from built-in defaults and lets the theme lookup overwrite them; nothing is
 * cached, so every call looks the names up again.
 */
#include "ticks/StripListTheme.h"

#include <cwchar>

#include "sdk/ui/ThemeValues.h"

namespace zrfunc {
namespace {

LOGFONTW DefaultListFont()
{
    LOGFONTW font {};
    // A negative height asks for a character height of 12 units, leaving out the internal leading
    // that a positive cell height includes.
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    std::wcsncpy(font.lfFaceName, L"宋体", LF_FACESIZE - 1);
    return font;
}

LOGFONTW ReadFont(const wchar_t* name)
{
    LOGFONTW font = DefaultListFont();
    GetThemeFont(font, name);
    return font;
}

}  // namespace

StripListColours ReadStripListColours()
{
    StripListColours colours;
    GetThemeColor(colours.background, L"分笔列表背景颜色");
    GetThemeColor(colours.grid, L"分笔列表网格颜色");
    GetThemeColor(colours.time, L"分笔列表时间颜色");
    GetThemeColor(colours.rise, L"上涨颜色");
    GetThemeColor(colours.fall, L"下跌颜色");
    GetThemeColor(colours.neutral, L"平盘颜色");
    return colours;
}

LOGFONTW ReadStripListFont() { return ReadFont(L"分笔列表字体"); }

LOGFONTW ReadStripListSecondFont() { return ReadFont(L"分笔列表数字字体"); }

}  // namespace zrfunc
