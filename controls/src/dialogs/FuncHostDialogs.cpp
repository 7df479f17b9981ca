#include "controls/FuncHostDialogs.h"

#include "dialogs/DialogResources.h"
#include "dialogs/FunctionService.h"
#include "dialogs/OpenDialogs.h"
#include "sdk/ui/FixedMessages.h"

// ---- CFuncHostDialog ----

BEGIN_MESSAGE_MAP(CFuncHostDialog, CDialogEx)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFuncHostDialog::CFuncHostDialog(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(templateId);
}

CFuncHostDialog::~CFuncHostDialog() = default;

bool CFuncHostDialog::IsHosted() const { return m_hHostedWnd && ::IsWindow(m_hHostedWnd); }

void CFuncHostDialog::OnSize(UINT, int cx, int cy)
{
    Default();
    if (FollowsSize()) ::MoveWindow(m_hHostedWnd, 0, 0, cx, cy, TRUE);
}

void CFuncHostDialog::OnDestroy()
{
    zrctrls::NotifyFunctionClosing(m_strServiceName.GetString(), m_record, m_hWnd.value, m_params);
    Default();
}

// ---- CDlgFuncHostDomodal ----

CDlgFuncHostDomodal::CDlgFuncHostDomodal(CWnd* parent) : CFuncHostDialog(TemplateId, parent) {}
CDlgFuncHostDomodal::~CDlgFuncHostDomodal() = default;

BOOL CDlgFuncHostDomodal::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (IsHosted()) ::SetParent(m_hHostedWnd, m_hWnd);
    SetWindowText(m_strCaption);
    return TRUE;
}

// ---- CDlgFuncHostPopup ----

BEGIN_MESSAGE_MAP(CDlgFuncHostPopup, CFuncHostDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgFuncHostPopup::CDlgFuncHostPopup(CWnd* parent) : CFuncHostDialog(TemplateId, parent) {}
CDlgFuncHostPopup::~CDlgFuncHostPopup() = default;

BOOL CDlgFuncHostPopup::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (IsHosted()) {
        ::SetParent(m_hHostedWnd, m_hWnd);
        // As wide as the hosted window's client and 30 pixels higher; the creating function
        // centres it afterwards, which fixes the position.
        RECT r {};
        ::GetClientRect(m_hHostedWnd, &r);
        r.bottom += ExtraHeight;
        ScreenToClient(&r);
        MoveWindow(&r);
        m_bHosting = TRUE;
    }
    SetWindowText(m_strCaption);
    return TRUE;
}

void CDlgFuncHostPopup::OnClose()
{
    Json::Value expand(Json::objectValue);
    expand[L"Action"] = L"Expand";
    SendMsg10000429(std::move(expand));
    Default();
    // Destroys and deletes this pop-up when the registry holds it: nothing of it is touched after.
    zrctrls::OpenFunctionPopups().Close(this);
}
