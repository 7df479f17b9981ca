#include "controls/VkPriceSpinEdit.h"

#include <algorithm>
#include <cmath>

#include "common/ControlWindow.h"
#include "controls/NumberFieldMessages.h"
#include "inputs/NumberText.h"
#include "inputs/SpinEditLayout.h"
#include "inputs/StepButtons.h"
#include "platform/afx/afxgdi.h"
#include "sdk/trade/OrderEntry.h"

namespace {

constexpr double NonNumberBelow = 1e-8;

}  // namespace

IMPLEMENT_DYNAMIC(CVkPriceHSpinEdit, CStatic)

BEGIN_MESSAGE_MAP(CVkPriceHSpinEdit, CStatic)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
ON_MESSAGE(MsgEditDownMsg, OnEditDown)
ON_MESSAGE(MsgEditLeaveMsg, OnEditLeave)
ON_MESSAGE(PriceTextChangedMsg, OnEditChange)
ON_MESSAGE(PriceKindChosenMsg, OnChangePriceType)
ON_MESSAGE(StepFromNonNumberMsg, OnErrorChangeText)
ON_MESSAGE(ProfitLossSettingMsg, OnProfitLossSetting)
ON_MESSAGE(ProfitLossEditMsg, OnProfitLossEdit)
END_MESSAGE_MAP()

CVkPriceHSpinEdit::CVkPriceHSpinEdit()
    : m_pPictures(std::make_unique<zrctrls::StepPictures>()), m_pRepeat(std::make_unique<zrctrls::StepRepeat>())
{
}

CVkPriceHSpinEdit::~CVkPriceHSpinEdit()
{
    DestroyChildren();
    if (m_font) ::DeleteObject(m_font);
}

void CVkPriceHSpinEdit::DestroyChildren()
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    if (m_pPriceList && m_pPriceList->m_hWnd) m_pPriceList->DestroyWindow();
    if (m_pProfitLoss && m_pProfitLoss->m_hWnd) m_pProfitLoss->DestroyWindow();
    m_pEdit.reset();
    m_pPriceList.reset();
    m_pProfitLoss.reset();
}

BOOL CVkPriceHSpinEdit::Create(LPCWSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT editId)
{
    if (!CStatic::Create(L"", style | SS_NOTIFY, rect, parent, id)) return FALSE;
    m_pEdit = std::make_unique<CMsgEdit>();
    m_pEdit->Create(m_dwEditStyles | WS_CHILD | WS_VISIBLE | ES_MULTILINE, m_rcEdit, this, editId);
    m_pEdit->m_bAllowMinus = m_bAllowMinus;
    if (m_font) m_pEdit->SendMessage(WM_SETFONT, static_cast<WPARAM>(m_font.value), TRUE);
    else if (parent) m_pEdit->SetFont(parent->GetFont());
    if (m_bProfitLossMode) {
        m_pProfitLoss = std::make_unique<CDlgProfitLoss>();
        m_pProfitLoss->m_hNotifyWnd = m_hWnd;
        m_pProfitLoss->m_pTarget = m_pEdit.get();
        m_pProfitLoss->m_vecNum = m_vecQuickNums;
        m_pProfitLoss->Create(CDlgProfitLoss::TemplateId, parent);
    } else {
        m_pPriceList = std::make_unique<CDlgPrice>();
        m_pPriceList->Create(CDlgPrice::TemplateId, parent);
        m_pPriceList->m_pOwnerEdit = m_pEdit.get();
    }
    CalcRect();
    return TRUE;
}

// ---- Value, text and lists ----

void CVkPriceHSpinEdit::SetValue(float value) { m_dValue = m_dLastValue1 = m_dLastValue2 = value; }

std::wstring CVkPriceHSpinEdit::GetValue() const { return m_pEdit ? zrctrls::WindowTextOf(m_pEdit->m_hWnd) : L""; }

void CVkPriceHSpinEdit::SetWindowTextW(std::wstring text)
{
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    m_pEdit->SetWindowText(text.c_str());
    if (!m_pPriceList || !m_pPriceList->m_hWnd) return;
    m_nSelected = m_pPriceList->FindPrice(text);
    NotifyParent(PriceKindChosenMsg, static_cast<WPARAM>(m_hWnd.value), m_nSelected);
}

void CVkPriceHSpinEdit::SetDeci(int decimals)
{
    m_nDecimals = decimals;
    m_strFormat = zrctrls::DecimalFormat(decimals);
}

void CVkPriceHSpinEdit::AllowMinus(bool allow)
{
    m_bAllowMinus = allow;
    if (m_pEdit) m_pEdit->m_bAllowMinus = allow;
}

void CVkPriceHSpinEdit::ResetStrings(const std::unordered_map<std::wstring, std::wstring>& entries)
{
    ResetStrings(std::vector<std::pair<std::wstring, std::wstring>>(entries.begin(), entries.end()));
}

void CVkPriceHSpinEdit::ResetStrings(const std::vector<std::pair<std::wstring, std::wstring>>& entries)
{
    zrctrls::SplitPriceKinds(entries, m_vecDisplay, m_vecItemData);
    if (m_pPriceList && m_pPriceList->m_hWnd) m_pPriceList->SetStrings(m_vecDisplay);
}

void CVkPriceHSpinEdit::Clear()
{
    m_vecDisplay.clear();
    m_vecItemData.clear();
    if (m_pPriceList) m_pPriceList->SetStrings(m_vecDisplay);
}

std::wstring CVkPriceHSpinEdit::GetCurData() const { return zrctrls::TextAt(m_vecItemData, m_nSelected); }

void CVkPriceHSpinEdit::SetSelByItemData(std::wstring itemData)
{
    if (!m_hWnd || itemData.empty() || m_vecItemData.empty() || !m_pEdit) return;
    const int index = zrctrls::IndexOf(m_vecItemData, itemData);
    if (index < 0) return;
    m_pEdit->SetWindowText(m_vecDisplay[static_cast<std::size_t>(index)].c_str());
    m_nSelected = index;
}

void CVkPriceHSpinEdit::SetTextFont(int height, int weight, const std::wstring& faceName)
{
    zrctrls::ReplaceFieldFont(m_font, m_pEdit ? m_pEdit->m_hWnd : HWND(), height, weight, faceName);
}

void CVkPriceHSpinEdit::SetSel(int start, int end, BOOL noScroll)
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->SetSel(start, end, noScroll);
}

CWnd* CVkPriceHSpinEdit::GetFocus() const { return m_pEdit ? CWnd::GetFocus() : nullptr; }

CWnd* CVkPriceHSpinEdit::SetFocus() { return m_pEdit && m_pEdit->m_hWnd ? m_pEdit->SetFocus() : nullptr; }

void CVkPriceHSpinEdit::SetProfitLossPriceType(bool relative)
{
    m_bRelative = relative;
    if (m_pProfitLoss && m_pProfitLoss->m_hWnd) m_pProfitLoss->SetMode(relative);
}

void CVkPriceHSpinEdit::SetKeyboardNum(std::vector<std::wstring>& numbers)
{
    m_vecQuickNums = numbers;
    if (!m_pProfitLoss || !m_pProfitLoss->m_hWnd) return;
    m_pProfitLoss->m_vecNum = numbers;
    m_pProfitLoss->ApplyNumTexts();
}

void CVkPriceHSpinEdit::NotifyParent(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* parent = GetParent()) parent->SendMessage(message, wParam, lParam);
}

// ---- Stepping ----

void CVkPriceHSpinEdit::AddDigital() { Step(1); }

void CVkPriceHSpinEdit::SubDigital() { Step(-1); }

void CVkPriceHSpinEdit::Step(int direction)
{
    const std::wstring text = GetValue();
    m_dValue = zrctrls::ReadNumber(text);
    if (m_dValue < NonNumberBelow && !IsNumberText(text))
        SendMessage(StepFromNonNumberMsg, static_cast<WPARAM>(direction), static_cast<LPARAM>(m_hWnd.value));
    const double next = m_dValue + direction * (RelativeMode() ? 1.0 : m_dIncrease);
    if (!std::isfinite(next)) return;
    m_dValue = next;
    UpdateDigitalText();
}

LRESULT CVkPriceHSpinEdit::OnErrorChangeText(WPARAM direction, LPARAM)
{
    const int d = static_cast<int>(direction);
    if (RelativeMode()) m_dValue = 0;
    else if (d == 1) m_dValue = std::max(m_dLastValue1, m_dLastValue2);
    else if (d == -1) m_dValue = std::min(m_dLastValue1, m_dLastValue2);
    return 0;
}

void CVkPriceHSpinEdit::UpdateDigitalText()
{
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    if (!m_bAllowMinus && m_dValue < 0) m_dValue = 0;
    std::wstring text;
    if (RelativeMode()) {
        text = zrctrls::FormatNumber(L"%d", m_dValue);
    } else {
        if (m_bSnapToTick && !IsPriceOnTick(m_dValue, m_dIncrease))
            m_dValue = zrctrls::SnapToTick(m_dValue, m_dIncrease);
        text = zrctrls::FormatNumber(m_strFormat, m_dValue);
    }
    m_pEdit->SetWindowText(text.c_str());
    const int end = static_cast<int>(text.size()) + 1;
    m_pEdit->SetSel(end, end);
    m_nSelected = -1;
    NotifyParent(PriceTextChangedMsg, static_cast<WPARAM>(m_hWnd.value), 0);
}

void CVkPriceHSpinEdit::UpdatePrice(double, double) {}

LRESULT CVkPriceHSpinEdit::OnUpdateText(WPARAM, LPARAM)
{
    const double value = static_cast<float>(m_dValue);
    UpdatePrice(value, value);
    return 0;
}

// ---- Auto-repeat ----

zrctrls::HeldStepButtons CVkPriceHSpinEdit::Buttons()
{
    return { m_rcUp, m_rcDown, m_nUpPressed, m_nDownPressed, m_nDrawState, m_bTracked, *m_pRepeat };
}

void CVkPriceHSpinEdit::OnLButtonDown(UINT, CPoint point)
{
    const int direction = Buttons().Press(m_hWnd, point);
    if (!direction) return;
    Step(direction);
    NotifyParent(MsgEditDownMsg, static_cast<WPARAM>(m_hWnd.value), 0);
    Buttons().Hold(m_hWnd, direction);
}

void CVkPriceHSpinEdit::OnTimer(UINT_PTR id)
{
    if (const int direction = m_pRepeat->OnTimer(m_hWnd, id)) Step(direction);
}

void CVkPriceHSpinEdit::OnLButtonUp(UINT, CPoint)
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->SetFocus();
    Default();
    Buttons().Release(m_hWnd);
}

// A message box or pop-up that takes the capture while a button is held means the release
// never comes here: the repeat must end with the capture, or it would step for ever.
void CVkPriceHSpinEdit::OnCaptureChanged(CWnd*)
{
    Buttons().Cancel(m_hWnd);
    Default();
}

LRESULT CVkPriceHSpinEdit::OnCancelMode(WPARAM, LPARAM)
{
    Buttons().Cancel(m_hWnd);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    return Default();
}

void CVkPriceHSpinEdit::OnMouseMove(UINT, CPoint point) { Buttons().FirstMove(m_hWnd, point); }

void CVkPriceHSpinEdit::OnMouseLeave() { Buttons().Leave(m_hWnd); }

BOOL CVkPriceHSpinEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEWHEEL && m_hWnd &&
        (msg->hwnd == m_hWnd || (m_pEdit && msg->hwnd == m_pEdit->m_hWnd))) {
        if (GET_WHEEL_DELTA_WPARAM(msg->wParam) > 0) AddDigital();
        else SubDigital();
        return TRUE;
    }
    return CStatic::PreTranslateMessage(msg);
}

BOOL CVkPriceHSpinEdit::OnMouseWheel(UINT, short delta, CPoint)
{
    const bool relative = RelativeMode();
    double start = 0;
    if (!relative) start = delta > 0 ? std::max(m_dLastValue1, m_dLastValue2) : std::min(m_dLastValue1, m_dLastValue2);
    const double step = relative ? 1.0 : m_dIncrease;
    const double next = start + (delta > 0 ? step : -step);
    if (std::isfinite(next)) {
        m_dValue = next;
        UpdateDigitalText();
    }
    NotifyParent(MsgEditDownMsg, static_cast<WPARAM>(m_hWnd.value), 0);
    return TRUE;
}

// ---- Messages of the inner edit and the pop-ups ----

CWnd* CVkPriceHSpinEdit::Popup() const
{
    if (m_bProfitLossMode) return m_pProfitLoss && m_pProfitLoss->m_hWnd ? m_pProfitLoss.get() : nullptr;
    return m_pPriceList && m_pPriceList->m_hWnd ? m_pPriceList.get() : nullptr;
}

LRESULT CVkPriceHSpinEdit::OnEditDown(WPARAM, LPARAM)
{
    NotifyParent(MsgEditDownMsg, static_cast<WPARAM>(m_hWnd.value), 0);
    CWnd* popup = Popup();
    if (!popup || !m_pEdit) return 0;
    if (popup->IsWindowVisible()) {
        popup->ShowWindow(SW_HIDE);
        return 0;
    }
    if (m_bProfitLossMode) m_pProfitLoss->SetMode(m_bRelative);
    else if (m_vecDisplay.empty()) return 0;
    zrctrls::ShowPopupUnder(popup->m_hWnd, m_pEdit->m_hWnd, true);
    return 0;
}

LRESULT CVkPriceHSpinEdit::OnEditLeave(WPARAM, LPARAM)
{
    CWnd* popup = Popup();
    if (!popup || !m_pEdit) return 0;
    RECT keep;
    popup->GetWindowRect(&keep);
    zrctrls::HidePopupUnlessCursorIn(popup->m_hWnd, keep, m_pEdit->m_hWnd);
    return 0;
}

LRESULT CVkPriceHSpinEdit::OnEditChange(WPARAM, LPARAM)
{
    const std::wstring text = GetValue();
    NotifyParent(PriceTextChangedMsg, static_cast<WPARAM>(m_hWnd.value), 0);
    const double number = zrctrls::ReadNumber(text);
    if (!text.empty() && text != L"0" && number < NonNumberBelow) {
        m_nSelected = m_pPriceList && m_pPriceList->m_hWnd ? m_pPriceList->FindPrice(text) : -1;
        return 0;
    }
    m_nSelected = -1;
    m_dLastValue1 = m_dLastValue2 = static_cast<float>(number);
    UpdatePrice(m_dLastValue1, m_dLastValue2);
    return 0;
}

LRESULT CVkPriceHSpinEdit::OnChangePriceType(WPARAM index, LPARAM)
{
    m_nSelected = static_cast<int>(index);
    NotifyParent(PriceKindChosenMsg2, static_cast<WPARAM>(m_nSelected), static_cast<LPARAM>(m_hWnd.value));
    return 0;
}

LRESULT CVkPriceHSpinEdit::OnProfitLossSetting(WPARAM, LPARAM lParam)
{
    NotifyParent(ProfitLossSettingMsg, static_cast<WPARAM>(m_hWnd.value), lParam);
    return 0;
}

LRESULT CVkPriceHSpinEdit::OnProfitLossEdit(WPARAM, LPARAM lParam)
{
    NotifyParent(ProfitLossEditMsg, static_cast<WPARAM>(m_hWnd.value), lParam);
    return 0;
}

// ---- Layout and drawing ----

void CVkPriceHSpinEdit::CalcRect()
{
    GetClientRect(&m_rcClient);
    zrctrls::LayoutStepButtons(m_nDockType, m_pPictures->ButtonWidth(), m_rcClient, m_rcDown, m_rcUp, m_rcEdit);
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    m_pEdit->MoveWindow(m_rcEdit.left, m_rcEdit.top, m_rcEdit.right - m_rcEdit.left, m_rcEdit.bottom - m_rcEdit.top);
    const RECT format = zrctrls::CentredFormatRect(m_hWnd, 2);
    m_pEdit->SetRectNP(&format);
}

void CVkPriceHSpinEdit::OnSize(UINT, int, int)
{
    Default();
    CalcRect();
}

BOOL CVkPriceHSpinEdit::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkPriceHSpinEdit::OnNcPaint()
{
    zrctrls::FrameWindow(m_hWnd, m_clrBorder);
    Default();
}

void CVkPriceHSpinEdit::OnPaint() { Buttons().Paint(m_hWnd, *m_pPictures, m_clrBorder, true); }

HBRUSH CVkPriceHSpinEdit::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor)
{
    const HBRUSH own = CtlColor(dc, ctlColor);
    return own ? own : CStatic::OnCtlColor(dc, control, ctlColor);
}

HBRUSH CVkPriceHSpinEdit::CtlColor(CDC* dc, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return HBRUSH(::GetStockObject(HOLLOW_BRUSH));
    }
    if (ctlColor == CTLCOLOR_EDIT) dc->SetTextColor(m_clrText);
    return HBRUSH();
}

void CVkPriceHSpinEdit::OnDestroy()
{
    Buttons().Cancel(m_hWnd);
    DestroyChildren();
    Default();
}
