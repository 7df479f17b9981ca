/*
 * Hosts one web view inside a window and loads addresses into it. OpenUrl and Navigate both turn
 * the given text into a full address through BrowserAddress and create the view on first use
 * through MakeBrowser. m_client is shared by all of this: it owns the link to the view and holds
 * the current address. FitBrowser sizes the view to the host's client area.
 */
#include "tools/browser/BrowserHost.h"

#include <filesystem>

#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/web.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/util/Folders.h"

namespace zrtools {

namespace {

// A local path as a file address, its bytes escaped where an address needs it.
std::wstring FileAddress(const std::wstring& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped = "file://";
    // The path is walked as UTF-8 bytes, so one character may give several escapes: a space
    // becomes %20 and é becomes %C3%A9. The bytes must be unsigned, or the shift below could give
    // a negative index into hex.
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
    // A leading dot marks a path relative to the module directory. Other addresses pass through
    // unchanged.
    if (address.front() != L'.') return address;
    const std::filesystem::path path = std::filesystem::path(GetModuleDirectory()) / address;
    // Normalising works on the text alone and does not look at the disk: ./a/../b.html becomes
    // b.html in the module directory.
    return FileAddress(path.lexically_normal().wstring());
}

CWnd* DialogParentWindow()
{
    if (CWnd* main = AfxGetMainWnd()) return main;
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    // FromHandle may return a temporary object that MFC deletes during idle time, so callers
    // should use the pointer at once and not store it.
    return ::IsWindow(main) ? CWnd::FromHandle(main) : nullptr;
}

void BrowserHost::OpenUrl(const std::wstring& given)
{
    const std::wstring address = BrowserAddress(given);
    if (m_client) {
        // An address that is already current is not loaded again, which keeps the page's state.
        // Navigate has no such test and reloads it.
        if (address == m_client->CurrentAddress()) return;
        if (const HWND view = m_client->GetBrowser()) platform::web::LoadUrl(view, address);
        return;
    }
    const bool made = MakeBrowser();
    // MakeBrowser creates m_client even when it fails, so this call is valid either way. The
    // address is recorded before loading starts.
    m_client->SetCurrentAddress(address);
    if (made) platform::web::LoadUrl(m_client->GetBrowser(), address);
}

void BrowserHost::Navigate(const std::wstring& given)
{
    if (!m_client && !MakeBrowser()) return;
    if (const HWND view = m_client->GetBrowser()) platform::web::LoadUrl(view, BrowserAddress(given));
}

bool BrowserHost::MakeBrowser()
{
    // An existing client is not set up a second time. If the first attempt failed, later calls
    // report false without trying again.
    if (m_client) return m_client->GetBrowser() != HWND();
    m_client = Veko::Utility::Handle<CEFWebClient>(new CEFWebClient);
    m_client->SetOwner(&m_host);
    CRect client;
    m_host.GetClientRect(&client);
    const HWND view = ::CreateWindowExW(0, platform::web::WebViewClass, L"",
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, client.left,
                                        client.top, client.Width(), client.Height(), m_host.GetSafeHwnd(),
                                        HMENU(static_cast<std::intptr_t>(ViewId)), HINSTANCE(), nullptr);
    // Without a browser the host stays empty; later addresses find none to load in.
    if (!view) return false;
    // When attaching fails, the new window is destroyed, so no blank child is left covering the
    // host.
    if (m_client->Attach(view)) return true;
    ::DestroyWindow(view);
    return false;
}

void BrowserHost::FitBrowser()
{
    const HWND view = View();
    // A resize may come before the browser or the host window exists, or after the view is gone;
    // there is nothing to fit then.
    if (!view || !::IsWindow(view) || !m_host.GetSafeHwnd()) return;
    CRect client;
    m_host.GetClientRect(&client);
    ::MoveWindow(view, client.left, client.top, client.Width(), client.Height(), TRUE);
    ::ShowWindow(view, SW_SHOW);
}

}  // namespace zrtools
