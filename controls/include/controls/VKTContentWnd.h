// CVKTContentWnd: the first-generation trade lock window (template 9011), shown in place of a
// trade content window's dialog while trading is locked. It paints "交易已锁定，请解锁后操作！"
// centred in the theme's trade font and colours on the trade background, and Escape never
// closes it. Made before any parent is known, it is a hidden window without parent (a pop-up)
// until AttachToParent makes it a child of the page holder.
//
// Threads: the UI thread. The trade content window's notice handler, on a message centre's
// worker, only posts to it through its mailbox (Mail); a lock window asked to go from another
// thread destroys and deletes itself on its own (zrctrls::DestroyLockWindow).
#pragma once

#include <memory>

#include "controls/ControlsExport.h"
#include "platform/afx/afxdlgs.h"
#include "platform/wingdi.h"

namespace zrctrls {
class LockWindowMail;
}

class ZRCTRLS_API CVKTContentWnd : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9011;

    // Font "交易缺省字体" (its height scaled by the vertical display factor), colours "交易文字色"
    // and "交易背景色"; entries the theme lacks stay zero.
    CVKTContentWnd();
    ~CVKTContentWnd() override;

    // The hidden window without parent.
    BOOL CreateLockWindow();
    // A child of `parent`; without one a pop-up again.
    void AttachToParent(HWND parent);
    zrctrls::LockWindowMail& Mail() { return *m_mail; }

    // Escape is answered as not translated, so the dialog never sees it.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnLockMail(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDestroySelf(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    LOGFONTW m_font {};
    COLORREF m_clrText { 0 };
    COLORREF m_clrBack { 0 };

private:
    std::unique_ptr<zrctrls::LockWindowMail> m_mail;
    bool m_bDeleteSelf { false };
};
