// The frame theme: the one set of colours, fonts, pens and brushes that the frame windows draw
// with, taken from the current theme. Loaded when the main window first initialises and again
// on every theme change (ReloadFrameTheme). A font object lives while anyone holds it: a window
// that keeps a font of the previous theme keeps it valid until it lets go.
//
// User-interface thread only; the set has no lock.
#pragma once

#include <memory>

#include "platform/wingdi.h"

class CFont;

// The theme's "Color" entries, in load order.
enum class FrameColor {
    Background,                // "背景色"
    Text,                      // "文字颜色"
    FrameBorder,               // "框架边框色"
    TitleBackground,           // "框架标题背景色"
    TitleHoverBackground,      // "框架标题悬停背景色"
    TitleText,                 // "框架标题文字色"
    TitleSelectedText,         // "框架标题选中文字色"
    FrameBackground,           // "框架背景色"
    FrameText,                 // "框架文字色"
    ToolbarBackground,         // "工具栏背景色", else the frame background
    ToolbarTopLine,            // "工具栏顶部横线", else the background when -1
    StatusBarBackground,       // "状态栏背景色", else the frame background
    NavigationBarBackground,   // "导航栏背景色", else the frame background
    FunctionTreeBackground,    // "功能树背景色", else the frame background
    Splitter,                  // "分割线"
    SplitterShadow,            // "分割影线"
    PriceUp,                   // "价格涨颜色"
    PriceFlat,                 // "价格平颜色"
    PriceDown,                 // "价格跌颜色"
    HistoryBackground,         // "历史背景颜色"
    VolumeText,                // "数量金额文字颜色"
    DesktopTabBackground,      // "桌面页签背景色"
    DesktopTabText,            // "桌面页签正常文字色"
    DesktopTabSelectedText,    // "桌面页签选中文字色"
    DesktopTabHoverText,       // "桌面页签悬停文字色"
    DesktopTabUnderline,       // "桌面页签下划线"
    DesktopTabSelectedBack,    // "桌面页签选中景色"
    DesktopTabButtonBorder,    // "桌面页签按钮边框色"
    WindowTabBackground,       // "内容窗口页签背景色"
    WindowTabText,             // "内容窗口页签普通文字色"
    WindowTabSelectedText,     // "内容窗口页签选中文字色"
    WindowTabHoverText,        // "内容窗口页签悬停文字色"
    ColumnTabSelected,         // "栏目页签选中色"
    ColumnTabSelectedText,     // "栏目页签选中文字色"
    SeparatorLine,             // "分界线颜色"
    TitleLeftText,             // "标题栏居左文字色"
    TitleCentreText,           // "标题栏居中文字色"
    PopupBackground,           // "弹窗背景颜色"
    PopupText,                 // "弹窗文字颜色"
    PopupBorder,               // "弹窗边框颜色"
    PopupMessageText,          // "弹窗信息文字颜色"
    Count
};

// The theme's "Font" entries, in load order.
enum class FrameFont {
    Common,             // "通用汉字"
    CommonMedium,       // "通用中汉字"
    CommonSmall,        // "通用小汉字"
    IndicatorDigits,    // "指标数字"
    TitleBar,           // "标题栏字体"
    NavigationBar,      // "导航栏字体", else the title bar's
    NavigationBarSmall, // "导航栏小字体", else the title bar's
    TitleBarCompany,    // "标题栏公司字体"
    TitleBarVersion,    // "标题栏版本字体"
    Count
};

// Solid, one pixel wide.
enum class FramePen {
    SeparatorLine,   // FrameColor::SeparatorLine
    ToolbarTopLine,  // FrameColor::ToolbarTopLine
    Count
};

// Solid brushes of the colour of the same name.
enum class FrameBrush {
    TitleBackground,
    TitleHoverBackground,
    FrameBorder,
    Background,
    ColumnTabSelected,
    ToolbarBackground,
    StatusBarBackground,
    NavigationBarBackground,
    FunctionTreeBackground,
    Count
};

// Loads the set when it is not loaded yet; does nothing otherwise.
void LoadFrameTheme();
// Deletes the pens and brushes and sets the four panel backgrounds back to "not set" (-1);
// the fonts stay, and so does the loaded flag.
void ReleaseFrameTheme();
// What a theme change does: release, clear the loaded flag, load again.
void ReloadFrameTheme();
bool IsFrameThemeLoaded();
// Back to the values of a library just loaded; for tests.
void ResetFrameThemeForTesting();

COLORREF GetFrameColor(FrameColor color);
const LOGFONTW& GetFrameLogFont(FrameFont font);
// Null before the first load.
std::shared_ptr<CFont> GetFrameFont(FrameFont font);
// Null while released.
HPEN GetFramePen(FramePen pen);
HBRUSH GetFrameBrush(FrameBrush brush);
