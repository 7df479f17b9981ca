// Where Python errors and script output go: the debugger output, which is the standard error
// stream here. An error text is the error value's text and a line break, then one line
// "<function>: <file>(line <n>)\n" per traceback level, outermost first, each cut to 511
// characters; texts are UTF-8, and what is not is replaced.
#pragma once

#include <string>

namespace Veko::Python {

// printf-style; at most 1023 characters are written.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugPrintText(const std::string& text);
// Takes the GIL, fetches and clears the pending error and writes its text; nothing without one.
void ReportPythonError();
// The same text, also written; empty without a pending error. The caller holds the GIL.
std::string GetPythonErrorText();

}  // namespace Veko::Python
