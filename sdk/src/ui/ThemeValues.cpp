#include "sdk/ui/ThemeValues.h"

#include <algorithm>
#include <cwctype>

#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"

namespace {

using Veko::Interface::ThemeSvcI;

Veko::Utility::Handle<ThemeSvcI> GetThemeSvc()
{
    return Veko::Kernel::GetNamedService<ThemeSvcI, L"ThemeSvc">();
}

// A non-empty attribute map of the item, or null.
std::shared_ptr<ThemeAttributes> ThemeItem(const std::wstring& category, const std::wstring& name)
{
    const auto theme = GetThemeSvc();
    if (!theme) return nullptr;
    auto attributes = theme->GetThemeItem(category, name, {});
    if (!attributes || attributes->empty()) return nullptr;
    return attributes;
}

std::shared_ptr<std::wstring> SkinFileText(ThemeSvcI& theme, const std::wstring& group, const std::wstring& name)
{
    return theme.GetThemeItemPath(L"Skin", group, name);
}

const std::wstring& ValueOf(const ThemeAttributes& attributes, const std::wstring& key)
{
    static const std::wstring none;
    const auto found = attributes.find(key);
    return found == attributes.end() ? none : found->second;
}

bool IsTrue(const std::wstring& text)
{
    return _wcsicmp(text.c_str(), L"true") == 0;
}

// Two hexadecimal digits; what does not read as hex counts as 0.
COLORREF HexPair(const std::wstring& text, size_t at)
{
    const std::wstring pair = text.substr(at, 2);
    if (!std::iswxdigit(pair[0])) return 0;
    return static_cast<COLORREF>(platform::WcsToLong(pair.c_str(), nullptr, 16));
}

}  // namespace

bool GetThemeColor(COLORREF& color, const std::wstring& name)
{
    if (name.empty()) return false;
    const auto attributes = ThemeItem(L"Color", name);
    if (!attributes) return false;
    color = ParseColorValue(*attributes, L"Color");
    return true;
}

bool GetThemeFont(LOGFONTW& font, const std::wstring& name)
{
    const auto attributes = ThemeItem(L"Font", name);
    if (!attributes) return false;
    font = ParseFontText(*attributes);
    return true;
}

Gdiplus::Bitmap* GetSkinImage(const std::wstring& group, const std::wstring& name)
{
    const auto theme = GetThemeSvc();
    if (!theme) return nullptr;
    const auto file = SkinFileText(*theme, group, name);
    if (!file) return nullptr;
    return theme->LoadBitmap(*file);
}

Gdiplus::Bitmap* GetSkinImage(const wchar_t* group, const wchar_t* name)
{
    return GetSkinImage(std::wstring(group ? group : L""), std::wstring(name ? name : L""));
}

std::wstring GetSkinFilePath(const std::wstring& group, const std::wstring& name)
{
    const auto theme = GetThemeSvc();
    if (!theme) return {};
    const auto folder = theme->GetCurrentSkinPath();
    const auto file = SkinFileText(*theme, group, name);
    if (!folder || !file) return {};
    return *folder + *file;
}

std::wstring GetSkinFileOnDisk(const std::wstring& group, const std::wstring& name)
{
    const std::wstring path = GetSkinFilePath(group, name);
    if (path.empty()) return {};
    if (path.front() == L'/') return platform::Utf8ToWide(platform::ToFileSystemPath(path).string());
    return platform::JoinPath(platform::GetProgramFolder(), path);
}

std::shared_ptr<ThemeAttributes> GetThemePen(const std::wstring& name)
{
    const auto theme = GetThemeSvc();
    if (!theme) return nullptr;
    return theme->GetThemeItem(L"Pen", name, {});
}

COLORREF ParseColorValue(const ThemeAttributes& attributes, const std::wstring& key)
{
    const std::wstring& text = ValueOf(attributes, key);
    const bool hex = text.size() >= 8 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X');
    if (!hex) return static_cast<COLORREF>(_wtoi(text.c_str()));
    return HexPair(text, 2) + HexPair(text, 4) * 256 + HexPair(text, 6) * 65536;
}

LOGFONTW ParseFontText(const ThemeAttributes& attributes)
{
    LOGFONTW font {};
    const int size = _wtoi(ValueOf(attributes, L"大小").c_str());
    font.lfHeight = size != 0 ? size : 80;
    font.lfWeight = IsTrue(ValueOf(attributes, L"加粗")) ? 700 : 400;
    font.lfItalic = IsTrue(ValueOf(attributes, L"斜体"));
    font.lfUnderline = IsTrue(ValueOf(attributes, L"下划线"));
    font.lfStrikeOut = IsTrue(ValueOf(attributes, L"删除线"));
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    std::wstring face = ValueOf(attributes, L"字体");
    if (face.empty()) face = L"Arial";
    const size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), length, font.lfFaceName);
    font.lfFaceName[length] = L'\0';
    return font;
}
