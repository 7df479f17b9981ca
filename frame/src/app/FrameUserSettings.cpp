/*
 * Loads the user's frame settings and web menu entries from UserSetting.ini in the configuration
 * folder. LoadUserSettings reads through a small file wrapper and hands each web entry to
 * ParseWebMenuItem.
 */
#include "frame/app/FrameUserSettings.h"

#include "frame/app/InstallSettings.h"
#include "platform/format.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/util/DpiScale.h"

namespace {

// Values longer than the buffer are cut, as the profile reads always were.
constexpr DWORD ValueBuffer = 1024;
constexpr int DefaultTitleWidth = 180;
constexpr int DefaultMenuNameWidth = 50;
constexpr int WebMenuItemCount = 20;

class UserSettingFile {
public:
    UserSettingFile() : m_path(platform::JoinPath(platform::GetCfgFolder(), L"UserSetting.ini")) {}

    std::wstring Text(const wchar_t* section, const wchar_t* key, const std::wstring& defaultValue = {}) const
    {
        wchar_t buffer[ValueBuffer] {};
        ::GetPrivateProfileStringW(section, key, defaultValue.c_str(), buffer, ValueBuffer, m_path.c_str());
        return buffer;
    }
    int Int(const wchar_t* section, const wchar_t* key, int defaultValue) const
    {
        return static_cast<int>(::GetPrivateProfileIntW(section, key, defaultValue, m_path.c_str()));
    }

private:
    std::wstring m_path;
};

}  // namespace

void LoadUserSettings(FrameUserSettings& settings)
{
    const UserSettingFile file;
    // Starting from a fresh object keeps a second load from adding to the old web menu items, and
    // gives any width not read below its default.
    settings = FrameUserSettings {};
    settings.Name = file.Text(L"UserInfo", L"Name", GetProductDisplayName());
    settings.ShowName = file.Int(L"UserInfo", L"ShowName", 0) != 0;
    // Widths in the file are unscaled; ScaleX adapts both a stored value and the default of 180.
    if (settings.ShowName) settings.NameWidth = ScaleX(file.Int(L"UserInfo", L"NameWidth", DefaultTitleWidth));
    settings.telephone = file.Text(L"UserInfo", L"telephone");
    settings.company = file.Text(L"UserInfo", L"company");
    settings.UserWeb = file.Text(L"UserInfo", L"UserWeb");
    settings.Caption = file.Text(L"Parameter", L"Caption");
    settings.ShowCaption = file.Int(L"Parameter", L"ShowCaption", 0) != 0;
    if (settings.ShowCaption) {
        settings.CaptionWidth = ScaleX(file.Int(L"Parameter", L"CaptionWidth", DefaultTitleWidth));
    }
    settings.MenuName = file.Text(L"Web", L"MenuName");
    settings.MenuNameWidth = ScaleX(file.Int(L"Web", L"MenuNameWidth", DefaultMenuNameWidth));
    for (int n = 1; n <= WebMenuItemCount; ++n) {
        const std::wstring value = file.Text(L"Web", platform::FormatW(L"Web%d", n).c_str());
        // Entries are numbered from 1 and end at the first gap: with Web1, Web2 and Web4 present,
        // Web4 is not read.
        if (value.empty()) break;
        WebMenuItem item;
        ParseWebMenuItem(item, value);
        // The parse result is not checked, so a value without a colon still adds an item, named
        // "-".
        settings.webMenuItems.push_back(item);
    }
}

// Splits at the first colon only, so "News:page:2" gives the name "News" and the URL "page:2".
// Without a colon the URL is left untouched.
bool ParseWebMenuItem(WebMenuItem& item, const std::wstring& value)
{
    const auto colon = value.find(L':');
    if (colon == std::wstring::npos) {
        item.Name = L"-";
        return false;
    }
    item.Name = value.substr(0, colon);
    item.URL = value.substr(colon + 1);
    return true;
}
