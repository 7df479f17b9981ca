// The user's display settings of the frame, read from "UserSetting.ini" of the configuration
// folder when the library loads: the title bar's caption and user name, and the web menu.
#pragma once

#include <string>
#include <vector>

// One entry of the web menu; a Name of "-" is a separator.
struct WebMenuItem {
    std::wstring Name;
    std::wstring URL;
};

struct FrameUserSettings {
    bool ShowCaption { false };
    std::wstring Caption;
    int CaptionWidth { 0 };  // pixels; read (default 180) only when ShowCaption
    bool ShowName { false };
    std::wstring Name;
    int NameWidth { 0 };  // pixels; read (default 180) only when ShowName
    std::wstring telephone;
    std::wstring company;
    std::wstring UserWeb;
    std::wstring MenuName;
    int MenuNameWidth { 0 };  // pixels; 50 scaled when not set
    std::vector<WebMenuItem> webMenuItems;
};

// Fills `settings` from the file; a missing file or key gives the defaults, widths are scaled
// by the horizontal DPI factor, and [UserInfo] "Name" defaults to the product's display name.
void LoadUserSettings(FrameUserSettings& settings);
// Splits "name:url" at its first colon into `item` and answers true; without a colon the item
// becomes a separator with an empty URL and the answer is false.
bool ParseWebMenuItem(WebMenuItem& item, const std::wstring& value);
