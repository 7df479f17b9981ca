// The INI reader over any bytes (UTF-16LE, UTF-8 or GBK by their mark): every section and
// key found, each answered once.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto sections = platform::ReadIniBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& section : sections)
        for (const auto& [key, value] : section.keys)
            if (key.find(L'\n') != std::wstring::npos || value.find(L'\n') != std::wstring::npos) std::abort();
    return 0;
}
