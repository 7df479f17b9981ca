#include "controls/VkAmountEdit.h"

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/NumberFieldMessages.h"
#include "controls/VKTCtrlConfig2.h"
#include "inputs/NumberText.h"
#include "platform/afx/afxgdi.h"
#include "sdk/ui/ThemeValues.h"

namespace {

constexpr const wchar_t* CommonFontName = L"通用文字字体";
constexpr double LeastPositive = 0.00001;

bool IsDigit(UINT ch) { return ch >= L'0' && ch <= L'9'; }

// The edit's own keys for the selection and the clipboard, which change no digit: Ctrl+A, Ctrl+C,
// Ctrl+X and Ctrl+Z. A paste stays out, as it could bring any text in.
bool EditingKey(UINT ch) { return ch == 0x01 || ch == 0x03 || ch == 0x18 || ch == 0x1A; }

// "." and "-" may stand in the text once.
bool AcceptOnce(UINT ch, const std::wstring& text)
{
    if (ch == L'.' || ch == L'-') return text.find(static_cast<wchar_t>(ch)) == std::wstring::npos;
    return true;
}

void SelectAllAndFocus(CEdit& edit)
{
    edit.SetSel(0, -1);
    edit.SetFocus();
}

void CollapseSelectionToEnd(CEdit& edit)
{
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    edit.SetSel(end, end);
}

}  // namespace

// ---- CVkAmountEdit2 ----

IMPLEMENT_DYNAMIC(CVkAmountEdit2, CEdit)

BEGIN_MESSAGE_MAP(CVkAmountEdit2, CEdit)
ON_WM_CHAR()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

CVkAmountEdit2::~CVkAmountEdit2()
{
    if (m_font) ::DeleteObject(m_font);
    if (m_frameBrush) ::DeleteObject(m_frameBrush);
}

bool CVkAmountEdit2::CheckChar(UINT ch)
{
    if (ch == L'#') return false;
    if (EditingKey(ch)) return true;
    const bool candidate = IsDigit(ch) || ch == VK_BACK || ch == L'.' || (ch == L'-' && m_minus);
    return candidate && AcceptOnce(ch, zrctrls::WindowTextOf(m_hWnd));
}

void CVkAmountEdit2::SetFrameColor(COLORREF color)
{
    if (m_frameBrush) ::DeleteObject(m_frameBrush);
    m_frameBrush = ::CreateSolidBrush(color);
}

int CVkAmountEdit2::CalcLineHeight() { return zrctrls::LineHeightOf(m_hWnd, m_font); }

bool CVkAmountEdit2::IsV2Look() const { return m_hWnd && CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1; }

void CVkAmountEdit2::ApplyV2Font()
{
    LOGFONTW lf {};
    GetThemeFont(lf, CommonFontName);
    DpiScaleXInPlace(reinterpret_cast<int&>(lf.lfHeight));
    HFONT font = ::CreateFontIndirectW(&lf);
    ::SendMessageW(m_hWnd, WM_SETFONT, static_cast<WPARAM>(font.value), TRUE);
    if (m_font) ::DeleteObject(m_font);
    m_font = font;
}

void CVkAmountEdit2::PreSubclassWindow()
{
    const bool v2 = IsV2Look();
    if (v2) {
        ApplyV2Font();
        ModifyStyle(0, ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN);
    }
    CEdit::PreSubclassWindow();
    if (!v2) return;
    RECT window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.right - window.left, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(&client);
    client.top += 4;
    SetRect(&client);
}

void CVkAmountEdit2::OnChar(UINT ch, UINT, UINT)
{
    if (CheckChar(ch)) Default();
}

void CVkAmountEdit2::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    if (IsV2Look()) ApplyV2Font();
    Default();
    if (params && !(GetStyle() & ES_MULTILINE)) zrctrls::CentreOneLine(params->rgrc[0], CalcLineHeight());
}

void CVkAmountEdit2::OnNcPaint()
{
    Default();
    if (!m_frameBrush) return;
    RECT r;
    GetWindowRect(&r);
    const RECT frame { 0, 0, r.right - r.left, r.bottom - r.top };
    HDC dc = ::GetWindowDC(m_hWnd);
    ::FrameRect(dc, &frame, m_frameBrush);
    ::ReleaseDC(m_hWnd, dc);
}

// ---- CVkAmountEdit ----

IMPLEMENT_DYNAMIC(CVkAmountEdit, CEdit)

BEGIN_MESSAGE_MAP(CVkAmountEdit, CEdit)
ON_WM_CHAR()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CVkAmountEdit::CVkAmountEdit() : m_backBrush(::CreateSolidBrush(m_backColor)) {}

CVkAmountEdit::~CVkAmountEdit()
{
    if (m_backBrush) ::DeleteObject(m_backBrush);
}

void CVkAmountEdit::SetBackColor(COLORREF color)
{
    m_backColor = color;
    if (m_backBrush) ::DeleteObject(m_backBrush);
    m_backBrush = ::CreateSolidBrush(color);
}

HBRUSH CVkAmountEdit::CtlColor(CDC* dc, UINT)
{
    ::SetTextColor(dc->m_hDC, m_textColor);
    ::SetBkColor(dc->m_hDC, m_backColor);
    return m_backBrush;
}

bool CVkAmountEdit::CheckChar(UINT ch)
{
    if (ch == L'#') return false;
    if (EditingKey(ch)) return true;
    const bool candidate = IsDigit(ch) || ch == VK_BACK || ch == L'.' || (ch == L'-' && m_minus);
    return candidate && AcceptOnce(ch, zrctrls::WindowTextOf(m_hWnd));
}

void CVkAmountEdit::OnChar(UINT ch, UINT, UINT)
{
    if (CheckChar(ch)) Default();
}

// ---- CMsgEdit2 ----

IMPLEMENT_DYNAMIC(CMsgEdit2, CVkAmountEdit2)

BEGIN_MESSAGE_MAP(CMsgEdit2, CVkAmountEdit2)
ON_WM_KILLFOCUS()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEnChange)
ON_MESSAGE(PriceKindChosenMsg2, OnPriceKindChosen)
END_MESSAGE_MAP()

bool CMsgEdit2::CheckChar(UINT ch)
{
    if (ch == L'#') return false;
    if (EditingKey(ch)) return true;
    const bool candidate = IsDigit(ch) || (ch == L'.' && m_bDecimalPoint) ||
                           (m_bAllowMinus && (ch == L'-' || ch == L'l')) || ch == VK_BACK;
    return candidate && AcceptOnce(ch, zrctrls::WindowTextOf(m_hWnd));
}

BOOL CMsgEdit2::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_MOUSEWHEEL) {
        // The wheel steps the spin edit that owns this field, with the same keys, delta and point.
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    if (message != WM_LBUTTONDOWN) return CVkAmountEdit2::OnWndMsg(message, wParam, lParam, pResult);
    if (CWnd* parent = GetParent()) parent->PostMessage(MsgEditDownMsg2, 0, 0);
    const double number = zrctrls::ReadNumber(zrctrls::WindowTextOf(m_hWnd));
    if (!m_bFirstClick && number > LeastPositive) {
        CollapseSelectionToEnd(*this);
        return CVkAmountEdit2::OnWndMsg(message, wParam, lParam, pResult);
    }
    const bool whole = m_nSelectAllMode == 1 || number <= LeastPositive;
    if (whole) SetSel(0, -1);
    SetFocus();
    m_bFirstClick = false;
    if (!whole) return CVkAmountEdit2::OnWndMsg(message, wParam, lParam, pResult);
    if (pResult) *pResult = 0;
    return TRUE;
}

void CMsgEdit2::OnKillFocus(CWnd*)
{
    m_bFirstClick = true;
    Default();
}

void CMsgEdit2::OnMouseMove(UINT, CPoint)
{
    if (!m_bTracked) m_bTracked = zrctrls::TrackLeave(m_hWnd);
    Default();
}

void CMsgEdit2::OnMouseLeave()
{
    m_bTracked = false;
    m_bFirstClick = true;
    if (CWnd* parent = GetParent()) parent->SendMessage(MsgEditLeaveMsg2, 0, 0);
}

BOOL CMsgEdit2::OnEnChange()
{
    if (CWnd* parent = GetParent()) parent->SendMessage(PriceTextChangedMsg2, static_cast<WPARAM>(m_hWnd.value), 0);
    return FALSE;
}

LRESULT CMsgEdit2::OnPriceKindChosen(WPARAM index, LPARAM)
{
    if (CWnd* parent = GetParent()) parent->SendMessage(PriceKindChosenMsg2, index, 0);
    SelectAllAndFocus(*this);
    m_bFirstClick = false;
    return 0;
}

// ---- CMsgEdit ----

IMPLEMENT_DYNAMIC(CMsgEdit, CVkAmountEdit)

BEGIN_MESSAGE_MAP(CMsgEdit, CVkAmountEdit)
ON_WM_KILLFOCUS()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEnChange)
ON_MESSAGE(PriceKindChosenMsg, OnPriceKindChosen)
END_MESSAGE_MAP()

bool CMsgEdit::CheckChar(UINT ch)
{
    if (ch == L'#') return false;
    if (EditingKey(ch)) return true;
    const bool candidate = IsDigit(ch) || ch == L'.' || (m_bAllowMinus && (ch == L'-' || ch == L'l')) || ch == VK_BACK;
    return candidate && AcceptOnce(ch, zrctrls::WindowTextOf(m_hWnd));
}

// The click never reaches the edit, so it never moves the caret to the clicked place.
BOOL CMsgEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_LBUTTONDOWN) return CVkAmountEdit::OnWndMsg(message, wParam, lParam, pResult);
    if (CWnd* parent = GetParent()) parent->SendMessage(MsgEditDownMsg, 0, 0);
    const double number = zrctrls::ReadNumber(zrctrls::WindowTextOf(m_hWnd));
    if (m_bFirstClick || number <= LeastPositive) {
        SelectAllAndFocus(*this);
        m_bFirstClick = false;
    } else {
        CollapseSelectionToEnd(*this);
    }
    if (pResult) *pResult = 0;
    return TRUE;
}

void CMsgEdit::OnKillFocus(CWnd*)
{
    m_bFirstClick = true;
    Default();
}

void CMsgEdit::OnMouseMove(UINT, CPoint)
{
    if (!m_nTracked) m_nTracked = zrctrls::TrackLeave(m_hWnd) ? 1 : 0;
    Default();
}

void CMsgEdit::OnMouseLeave()
{
    m_nTracked = 0;
    m_bFirstClick = true;
    if (CWnd* parent = GetParent()) parent->SendMessage(MsgEditLeaveMsg, 0, 0);
}

BOOL CMsgEdit::OnEnChange()
{
    if (CWnd* parent = GetParent()) parent->SendMessage(PriceTextChangedMsg, static_cast<WPARAM>(m_hWnd.value), 0);
    return FALSE;
}

LRESULT CMsgEdit::OnPriceKindChosen(WPARAM index, LPARAM)
{
    if (CWnd* parent = GetParent()) parent->SendMessage(PriceKindChosenMsg, index, 0);
    SelectAllAndFocus(*this);
    m_bFirstClick = false;
    return 0;
}
