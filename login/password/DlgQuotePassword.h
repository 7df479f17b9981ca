// CDlgQuotePassword ("修改密码"): changes the password of the logged-in quote account. It
// shows the default quote session's account, takes the current password and the new one
// twice, checks them and sends the change through the session; it shows each answer and stays
// open until it is cancelled or closed.
//
// Answers: message 10000105 (a text, shown as it comes) and the quote session's request result
// 10000886 for a password change (ReqType 189): "密码修改成功！" for ErrorCode 0, else its
// description; nothing for a failure without one.
//
// Threads: the dialog on the user-interface thread; answers arrive on a message-centre worker
// and reach the window through the receiver's JSON mailbox. m_windowLock guards the window
// handle the worker posts to.
#pragma once

#include <mutex>
#include <string>

#include "platform/afx/afxwin.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Login {

inline constexpr UINT IDD_QUOTE_PASSWORD = 5010;
inline constexpr int IDC_PASSWORD_ACCOUNT = 5022;
inline constexpr int IDC_PASSWORD_CURRENT = 5031;
inline constexpr int IDC_PASSWORD_NEW = 5032;
inline constexpr int IDC_PASSWORD_AGAIN = 5033;
inline constexpr UINT WM_PASSWORD_RESULT = 2032;
inline constexpr std::uint32_t MsgQuotePasswordResult = 10000105;
inline constexpr int PasswordChangeRequest = 189;
inline constexpr std::size_t MinimumPasswordLength = 6;

class CDlgQuotePassword : public CDialogEx, public Kernel::MsgReceiver {
public:
    CDlgQuotePassword();
    ~CDlgQuotePassword() override;

    // Runs with the library's own resources, whichever module state the caller has.
    INT_PTR DoModal() override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    BOOL OnInitDialog() override;
    // Checks and sends; the dialog stays open.
    void OnOK() override;
    afx_msg void OnDestroy();
    afx_msg LRESULT OnPasswordResult(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::wstring ItemText(int id) const;
    void Tell(const std::wstring& text);

    std::mutex m_windowLock;
    HWND m_window {};
};

// What an answer shows: a text as it is; a password-change result as above; empty for nothing.
std::wstring PasswordAnswerText(const Json::Value& answer);

}  // namespace Veko::Login
