// CDlgCEFWeb (template 20030): the dialog of a "CEFWeb" content window, a captionless child
// over which the embedded browser lies. The window's "NewParam" opens the address of its data
// ("URL", or "URLNews" for the news types) and shows the "返回" button when "ShowCloseBtn" is
// true, whose click puts back the window the page replaced ("UndoCW"). The page menu's 刷新,
// 后退 and 向前 reload the page and go back and forward.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "controls/VkImageButton.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/window/ContentWindowI.h"
#include "tools/browser/BrowserHost.h"

namespace zrtools {

inline constexpr UINT NewParamRequestMsg = WM_USER + 1;
inline constexpr UINT SaveParamRequestMsg = WM_USER + 2;
inline constexpr UINT TextEditQueryMsg = 5101;
inline constexpr UINT PageRefreshMsg = 10021;
inline constexpr UINT PageBackMsg = 10022;
inline constexpr UINT PageForwardMsg = 10023;

class CDlgCEFWeb : public CDialogEx {
public:
    static constexpr int TemplateId = 20030;
    static constexpr int CloseButtonId = 9014;
    // Where the button sits from the right edge, beyond its own width.
    static constexpr int CloseButtonRightGap = 30;

    static const platform::DialogTemplate& Template();
    // Made without a parent of its own: the main window's child.
    bool CreateDialogWindow();

    void OpenUrl(const std::wstring& address) { m_browser.OpenUrl(address); }
    void FitBrowser() { m_browser.FitBrowser(); }
    BrowserHost& Browser() { return m_browser; }
    CVkImageButton& CloseButton() { return m_closeButton; }
    BOOL PreTranslateMessage(MSG* msg) override;

    Veko::Utility::Handle<Veko::Interface::ContentWindowI> owner;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnNewParam(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSaveParam(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTextEditQuery(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPageRefresh(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPageBack(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPageForward(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCloseButton();
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    void ShowCloseButton();
    void PlaceCloseButton();

    BrowserHost m_browser { *this };
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> m_dataUnit;
    CVkImageButton m_closeButton;
    CImage* m_closeImage { nullptr };
};

}  // namespace zrtools
