// The F10 information servers: the installation's Cfg/F10Info.ini, read once when the
// component starts.
//   [MktMap]  MARKETID=F10 market number (entries whose low 16 bits are 0 are skipped; a later
//             entry for a market replaces an earlier one)
//   [Server]  Address0, Address1, ... (up to the first empty one, at most 19 characters each,
//             "host" or "host:port"), NetworkN (default 1; only 1 makes AddressN a candidate)
//   [Request] user, license: the first two keys of every request (empty by default)
//
// Threads: loaded on the user-interface thread at the start; the page windows read the values
// there too.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zrfunc {

struct F10ServerSettings {
    std::wstring address;  // the chosen server; empty: nothing is fetched
    std::map<std::uint16_t, std::uint16_t> marketMap;
    std::wstring user;
    std::wstring license;
};

// Reads the settings file; false (and nothing changed) when it is missing or empty.
bool LoadF10ServerSettings();
const F10ServerSettings& GetF10ServerSettings();

// The file read: "..\cfg\F10Info.ini" from the program folder.
std::wstring F10ServerSettingsFile();

// Tests set the values directly or go back to the state before any load.
F10ServerSettings& F10ServerSettingsForTesting();
void ResetF10ServerSettingsForTesting();

}  // namespace zrfunc
