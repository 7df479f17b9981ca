// Screen files (".zrf") and page files (".zrp"): plain UTF-8 JSON copies of a screen's frame
// file and of a page's layout file, and the names the managers take from and give to them.
// User-interface thread only.
#pragma once

#include <string>

// The text with every occurrence of `part` taken out: "a.zrf.zrf" without ".zrf" is "a".
std::wstring WithoutEvery(std::wstring text, const std::wstring& part);
// The path with `extension` appended unless its last characters are exactly that.
std::wstring WithExtension(const std::wstring& path, const std::wstring& extension);

// A screen's frame file "UICfg/frame_<id>.json": under the installation's configuration folder
// for a system screen, under the user's data folder otherwise (empty without one).
std::wstring ScreenFrameFilePath(bool systemScreen, int pageId);
// A page's layout file "UICfg/sub_<id>.json": the installation's for a system page, the
// user's otherwise (empty without a user folder).
std::wstring PageLayoutFilePath(bool systemPage, int pageId);

// Writes the JSON value of the source (null when it is missing or no JSON) to the target as
// plain indented JSON text, replacing it; true when written.
bool CopyJsonValue(const std::wstring& source, const std::wstring& target);
// Copies the source's bytes unchanged into a temporary file beside the target, then renames it
// over the target, so that the target is never half written; true when done.
bool CopyFileThroughTemporary(const std::wstring& source, const std::wstring& target);
