// The hosts that show a trade add-in's function window as a modal dialog: CFuncHost keeps
// what the caller fills in (the function record, the parameters, the title, the service name
// and the function window, which stays the service's) and tells the service, with command
// 1003 and the function window in the record, that the window closes. CDlgFuncHost is a plain
// captioned dialog (template 9010) whose client the window fills; CDlgFuncHost2 a
// second-generation caption dialog (template 9013) that puts it below its title strip. UI
// thread only.
#pragma once

#include "controls/CustomCaption2Dlg.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxstr.h"
#include "sdk/component/VKTI.h"

class ZRCTRLS_API CFuncHost {
public:
    CFuncHost() = default;
    CFuncHost(const CFuncHost&) = delete;
    CFuncHost& operator=(const CFuncHost&) = delete;
    virtual ~CFuncHost();

    // The service's answer to the close, or -1 without the service.
    int NotifyClose();

    Veko::Interface::VKTFunctionRecord m_record;
    Json::Value m_params;
    CString m_strTitle;
    CString m_strServiceName;  // after "Veko.Platform.Service."
    HWND m_hFuncWnd;

protected:
    // Makes the function window, when there is one, a shown child of `host`.
    void AdoptFunctionWindow(HWND host);
    bool HasFunctionWindow() const;
};

class ZRCTRLS_API CDlgFuncHost : public CDialogEx, public CFuncHost {
public:
    static constexpr UINT TemplateId = 9010;

    explicit CDlgFuncHost(CWnd* parent);
    ~CDlgFuncHost() override;

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class ZRCTRLS_API CDlgFuncHost2 : public CCustomCaption2Dlg, public CFuncHost {
public:
    static constexpr UINT TemplateId = 9013;

    explicit CDlgFuncHost2(CWnd* parent);
    ~CDlgFuncHost2() override;

    BOOL OnInitDialog() override;
    // The second generation's layout, then the function window below the strip inside the border.
    void OnSize(UINT type, int cx, int cy) override;

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
