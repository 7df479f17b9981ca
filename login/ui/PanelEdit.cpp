#include "ui/PanelEdit.h"

#include <vector>

#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"
#include "templates/LoginTemplates.h"

namespace Veko::Login {

namespace {

bool IsPanelKey(WPARAM key) { return key == VK_TAB || key == VK_RETURN || key == VK_UP || key == VK_DOWN; }

}  // namespace

BEGIN_MESSAGE_MAP(CPanelEdit, CDialogEx)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPanelEdit::CPanelEdit(bool passwordMode) : CDialogEx(IDD_PANEL_EDIT), m_passwordMode(passwordMode) {}

BOOL CPanelEdit::CreatePanel(CWnd* parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    RegisterLoginTemplates();
    if (!Create(IDD_PANEL_EDIT, parent)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPanelEdit::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_white = CreateSolidBrush(RGB(255, 255, 255));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (m_passwordMode ? ES_PASSWORD : 0);
    m_edit.Create(style, CRect(0, 0, 10, 10), this, IDC_PANEL_INNER_EDIT);
    if (m_font) m_edit.SetFont(CFont::FromHandle(m_font));
    SetTimer(PlaceholderTimer, 100);
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
    return TRUE;
}

void CPanelEdit::OnDestroy()
{
    KillTimer(PlaceholderTimer);
    Default();
    if (m_white) DeleteObject(m_white);
    m_white = HBRUSH();
}

void CPanelEdit::SetMargins(int vertical, int left)
{
    m_verticalMargin = vertical;
    m_leftMargin = left;
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
}

std::wstring CPanelEdit::GetText() const
{
    if (!m_edit.GetSafeHwnd()) return {};
    const int length = m_edit.GetWindowTextLength();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    m_edit.GetWindowText(buffer.data(), length + 1);
    return buffer.data();
}

void CPanelEdit::SetText(const std::wstring& text)
{
    if (!m_edit.GetSafeHwnd()) return;
    if (text.empty()) {
        ShowPlaceholder();
        return;
    }
    m_edit.SetWindowText(text.c_str());
    ShowRealText();
}

void CPanelEdit::ShowPlaceholder()
{
    m_showsPlaceholder = true;
    if (m_passwordMode) {
        m_edit.SetPasswordChar(0);
        m_edit.ModifyStyle(ES_PASSWORD, 0);
    }
    m_edit.SetWindowText(m_placeholder.c_str());
    // What is typed without a click goes after the placeholder.
    const int end = static_cast<int>(m_placeholder.size());
    m_edit.SetSel(end, end);
    m_edit.Invalidate();
}

void CPanelEdit::ShowRealText()
{
    m_showsPlaceholder = false;
    if (m_passwordMode) {
        m_edit.ModifyStyle(0, ES_PASSWORD);
        m_edit.SetPasswordChar(L'*');
    }
    m_edit.Invalidate();
}

LRESULT CPanelEdit::InnerEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN && m_panel.m_showsPlaceholder) {
        SetWindowText(L"");
        m_panel.ShowRealText();
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

BOOL CPanelEdit::PreTranslateMessage(MSG* message)
{
    if (message->message != WM_KEYDOWN || !IsPanelKey(message->wParam)) return FALSE;
    if (message->hwnd != m_hWnd && !::IsChild(m_hWnd, message->hwnd)) return FALSE;
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_KEYDOWN, message->wParam, 0);
    return TRUE;
}

void CPanelEdit::OnTimer(UINT_PTR id)
{
    if (id != PlaceholderTimer) {
        Default();
        return;
    }
    if (::GetFocus() == m_edit.GetSafeHwnd() || m_showsPlaceholder || m_edit.GetWindowTextLength() > 0) return;
    ShowPlaceholder();
}

void CPanelEdit::Layout(int cx, int cy)
{
    int width = 0;
    if (m_label.icon) width = static_cast<int>(static_cast<double>(m_label.icon->GetWidth()) * GetDpiScaleX());
    if (m_label.text.empty()) {
        width += 12;
    } else {
        const HDC dc = ::GetDC(m_hWnd);
        HGDIOBJ old {};
        if (m_font) old = SelectObject(dc, m_font);
        SIZE extent {};
        GetTextExtentPoint32W(dc, m_label.text.c_str(), static_cast<int>(m_label.text.size()), &extent);
        if (m_font) SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
        width += extent.cx;
    }
    width -= 2;
    m_label.left = m_leftMargin;
    m_label.top = m_verticalMargin;
    m_label.right = m_leftMargin + width;
    m_label.bottom = cy + m_verticalMargin;
    if (m_edit.GetSafeHwnd())
        m_edit.MoveWindow(width + m_leftMargin, m_verticalMargin, cx - m_leftMargin - width - 2, cy - 2 * m_verticalMargin);
}

void CPanelEdit::OnSize(UINT, int cx, int cy)
{
    Layout(cx, cy);
    Invalidate();
}

BOOL CPanelEdit::OnEraseBkgnd(CDC* dc)
{
    const HDC hdc = dc->GetSafeHdc();
    CRect client;
    GetClientRect(&client);
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(hdc, &client, white);
    DeleteObject(white);
    m_label.Draw(hdc);
    const HPEN pen = CreatePen(PS_SOLID, 1, LineColor);
    const HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, 0, client.bottom - 1, nullptr);
    LineTo(hdc, client.right, client.bottom - 1);
    SelectObject(hdc, old);
    DeleteObject(pen);
    return TRUE;
}

HBRUSH CPanelEdit::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    if (window && window->GetSafeHwnd() == m_edit.GetSafeHwnd()) {
        dc->SetTextColor(m_showsPlaceholder ? PlaceholderColor : TextColor);
        dc->SetBkColor(RGB(255, 255, 255));
        return m_white;
    }
    return CDialogEx::OnCtlColor(dc, window, type);
}

}  // namespace Veko::Login
