// Colours, fonts, pens and pictures of the current theme, asked for by their display names
// (such as the colour "交易报表常用文字颜色" or the picture "预警试听按钮" of the group "控件公共").
//
// Every function reaches the theme service through its getter and answers false, null or an
// empty text when the service is missing or has no such item; nothing raises. Any thread may
// call. Bitmaps belong to the theme service, which keeps one per file: never free them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/wingdi.h"

namespace Gdiplus {
class Bitmap;
}

using ThemeAttributes = std::map<std::wstring, std::wstring>;

// True and `color` set when the theme has a non-empty entry for the name; `color` is left as
// it was otherwise. An empty name is never looked up.
bool GetThemeColor(COLORREF& color, const std::wstring& name);
// True and `font` filled (ParseFontText) when the theme has a non-empty entry for the name.
bool GetThemeFont(LOGFONTW& font, const std::wstring& name);
// The picture `name` of `group` in the current theme, or null.
Gdiplus::Bitmap* GetSkinImage(const std::wstring& group, const std::wstring& name);
Gdiplus::Bitmap* GetSkinImage(const wchar_t* group, const wchar_t* name);
// The current skin folder followed by the picture's file text; empty when either is unknown.
std::wstring GetSkinFilePath(const std::wstring& group, const std::wstring& name);
// The same picture's file as the file system names it: a theme's relative skin folder counts
// from the program folder, not the current one. Empty when the theme does not know it.
std::wstring GetSkinFileOnDisk(const std::wstring& group, const std::wstring& name);
// The pen's attributes (such as "线型"); null when the theme has no such pen.
std::shared_ptr<ThemeAttributes> GetThemePen(const std::wstring& name);

// The value of `key` as a colour: "0x"/"0X" and the digit pairs red, green, blue (8 characters
// at least), or else a decimal number; an absent key or a text that is no number gives 0.
COLORREF ParseColorValue(const ThemeAttributes& attributes, const std::wstring& key);
// A font description from "大小" (tenths of a point, 80 when absent or 0), "加粗", "斜体",
// "下划线", "删除线" ("true" in any case) and "字体" ("Arial" when absent or empty, at most 31
// characters).
LOGFONTW ParseFontText(const ThemeAttributes& attributes);
