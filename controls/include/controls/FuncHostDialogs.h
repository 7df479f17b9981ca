// The first-generation hosts of a trade add-in's window: CDlgFuncHostDomodal, modal on
// template 9010, and CDlgFuncHostPopup, modeless on template 9009 and 30 pixels higher than the
// window it holds. Both take the add-in's window in as a child that fills their client, show
// the request's title, and when they are destroyed tell the add-in service, with command 1003
// and their own window in the record. Closing the pop-up first asks the trade panel to expand
// again (message 10000429), then hands the pop-up to the library's registry of open pop-ups,
// which destroys and deletes it. The creating functions fill the public fields. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxstr.h"
#include "sdk/component/VKTI.h"

class ZRCTRLS_API CDlgFuncHostDomodal : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9010;

    explicit CDlgFuncHostDomodal(CWnd* parent);
    ~CDlgFuncHostDomodal() override;

    BOOL OnInitDialog() override;

    HWND m_hHostedWnd;
    CString m_strCaption;
    CString m_strText2;  // not used
    CString m_strServiceName;  // formatted into "Veko.Platform.Service.%s"
    int m_nReserved { 0 };
    Veko::Interface::VKTFunctionRecord m_record;
    Json::Value m_params;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class ZRCTRLS_API CDlgFuncHostPopup : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9009;
    static constexpr int ExtraHeight = 30;

    explicit CDlgFuncHostPopup(CWnd* parent);
    ~CDlgFuncHostPopup() override;

    BOOL OnInitDialog() override;

    HWND m_hHostedWnd;
    CString m_strCaption;
    CString m_strText2;  // not used
    CString m_strServiceName;  // formatted into "Veko.Platform.Service.%s"
    int m_nReserved { 0 };
    Veko::Interface::VKTFunctionRecord m_record;
    Json::Value m_params;
    BOOL m_bHosting { FALSE };  // set once the hosted window was adopted

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
