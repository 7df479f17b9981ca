// Small readers and writers that the combined window's sources share.
#pragma once

#include <cstdint>
#include <string>

#include "charts/combo/CWWndCombo.h"

// Messages of the normal centre the window takes or answers.
inline constexpr std::uint32_t ComboOptionsChangedMsg = 10000704;
inline constexpr std::uint32_t ComboTrendFirstAsk = 10000707;
inline constexpr std::uint32_t ComboTickFirstAsk = 10000708;
inline constexpr std::uint32_t ComboTrendFirstState = 10000709;
inline constexpr std::uint32_t ComboTickFirstState = 10000710;

namespace combodata {

// Empty when the key is missing.
std::wstring Param(const CWWndCombo::TextMap& params, const wchar_t* key);
// The decimal text of a window handle, read as the platform's _wtoi64 reads it.
HWND HandleFromText(const std::wstring& text);
// Null becomes an empty object; true when the value is an object then.
bool MakeObject(Json::Value& value);
// Sets the top-level member under the unit's lock; nothing when the data is no object.
bool SetMember(const Veko::Utility::Handle<Veko::Utility::JsonDataUnit>& unit, const wchar_t* key, Json::Value member);
// {"State": "true"} or {"State": "false"}.
Json::Value StateBody(bool on);

}  // namespace combodata
