/*
 * Reads a window's help address from an ini file, and opens an address only after the web-address
 * check has passed. The two functions share no state; the text the first returns is what the
 * second takes.
 */
#include "shell/HelpPages.h"

#include <vector>

#include "platform/ini.h"
#include "platform/process.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"

namespace zrfunc {

namespace {

constexpr unsigned HelpPageAddressUnits = 512;

}  // namespace

std::wstring ReadHelpAddress(const wchar_t* key, const wchar_t* fallback)
{
    // The size includes the closing null, so an address longer than 511 characters comes back cut.
    std::vector<wchar_t> buffer(HelpPageAddressUnits, L'\0');
    const std::wstring file = GetCfgFolder() + L"/help/help.ini";
    GetPrivateProfileStringW(L"HELP", key, fallback, buffer.data(), HelpPageAddressUnits, file.c_str());
    return buffer.data();
}

bool OpenHelpPage(const std::wstring& address, const std::wstring& window)
{
    if (!platform::IsWebAddress(address)) {
        if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
            log->WriteToSystemLog(1, window + L"|帮助地址不是网页地址，未打开|" + address, L"", L"ZRFunc");
        return false;
    }
    return platform::OpenDocument(address);
}

}  // namespace zrfunc
