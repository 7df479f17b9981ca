#include "dialogs/DlgBindingTradeAccount.h"

#include <cmath>

#include "dialogs/CloudTemplates.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace zrcloud {

namespace {

constexpr COLORREF QuestionBlue = RGB(0, 97, 253);
constexpr int ButtonFrames = 3;

int RoundedPixels(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgBindingTradeAccount, CCustomCaptionDlg)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_BINDING_OK, OnOkClicked)
    ON_BN_CLICKED(IDC_BINDING_CANCEL, OnCancelClicked)
END_MESSAGE_MAP()

CDlgBindingTradeAccount::CDlgBindingTradeAccount(CWnd* parent) : CCustomCaptionDlg(IDD_BINDING_PROMPT, parent)
{
    RegisterCloudTemplates();
}

INT_PTR CDlgBindingTradeAccount::DoModal()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CCustomCaptionDlg::DoModal();
}

int CDlgBindingTradeAccount::OnCreate(LPCREATESTRUCT create)
{
    if (CCustomCaptionDlg::OnCreate(create) == -1) return -1;
    m_ok.Create(L"确定", this, IDC_BINDING_OK);
    m_cancel.Create(L"取消", this, IDC_BINDING_CANCEL);
    return 0;
}

BOOL CDlgBindingTradeAccount::OnInitDialog()
{
    SetWindowText(L" 提示");
    return CCustomCaptionDlg::OnInitDialog();
}

LRESULT CDlgBindingTradeAccount::OnThemeChanged(UINT message, LPARAM lParam)
{
    CCustomCaptionDlg::OnThemeChanged(message, lParam);
    for (CSkinButton2* button : { &m_ok, &m_cancel })
        button->SetBgImageInfo(GetSkinImage(L"登录界面", L"登录按钮"), ButtonFrames);
    return 1;
}

void CDlgBindingTradeAccount::OnSize(UINT type, int cx, int cy)
{
    CCustomCaptionDlg::OnSize(type, cx, cy);
    const double f = GetDpiScaleX();
    const int w = m_rcClient.right - m_rcClient.left, h = m_rcClient.bottom - m_rcClient.top;
    const int top = h / 2 + RoundedPixels(20 * f), bottom = h / 2 + RoundedPixels(40 * f);
    if (m_ok.GetSafeHwnd()) m_ok.MoveWindow(w / 2 - RoundedPixels(80 * f), top, RoundedPixels(80 * f) - RoundedPixels(10 * f), bottom - top);
    if (m_cancel.GetSafeHwnd()) m_cancel.MoveWindow(w / 2 + RoundedPixels(10 * f), top, RoundedPixels(80 * f) - RoundedPixels(10 * f), bottom - top);
}

void CDlgBindingTradeAccount::PaintMem()
{
    CCustomCaptionDlg::PaintMem();
    const HDC dc = SurfaceDC();
    if (!dc) return;
    LOGFONTW font {};
    const HFONT made = GetThemeFont(font, L"登录界面输入框字体") ? CreateFontIndirectW(&font) : HFONT();
    platform::AnyGdiObject old;
    if (made) old = SelectObject(dc, made);
    SetTextColor(dc, QuestionBlue);
    SetBkMode(dc, TRANSPARENT);
    RECT okRect {};
    if (m_ok.GetSafeHwnd()) {
        m_ok.GetWindowRect(&okRect);
        ScreenToClient(&okRect);
    }
    RECT text { m_rcClient.left, m_rcTitle.bottom, m_rcClient.right, okRect.top };
    DrawTextW(dc, Question, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (made) {
        SelectObject(dc, old);
        DeleteObject(made);
    }
}

}  // namespace zrcloud
