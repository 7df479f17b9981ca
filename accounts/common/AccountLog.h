// Detail lines of the account component: through the log service's Reserved9 (level, record,
// text, detail, category tag), each written only when "Veko.Platform.Service.Log" is there at
// that moment. Details that show a STEP record never show its password: the members in
// SecretFields are masked before the text is made. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/json/value.h"

namespace Veko::Account {

// The category of the trade-API and broker-account lines.
inline constexpr const wchar_t* AccountLogCategory = L"ZRAccount2";

// STEP fields whose values no log line shows: "58", the trade password.
inline constexpr std::array<std::wstring_view, 1> SecretFields { L"58" };
inline constexpr const wchar_t* MaskedValue = L"******";

void WriteDetailLine(std::int32_t level, const std::wstring& text, const std::wstring& detail,
                     const std::wstring& tag = AccountLogCategory);
// The detail is the compact JSON text of `element` with its secrets masked, made only when
// the line is written.
void WriteRecordLine(std::int32_t level, const std::wstring& text, const Json::Value& element,
                     const std::wstring& tag = AccountLogCategory);

// A copy of a STEP record (an object of fields) with every secret member's value masked; any
// other value comes back unchanged.
Json::Value WithoutSecrets(const Json::Value& record);

}  // namespace Veko::Account
