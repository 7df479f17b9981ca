// The update assistant's settings, "updatecfg.ini" in its program folder, each value in a
// section of its own; the assistant never writes the file. A text value keeps at most 259
// characters; a key present with an empty value gives the empty text, not the default.
//
//   START_MODE      StartMode      0                2: restart the updater with "-AutoStartup"
//   CLI_ROOTPATH    UpdateCliRoot  ".\"             the installation: the copy's destination and
//                                                   the updater's folder
//   UPDATE_TEMP_DIR UpdateTempDir  ".\updatefiles"  the downloaded update
//   UPDATE_CLI_APP  UpdateCliApp   "UpdRunner"      the updater's file name
#pragma once

#include <filesystem>
#include <string>

namespace updaide {

struct UpdateSettings {
    std::wstring updaterName;
    std::wstring clientFolder;
    std::wstring tempFolder;
};

// Through the INI layer, into a buffer of 260 characters.
std::wstring ReadIniString(const std::wstring& section, const std::wstring& key, const std::wstring& defaultValue,
                           const std::wstring& file);
int ReadStartMode(const std::wstring& file);
// Reads UpdateCliRoot, UpdateTempDir and UpdateCliApp, in that order.
UpdateSettings LoadUpdateSettings(const std::wstring& file);

// A configured folder as a path: an absolute one as it stands, any other from `base` (either
// separator, ".\" and "\" leading).
std::filesystem::path ResolveFolder(const std::wstring& base, const std::wstring& value);

}  // namespace updaide
