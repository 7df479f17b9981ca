// The trade-password re-check dialogs (template 9005), reached only through the VKUI_CheckPwd
// functions. The user types the trading password again; it is compared with the one the broker
// account keeps. Wrong entries are counted in the trade engine's "UnLockFailTimes" (always in
// the first generation, when asked in the second); past the limit the dialog shuts trading
// down: it hides the trade frames, (second generation) asks the trade side to exit, tells the
// main trade window (40114, respectively 5140) and ends with IDCANCEL. A correct entry clears
// the count and the engine's "Lock" and ends with IDOK. Modal, UI thread only.
#pragma once

#include "controls/CustomCaption2Dlg.h"
#include "controls/VkButton.h"
#include "controls/VkImageButton2.h"
#include "controls/VkPassEdit.h"
#include "controls/VkPassEdit2.h"
#include "controls/VkStatic.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

class CDlgCheckPwd2 : public CCustomCaption2Dlg {
public:
    static constexpr UINT TemplateId = 9005;
    static constexpr UINT MainTradeClosedMsg = 40114;
    static const wchar_t* const DefaultPrompt;

    CDlgCheckPwd2();
    ~CDlgCheckPwd2() override;

    BOOL OnInitDialog() override;

    CVkImageButton2 m_btnOK;
    CVkImageButton2 m_btnCancel;
    CVkPassEdit2 m_editPwd;
    CStatic m_staticLabel;
    int m_nMaxFailTimes { 5 };
    bool m_bCountFailTimes { false };
    CString m_strPrompt;
    CStatic m_staticPrompt;
    CVkStatic2 m_staticError;
    Json::Value m_account;
    int m_nFailTimes { 0 };

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    afx_msg LRESULT OnKeyboardShow(WPARAM show, LPARAM id);
    DECLARE_MESSAGE_MAP()

private:
    bool Verify();
    // The red box, the counter reset, the trade frames hidden (and, here, the trade side asked
    // to exit), the main trade window told; IDCANCEL.
    void ShutTradingDown();
};

class CDlgCheckPwd : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9005;
    static constexpr UINT MainTradeClosedMsg = 5140;

    CDlgCheckPwd();
    ~CDlgCheckPwd() override;

    BOOL OnInitDialog() override;

    CVkPassEdit m_editPwd;
    CVkButton m_btnOK;
    CVkButton m_btnCancel;
    CStatic m_staticLabel;
    int m_nMaxFailTimes { 5 };
    Json::Value m_account;
    CString m_strPrompt;
    CStatic m_staticPrompt;
    CVkStatic m_staticError;
    int m_nFailTimes { 0 };

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    afx_msg LRESULT OnKeyboardShow(WPARAM show, LPARAM id);
    DECLARE_MESSAGE_MAP()

private:
    bool Verify();
    void ShutTradingDown();
};
