// CVKTContentWnd2: the second-generation trade lock window (made from template 9061), shown in
// place of a trade content window's dialogs while trading is locked or no trade account is
// active. With an active account it paints "交易已锁定，请解锁后操作！" centred; without one
// (or without the trade engine) "尚未登录交易，请您先" followed by the underlined "点击登录" link
// (control 9013), the two centred together; the link runs the trade side's "VKTIShowLogin".
// Font and colours come from the theme (LoadTheme); everything is drawn on a surface of the
// client's size, rebuilt on every size change.
//
// Threads: the UI thread. The trade content window's notice handler, on a message centre's
// worker, only posts to it through its mailbox (Mail), also to reload the theme; a lock window
// asked to go from another thread destroys and deletes itself on its own.
#pragma once

#include <memory>

#include "controls/ControlsExport.h"
#include "controls/SkinButton2.h"
#include "platform/afx/afxdlgs.h"
#include "platform/wingdi.h"

namespace zrctrls {
class LockWindowMail;
}

class ZRCTRLS_API CVKTContentWnd2 : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9011;
    static constexpr UINT CreateTemplateId = 9061;
    static constexpr UINT LoginLinkId = 9013;
    // The link's colour when the theme has no "超链接".
    static constexpr COLORREF FallbackLinkColor = RGB(0, 0, 255);

    explicit CVKTContentWnd2(CWnd* parent = nullptr);
    ~CVKTContentWnd2() override;

    // The hidden window from 9061, a child of `parent`.
    BOOL CreateLockWindow(HWND parent);
    zrctrls::LockWindowMail& Mail() { return *m_mail; }

    BOOL OnInitDialog() override;
    // Font "通用文字字体", background "交易相关面板锁定状态窗口背景色", text
    // "交易相关面板锁定状态提示文字颜色" (each kept when the theme lacks it), and the link in the
    // font underlined, "超链接" on the background.
    virtual void LoadTheme();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnBnClickedButtonLogin();
    afx_msg LRESULT OnLockMail(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDestroySelf(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    LOGFONTW m_font {};
    COLORREF m_clrBack { 0 };
    COLORREF m_clrText { 0 };
    CSkinButton2 m_btnLogin;
    RECT m_rcClient {};
    HDC m_hMemDC;
    HBITMAP m_hMemBitmap;

private:
    void FreeSurface();

    HGDIOBJ m_hOldBitmap;
    std::unique_ptr<zrctrls::LockWindowMail> m_mail;
    bool m_bDeleteSelf { false };
};
