// CDlgCEFDiagnose (template 20031, "品种诊断"): the variety diagnosis window, one per process.
// It shows the page its address template gives for the active contract and follows the active
// stock while it is visible; the cloud sign-in state opens the logged-in or logged-out address
// (both empty: nothing sets them). The centre's messages come on its worker threads and reach
// the window as WebNotifyMsg through the receiver's mailbox, which drops what a failed post left.
//
// Threads: the user-interface thread, but OnVekoNotify (the centre's worker).
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"
#include "sdk/window/MsgReceiver.h"
#include "tools/browser/BrowserHost.h"
#include "tools/shell/ToolsMakers.h"

namespace zrtools {

inline constexpr UINT WebNotifyMsg = 5121;

// The diagnosis window's and the pop-up's template.
const platform::DialogTemplate& DiagnoseTemplate();

class CDlgCEFDiagnose : public CDialogEx, public Veko::Kernel::MsgReceiver, public DiagnoseWindow {
public:
    static constexpr int TemplateId = 20031;

    CDlgCEFDiagnose();
    ~CDlgCEFDiagnose() override;

    bool Create(HWND parent) override;
    CWnd* Window() override { return GetSafeHwnd() ? this : nullptr; }
    void SetUrlTemplate(const std::wstring& url) override { m_template = url; }
    void Navigate(const std::wstring& url) override { m_browser.OpenUrl(url); }

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    BrowserHost& Browser() { return m_browser; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnWebNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void OnSignInState(const Json::Value& state);
    void OnStockActivity(const Json::Value& activity);

    BrowserHost m_browser { *this };
    std::wstring m_loggedInUrl;
    std::wstring m_loggedOutUrl;
    std::wstring m_template;
};

// CDlgCEFPopup (template 20031): a modal browser on one address, of the given size centred on
// the primary screen when both are above 0 (at most the screen's).
class CDlgCEFPopup : public CDialogEx {
public:
    explicit CDlgCEFPopup(CWnd* parent = nullptr);

    void SetUrl(const std::wstring& url) { m_url = url; }
    void SetSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    BrowserHost& Browser() { return m_browser; }
    // Made modeless, for the tests; the instruction runs it modally.
    bool CreatePopup(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnWebNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BrowserHost m_browser { *this };
    std::wstring m_url;
    int m_width { 0 };
    int m_height { 0 };
};

void RunBrowserPopup(const std::wstring& url, int width, int height);
DiagnoseWindow* MakeDiagnoseWindow();

}  // namespace zrtools
