// CEmbeddedTradeLoginWnd: the small login dialog of the item information panel's embedded order
// area, shown while no trade account is logged in: a child dialog (template 8025) with one
// skinned button "交易登录" (8026) that runs the instruction "ShowTrade". Its button takes the
// theme's "登录界面交易登录字体" and the three-state picture "嵌入登录按钮" of "登录界面"; its
// background brush follows the theme's "背景色".
//
// Threads: the UI thread, except OnVekoNotify (a normal centre's worker), which only puts the
// notice (10000704, 10000705, 58007104) into the receiver's item mailbox and posts 40001
// (wParam the mailbox, lParam the number) while the dialog window exists; the window's handle
// for that test is kept in an atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "controls/SkinButton2.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/window/MsgReceiver.h"

namespace platform {
class DialogTemplate;
}

class CEmbeddedTradeLoginWnd : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr UINT TemplateId = 8025;
    static constexpr UINT LoginButtonId = 8026;
    static constexpr UINT NoticeMsg = 40001;
    // The notices it follows: global options changed, theme changed, cloud account notice.
    static constexpr std::uint32_t OptionsChanged = 10000704;
    static constexpr std::uint32_t ThemeChanged = 10000705;
    static constexpr std::uint32_t CloudAccountNotice = 58007104;
    // The background without a theme colour.
    static constexpr COLORREF FallbackBackground = RGB(0, 0, 0);

    CEmbeddedTradeLoginWnd();
    ~CEmbeddedTradeLoginWnd() override;

    // 309 by 178 dialog units, "宋体" 11, a child; the button at (153, 72), 50 by 14.
    static const platform::DialogTemplate* Template();
    // The dialog as a child of `parent`, hidden until shown.
    BOOL CreateLogin(CWnd* parent);

    BOOL OnInitDialog() override;
    // The button's font for its three states, white text, its picture; the background brush.
    virtual void ApplyTheme();

    // Normal centre.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    CSkinButton2& LoginButton() { return m_button; }
    bool ButtonBound() const { return m_buttonBound; }
    HBRUSH BackgroundBrush() const { return m_background; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg LRESULT OnNotice(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLoginClicked();
    DECLARE_MESSAGE_MAP()

private:
    CSkinButton2 m_button;
    bool m_buttonBound { false };
    HBRUSH m_background;
    // The window while it exists, for the centres' threads.
    std::atomic<std::uint32_t> m_window { 0 };
};
