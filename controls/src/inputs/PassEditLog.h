// The controls' warnings in the system log: the password controls' (a text refused for its
// length, a trade-password check that had to count without the trade engine; never a text
// itself) and any other control's line. Nothing when the kernel has no log service.
#pragma once

#include <string>

namespace zrctrls {

void Warn(const wchar_t* className, const std::wstring& text);

void LogTextTooLong(const wchar_t* className, unsigned maxBytes);
void LogNoTradeEngine(const wchar_t* className);

}  // namespace zrctrls
