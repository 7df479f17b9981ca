// A key of an INI file as the installation reads it, "?" when it is not there.
#pragma once

#include <filesystem>
#include <string>

#include "platform/codec.h"
#include "platform/ini.h"

namespace logintest {

inline std::wstring IniText(const std::filesystem::path& file, const wchar_t* section, const wchar_t* key)
{
    wchar_t buffer[512] {};
    GetPrivateProfileStringW(section, key, L"?", buffer, 512, platform::Utf8ToWide(file.string()).c_str());
    return buffer;
}

}  // namespace logintest
