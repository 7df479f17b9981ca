/*
 * Reads product and web link texts from Frame.ini in the configuration folder; nothing is kept
 * between calls, and a missing key gives an empty text.
 */
#include "frame/app/InstallSettings.h"

#include "platform/ini.h"
#include "platform/paths.h"

namespace {

std::wstring FrameSetting(const wchar_t* section, const wchar_t* key)
{
    const std::wstring path = platform::JoinPath(platform::GetCfgFolder(), L"Frame.ini");
    // Leaves room for 1023 characters and the terminator; longer values are cut.
    wchar_t buffer[1024] {};
    ::GetPrivateProfileStringW(section, key, L"", buffer, 1024, path.c_str());
    return buffer;
}

}  // namespace

std::wstring GetProductDisplayName() { return FrameSetting(L"Product", L"DisplayName"); }

std::wstring GetWebLinkAccessSalt() { return FrameSetting(L"WebLink", L"AccessSalt"); }

std::wstring GetProductFullName() { return FrameSetting(L"Product", L"FullName"); }

std::wstring GetEditionIdentity() { return FrameSetting(L"Product", L"Edition"); }

std::wstring GetTransferChecksumSalt() { return FrameSetting(L"WebLink", L"TransferSalt"); }
