// Text between wide strings and files, for the news pages: their HTML template is read with
// ReadTextFile, and the pop-up writes the page it shows with WriteTextFile before the embedded
// browser opens it.
//
// Threads: any; nothing is shared.
#pragma once

#include <string>
#include <string_view>

namespace zrfunc {

// Creates the file or cuts it to zero length and writes the bytes, each line feed as carriage
// return and line feed. A file that cannot be opened is not written; nothing is reported.
void WriteTextFile(const std::wstring& path, std::string_view content);
// The text as UTF-8 bytes, without a terminating zero.
std::string ToUtf8(const std::wstring& text);
// The whole file up to its first zero byte, decoded from UTF-8; empty when it cannot be read.
std::wstring ReadTextFile(const std::wstring& path);

}  // namespace zrfunc
