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

// What both hosts share: the fields the creating functions fill, the adoption and sizing of the
// hosted window, and the closing notice.
class ZRCTRLS_API CFuncHostDialog : public CDialogEx {
public:
    ~CFuncHostDialog() override;

    HWND m_hHostedWnd;
    CString m_strCaption;
    CString m_strText2;        // not used
    CString m_strServiceName;  // formatted into "Veko.Platform.Service.%s"
    int m_nReserved { 0 };
    Veko::Interface::VKTFunctionRecord m_record;
    Json::Value m_params;

protected:
    CFuncHostDialog(UINT templateId, CWnd* parent);

    bool IsHosted() const;
    // Whether a size change moves the hosted window to fill the client.
    virtual bool FollowsSize() const { return IsHosted(); }

    afx_msg void OnSize(UINT type, int cx, int cy);
    // Tells the add-in service, with this dialog's window in the record, while it still exists.
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class ZRCTRLS_API CDlgFuncHostDomodal : public CFuncHostDialog {
public:
    static constexpr UINT TemplateId = 9010;

    explicit CDlgFuncHostDomodal(CWnd* parent);
    ~CDlgFuncHostDomodal() override;

    BOOL OnInitDialog() override;
};

class ZRCTRLS_API CDlgFuncHostPopup : public CFuncHostDialog {
public:
    static constexpr UINT TemplateId = 9009;
    static constexpr int ExtraHeight = 30;

    explicit CDlgFuncHostPopup(CWnd* parent);
    ~CDlgFuncHostPopup() override;

    BOOL OnInitDialog() override;

    BOOL m_bHosting { FALSE };  // set once the hosted window was adopted

protected:
    bool FollowsSize() const override { return m_bHosting && IsHosted(); }

    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
