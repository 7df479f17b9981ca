// The markets whose tick volume counts one side of the trade, so that the tick lists show its
// opening and closing volumes unhalved: [VolumeSta] MarketIDs of the installation's
// "Cfg/mktcfgex.ini", a comma-separated list of decimal market ids, else a built-in list.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace zrfunc {

// Read through the INI layer into a buffer of 1024 characters; an entry that is no number
// counts as market 0.
std::set<std::int32_t> LoadVolumeStaMarkets(const std::wstring& iniFile);
// "mktcfgex.ini" of the folder "Cfg" under the program folder's parent.
std::wstring VolumeStaMarketsFile();

}  // namespace zrfunc
