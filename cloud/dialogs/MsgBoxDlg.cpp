#include "dialogs/MsgBoxDlg.h"

#include <cwchar>

#include "app/CloudCalls.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/CloudTemplates.h"
#include "platform/format.h"
#include "service/MemberText.h"

namespace zrcloud {

BEGIN_MESSAGE_MAP(CMsgBoxDlg, CCustomCaption2Dlg)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_MESSAGE_PREVIOUS, OnPrevious)
    ON_BN_CLICKED(IDC_MESSAGE_NEXT, OnNext)
    ON_BN_CLICKED(IDC_MESSAGE_CLOSE, OnCloseClicked)
    ON_MESSAGE(WM_CLOUD_NEW_MESSAGES, OnNewMessages)
END_MESSAGE_MAP()

CMsgBoxDlg::CMsgBoxDlg(CWnd* parent) : CCustomCaption2Dlg(IDD_CLOUD_MESSAGES, parent) { RegisterCloudTemplates(); }

INT_PTR CMsgBoxDlg::DoModal()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CCustomCaption2Dlg::DoModal();
}

BOOL CMsgBoxDlg::OnInitDialog()
{
    m_text.SubclassDlgItem(IDC_MESSAGE_TEXT, this);
    m_previous.SubclassDlgItem(IDC_MESSAGE_PREVIOUS, this);
    m_next.SubclassDlgItem(IDC_MESSAGE_NEXT, this);
    m_close.SubclassDlgItem(IDC_MESSAGE_CLOSE, this);
    m_counter.SubclassDlgItem(IDC_MESSAGE_COUNTER, this);
    CCustomCaption2Dlg::OnInitDialog();
    for (CVkImageButton2* button : { &m_previous, &m_next, &m_close })
        VKUI_InitBtnWithImage2(button, L"系统公共", L"直角按钮", 1);
    CHARFORMATW format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    format.dwEffects = 0;
    format.yHeight = 210;
    std::wcsncpy(format.szFaceName, L"宋体", LF_FACESIZE - 1);
    m_text.SetDefaultCharFormat(format);
    const auto cloud = Cloud();
    m_count = cloud ? cloud->GetMessageCount(false) : 0;
    m_shown = Show(-1, true);
    m_previous.EnableWindow(m_count > 0);
    m_next.EnableWindow(FALSE);
    return TRUE;
}

void CMsgBoxDlg::OnSize(UINT type, int cx, int cy)
{
    CCustomCaption2Dlg::OnSize(type, cx, cy);
    if (!m_text.GetSafeHwnd()) return;
    CRect r;
    m_text.GetWindowRect(&r);
    ScreenToClient(&r);
    r.top = m_rcTitle.bottom;
    m_text.MoveWindow(&r);
}

int CMsgBoxDlg::Show(int index, bool backwards)
{
    const auto cloud = Cloud();
    if (!cloud) return -1;
    const int n = cloud->GetMessageCount(false);
    if (index == -1) index = n - 1;
    while (index >= 0 && index < n && index < m_count) {
        const Json::Value message = cloud->GetMessage(index);
        const std::wstring content = MemberText(message, L"content");
        if (!message.isNull() && !content.empty()) {
            SetWindowText(MemberText(message, L"msg_title").c_str());
            Invalidate();
            m_text.SetWindowText(content.c_str());
            m_text.SetSel(0, 0);
            m_counter.SetWindowText(platform::FormatW(L"%d/%d", index + 1, m_count).c_str());
            return index;
        }
        index += backwards ? -1 : 1;
    }
    return -1;
}

void CMsgBoxDlg::OnPrevious()
{
    m_shown = Show(m_shown - 1, true);
    if (m_shown <= 0) m_previous.EnableWindow(FALSE);
    m_next.EnableWindow(TRUE);
}

void CMsgBoxDlg::OnNext()
{
    m_shown = Show(m_shown + 1, false);
    if (m_shown + 1 >= m_count) m_next.EnableWindow(FALSE);
    m_previous.EnableWindow(TRUE);
}

LRESULT CMsgBoxDlg::OnNewMessages(WPARAM, LPARAM)
{
    const auto cloud = Cloud();
    m_count = cloud ? cloud->GetMessageCount(false) : 0;
    int position = 0, total = 0;
    if (std::swscanf(CounterText().c_str(), L"%d/%d", &position, &total) < 1) position = 0;
    m_counter.SetWindowText(platform::FormatW(L"%d/%d", position, m_count).c_str());
    m_next.EnableWindow(position < m_count);
    return 0;
}

std::wstring CMsgBoxDlg::CounterText() const
{
    CString text;
    if (m_counter.GetSafeHwnd()) m_counter.GetWindowText(text);
    return text.GetString();
}

std::wstring CMsgBoxDlg::MessageText() const
{
    CString text;
    if (m_text.GetSafeHwnd()) m_text.GetWindowText(text);
    return text.GetString();
}

}  // namespace zrcloud
