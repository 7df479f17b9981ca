/*
 * Holds the one shared StgyTheme and refills it in place, so views that read it see the new theme
 * at their next paint.
 */
#include "options/strategy/common/StgyTheme.h"

#include "sdk/ui/ThemeValues.h"

namespace zrfunc::stgy {

StgyThemeValues StgyTheme;

namespace {

COLORREF ColourOr(const wchar_t* name, COLORREF fallback)
{
    // Starts as the fallback, which stays when the lookup writes nothing.
    COLORREF colour = fallback;
    GetThemeColor(colour, name);
    return colour;
}

}  // namespace

void LoadStgyTheme()
{
    // Fallbacks come from a fresh object, not from StgyTheme, so a colour missing in the new theme
    // does not keep the previous theme's value.
    const StgyThemeValues defaults;
    constexpr const wchar_t* Skin = L"期权策略交易";
    StgyTheme.StgyMarkColour = ColourOr(L"期权策略", defaults.StgyMarkColour);
    StgyTheme.QuoteBack1 = ColourOr(L"期权策略报价背景色1", defaults.QuoteBack1);
    StgyTheme.QuoteBack2 = ColourOr(L"期权策略报价背景色2", defaults.QuoteBack2);
    StgyTheme.QuoteBack3 = ColourOr(L"期权策略报价背景色3", defaults.QuoteBack3);
    StgyTheme.QuoteBackText1 = ColourOr(L"期权策略报价背景色文字色1", defaults.QuoteBackText1);
    StgyTheme.ImgChecked = GetSkinImage(Skin, L"打勾");
    StgyTheme.ImgUnchecked = GetSkinImage(Skin, L"未打勾");
    StgyTheme.ImgKnob = GetSkinImage(Skin, L"旋钮");
    StgyTheme.ImgStrategy = GetSkinImage(Skin, L"策略图标");
    StgyTheme.ImgMore = GetSkinImage(L"报价界面", L"更多");
    StgyTheme.ImgTriState = GetSkinImage(Skin, L"三态按钮背景");
    StgyTheme.ImgSortable = GetSkinImage(Skin, L"可排序三角形");
}

}  // namespace zrfunc::stgy
