#include "controls/VkPriceSpinEdit2.h"

#include <cmath>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/NumberFieldMessages.h"
#include "controls/VKTCtrlConfig2.h"
#include "inputs/NumberText.h"
#include "inputs/SpinEditLayout.h"
#include "inputs/SpinGlyphs.h"
#include "platform/afx/afxgdi.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/ui/ThemeValues.h"

namespace {

constexpr double VkPriceSpinEdit2NonNumberBelow = 1e-8;
constexpr double MinimumSlack = -1e-12;

}  // namespace

IMPLEMENT_DYNAMIC(CVkPriceHSpinEdit2, CStatic)
IMPLEMENT_DYNAMIC(CVkPriceVSpinEdit2, CVkPriceHSpinEdit2)

BEGIN_MESSAGE_MAP(CVkPriceHSpinEdit2, CStatic)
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
ON_MESSAGE(MsgEditDownMsg2, OnMsgMsgeditDown)
ON_MESSAGE(MsgEditLeaveMsg2, OnMsgMsgeditMouseLeave)
ON_MESSAGE(PriceTextChangedMsg2, OnMsgMsgeditEnChange)
ON_MESSAGE(PriceKindChosenMsg2, OnChangePriceType)
ON_MESSAGE(StepFromNonNumberMsg2, OnErrorChangeText)
ON_MESSAGE(SpinTextWrittenMsg2, OnUpdateText)
END_MESSAGE_MAP()

CVkPriceHSpinEdit2::CVkPriceHSpinEdit2() = default;

CVkPriceHSpinEdit2::~CVkPriceHSpinEdit2()
{
    DestroyChildren();
    if (m_font) ::DeleteObject(m_font);
}

void CVkPriceHSpinEdit2::DestroyChildren()
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    if (m_pPriceList && m_pPriceList->m_hWnd) m_pPriceList->DestroyWindow();
    m_pEdit.reset();
    m_pPriceList.reset();
    if (m_backBrush) ::DeleteObject(m_backBrush);
    m_backBrush = HBRUSH();
}

BOOL CVkPriceHSpinEdit2::Create(LPCWSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT editId)
{
    if (!CStatic::Create(L"", style | SS_NOTIFY, rect, parent, id)) return FALSE;
    m_nEditId = editId;
    m_pEdit = std::make_unique<CMsgEdit2>();
    m_pEdit->m_bDecimalPoint = true;
    m_pEdit->m_nSelectAllMode = 0;
    m_pEdit->Create(m_dwEditStyles | WS_CHILD | WS_VISIBLE | ES_MULTILINE, m_rcEdit, this, editId);
    m_pEdit->m_bAllowMinus = m_bAllowMinus;
    if (m_font) m_pEdit->SendMessage(WM_SETFONT, static_cast<WPARAM>(m_font.value), TRUE);
    else if (parent) m_pEdit->SetFont(parent->GetFont());

    m_pPriceList = std::make_unique<CPriceDlg2>();
    m_pPriceList->Create(CPriceDlg2::TemplateId, parent);
    m_pPriceList->m_pOwnerEdit = m_pEdit.get();

    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) {
        LOGFONTW lf {};
        GetThemeFont(lf, L"通用文字字体");
        SetTextFont(DpiScaleX(lf.lfHeight), FW_NORMAL, lf.lfFaceName);
    }
    CalcRects();
    return TRUE;
}

// ---- Value and text ----

void CVkPriceHSpinEdit2::SetValue(double value)
{
    m_dValue = value;
    m_dBuyPrice = value;
    m_dSellPrice = value;
}

std::wstring CVkPriceHSpinEdit2::GetValue() const { return m_pEdit ? zrctrls::WindowTextOf(m_pEdit->m_hWnd) : L""; }

void CVkPriceHSpinEdit2::SetWindowTextW(const std::wstring& text)
{
    if (!m_pPriceList || !m_pPriceList->m_hWnd || !m_pEdit) return;
    // The edit's change notices clear the selection, so it is taken after the text.
    m_pEdit->SetWindowText(text.c_str());
    m_nSelected = m_pPriceList->FindPrice(text);
    NotifyParent(PriceKindChosenMsg2, m_nSelected);
}

void CVkPriceHSpinEdit2::SetDeci(int decimals)
{
    m_nDecimals = decimals;
    m_strFormat = zrctrls::DecimalFormat(decimals);
}

void CVkPriceHSpinEdit2::AllowMinus(bool allow)
{
    m_bAllowMinus = allow;
    if (m_pEdit) m_pEdit->m_bAllowMinus = allow;
}

void CVkPriceHSpinEdit2::LimitMinValue(bool on, double minimum)
{
    m_bLimitMin = on;
    m_dMinimum = minimum;
}

void CVkPriceHSpinEdit2::NotifyParent(UINT message, LPARAM lParam)
{
    if (CWnd* parent = GetParent()) parent->SendMessage(message, static_cast<WPARAM>(m_hWnd.value), lParam);
}

// ---- The price list ----

void CVkPriceHSpinEdit2::ResetStrings(const std::map<std::wstring, std::wstring>& entries)
{
    ResetStrings(std::vector<std::pair<std::wstring, std::wstring>>(entries.begin(), entries.end()));
}

void CVkPriceHSpinEdit2::ResetStrings(const std::vector<std::pair<std::wstring, std::wstring>>& entries)
{
    zrctrls::SplitPriceKinds(entries, m_vecDisplay, m_vecItemData);
    if (m_pPriceList) m_pPriceList->SetPriceList(m_vecDisplay);
}

void CVkPriceHSpinEdit2::Clear()
{
    m_vecDisplay.clear();
    m_vecItemData.clear();
    if (m_pPriceList) m_pPriceList->SetPriceList(m_vecDisplay);
}

std::wstring CVkPriceHSpinEdit2::GetCurData() const { return zrctrls::TextAt(m_vecItemData, m_nSelected); }

void CVkPriceHSpinEdit2::SetSelByItemData(const std::wstring& itemData)
{
    if (!m_hWnd || itemData.empty() || !m_pEdit) return;
    const int index = zrctrls::IndexOf(m_vecItemData, itemData);
    if (index < 0) return;
    m_pEdit->SetWindowText(m_vecDisplay[static_cast<std::size_t>(index)].c_str());
    m_nSelected = index;
}

// ---- Looks ----

void CVkPriceHSpinEdit2::SetBackColor(COLORREF color)
{
    m_clrBack = color;
    if (m_backBrush) ::DeleteObject(m_backBrush);
    m_backBrush = ::CreateSolidBrush(color);
    if (m_hWnd) Invalidate();
}

void CVkPriceHSpinEdit2::SetTextFont(int height, int weight, const std::wstring& faceName)
{
    zrctrls::ReplaceFieldFont(m_font, m_pEdit ? m_pEdit->m_hWnd : HWND(), height, weight, faceName);
}

void CVkPriceHSpinEdit2::SetSel(int start, int end, BOOL noScroll)
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->SetSel(start, end, noScroll);
}

void CVkPriceHSpinEdit2::SetSelectAllOnClick(bool on)
{
    if (m_pEdit) m_pEdit->m_nSelectAllMode = on ? 1 : 0;
}

CWnd* CVkPriceHSpinEdit2::GetFocus() const { return m_pEdit ? CWnd::GetFocus() : nullptr; }

CWnd* CVkPriceHSpinEdit2::SetFocus() { return m_pEdit && m_pEdit->m_hWnd ? m_pEdit->SetFocus() : nullptr; }

HBRUSH CVkPriceHSpinEdit2::CtlColor(CDC*, UINT) { return HBRUSH(); }

// ---- Layout ----

void CVkPriceHSpinEdit2::PlaceEdit()
{
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    m_pEdit->MoveWindow(m_rcEdit.left, m_rcEdit.top, m_rcEdit.right - m_rcEdit.left,
                        m_rcEdit.bottom - m_rcEdit.top, TRUE);
    const RECT format = zrctrls::CentredFormatRect(m_hWnd, 2);
    m_pEdit->SetRectNP(&format);
}

zrctrls::GlyphStepButtons CVkPriceHSpinEdit2::Buttons()
{
    return { m_rcUp, m_rcDown, m_bUpHot, m_bDownHot, m_bTracked, m_nDrawState };
}

void CVkPriceHSpinEdit2::CalcRects()
{
    GetClientRect(&m_rcClient);
    Buttons().LayOutRight(m_rcClient, m_nButtonWidth, 1, m_rcEdit);
    PlaceEdit();
}

void CVkPriceVSpinEdit2::CalcRects()
{
    GetClientRect(&m_rcClient);
    Buttons().LayOutStacked(m_rcClient, m_nButtonWidth, m_rcEdit);
    PlaceEdit();
}

void CVkPriceHSpinEdit2::SetSpinDockType(int dockType)
{
    zrctrls::DockSpinButtons(dockType, m_rcClient, m_rcUp, m_rcDown, m_rcEdit);
    PlaceEdit();
}

void CVkPriceHSpinEdit2::OnSize(UINT, int, int)
{
    Default();
    CalcRects();
}

// ---- Stepping ----

void CVkPriceHSpinEdit2::AddDigital() { Step(1); }

void CVkPriceHSpinEdit2::SubDigital() { Step(-1); }

void CVkPriceHSpinEdit2::Step(int direction)
{
    const std::wstring text = GetValue();
    m_dValue = zrctrls::ReadNumber(text);
    if (m_dValue < VkPriceSpinEdit2NonNumberBelow && !IsNumberText(text))
        SendMessage(StepFromNonNumberMsg2, static_cast<WPARAM>(direction), static_cast<LPARAM>(m_hWnd.value));
    const double next = m_dValue + direction * m_dIncrease;
    // An increase that is not finite would show "inf" or "nan": such a step does nothing.
    if (!std::isfinite(next)) return;
    m_dValue = next;
    UpdateDigitalText();
}

void CVkPriceHSpinEdit2::UpdateDigitalText()
{
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    if (!m_bAllowMinus && m_dValue < 0) m_dValue = 0;
    if (m_bLimitMin && m_dValue - m_dMinimum < MinimumSlack) m_dValue = m_dMinimum;
    if (m_bSnapToTick && !IsPriceOnTick(m_dValue, m_dIncrease)) m_dValue = zrctrls::SnapToTick(m_dValue, m_dIncrease);
    const std::wstring text = zrctrls::FormatNumber(m_strFormat, m_dValue);
    m_pEdit->SetWindowText(text.c_str());
    const int end = static_cast<int>(text.size()) + 1;
    m_pEdit->SetSel(end, end);
    m_nSelected = -1;
    NotifyParent(PriceTextChangedMsg2, 0);
}

void CVkPriceHSpinEdit2::UpdatePrice(double, double) {}

LRESULT CVkPriceHSpinEdit2::OnErrorChangeText(WPARAM direction, LPARAM)
{
    const int d = static_cast<int>(direction);
    if (d == 1) m_dValue = std::max(m_dBuyPrice, m_dSellPrice);
    else if (d == -1) m_dValue = std::min(m_dBuyPrice, m_dSellPrice);
    return 0;
}

LRESULT CVkPriceHSpinEdit2::OnUpdateText(WPARAM, LPARAM)
{
    const double value = static_cast<float>(m_dValue);
    UpdatePrice(value, value);
    return 0;
}

// ---- Messages of the inner edit ----

BOOL CVkPriceHSpinEdit2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == m_nEditId && HIWORD(wParam) == EN_CHANGE) {
        m_nSelected = -1;
        NotifyParent(PriceTextChangedMsg2, 0);
    }
    return CStatic::OnCommand(wParam, lParam);
}

LRESULT CVkPriceHSpinEdit2::OnMsgMsgeditDown(WPARAM, LPARAM)
{
    if (!m_pPriceList || !m_pPriceList->m_hWnd || !m_pEdit) return 0;
    if (m_pPriceList->IsWindowVisible()) {
        m_pPriceList->ShowWindow(SW_HIDE);
        return 0;
    }
    if (!m_vecDisplay.empty()) zrctrls::ShowPopupUnder(m_pPriceList->m_hWnd, m_pEdit->m_hWnd);
    return 0;
}

LRESULT CVkPriceHSpinEdit2::OnMsgMsgeditMouseLeave(WPARAM, LPARAM)
{
    if (!m_pPriceList || !m_pPriceList->m_hWnd || !m_pEdit) return 0;
    zrctrls::HidePopupUnlessCursorIn(m_pPriceList->m_hWnd, zrctrls::PopupTestRect(m_pPriceList->m_hWnd),
                                     m_pEdit->m_hWnd);
    return 0;
}

LRESULT CVkPriceHSpinEdit2::OnMsgMsgeditEnChange(WPARAM, LPARAM)
{
    const std::wstring text = GetValue();
    NotifyParent(PriceTextChangedMsg2, 0);
    const double number = zrctrls::ReadNumber(text);
    if (!text.empty() && text != L"0" && number < VkPriceSpinEdit2NonNumberBelow) {
        m_nSelected = m_pPriceList ? m_pPriceList->FindPrice(text) : -1;
        return 0;
    }
    m_nSelected = -1;
    m_dBuyPrice = m_dSellPrice = static_cast<float>(number);
    UpdatePrice(m_dBuyPrice, m_dSellPrice);
    return 0;
}

LRESULT CVkPriceHSpinEdit2::OnChangePriceType(WPARAM index, LPARAM)
{
    m_nSelected = static_cast<int>(index);
    NotifyParent(PriceKindChosenMsg2, m_nSelected);
    return 0;
}

// ---- Drawing ----

BOOL CVkPriceHSpinEdit2::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkPriceHSpinEdit2::OnNcPaint()
{
    zrctrls::FrameWindow(m_hWnd, m_clrBorder);
    Default();
}

void CVkPriceHSpinEdit2::OnPaint() { Buttons().Paint(m_hWnd, m_backBrush, m_clrBack, m_clrBorder, zrctrls::SpinDisabledGlyph); }

HBRUSH CVkPriceHSpinEdit2::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_EDIT) {
        dc->SetTextColor(m_clrText);
        dc->SetBkColor(m_clrBack);
        dc->SetBkMode(OPAQUE);
        return HBRUSH(::GetStockObject(HOLLOW_BRUSH));
    }
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return HBRUSH(::GetStockObject(HOLLOW_BRUSH));
    }
    dc->SetBkMode(OPAQUE);
    return CStatic::OnCtlColor(dc, control, ctlColor);
}

// ---- Mouse ----

void CVkPriceHSpinEdit2::OnLButtonDown(UINT, CPoint point)
{
    if (Buttons().Press(point)) Invalidate();
    Default();
}

void CVkPriceHSpinEdit2::OnLButtonUp(UINT, CPoint point)
{
    const int direction = Buttons().Released(point);
    if (direction > 0) AddDigital();
    else if (direction < 0) SubDigital();
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->SetFocus();
    m_nDrawState = zrctrls::SpinHot;
    Invalidate();
    Default();
}

void CVkPriceHSpinEdit2::OnMouseMove(UINT, CPoint point)
{
    Buttons().Move(m_hWnd, point);
    Default();
}

void CVkPriceHSpinEdit2::OnMouseLeave() { Buttons().Leave(m_hWnd); }

BOOL CVkPriceHSpinEdit2::OnMouseWheel(UINT, short delta, CPoint)
{
    if (delta > 0) AddDigital();
    else SubDigital();
    return static_cast<BOOL>(Default());
}

void CVkPriceHSpinEdit2::OnDestroy()
{
    DestroyChildren();
    Default();
}
