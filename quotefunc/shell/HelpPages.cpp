#include "shell/HelpPages.h"

#include <cwctype>
#include <vector>

#include "platform/ini.h"
#include "platform/process.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"

namespace zrfunc {

namespace {

constexpr unsigned HelpPageAddressUnits = 512;

bool HelpStartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::towlower(text[i]) != std::towlower(prefix[i])) return false;
    return true;
}

}  // namespace

std::wstring ReadHelpAddress(const wchar_t* key, const wchar_t* fallback)
{
    std::vector<wchar_t> buffer(HelpPageAddressUnits, L'\0');
    const std::wstring file = GetCfgFolder() + L"/help/help.ini";
    GetPrivateProfileStringW(L"HELP", key, fallback, buffer.data(), HelpPageAddressUnits, file.c_str());
    return buffer.data();
}

bool OpenHelpPage(const std::wstring& address, const std::wstring& window)
{
    const bool plain = !address.empty() && address.find_first_of(L" \t\r\n\"") == std::wstring::npos;
    if (!plain || !(HelpStartsWithNoCase(address, L"http://") || HelpStartsWithNoCase(address, L"https://"))) {
        if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
            log->WriteToSystemLog(1, window + L"|帮助地址不是网页地址，未打开|" + address, L"", L"ZRFunc");
        return false;
    }
    return platform::OpenDocument(address);
}

}  // namespace zrfunc
