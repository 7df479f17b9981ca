// CDlgChangePwd (template 20022, "修改密码"): changes the password of the quote account the
// program is logged in with. It checks the three boxes, runs "ChangeQuotePassword" through
// the instruction service and waits for the quote session's answer, 10000886 with ReqType 189:
// success or a failure with a description is shown and ends the dialog with IDOK; a failure
// without one keeps it open. The passwords read for a request are wiped once it is made; the
// dialog keeps, logs and writes none.
//
// Threads: the dialog on the user-interface thread; answers arrive on a worker of the normal
// centre and reach the window through the receiver's mailbox (CentreMessageMsg). m_windowLock
// guards the window handle the worker posts to.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/window/MsgReceiver.h"

class CDlgChangePwd : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int IdUser = 2019;
    static constexpr int IdOld = 1001;
    static constexpr int IdNew = 1003;
    static constexpr int IdConfirm = 1002;
    static constexpr int IdSubmit = 2020;
    static constexpr int MaxPasswordLength = 15;
    static constexpr std::size_t MinPasswordLength = 6;
    static constexpr std::uint32_t MsgQuoteLoginStep = 10000886;
    static constexpr int PasswordChangeRequest = 189;

    explicit CDlgChangePwd(CWnd* parent = nullptr);
    ~CDlgChangePwd() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    afx_msg void OnSubmit();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnCentreMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // False after a refusal, shown with the focus put into that box.
    bool Refuse(const wchar_t* text, CEdit& box);
    void MoveFocus(bool forward);
    void Tell(const std::wstring& text);

    CEdit m_user;
    CEdit m_old;
    CEdit m_new;
    CEdit m_confirm;
    std::mutex m_windowLock;
    HWND m_window {};
};
