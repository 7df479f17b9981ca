// What the saved-state targets share: the input read as a page file's JSON, and a save as text
// to compare, with a chart's pane heights to five places (the charts keep them as floats and
// make them up to 1 again, which moves the last digits).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace fuzzsupport {

// False when the input is no JSON text.
inline bool ReadSavedState(const std::uint8_t* data, std::size_t size, Json::Value& saved)
{
    const char* begin = reinterpret_cast<const char*>(data);
    try {
        return Json::Reader().parseUtf8(begin, begin + size, saved);
    } catch (const Json::RuntimeError&) {
        return false;
    }
}

// The save's text, the heights of "UserData".`chart`."Scale" rounded.
inline std::string SaveText(Json::Value saved, const wchar_t* chart)
{
    if (saved.isObject() && saved[L"UserData"].isObject() && saved[L"UserData"][chart].isObject()) {
        Json::Value& scale = saved[L"UserData"][chart][L"Scale"];
        if (scale.isArray())
            for (Json::Value& height : scale)
                if (height.isDouble()) height = std::round(height.asDouble() * 1e5) / 1e5;
    }
    return Json::FastWriter().writeUtf8(saved);
}

// Whether a member name anywhere in the value holds a U+0000. The indented writer keeps such a
// name only up to it, as the files always had it, so two names may meet as one on the next
// read: a save of such a value need not read back the same.
inline bool HasNameWithZero(const Json::Value& value)
{
    if (!value.isObject() && !value.isArray()) return false;
    for (auto member = value.begin(); member != value.end(); ++member) {
        if (value.isObject() && member.nameView().find(L'\0') != std::wstring_view::npos) return true;
        if (HasNameWithZero(*member)) return true;
    }
    return false;
}

}  // namespace fuzzsupport
