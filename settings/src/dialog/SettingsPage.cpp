#include "settings/dialog/SettingsPage.h"

#include "controls/VKTCtrlConfig2.h"

namespace zrconfig {

BEGIN_MESSAGE_MAP(CSettingsPage, CDialogEx)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

LRESULT CSettingsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_swallowEnter && (message == WM_KEYDOWN || message == WM_KEYUP) && wParam == VK_RETURN) return 0;
    return CDialogEx::WindowProc(message, wParam, lParam);
}

HBRUSH CSettingsPage::OnCtlColor(CDC* dc, CWnd*, UINT type)
{
    if (dc) dc->SetTextColor(CVKTCtrlConfig2::m_sclrPopDlgText);
    if (type == CTLCOLOR_EDIT) {
        if (dc) dc->SetBkColor(CVKTCtrlConfig2::m_sclrEditBack);
        return CVKTCtrlConfig2::m_hBrushEditBack;
    }
    if (dc) dc->SetBkColor(CVKTCtrlConfig2::m_sclrBackGround);
    return CVKTCtrlConfig2::m_hBrushBackGround;
}

BOOL CSettingsPage::OnEraseBkgnd(CDC* dc)
{
    if (!dc) return TRUE;
    RECT client {};
    GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, CVKTCtrlConfig2::m_hBrushBackGround);
    return TRUE;
}

}  // namespace zrconfig
