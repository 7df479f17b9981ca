// The main frame's rules for pushed notices: what a delivery holds and where a notice is kept.
// A notice is kept as "<id>.json" in the "Notice" folder of the user's data folder. The id
// comes from the network, so only an id that is a safe file name of at most 64 characters
// names a file; other notices are shown and not written.
#pragma once

#include <cstddef>
#include <string>

#include "sdk/json/value.h"

inline constexpr std::size_t MostNoticeIdChars = 64;

// The delivered notices as an array: an array as it is, anything else as its only element.
Json::Value NoticeList(const Json::Value& delivered);
// The notice file of the notice in `folder`; empty for a notice without a usable id.
std::wstring NoticeFilePath(const std::wstring& folder, const Json::Value& notice);
// Writes the notice into "<userData>/Notice", making the folder; false when nothing was
// written (no user data folder, no usable id, the folder or file could not be made).
bool StoreNotice(const std::wstring& userDataFolder, const Json::Value& notice);
