#include "frame/main/DlgExitConfirm.h"

#include "frame/dialogs/FrameDialogTemplates.h"
#include "platform/afx/afxres.h"
#include "platform/module.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"

namespace {

const platform::DialogTemplate& Template9008()
{
    static const platform::DialogTemplate t = [] {
        constexpr DWORD Button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        platform::DialogTemplate made(CDlgExitConfirm::TemplateId, 201, 81,
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        made.Font(L"宋体", 11);
        made.Caption(L"退出确认");
        made.Control(IDOK, L"Button", L"退出", Button | BS_DEFPUSHBUTTON, 24, 54, 45, 15);
        made.Control(CDlgExitConfirm::IdRelogin, L"Button", L"重新登录", Button | BS_PUSHBUTTON, 77, 54, 45, 15);
        made.Control(IDCANCEL, L"Button", L"取消", Button | BS_PUSHBUTTON, 130, 54, 45, 15);
        made.Control(-1, L"Static", L"您确认退出本系统吗？请选择：", WS_CHILD | WS_VISIBLE, 46, 34, 113, 8);
        made.Control(CDlgExitConfirm::IdIcon, L"Static", L"", WS_CHILD | WS_VISIBLE, 91, 7, 16, 17);
        return made;
    }();
    return t;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgExitConfirm, CDialogEx)
    ON_BN_CLICKED(CDlgExitConfirm::IdRelogin, OnRelogin)
END_MESSAGE_MAP()

const platform::DialogTemplate* ExitConfirmTemplate() { return &Template9008(); }

CDlgExitConfirm::CDlgExitConfirm(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = ExitConfirmTemplate();
}

CDlgExitConfirm::~CDlgExitConfirm() = default;

BOOL CDlgExitConfirm::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (CWnd* icon = GetDlgItem(IdIcon)) {
        icon->ModifyStyle(0, SS_ICON);
        // The host's icon resource stands in for the program file's first icon.
        if (const HICON picture = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId)))
            icon->SendMessage(STM_SETICON, static_cast<WPARAM>(picture), 0);
    }
    return TRUE;
}

void CDlgExitConfirm::OnOK()
{
    m_nChoice = ChoiceExit;
    EndDialog(IDOK);
}

void CDlgExitConfirm::OnCancel()
{
    m_nChoice = ChoiceCancel;
    EndDialog(IDCANCEL);
}

void CDlgExitConfirm::OnRelogin()
{
    m_nChoice = ChoiceRelogin;
    EndDialog(IDCANCEL);
}
