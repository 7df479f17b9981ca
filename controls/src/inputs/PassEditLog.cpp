#include "inputs/PassEditLog.h"

#include <string>

#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace zrctrls {
namespace {

constexpr int kSystemLog = 1000;
constexpr unsigned char kWarningLevel = 40;

}  // namespace

void Warn(const wchar_t* className, const std::wstring& text)
{
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    if (!log) return;
    log->WriteLog(kSystemLog, kWarningLevel, 0, className, text, L"");
}

void LogTextTooLong(const wchar_t* className, unsigned maxBytes)
{
    Warn(className, L"SetSafeText: the text needs more than " + std::to_wstring(maxBytes) +
                        L" bytes in the ANSI code page; the previous text is kept");
}

void LogNoTradeEngine(const wchar_t* className)
{
    Warn(className, L"no trade engine: wrong trade passwords are counted in this process only");
}

}  // namespace zrctrls
