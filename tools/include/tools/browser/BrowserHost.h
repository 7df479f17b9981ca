// BrowserHost: what every window that hosts an embedded browser does with it. OpenUrl makes
// the browser (a web view child over the host's client area, with a CEFWebClient of its own)
// at the first address and loads later ones in it, unless the address is the one shown;
// FitBrowser keeps the view over the host's client area.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "tools/browser/CEFWebClient.h"

class CWnd;

namespace zrtools {

// The address a host opens for `address`: "about:blank" for none, a path beginning with "."
// under the program folder as a file address.
std::wstring BrowserAddress(const std::wstring& address);

// The window the browser's dialogs go under: the MFC main window, else the frame's (this
// library's application holds none); null without either.
CWnd* DialogParentWindow();

class BrowserHost {
public:
    static constexpr int ViewId = 1101;

    explicit BrowserHost(CWnd& host) : m_host(host) {}

    void OpenUrl(const std::wstring& address);
    void FitBrowser();
    // Makes the browser over the host's client area without a page; false when it cannot be.
    bool MakeBrowser();
    // Loads the address whatever the browser shows, making the browser first when needed.
    void Navigate(const std::wstring& address);
    // The client, empty before the first OpenUrl.
    CEFWebClient* Client() const { return m_client.get(); }
    // The main browser's view, null while there is none.
    HWND View() const { return m_client ? m_client->GetBrowser() : HWND(); }

private:
    CWnd& m_host;
    Veko::Utility::Handle<CEFWebClient> m_client;
};

}  // namespace zrtools
