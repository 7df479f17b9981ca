#include "frame/dialogs/DlgSetName.h"

#include "frame/dialogs/FrameDialogTemplates.h"
#include "platform/afx/afxgdi.h"
#include "platform/module.h"
#include "platform/windlg.h"
#include "sdk/ui/SearchLetters.h"

BEGIN_MESSAGE_MAP(CDlgSetName, CDialogEx)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgSetName::CDlgSetName(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(TemplateId);
}

CDlgSetName::~CDlgSetName() = default;

void CDlgSetName::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdName, m_editName);
    DDX_Text(dx, IdName, m_strName);
}

BOOL CDlgSetName::OnInitDialog()
{
    m_hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId));
    CDialogEx::OnInitDialog();
    m_editName.LimitText(MaxNameLength);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText(m_strCaption.c_str());
    return TRUE;
}

void CDlgSetName::OnOK()
{
    CString text;
    m_editName.GetWindowText(text);
    // The edit holds no more, but a longer text may have been set on it directly.
    text = text.Left(MaxNameLength);
    text.Trim();
    if (text.IsEmpty()) {
        ::MessageBoxW(m_hWnd, L"请输入名称！", L"提示", MB_OK | MB_ICONINFORMATION);
        GotoDlgCtrl(&m_editName);
        return;
    }
    m_strName = text;
    const std::wstring name = text.GetString();
    const std::wstring spell = GetPinyinInitials(name);
    m_jsonResult = Json::Value(Json::objectValue);
    m_jsonResult[L"NewName"] = name;
    m_jsonResult[L"NewSpell"] = spell.empty() ? name : spell;
    EndDialog(IDOK);
}

void CDlgSetName::OnPaint()
{
    if (!IsIconic() || !m_hIcon) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}
