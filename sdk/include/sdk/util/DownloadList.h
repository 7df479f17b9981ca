// The download list "mbsysdnlst.ini" of the configuration folder and the downloads it names:
// section [MBSYSCFG] names configuration files (fetched into the configuration folder),
// section [MBDATAFILE] block files (into its "Block" folder). Key names are free; each value
// names one file on the quote server; entries are taken in file order.
//
// The names come from the server, so a value that is no plain name of one file (a separator,
// "..", a drive or absolute path, a NUL, a wildcard, or empty) is skipped like one of 32 UTF-16
// units or more: files land only in those two folders. Every file travels through the
// session's "DownloadFile" function, which blocks until the server has answered.
//
// Any thread; nothing here keeps state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/core/Handle.h"

namespace Veko::Interface {
class SessionI;
}

namespace Veko::Utility {

inline constexpr const wchar_t* DownloadListName = L"mbsysdnlst.ini";
inline constexpr const wchar_t* ConfigFilesSection = L"MBSYSCFG";
inline constexpr const wchar_t* BlockFilesSection = L"MBDATAFILE";

std::wstring DownloadListPath();
// Where the list and the configuration files land: the configuration folder.
std::wstring ConfigFilesFolder();
// Where block files land: the configuration folder's "Block".
std::wstring BlockFilesFolder();

// Whether a list value names a file that is fetched at all.
bool IsDownloadableName(const std::wstring& value);
// The values of a section of the list on disk that are fetched, in file order; empty for a
// missing file or section. The key names are read whole, however long the section.
std::vector<std::wstring> ReadDownloadList(const std::wstring& section);

// Told each listed file's name just before it is fetched.
using DownloadReport = std::function<void(const std::wstring& fileName)>;

// Fetches the list, then every file of [MBSYSCFG]. False, with the failure text, without a
// session, when the list cannot be fetched, or at the first file that fails (the rest are not
// asked for; those fetched stay). An empty or missing section is success.
bool DownloadConfigFiles(const Handle<Interface::SessionI>& session, bool publicFile, std::wstring& error,
                         const DownloadReport& report = {});
// Every file of [MBDATAFILE] of the list already on disk, into the "Block" folder.
bool DownloadBlockFiles(const Handle<Interface::SessionI>& session, bool publicFile, std::wstring& error,
                        const DownloadReport& report = {});

}  // namespace Veko::Utility
