// Where the frame keeps its layout and page files, and the user's page list.
//
// Files lie in "UICfg" folders: the user's (under the user service's data folder for the
// current user) and the installation's (under the configuration folder). All are plain UTF-8
// JSON through the file cache, rewritten through a temporary file; a file that is missing or
// no JSON reads as null. An empty user data folder stops every read from and write to the
// user's folder. User-interface thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/wintypes.h"
#include "sdk/json/value.h"

// The current user's data folder; empty when the user service is missing or gives none.
std::wstring GetCurrentUserDataFolder();
// The user data folder + "/UICfg"; empty when the user service is missing or gives no folder.
std::wstring GetUserUICfgFolder();
// The installation's configuration folder + "/UICfg".
std::wstring GetInstallUICfgFolder();
// "sub_" + id + ".json".
std::wstring PageFileName(int pageId);
// User pages (above 1000) in the user's folder, system pages in the installation's; empty for
// a user page without a user folder.
std::wstring PageFilePath(int pageId);

// Writes {"_comment": "", "LayoutCfg": layoutCfg}; true when written.
bool WritePageFile(const std::wstring& path, const Json::Value& layoutCfg);

// "MySubPages.json" of the user's folder into `pages`; nothing without a user folder.
void LoadMySubPages(Json::Value& pages);
// True only when the file was written.
bool SaveMySubPages(const Json::Value& pages);
// The one page list the frame's users share, loaded by the first use that finds it null.
Json::Value& GetSharedPageList();
// The id of a new user page: max("LastCreatedPageID", 1000) + 1, where a missing key counts as
// 1000; none when the list has handed out the last id there is.
std::optional<int> NextUserPageId(const Json::Value& pages);

// Four comma-separated integers, left, top, right and bottom, as in "0, 600, 400, 1200";
// those that cannot be read stay 0.
RECT ParseRectText(const std::wstring& text);
