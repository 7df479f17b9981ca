#include "inputs/PassEditLog.h"

#include <string>

#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace zrctrls {
namespace {

constexpr int kSystemLog = 1000;
constexpr unsigned char kWarningLevel = 40;

}  // namespace

void LogTextTooLong(const wchar_t* className, unsigned maxBytes)
{
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    if (!log) return;
    log->WriteLog(kSystemLog, kWarningLevel, 0, className,
                  L"SetSafeText: the text needs more than " + std::to_wstring(maxBytes) +
                      L" bytes in the ANSI code page; the previous text is kept",
                  L"");
}

}  // namespace zrctrls
