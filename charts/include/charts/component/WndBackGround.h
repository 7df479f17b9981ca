// CWndBackGround: the chart component's hidden background window ("ZRKT-BGD", control 500, a
// child of the desktop that is never shown). It takes the cloud login state (10000603) over to
// its own thread as window message 5121, keeps timer 1 running, and shows the boxes that the
// component's message handler must not show on a message-centre worker.
//
// Threads: made and destroyed on the user-interface thread; OnVekoNotify and ShowAnswerLater on
// the centres' workers, which only post.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx/afxwin.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/window/MsgReceiver.h"

namespace zrgraph {

inline constexpr UINT WM_BACKGROUND_NOTIFY = 5121;
// lParam: a std::wstring made with new, the text of a box captioned "提示".
inline constexpr UINT WM_BACKGROUND_ANSWER_BOX = 5122;
inline constexpr UINT BackGroundControlId = 500;
inline constexpr UINT BackGroundTimer = 1;
inline constexpr std::uint32_t MsgCloudLoginState = 10000603;
static_assert(MsgCloudLoginState == Veko::Interface::MsgCloudSignInState, "one number for the cloud's sign-in state");

class CWndBackGround : public CWnd, public Veko::Kernel::MsgReceiver {
public:
    CWndBackGround();
    ~CWndBackGround() override;

    // Makes the window; false when it could not be made.
    bool Make();

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // Posts the text to be shown on the window's thread; false when it could not be posted.
    bool ShowAnswerLater(const std::wstring& text);

    // The 5121 bodies taken since the window was made (none are kept beyond the count).
    int NotifiesTaken() const { return m_notifiesTaken; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnBackGroundNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAnswerBox(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int m_notifiesTaken { 0 };
};

}  // namespace zrgraph
