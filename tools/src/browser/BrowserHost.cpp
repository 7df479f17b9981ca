#include "tools/browser/BrowserHost.h"

#include <filesystem>

#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/web.h"
#include "sdk/util/Folders.h"

namespace zrtools {

namespace {

// A local path as a file address, its bytes escaped where an address needs it.
std::wstring FileAddress(const std::wstring& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped = "file://";
    for (const unsigned char c : platform::WideToUtf8(path)) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return platform::Utf8ToWide(escaped);
}

}  // namespace

std::wstring BrowserAddress(const std::wstring& address)
{
    if (address.empty()) return L"about:blank";
    if (address.front() != L'.') return address;
    const std::filesystem::path path = std::filesystem::path(GetModuleDirectory()) / address;
    return FileAddress(path.lexically_normal().wstring());
}

void BrowserHost::OpenUrl(const std::wstring& given)
{
    const std::wstring address = BrowserAddress(given);
    if (m_client) {
        if (address == m_client->CurrentAddress()) return;
        if (const HWND view = m_client->GetBrowser()) platform::web::LoadUrl(view, address);
        return;
    }
    m_client = Veko::Utility::Handle<CEFWebClient>(new CEFWebClient);
    m_client->SetOwner(&m_host);
    m_client->SetCurrentAddress(address);
    CRect client;
    m_host.GetClientRect(&client);
    const HWND view = ::CreateWindowExW(0, platform::web::WebViewClass, L"",
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, client.left,
                                        client.top, client.Width(), client.Height(), m_host.GetSafeHwnd(),
                                        HMENU(static_cast<std::intptr_t>(ViewId)), HINSTANCE(), nullptr);
    // Without a browser the host stays empty; later addresses find none to load in.
    if (!view) return;
    if (!m_client->Attach(view)) {
        ::DestroyWindow(view);
        return;
    }
    platform::web::LoadUrl(view, address);
}

void BrowserHost::FitBrowser()
{
    const HWND view = View();
    if (!view || !::IsWindow(view) || !m_host.GetSafeHwnd()) return;
    CRect client;
    m_host.GetClientRect(&client);
    ::MoveWindow(view, client.left, client.top, client.Width(), client.Height(), TRUE);
    ::ShowWindow(view, SW_SHOW);
}

}  // namespace zrtools
