#include "frame/web/SignedWebLink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cwctype>
#include <optional>

#include "frame/app/FrameLog.h"
#include "frame/app/InstallSettings.h"
#include "frame/util/FrameUtility.h"
#include "platform/process.h"
#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonGetters.h"

namespace {

std::atomic<WebLinkClock> g_clock { nullptr };

}  // namespace

std::uint64_t WebLinkNow()
{
    if (const WebLinkClock clock = g_clock.load()) return clock();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

namespace {

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (static_cast<wchar_t>(std::towlower(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(const std::wstring& address)
{
    return StartsWithIgnoringCase(address, L"http://") || StartsWithIgnoringCase(address, L"https://");
}

namespace {

std::string Bytes(const std::wstring& text) { return WideToAnsi(text.c_str(), static_cast<int>(text.size())); }

// MD5 of "<low 32 bits of t as a signed number>|<salt>".
std::wstring AccessDigest(std::uint64_t t)
{
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(t));
    const std::string text = std::to_string(low) + "|" + Bytes(GetWebLinkAccessSalt());
    return Md5HexWString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

// Base64 of "<identity> <version>" in the ANSI code page; none without the system service.
std::optional<std::wstring> EncodedVersion()
{
    const auto system = Veko::Kernel::GetNamedService<Veko::Interface::SysMgrServiceI, L"SysMgrSvc">();
    if (!system) return std::nullopt;
    const Json::Value product = system->GetProductInfo();
    return EncodeVersionText(JsonGetWString(product, L"Identity", L"VEKO"), JsonGetWString(product, L"Version", L"2.1.7"));
}

}  // namespace

std::wstring EncodeVersionText(const std::wstring& identity, const std::wstring& version)
{
    const std::string text = Bytes(identity + L" " + version);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int length = static_cast<int>(text.size());
    std::string encoded(static_cast<std::size_t>(Base64Encode(nullptr, bytes, length)) + 1, '\0');
    encoded.resize(static_cast<std::size_t>(Base64Encode(encoded.data(), bytes, length)));
    return AnsiToWide(encoded);
}

std::wstring WebLinkAccessQuery(std::uint64_t t) { return L"t=" + std::to_wstring(t) + L"&access=" + AccessDigest(t); }

std::wstring SignedWebLinkQuery(std::uint64_t t)
{
    std::wstring query = WebLinkAccessQuery(t);
    if (const auto version = EncodedVersion()) query += L"&ver_str=" + *version;
    return query;
}

bool OpenWebAddress(const std::wstring& address, int show)
{
    // Addresses come from parameters, menus and files: the shell would also start programs.
    const bool plain = std::none_of(address.begin(), address.end(), [](wchar_t c) { return c <= L' ' || c == L'"'; });
    if (!IsWebAddress(address) || !plain) {
        WriteFrameLog(FrameLogWarning, L"网页|不是网页地址，未打开|" + address);
        return false;
    }
    // A link the shell cannot open is dropped.
    const HINSTANCE opened = ::ShellExecuteW(HWND(), L"open", address.c_str(), nullptr, nullptr, show);
    return opened.value > 32;
}

void OpenSignedWebLink(const std::wstring& address)
{
    if (!IsWebAddress(address)) {
        WriteFrameLog(FrameLogWarning, L"网页|不是网页地址，未打开|" + address);
        return;
    }
    OpenWebAddress(address + SignedWebLinkQuery(WebLinkNow()), SW_SHOWNORMAL);
}

void SetWebLinkClockForTesting(WebLinkClock clock) { g_clock = clock; }
