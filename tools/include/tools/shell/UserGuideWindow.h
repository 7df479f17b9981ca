// UserGuideWindow: the hidden top-level window ("UserGuideWnd", "UserGuide_MSG_Wnd") through
// which the guide tips and the component reach the guide settings. Message 1280 carries a wide
// text: "PopupSettingDlg" opens the settings on their first page, any other text names a tip,
// which is switched off for good ("MAX_SHOW" 0, in memory and in the guide file). Message 31000
// reads the option "用户引导启用" again into the user-guide switch.
//
// Threads: made, messaged and destroyed on the user-interface thread; others post 31000 only.
// The user-guide switch may be read on any thread.
#pragma once

#include <string>

#include "platform/wintypes.h"
#include "sdk/json/value.h"

namespace zrtools {

inline constexpr UINT GuideLinkMsg = 0x400 + 256;  // 1280
inline constexpr UINT GuideOptionsChangedMsg = 31000;
inline constexpr const wchar_t* UserGuideClassName = L"UserGuideWnd";
inline constexpr const wchar_t* UserGuideTitle = L"UserGuide_MSG_Wnd";

class UserGuideWindow {
public:
    // `guide` is the guide configuration of the window's owner, which outlives the window.
    explicit UserGuideWindow(Json::Value& guide);
    ~UserGuideWindow();
    UserGuideWindow(const UserGuideWindow&) = delete;
    UserGuideWindow& operator=(const UserGuideWindow&) = delete;

    // Makes the window, then reads the user-guide switch when the option service is there.
    void Create();
    // Asks a window still there to close.
    void Close();
    HWND GetSafeHwnd() const { return m_hwnd; }

private:
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnGuideLink(const wchar_t* text);

    Json::Value& m_guide;
    HWND m_hwnd {};
};

// True while guide tips may be shown; true until the option says otherwise.
bool IsUserGuideOn();
// Reads "用户引导启用" of the option tree's top level (true when absent) into the switch;
// without the global option service the switch stays.
void ReadUserGuideSwitch();

// Cfg/UICfg/UserGuide.json.
std::wstring GuideConfigPath();
// The guide file's object; null when it is missing, too large, or not an object.
Json::Value LoadGuideConfig();

}  // namespace zrtools
