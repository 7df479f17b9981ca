/*
 * Supplies the in-place edit and combo box of an owner-drawn list. In spin mode the edit drives a
 * spin control lying over its right end. Without it, losing focus ends the edit and the combo box
 * through the list. The spin is a child of the edit's parent, so the edit must move, show, hide
 * and destroy it itself.
 */
#include "controls/VkOwerDrawListEdit2.h"

#include <cmath>
#include <cwchar>

#include "controls/VkOwnerDrawList2.h"
#include "sdk/util/DpiScale.h"

BEGIN_MESSAGE_MAP(CVkOwerDrawListEdit2, CEdit)
ON_WM_CREATE()
ON_WM_CHAR()
ON_WM_WINDOWPOSCHANGED()
ON_WM_SHOWWINDOW()
ON_WM_KILLFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CVkOwerDrawListEdit2::CVkOwerDrawListEdit2()
{
    // At a scale of 1.5 the height becomes 18 pixels.
    const int height = static_cast<int>(std::lround(12 * GetDpiScaleX()));
    m_hFont = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

CVkOwerDrawListEdit2::~CVkOwerDrawListEdit2()
{
    if (m_hFont) ::DeleteObject(m_hFont);
}

int CVkOwerDrawListEdit2::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    // Created with an empty rectangle; OnWindowPosChanged gives it a place once spin mode is on.
    // Step and format here hold until SetEditTxt replaces them.
    m_spin.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT {}, GetParent(), SpinId);
    m_spin.SetBuddy(this);
    m_spin.m_dStep = static_cast<double>(0.2f);
    m_spin.m_strFormat = L"%.2f";
    SendMessage(WM_SETFONT, static_cast<WPARAM>(m_hFont.value), TRUE);
    return 0;
}

void CVkOwerDrawListEdit2::OnChar(UINT ch, UINT, UINT)
{
    if (m_bFilter) {
        CString text;
        GetWindowText(text);
        const wchar_t c = static_cast<wchar_t>(ch);
        bool pass = (c >= L'0' && c <= L'9') || c == L'\b';
        // A second decimal point is refused, and so is a second minus sign below. A refused
        // character returns before Default and does not reach the edit.
        if (c == L'.') pass = text.Find(L'.') < 0;
        if (m_spin.m_bAllowMinus) {
            if (c == L'-') pass = text.Find(L'-') < 0;
            if (c == L'l') pass = true;
        }
        if (!pass) return;
    }
    Default();
}

void CVkOwerDrawListEdit2::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
    if (!m_bSpinMode || !m_spin.m_hWnd) return;
    GetWindowRect(&m_rcWindow);
    const HWND parent = ::GetParent(m_hWnd);
    // The corners enclose the rightmost SpinWidth pixels of the edit. They are converted to the
    // parent's coordinates because the spin is placed there, and HWND_TOP keeps it above the edit.
    POINT corners[2] = { { m_rcWindow.right - SpinWidth, m_rcWindow.top }, { m_rcWindow.right, m_rcWindow.bottom } };
    ::ScreenToClient(parent, &corners[0]);
    ::ScreenToClient(parent, &corners[1]);
    m_spin.SetWindowPos(CWnd::FromHandle(HWND_TOP), corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y,
                        SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CVkOwerDrawListEdit2::OnShowWindow(BOOL show, UINT)
{
    Default();
    if (m_bSpinMode && m_spin.m_hWnd) m_spin.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CVkOwerDrawListEdit2::OnKillFocus(CWnd*)
{
    Default();
    // In spin mode the focus may merely be moving to the spin, so the edit stays open.
    if (m_bSpinMode || !m_pList) return;
    m_pList->EndEdit(0);
    m_pList->EndCombox();
}

void CVkOwerDrawListEdit2::OnDestroy()
{
    // The spin would outlive the edit, being its sibling and not its child.
    if (m_spin.m_hWnd) m_spin.DestroyWindow();
    Default();
}

void CVkOwerDrawListEdit2::SetEditTxt(const wchar_t* text, int decimals, double step, bool allowSign)
{
    if (!m_hWnd || !m_bSpinMode) return;
    m_spin.m_dValue = text ? std::wcstod(text, nullptr) : 0.0;
    m_spin.m_dStep = step;
    m_spin.m_bAllowMinus = allowSign;
    wchar_t format[16] {};
    // The doubled percent sign yields a literal one, so 3 decimals give "%.3f". The edit's own
    // text is not set here, and a null text sets the spin to 0.
    std::swprintf(format, 16, L"%%.%df", decimals);
    m_spin.m_strFormat = format;
}

BEGIN_MESSAGE_MAP(CVkOwerDrawListComboBox2, CComboBox)
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

void CVkOwerDrawListComboBox2::OnKillFocus(CWnd*)
{
    Default();
    if (m_pList) m_pList->EndCombox();
}

BOOL CVkOwerDrawListComboBox2::OnSelChange()
{
    if (m_pList) m_pList->EndCombox();
    // FALSE lets the parent receive the selection change as well.
    return FALSE;
}
