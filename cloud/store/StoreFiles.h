// Where the cloud's two stores live and how they are read and written: the folder "ZRCloud"
// under the user data path of the user manager; plain JSON files, each rewritten through a
// temporary file and a rename. A file that is there but holds no store is moved aside as
// NAME.bad when it is read, and read as empty, so nothing readable is lost by the next save.
//
// Any thread; nothing here holds state.
#pragma once

#include <functional>
#include <string>

#include "sdk/json/value.h"

namespace zrcloud {

inline constexpr const wchar_t* AccountStoreName = L"CloudAccountInfo.json";
inline constexpr const wchar_t* MessageStoreName = L"CloudMsgs.json";

// "<user data path>/ZRCloud"; empty without the user manager or a user data path.
std::wstring StoreFolder();
// The file's value when `fits` takes it; null when the file is missing or holds no store.
Json::Value ReadStore(const std::wstring& path, const std::function<bool(const Json::Value&)>& fits);
// Makes the folder and writes the file; false when either fails.
bool WriteStore(const std::wstring& folder, const std::wstring& name, const Json::Value& value);

}  // namespace zrcloud
