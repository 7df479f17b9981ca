// StgyTheme: the option strategy views' own colours and pictures, looked up by their display
// names in the current theme at the component's start, when the strategy dialog is made and
// after each theme change. A picture the theme lacks stays null and its users skip it.
//
// The user-interface thread.
#pragma once

#include "platform/wingdi.h"

namespace Gdiplus {
class Bitmap;
}

namespace zrfunc::stgy {

struct StgyThemeValues {
    COLORREF StgyMarkColour { 0x0000FF };  // "期权策略"
    COLORREF QuoteBack1 { 0xC3EACD };      // "期权策略报价背景色1"
    COLORREF QuoteBack2 { 0xB3CCFF };      // "期权策略报价背景色2"
    COLORREF QuoteBack3 { 0xF5F5F5 };      // "期权策略报价背景色3"
    COLORREF QuoteBackText1 { 0xE38156 };  // "期权策略报价背景色文字色1"
    // The theme service owns the pictures.
    Gdiplus::Bitmap* ImgChecked { nullptr };    // "打勾" of "期权策略交易"
    Gdiplus::Bitmap* ImgUnchecked { nullptr };  // "未打勾"
    Gdiplus::Bitmap* ImgKnob { nullptr };       // "旋钮"
    Gdiplus::Bitmap* ImgStrategy { nullptr };   // "策略图标"
    Gdiplus::Bitmap* ImgMore { nullptr };       // "更多" of "报价界面"
    Gdiplus::Bitmap* ImgTriState { nullptr };   // "三态按钮背景"
    Gdiplus::Bitmap* ImgSortable { nullptr };   // "可排序三角形"
};

extern StgyThemeValues StgyTheme;

// Fills every entry, colours falling back to the values above.
void LoadStgyTheme();

}  // namespace zrfunc::stgy
