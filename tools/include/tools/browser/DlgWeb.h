// CDlgWeb (template 101): the dialog of a "Web" or "WebNews" content window, a captionless child
// holding a browser (control 1101) that opens its stored address on every resize. "ChangeURL"
// shows another address until the next resize; "ChangeBlock" has the frame show the quote report
// on a block. The keyboard search asks it (5101) whether the page's focus takes text; Esc stays
// with the page.
// CDlgWebPop (template 20029, "建议反馈"): the modal pop-up of the same browser on one address.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/window/ContentWindowI.h"
#include "tools/browser/BrowserHost.h"

namespace zrtools {

// Esc goes to the page: neither web dialog closes on it.
bool IsEscapeKey(const MSG* msg);

class CDlgWeb : public CDialogEx {
public:
    static constexpr int TemplateId = 101;

    static const platform::DialogTemplate& Template();
    bool CreateDialogWindow();
    BOOL PreTranslateMessage(MSG* msg) override;

    // Shows the address without storing it.
    void ShowUrl(const std::wstring& address);
    void ChangeBlock(const std::wstring& blockId);
    const std::wstring& StoredUrl() const { return m_address; }
    BrowserHost& Browser() { return m_browser; }

    Veko::Utility::Handle<Veko::Interface::ContentWindowI> owner;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnNewParam(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSaveParam(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTextEditQuery(WPARAM wParam, LPARAM lParam);
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    BrowserHost m_browser { *this };
    std::wstring m_address;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> m_dataUnit;
};

class CDlgWebPop : public CDialogEx {
public:
    static constexpr int TemplateId = 20029;

    explicit CDlgWebPop(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();
    void SetUrl(const std::wstring& url) { m_url = url; }
    // Made modeless, for the tests; the instruction runs it modally.
    bool CreatePopup(CWnd* parent);
    BOOL PreTranslateMessage(MSG* msg) override;
    BrowserHost& Browser() { return m_browser; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    BrowserHost m_browser { *this };
    std::wstring m_url;
};

void RunWebPopup(const std::wstring& url);

}  // namespace zrtools
