// Values in addresses and form bodies: each one percent-encoded over its bytes in the ANSI code
// page (libcurl's escaping: letters, digits and "-._~" stay), so that a value holding "&", "=",
// "?" or "#" stays one value. The cloud server decodes them.
#pragma once

#include <string>

namespace zrcloud {

// The bytes, escaped.
std::string EscapeBytes(const std::string& bytes);
// The text in the ANSI code page, escaped, as wide text.
std::wstring EscapeText(const std::wstring& text);

}  // namespace zrcloud
