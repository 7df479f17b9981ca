// CEFWebClient: the client of one embedded browser, a web view control in browser mode
// (platform/web.h), created by its hosting window together with the view. It decides what
// becomes of new windows, builds the Chinese context menu and runs its own commands (1 opens the
// link, 2 copies its address, 4 saves the image), runs each download with a progress window of
// its own (at most 30), posts the keys typed outside the page's text fields to the view's
// parent, follows the main frame's address, and gives the cloud account's business information
// to the pages of the origins listed in Cfg/Tools.json's "BizInfoOrigins", in the main frame only.
//
// Threads: the user-interface thread, which is the browser's too; m_lock guards the main
// browser and its identifier, which the hosting window reads through GetBrowser.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/web.h"
#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"

class CWnd;

namespace zrtools {

class CDlgProgressBar;

class CEFWebClient : public Veko::Utility::Shared {
public:
    static constexpr int MaxDownloads = 30;

    CEFWebClient();
    ~CEFWebClient() override;

    void SetOwner(CWnd* owner) { m_owner = owner; }
    void SetCurrentAddress(const std::wstring& address) { m_currentAddress = address; }
    const std::wstring& CurrentAddress() const { return m_currentAddress; }

    // Makes the web view control a browser run by this client; false when it cannot be one.
    // The client holds itself through the view's events until the view is gone.
    bool Attach(HWND view);
    // The main browser's view; null before it exists and once its window is gone.
    HWND GetBrowser();

    // The browser's events (public for the tests' own views as well).
    void OnAfterCreated(HWND view);
    void OnLoadStart(HWND view, bool mainFrame, const std::wstring& url);
    bool OnBeforePopup(HWND view, const std::wstring& url, platform::web::NewWindowKind kind);
    void OnAddressChange(HWND view, const std::wstring& url);
    void OnTitleChange(HWND view, const std::wstring& title);
    void OnPreKeyEvent(HWND view, UINT message, WPARAM wParam, LPARAM lParam, bool editable);
    std::optional<std::vector<platform::web::MenuItem>> OnBeforeContextMenu(HWND view,
                                                                             const platform::web::ContextInfo& context);
    bool OnContextMenuCommand(HWND view, int command, const platform::web::ContextInfo& context);
    bool OnBeforeDownload(HWND view, int id, const std::wstring& suggestedName);
    void OnDownloadUpdated(HWND view, const platform::web::DownloadState& state);

    // The progress window of a running download; null when it holds no slot.
    CDlgProgressBar* ProgressOf(int id);
    int RunningDownloads() const;

private:
    struct Slot {
        std::unique_ptr<CDlgProgressBar> progress;
        int id { -1 };
        bool held { false };
    };

    void FreeSlot(Slot& slot);

    CWnd* m_owner { nullptr };
    std::mutex m_lock;
    HWND m_mainBrowser {};
    int m_mainBrowserId { -1 };
    std::wstring m_currentAddress;
    std::array<Slot, MaxDownloads> m_slots;
};

// The origins the business information goes to (Cfg/Tools.json "BizInfoOrigins").
std::vector<std::wstring> BizInfoOrigins();

// Saves the image at `source` to `path` on a worker thread: a GET into a file beside it, renamed
// over it when whole. For the tests: waits for the saves started so far.
void SaveImageInBackground(const std::wstring& source, const std::wstring& path);
void WaitForImageSaves();

}  // namespace zrtools
