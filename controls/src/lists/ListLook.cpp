/*
 * Supplies display-scaled sizes and the theme's text font.
 */
#include "lists/ListLook.h"

#include <cmath>

#include "common/SdkNames.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace zrctrls {

int ScaledRound(double n) { return static_cast<int>(std::lround(n * GetDpiScaleX())); }

bool MakeThemeTextFont(CFont& font)
{
    LOGFONTW theme {};
    if (!GetThemeFont(theme, L"通用文字字体")) return false;
    DpiScaleXInPlace(theme.lfHeight);
    HFONT made = ::CreateFontIndirectW(&theme);
    if (!made) return false;
    // The old font goes only once the new one exists, so a failed creation also leaves `font`
    // unchanged.
    font.DeleteObject();
    font.Attach(made);
    return true;
}

}  // namespace zrctrls
