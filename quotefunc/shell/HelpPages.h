// The quote windows' help pages: their addresses, section "HELP" of Cfg/help/help.ini by the
// window's key, and their opening in the desktop's browser. The file is the user's to edit and
// the desktop's opener would start programs too: only plain http and https addresses open; any
// other is refused with a line in the system log. UI thread.
#pragma once

#include <string>

namespace zrfunc {

// The product's home page, as the navigation bar's "官网" opens it: what a window without an
// address of its own opens.
inline constexpr wchar_t ProductHomePage[] = L"https://www.veko-terminal.example/";

std::wstring ReadHelpAddress(const wchar_t* key, const wchar_t* fallback = ProductHomePage);
// `window` names the window in the refusal's log line.
bool OpenHelpPage(const std::wstring& address, const std::wstring& window);

}  // namespace zrfunc
