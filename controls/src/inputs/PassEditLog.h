// The password edits' one log line: a text refused for its length. Never the text itself.
#pragma once

namespace zrctrls {

void LogTextTooLong(const wchar_t* className, unsigned maxBytes);

}  // namespace zrctrls
