#include "controls/FuncHostDialogs.h"

#include "dialogs/DialogResources.h"
#include "dialogs/FunctionService.h"
#include "dialogs/OpenDialogs.h"
#include "sdk/ui/FixedMessages.h"

namespace {

bool IsHosted(HWND hosted) { return hosted && ::IsWindow(hosted); }

}  // namespace

// ---- CDlgFuncHostDomodal ----

BEGIN_MESSAGE_MAP(CDlgFuncHostDomodal, CDialogEx)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgFuncHostDomodal::CDlgFuncHostDomodal(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgFuncHostDomodal::~CDlgFuncHostDomodal() = default;

BOOL CDlgFuncHostDomodal::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (IsHosted(m_hHostedWnd)) ::SetParent(m_hHostedWnd, m_hWnd);
    SetWindowText(m_strCaption);
    return TRUE;
}

void CDlgFuncHostDomodal::OnSize(UINT, int cx, int cy)
{
    Default();
    if (IsHosted(m_hHostedWnd)) ::MoveWindow(m_hHostedWnd, 0, 0, cx, cy, TRUE);
}

void CDlgFuncHostDomodal::OnDestroy()
{
    zrctrls::NotifyFunctionClosing(m_strServiceName.GetString(), m_record, m_hWnd.value, m_params);
    Default();
}

// ---- CDlgFuncHostPopup ----

BEGIN_MESSAGE_MAP(CDlgFuncHostPopup, CDialogEx)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgFuncHostPopup::CDlgFuncHostPopup(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgFuncHostPopup::~CDlgFuncHostPopup() = default;

BOOL CDlgFuncHostPopup::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (IsHosted(m_hHostedWnd)) {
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

void CDlgFuncHostPopup::OnSize(UINT, int cx, int cy)
{
    Default();
    if (m_bHosting && IsHosted(m_hHostedWnd)) ::MoveWindow(m_hHostedWnd, 0, 0, cx, cy, TRUE);
}

void CDlgFuncHostPopup::OnDestroy()
{
    const Json::Value parameters = m_params;
    zrctrls::NotifyFunctionClosing(m_strServiceName.GetString(), m_record, m_hWnd.value, parameters);
    Default();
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
