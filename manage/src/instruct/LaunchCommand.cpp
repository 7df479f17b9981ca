#include "manage/instruct/LaunchCommand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/process.h"
#include "platform/windlg.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/util/TextSplit.h"

namespace zrmanage {

namespace {

// A command's first part may come from a user's shortcut or a downloaded menu: it never reads
// as an option of the program or opener, and never climbs out of the folder it names.
bool IsLaunchable(const std::wstring& part)
{
    if (part.empty() || part.front() == L'-') return false;
    if (std::any_of(part.begin(), part.end(), [](wchar_t c) { return c < L' ' || c == 0x7F; })) return false;
    std::size_t begin = 0;
    while (begin <= part.size()) {
        const std::size_t end = std::min(part.find_first_of(L"/\\", begin), part.size());
        if (part.compare(begin, end - begin, L"..") == 0) return false;
        begin = end + 1;
    }
    return true;
}

// The Windows calculator, which shortcuts and menus made for Windows name.
bool IsWindowsCalculator(const std::wstring& part)
{
    return _wcsicmp(part.c_str(), L"calc.exe") == 0 || _wcsicmp(part.c_str(), L"calc") == 0;
}

HWND MainWindow()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    return frame ? frame->GetMainWnd() : HWND();
}

}  // namespace

Launched LaunchCommand(const std::wstring& command)
{
    std::vector<std::wstring> parts;
    if (!SplitText(command, L" \t", parts) || parts.empty()) return Launched::Nothing;
    if (!IsLaunchable(parts.front())) return Launched::Nothing;
    if (IsWindowsCalculator(parts.front()) && platform::FindProgram(parts.front()).empty())
        return LaunchCalculator() ? Launched::Program : Launched::Nothing;
    if (const std::string program = platform::FindProgram(parts.front()); !program.empty()) {
        std::vector<std::string> argv { program };
        for (std::size_t i = 1; i < parts.size(); ++i) argv.push_back(platform::WideToUtf8(parts[i]));
        return platform::StartDetachedProcess(program, argv) ? Launched::Program : Launched::Nothing;
    }
    return platform::OpenDocument(parts.front()) ? Launched::Document : Launched::Nothing;
}

bool LaunchCalculator()
{
    for (const wchar_t* name : CalculatorPrograms) {
        const std::string program = platform::FindProgram(name);
        if (!program.empty() && platform::StartDetachedProcess(program, { program })) return true;
    }
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1, std::wstring(L"常用指令|") + NoCalculatorText, L"", L"ZRManage");
    ::MessageBoxW(MainWindow(), NoCalculatorText, L"提示", MB_OK | MB_ICONINFORMATION);
    return false;
}

}  // namespace zrmanage
