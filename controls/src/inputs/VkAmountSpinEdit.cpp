#include "controls/VkAmountSpinEdit.h"

#include <cmath>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/NumberFieldMessages.h"
#include "controls/VKTCtrlConfig2.h"
#include "inputs/NumberText.h"
#include "inputs/SpinEditLayout.h"
#include "inputs/SpinGlyphs.h"
#include "inputs/StepButtons.h"
#include "platform/afx/afxgdi.h"
#include "platform/format.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr DWORD AmountFrameStyle = 0x100;
constexpr COLORREF DisabledAmountGlyph = RGB(183, 183, 183);

LPCWSTR FrameClass() { return AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW); }

HWND Handle(const CWnd* window) { return SafeHwnd(window); }

}  // namespace

// ---- CVkAmountHSpinEdit2 ----

IMPLEMENT_DYNAMIC(CVkAmountHSpinEdit2, CWnd)
IMPLEMENT_DYNAMIC(CVkAmountVSpinEdit2, CVkAmountHSpinEdit2)

BEGIN_MESSAGE_MAP(CVkAmountHSpinEdit2, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_PARENTNOTIFY, OnParentNotify)
ON_MESSAGE(StepFromNonNumberMsg2, OnErrorChangeText)
ON_MESSAGE(PriceTextChangedMsg2, OnMsgMsgeditEnChange)
ON_MESSAGE(NumPadClosedMsg2, OnNumDlgClose)
END_MESSAGE_MAP()

CVkAmountHSpinEdit2::CVkAmountHSpinEdit2() = default;

CVkAmountHSpinEdit2::~CVkAmountHSpinEdit2()
{
    if (m_pNumPad && m_pNumPad->m_hWnd) m_pNumPad->DestroyWindow();
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    if (m_font) ::DeleteObject(m_font);
    if (m_backBrush) ::DeleteObject(m_backBrush);
}

BOOL CVkAmountHSpinEdit2::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT editId)
{
    if (!CWnd::Create(FrameClass(), L"CVkAmountHSpinEdit2", style | AmountFrameStyle, rect, parent, id)) return FALSE;
    m_nEditId = editId;
    m_pEdit = std::make_unique<CMsgEdit2>();
    m_pEdit->m_nSelectAllMode = 1;
    m_pEdit->m_bDecimalPoint = false;
    m_pEdit->Create(m_dwEditStyles | WS_CHILD | WS_VISIBLE, m_rcEdit, this, editId);
    if (m_font) m_pEdit->SendMessage(WM_SETFONT, static_cast<WPARAM>(m_font.value), TRUE);
    else if (parent) m_pEdit->SetFont(parent->GetFont());
    LOGFONTW lf {};
    GetThemeFont(lf, L"通用文字字体");
    SetTextFont(DpiScaleX(lf.lfHeight), FW_NORMAL, lf.lfFaceName);
    CalcRects();
    return TRUE;
}

void CVkAmountHSpinEdit2::NotifyChanged()
{
    if (CWnd* parent = GetParent()) parent->SendMessage(AmountTextChangedMsg2, static_cast<WPARAM>(m_hWnd.value), 0);
}

void CVkAmountHSpinEdit2::SetValue(int value)
{
    m_nValue = value;
    m_bShowPercent = false;
    UpdateDigitalText();
}

int CVkAmountHSpinEdit2::GetValue() const { return m_pEdit ? zrctrls::ReadInt(GetValueStr()) : 0; }

std::wstring CVkAmountHSpinEdit2::GetValueStr() const { return m_pEdit ? zrctrls::WindowTextOf(Handle(m_pEdit.get())) : L""; }

void CVkAmountHSpinEdit2::SetBackColor(COLORREF color)
{
    m_clrBack = color;
    if (m_backBrush) ::DeleteObject(m_backBrush);
    m_backBrush = ::CreateSolidBrush(color);
    if (m_hWnd) Invalidate();
}

void CVkAmountHSpinEdit2::SetTextFont(int height, int weight, const std::wstring& faceName)
{
    zrctrls::ReplaceFieldFont(m_font, m_pEdit ? m_pEdit->m_hWnd : HWND(), height, weight, faceName);
}

void CVkAmountHSpinEdit2::SetSel(int start, int end, BOOL noScroll)
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->SetSel(start, end, noScroll);
}

CWnd* CVkAmountHSpinEdit2::GetFocus() const { return m_pEdit ? CWnd::GetFocus() : nullptr; }

CWnd* CVkAmountHSpinEdit2::SetFocus() { return m_pEdit && m_pEdit->m_hWnd ? m_pEdit->SetFocus() : nullptr; }

void CVkAmountHSpinEdit2::ClearAmountEdit()
{
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    m_pEdit->SetWindowText(L"");
    NotifyChanged();
}

BOOL CVkAmountHSpinEdit2::EnableWindow(BOOL enable)
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->EnableWindow(enable);
    return CWnd::EnableWindow(enable);
}

// ---- Stepping ----

void CVkAmountHSpinEdit2::AddDigital() { Step(1, 1); }

void CVkAmountHSpinEdit2::SubDigital() { Step(-1, -1); }

void CVkAmountHSpinEdit2::Step(int direction, int errorDirection)
{
    const std::wstring text = GetValueStr();
    m_bShowPercent = text.find(L'%') != std::wstring::npos;
    m_nValue = zrctrls::ReadInt(text);
    if (m_nValue < 0)
        SendMessage(StepFromNonNumberMsg2, static_cast<WPARAM>(errorDirection), static_cast<LPARAM>(m_hWnd.value));
    m_nValue = zrctrls::SaturatingStep(m_nValue, direction, m_nIncrease);
    UpdateDigitalText();
}

LRESULT CVkAmountHSpinEdit2::OnErrorChangeText(WPARAM, LPARAM)
{
    m_nValue = 1;
    return 0;
}

void CVkAmountHSpinEdit2::UpdateDigitalText()
{
    if (m_nValue < m_nMin) m_nValue = m_nMin;
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    const std::wstring text = platform::FormatW(m_bShowPercent ? L"%d%%" : L"%d", m_nValue);
    m_pEdit->SetWindowText(text.c_str());
    if (GetParent()) NotifyChanged();
}

BOOL CVkAmountHSpinEdit2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_CHANGE) NotifyChanged();
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CVkAmountHSpinEdit2::OnMsgMsgeditEnChange(WPARAM, LPARAM)
{
    NotifyChanged();
    return 0;
}

// ---- Layout ----

void CVkAmountHSpinEdit2::PlaceEdit()
{
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    m_pEdit->MoveWindow(m_rcEdit.left, m_rcEdit.top, m_rcEdit.right - m_rcEdit.left, m_rcEdit.bottom - m_rcEdit.top);
    const RECT format = zrctrls::CentredFormatRect(m_hWnd, 2);
    m_pEdit->SetRectNP(&format);
}

zrctrls::GlyphStepButtons CVkAmountHSpinEdit2::Buttons()
{
    return { m_rcUp, m_rcDown, m_bUpHot, m_bDownHot, m_bTracked, m_nDrawState };
}

void CVkAmountHSpinEdit2::CalcRects()
{
    GetClientRect(&m_rcClient);
    Buttons().LayOutRight(m_rcClient, m_nButtonWidth, 2, m_rcEdit);
    PlaceEdit();
}

void CVkAmountVSpinEdit2::CalcRects()
{
    GetClientRect(&m_rcClient);
    Buttons().LayOutStacked(m_rcClient, m_nButtonWidth, m_rcEdit);
    PlaceEdit();
}

void CVkAmountHSpinEdit2::SetSpinDockType(int dockType)
{
    zrctrls::DockSpinButtons(dockType, m_rcClient, m_rcUp, m_rcDown, m_rcEdit);
    PlaceEdit();
}

void CVkAmountHSpinEdit2::OnSize(UINT, int, int)
{
    Default();
    CalcRects();
}

// ---- Drawing ----

void CVkAmountHSpinEdit2::OnNcPaint()
{
    zrctrls::FrameWindow(m_hWnd, m_clrBorder);
    Default();
}

void CVkAmountHSpinEdit2::OnPaint()
{
    Buttons().Paint(m_hWnd, m_backBrush, m_clrBack, m_clrBorder, DisabledAmountGlyph);
}

HBRUSH CVkAmountHSpinEdit2::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_EDIT && m_backBrush) {
        dc->SetTextColor(m_clrText);
        dc->SetBkColor(m_clrBack);
        return m_backBrush;
    }
    dc->SetTextColor(CVKTCtrlConfig2::m_sclrPopDlgText);
    dc->SetBkMode(OPAQUE);
    return CWnd::OnCtlColor(dc, control, ctlColor);
}

// ---- Mouse and the number pad ----

void CVkAmountHSpinEdit2::OnLButtonDown(UINT, CPoint point)
{
    if (!IsWindowEnabled()) return;
    Buttons().Press(point);
    Invalidate();
    Default();
}

void CVkAmountHSpinEdit2::OnLButtonUp(UINT, CPoint point)
{
    if (!IsWindowEnabled()) return;
    const int direction = Buttons().Released(point);
    if (direction > 0) AddDigital();
    else if (direction < 0) SubDigital();
    m_nDrawState = zrctrls::SpinHot;
    Invalidate();
    Default();
}

void CVkAmountHSpinEdit2::OnMouseMove(UINT, CPoint point)
{
    Buttons().Move(m_hWnd, point);
    Default();
}

void CVkAmountHSpinEdit2::OnMouseLeave() { Buttons().Leave(m_hWnd); }

BOOL CVkAmountHSpinEdit2::OnMouseWheel(UINT, short delta, CPoint)
{
    if (IsWindowEnabled()) Step(delta > 0 ? 1 : -1, -1);
    return static_cast<BOOL>(Default());
}

LRESULT CVkAmountHSpinEdit2::OnParentNotify(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) != WM_LBUTTONDOWN || !m_bNumPadOnClick) return Default();
    if (m_pNumPad && m_pNumPad->m_hWnd) return Default();
    RECT r;
    GetWindowRect(&r);
    const double s = GetDpiScaleX();
    m_pNumPad = std::make_unique<CNumDlg2>();
    m_pNumPad->m_bSetting = m_bSetting;
    m_pNumPad->m_bPercent = m_bPercent;
    m_pNumPad->m_pTargetEdit = m_pEdit.get();
    m_pNumPad->m_pOwner = this;
    m_pNumPad->m_rcPos = { r.left, r.bottom, r.left + static_cast<int>(std::lround(186 * s)),
                           r.bottom + static_cast<int>(std::lround(57 * s)) };
    if (m_pNumPad->Create(CNumDlg2::TemplateId, GetParent())) m_pNumPad->ShowWindow(SW_SHOW);
    return Default();
}

LRESULT CVkAmountHSpinEdit2::OnNumDlgClose(WPARAM, LPARAM)
{
    if (m_pNumPad && m_pNumPad->m_hWnd) m_pNumPad->DestroyWindow();
    m_pNumPad.reset();
    return 0;
}

void CVkAmountHSpinEdit2::OnDestroy()
{
    if (m_pNumPad && m_pNumPad->m_hWnd) m_pNumPad->DestroyWindow();
    m_pNumPad.reset();
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    m_pEdit.reset();
    if (m_backBrush) ::DeleteObject(m_backBrush);
    m_backBrush = HBRUSH();
    Default();
}

// ---- CVkAmountHSpinEdit ----

IMPLEMENT_DYNAMIC(CVkAmountHSpinEdit, CWnd)

BEGIN_MESSAGE_MAP(CVkAmountHSpinEdit, CWnd)
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_NCPAINT()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_CAPTURECHANGED()
ON_WM_DESTROY()
ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
ON_MESSAGE(MsgEditDownMsg, OnEditDown)
ON_MESSAGE(MsgEditLeaveMsg, OnEditLeave)
ON_MESSAGE(PriceTextChangedMsg, OnEditChange)
ON_MESSAGE(StepFromNonNumberMsg, OnErrorChangeText)
ON_MESSAGE(NumPadSettingMsg, OnNumPadSetting)
END_MESSAGE_MAP()

CVkAmountHSpinEdit::CVkAmountHSpinEdit()
    : m_pPictures(std::make_unique<zrctrls::StepPictures>()), m_pRepeat(std::make_unique<zrctrls::StepRepeat>())
{
}

CVkAmountHSpinEdit::~CVkAmountHSpinEdit()
{
    if (m_pNumPad && m_pNumPad->m_hWnd) m_pNumPad->DestroyWindow();
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    if (m_font) ::DeleteObject(m_font);
}

BOOL CVkAmountHSpinEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT editId)
{
    if (!CWnd::Create(FrameClass(), L"CVkAmountHSpinEdit", style | AmountFrameStyle, rect, parent, id)) return FALSE;
    m_pEdit = std::make_unique<CMsgEdit>();
    m_pEdit->Create(m_dwEditStyles | WS_CHILD | WS_VISIBLE | ES_NUMBER | ES_MULTILINE, m_rcEdit, this, editId);
    if (m_font) m_pEdit->SendMessage(WM_SETFONT, static_cast<WPARAM>(m_font.value), TRUE);
    else if (parent) m_pEdit->SetFont(parent->GetFont());
    m_pNumPad = std::make_unique<CDlgNum>();
    m_pNumPad->m_bShowSetting = m_bShowNumSet;
    m_pNumPad->m_vecNum = m_vecQuickNums;
    m_pNumPad->m_hNotifyWnd = m_hWnd;
    m_pNumPad->m_pTarget = m_pEdit.get();
    m_pNumPad->Create(CDlgNum::TemplateId, parent);
    CalcRect();
    return TRUE;
}

void CVkAmountHSpinEdit::NotifyParent(UINT message)
{
    if (CWnd* parent = GetParent()) parent->SendMessage(message, static_cast<WPARAM>(m_hWnd.value), 0);
}

void CVkAmountHSpinEdit::SetValue(int value)
{
    m_nValue = value;
    UpdateDigitalText();
}

int CVkAmountHSpinEdit::GetValue() const { return m_pEdit ? zrctrls::ReadInt(zrctrls::WindowTextOf(m_pEdit->m_hWnd)) : 0; }

void CVkAmountHSpinEdit::SetTextFont(int height, int weight, const std::wstring& faceName)
{
    zrctrls::ReplaceFieldFont(m_font, m_pEdit ? m_pEdit->m_hWnd : HWND(), height, DpiScaleY(weight), faceName);
}

void CVkAmountHSpinEdit::SetSel(int start, int end, BOOL noScroll)
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->SetSel(start, end, noScroll);
}

CWnd* CVkAmountHSpinEdit::GetFocus() const { return m_pEdit ? CWnd::GetFocus() : nullptr; }

CWnd* CVkAmountHSpinEdit::SetFocus() { return m_pEdit && m_pEdit->m_hWnd ? m_pEdit->SetFocus() : nullptr; }

void CVkAmountHSpinEdit::ClearAmountEdit()
{
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    m_pEdit->SetWindowText(L"");
    NotifyParent(AmountTextChangedMsg);
}

BOOL CVkAmountHSpinEdit::EnableWindow(BOOL enable)
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->EnableWindow(enable);
    if (m_pNumPad && m_pNumPad->m_hWnd) m_pNumPad->EnableWindow(enable);
    return TRUE;
}

void CVkAmountHSpinEdit::Step(int direction)
{
    m_nValue = GetValue();
    if (m_nValue < 0) SendMessage(StepFromNonNumberMsg, static_cast<WPARAM>(direction), static_cast<LPARAM>(m_hWnd.value));
    m_nValue = zrctrls::SaturatingStep(m_nValue, direction, m_nIncrease);
    UpdateDigitalText();
}

LRESULT CVkAmountHSpinEdit::OnErrorChangeText(WPARAM, LPARAM)
{
    m_nValue = 1;
    return 0;
}

void CVkAmountHSpinEdit::UpdateDigitalText()
{
    if (m_nValue < m_nMin) m_nValue = m_nMin;
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    m_pEdit->SetWindowText(platform::FormatW(L"%d", m_nValue).c_str());
    NotifyParent(AmountTextChangedMsg);
}

// ---- Buttons, repeat and the wheel ----

zrctrls::HeldStepButtons CVkAmountHSpinEdit::Buttons()
{
    return { m_rcUp, m_rcDown, m_nUpPressed, m_nDownPressed, m_nDrawState, m_bTracked, *m_pRepeat };
}

void CVkAmountHSpinEdit::OnLButtonDown(UINT, CPoint point)
{
    Default();
    const int direction = Buttons().Press(m_hWnd, point);
    if (!direction) return;
    Step(direction);
    NotifyParent(MsgEditDownMsg);
    Buttons().Hold(m_hWnd, direction);
}

void CVkAmountHSpinEdit::OnTimer(UINT_PTR id)
{
    if (const int direction = m_pRepeat->OnTimer(m_hWnd, id)) Step(direction);
}

void CVkAmountHSpinEdit::OnLButtonUp(UINT, CPoint)
{
    Default();
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->SetFocus();
    Buttons().Release(m_hWnd);
}

// Without its release the held button would step for ever: the repeat ends with the capture.
void CVkAmountHSpinEdit::OnCaptureChanged(CWnd*)
{
    Buttons().Cancel(m_hWnd);
    Default();
}

LRESULT CVkAmountHSpinEdit::OnCancelMode(WPARAM, LPARAM)
{
    Buttons().Cancel(m_hWnd);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    return Default();
}

void CVkAmountHSpinEdit::OnMouseMove(UINT, CPoint point) { Buttons().FirstMove(m_hWnd, point); }

void CVkAmountHSpinEdit::OnMouseLeave() { Buttons().Leave(m_hWnd); }

BOOL CVkAmountHSpinEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEWHEEL && m_hWnd &&
        (msg->hwnd == m_hWnd || (m_pEdit && msg->hwnd == m_pEdit->m_hWnd))) {
        Step(GET_WHEEL_DELTA_WPARAM(msg->wParam) > 0 ? 1 : -1);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

BOOL CVkAmountHSpinEdit::OnMouseWheel(UINT, short delta, CPoint)
{
    Step(delta > 0 ? 1 : -1);
    NotifyParent(MsgEditDownMsg);
    return TRUE;
}

// ---- The inner edit and the number pad ----

LRESULT CVkAmountHSpinEdit::OnEditDown(WPARAM, LPARAM)
{
    NotifyParent(MsgEditDownMsg);
    if (!m_bNumPadOnClick || !m_pNumPad || !m_pNumPad->m_hWnd) return 0;
    if (m_pNumPad->IsWindowVisible()) {
        m_pNumPad->ShowWindow(SW_HIDE);
        return 0;
    }
    m_pNumPad->m_vecNum = m_vecQuickNums;
    m_pNumPad->ApplyNumTexts();
    zrctrls::ShowPopupUnder(m_pNumPad->m_hWnd, m_hWnd);
    return 0;
}

LRESULT CVkAmountHSpinEdit::OnEditLeave(WPARAM, LPARAM)
{
    if (m_pNumPad && m_pNumPad->m_hWnd && m_pEdit)
        zrctrls::HidePopupUnlessCursorIn(m_pNumPad->m_hWnd, zrctrls::PopupTestRect(m_pNumPad->m_hWnd), m_pEdit->m_hWnd);
    return 0;
}

LRESULT CVkAmountHSpinEdit::OnEditChange(WPARAM, LPARAM)
{
    NotifyParent(AmountTextChangedMsg);
    return 0;
}

LRESULT CVkAmountHSpinEdit::OnNumPadSetting(WPARAM, LPARAM)
{
    NotifyParent(NumPadSettingMsg);
    return 0;
}

// ---- Layout and drawing ----

void CVkAmountHSpinEdit::CalcRect()
{
    GetClientRect(&m_rcClient);
    zrctrls::LayoutStepButtons(m_nDockType, m_pPictures->ButtonWidth(), m_rcClient, m_rcDown, m_rcUp, m_rcEdit);
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    m_pEdit->MoveWindow(m_rcEdit.left, m_rcEdit.top, m_rcEdit.right - m_rcEdit.left, m_rcEdit.bottom - m_rcEdit.top);
    const RECT format = zrctrls::CentredFormatRect(m_hWnd, 4);
    m_pEdit->SetRectNP(&format);
}

void CVkAmountHSpinEdit::OnSize(UINT, int, int)
{
    Default();
    CalcRect();
}

void CVkAmountHSpinEdit::OnNcPaint()
{
    zrctrls::FrameWindow(m_hWnd, m_clrBorder);
    Default();
}

void CVkAmountHSpinEdit::OnPaint() { Buttons().Paint(m_hWnd, *m_pPictures, m_clrBorder, false); }

void CVkAmountHSpinEdit::OnDestroy()
{
    Buttons().Cancel(m_hWnd);
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    m_pEdit.reset();
    Default();
}

// ---- CVkAmountSpinEdit ----

IMPLEMENT_DYNAMIC(CVkAmountSpinEdit, CEdit)

BEGIN_MESSAGE_MAP(CVkAmountSpinEdit, CEdit)
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_NCPAINT()
ON_WM_PAINT()
END_MESSAGE_MAP()

CVkAmountSpinEdit::CVkAmountSpinEdit() = default;

CVkAmountSpinEdit::~CVkAmountSpinEdit()
{
    if (m_pNumPad && m_pNumPad->m_hWnd) m_pNumPad->DestroyWindow();
    if (m_pSpin && m_pSpin->m_hWnd) m_pSpin->DestroyWindow();
}

BOOL CVkAmountSpinEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    RECT editRect = rect;
    editRect.right -= 20;
    if (!CEdit::Create(style, editRect, parent, id)) return FALSE;
    m_pSpin = std::make_unique<CSpinSelfCtrl>();
    m_pSpin->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                    CRect(rect.right - 21, rect.top, rect.right - 1, rect.bottom), parent, id + 1000);
    m_pSpin->SendMessage(UDM_SETBUDDY, static_cast<WPARAM>(m_hWnd.value), 0);
    m_pNumPad = std::make_unique<CDlgNum>();
    m_pNumPad->m_pTarget = this;
    m_pNumPad->Create(CDlgNum::TemplateId, parent);
    return TRUE;
}

BOOL CVkAmountSpinEdit::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_pSpin) {
        const double next = m_pSpin->m_dValue + (delta > 0 ? 1 : -1);
        if (std::isfinite(next)) m_pSpin->m_dValue = next;
        m_pSpin->ShowValue();
    }
    return static_cast<BOOL>(Default());
}

void CVkAmountSpinEdit::OnLButtonDown(UINT, CPoint)
{
    if (m_pNumPad && m_pNumPad->m_hWnd) {
        if (m_pNumPad->IsWindowVisible()) m_pNumPad->ShowWindow(SW_HIDE);
        else zrctrls::ShowPopupUnder(m_pNumPad->m_hWnd, m_hWnd);
    }
    Default();
}

void CVkAmountSpinEdit::OnNcPaint() { zrctrls::FrameWindow(m_hWnd, m_clrBorder); }

void CVkAmountSpinEdit::OnPaint()
{
    Default();
    zrctrls::FrameWindow(m_hWnd, m_clrBorder);
}
