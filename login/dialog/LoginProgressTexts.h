// The texts of the login dialog's status line: one per progress step the login service and
// its post-login work report, and the error line. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>

namespace Veko::Login {

inline constexpr int FirstProgressStep = 1;
inline constexpr int LastProgressStep = 20;

// What a step's text may need: the current server's name (step 1), the market's id and its
// name when one was found (steps 5 and 18), the file's name (step 9).
struct ProgressArguments {
    std::wstring serverName;
    int marketId { 0 };
    std::optional<std::wstring> marketName;
    std::wstring fileName;
};

// Nothing for a step outside 1..20.
std::optional<std::wstring> ProgressStepText(int step, const ProgressArguments& arguments);

// "登录 <server> <error>", "网络错误" in place of an empty error; without the login service the
// line starts at the space.
std::wstring LoginErrorLine(bool serviceThere, const std::wstring& serverName, const std::wstring& error);

}  // namespace Veko::Login
