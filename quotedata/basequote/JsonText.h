// JSON text handed to the base quote data service by other components: read without raising,
// written compact on one line.
#pragma once

#include <string>

#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace Veko::BaseQuote {

// False, `out` unspecified, for text that is not JSON or nests too deep.
inline bool ParseJsonText(const std::wstring& text, Json::Value& out)
{
    try {
        Json::Reader reader;
        return reader.parse(text, out, false);
    } catch (const Json::Exception&) {
        return false;
    }
}

inline std::wstring CompactJsonText(const Json::Value& value)
{
    Json::FastWriter writer;
    std::wstring text = writer.write(value);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

}  // namespace Veko::BaseQuote
