#include "ticks/VolumeStaMarkets.h"

#include <algorithm>
#include <vector>

#include "platform/crt.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr DWORD VolumeStaBufferSize = 1024;
const wchar_t VolumeStaDefault[] =
    L"2000,2001,2002,2010,2011,2012,2090,2100,2101,2102,2110,2111,2112,2190,2200,2201,2202,2210,2211,2212,2290,2400,"
    L"2490,21001,21005,21002,21006,21003,21007,21008";

}  // namespace

std::set<std::int32_t> LoadVolumeStaMarkets(const std::wstring& iniFile)
{
    std::vector<wchar_t> buffer(VolumeStaBufferSize, L'\0');
    GetPrivateProfileStringW(L"VolumeSta", L"MarketIDs", VolumeStaDefault, buffer.data(), VolumeStaBufferSize,
                             iniFile.c_str());
    const std::wstring list(buffer.data());
    std::set<std::int32_t> markets;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(L',', start), list.size());
        markets.insert(_wtoi(list.substr(start, comma - start).c_str()));
        start = comma + 1;
    }
    return markets;
}

std::wstring VolumeStaMarketsFile() { return platform::JoinPath(platform::GetInstallRoot(), L"Cfg\\mktcfgex.ini"); }

}  // namespace zrfunc
