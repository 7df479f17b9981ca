// A member of a cloud record as text: the text of a JSON string, the empty text for anything
// else (absent, null, a number, an object), as the cloud's records are read everywhere.
#pragma once

#include <string>

#include "sdk/json/value.h"
#include "sdk/util/JsonGetters.h"

namespace zrcloud {

inline std::wstring MemberText(const Json::Value& value, const wchar_t* name)
{
    return JsonGetWString(value, name, L"");
}

}  // namespace zrcloud
