// The password controls' log lines: a text refused for its length, a trade-password check that
// had to count without the trade engine. Never a text itself.
#pragma once

namespace zrctrls {

void LogTextTooLong(const wchar_t* className, unsigned maxBytes);
void LogNoTradeEngine(const wchar_t* className);

}  // namespace zrctrls
