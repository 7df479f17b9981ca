// The download list "mbsysdnlst.ini" in the configuration folder: section "MBSYSCFG" names the
// configuration files, section "MBDATAFILE" the special-block files that a market
// re-initialisation fetches from the quote server. Key names are free; each value is the name
// of one file on the server, taken in file order.
//
// The names come from the server, so a value that is no plain file name (a separator, "..",
// an absolute path, a NUL, or empty) is skipped like one of 32 UTF-16 units or more: files land
// only in the configuration folder and its "Block" folder.
#pragma once

#include <string>

#include "reinit/SessionCalls.h"

namespace Veko {

std::wstring DownloadListPath();
// Where configuration files and the list itself land: the configuration folder.
std::wstring SystemFilesFolder();
// Where special-block files land: the configuration folder's "Block".
std::wstring SpecialBlockFilesFolder();

// Downloads the list, then every file of "MBSYSCFG". False, with the error text, without a
// session, when the list cannot be downloaded, or at the first file that fails (the rest are not
// tried). An empty or missing section is success.
bool DownloadSystemFiles(const SessionHandle& session, bool publicFile, std::wstring& error);
// Every file of "MBDATAFILE" of the list already on disk, into the "Block" folder.
bool DownloadSpecialBlockFiles(const SessionHandle& session, bool publicFile, std::wstring& error);

// Whether a list value is downloaded at all.
bool IsDownloadableName(const std::wstring& value);

}  // namespace Veko
