/*
 * Runs a price field made of three windows: the edit itself, a spin control at its right and a
 * popup list of price kinds. A typed number goes into m_dLastValue1 and m_dLastValue2, the pair
 * from which the wheel and the spin take their base; other text is looked up in the list, and the
 * index found selects what GetCurData returns. The spin calls back through two messages, one
 * before a step to get a base and one after it has written the text. Create builds the spin and
 * the list, so settings meant for the spin take effect only after it.
 */
#include "controls/VkPriceVSpinEdit.h"

#include <algorithm>
#include <cmath>

#include "controls/NumberFieldMessages.h"
#include "inputs/NumberText.h"
#include "inputs/SpinEditLayout.h"
#include "platform/crt.h"

namespace {

constexpr double NonNumberBelow = 1e-8;

// Looks at the first character alone; an empty text, a sign or a decimal point gives false.
bool StartsWithDigit(const std::wstring& text) { return !text.empty() && text[0] >= L'0' && text[0] <= L'9'; }

}  // namespace

IMPLEMENT_DYNAMIC(CVkPriceVSpinEdit, CEdit)

BEGIN_MESSAGE_MAP(CVkPriceVSpinEdit, CEdit)
ON_WM_NCPAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEnChange)
ON_CONTROL_REFLECT_EX(EN_UPDATE, OnEnUpdate)
ON_MESSAGE(MsgEditDownMsg, OnChangeText)
ON_MESSAGE(MsgEditLeaveMsg, OnUpdateText)
ON_MESSAGE(PriceKindChosenMsg, OnChangePriceType)
ON_WM_CHAR()
END_MESSAGE_MAP()

CVkPriceVSpinEdit::CVkPriceVSpinEdit() = default;

CVkPriceVSpinEdit::~CVkPriceVSpinEdit()
{
    // The handles are tested because these windows may already be gone, destroyed along with their
    // parent.
    if (m_pPriceList && m_pPriceList->m_hWnd) m_pPriceList->DestroyWindow();
    if (m_pSpin && m_pSpin->m_hWnd) m_pSpin->DestroyWindow();
    if (m_font) ::DeleteObject(m_font);
}

BOOL CVkPriceVSpinEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT)
{
    // The caller's rectangle covers edit and spin together. With left 0 and right 100 the edit
    // spans 0 to 80 and the spin 79 to 99, so their borders overlap by one pixel.
    RECT editRect = rect;
    editRect.right -= 20;
    const BOOL created = CEdit::Create(style, editRect, parent, id);
    m_pSpin = std::make_unique<CSpinSelfCtrl>();
    m_pSpin->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(rect.right - 21, rect.top, rect.right - 1, rect.bottom),
                    parent, id + 1000);
    // The spin finds its field by asking for its buddy at each step, so without this message its
    // presses and ShowValue do nothing.
    m_pSpin->SendMessage(UDM_SETBUDDY, static_cast<WPARAM>(m_hWnd.value), 0);
    m_pSpin->m_dStep = 0.2f;
    m_pSpin->m_strFormat = L"%.2f";
    m_pPriceList = std::make_unique<CDlgPrice>();
    m_pPriceList->Create(CDlgPrice::TemplateId, parent);
    m_pPriceList->m_pOwnerEdit = this;
    return created;
}

void CVkPriceVSpinEdit::SetValue(float value)
{
    // Sets only the spin's number; the text stays as it is until ShowValue runs, and a press on
    // the spin reads the text again first.
    if (m_pSpin) m_pSpin->m_dValue = value;
}

std::wstring CVkPriceVSpinEdit::GetValue() const { return zrctrls::WindowTextOf(m_hWnd); }

void CVkPriceVSpinEdit::SetDeci(int decimals)
{
    m_nDecimals = decimals;
    if (m_pSpin) m_pSpin->m_strFormat = zrctrls::DecimalFormat(decimals);
}

void CVkPriceVSpinEdit::SetIncrease(const std::wstring& increase)
{
    if (m_pSpin) m_pSpin->m_dStep = zrctrls::ReadNumber(increase);
}

double CVkPriceVSpinEdit::GetIncrease() const { return m_pSpin ? m_pSpin->m_dStep : 0; }

void CVkPriceVSpinEdit::ResetStrings(const std::map<std::wstring, std::wstring>& entries)
{
    // Keys and data are filled in one pass, so both share an index. The map sorts by key: entries
    // b=2 and a=1 give the keys a, b and the data 1, 2.
    m_vecItemData.clear();
    std::vector<std::wstring> keys;
    for (const auto& [key, data] : entries) {
        keys.push_back(key);
        m_vecItemData.push_back(data);
    }
    if (m_pPriceList) m_pPriceList->SetStrings(keys);
}

std::wstring CVkPriceVSpinEdit::GetCurData() const { return zrctrls::TextAt(m_vecItemData, m_nSelected); }

void CVkPriceVSpinEdit::UpdatePrice(double first, double second)
{
    // The two values may differ: an upward step starts from the larger one, a downward step from
    // the smaller one.
    m_dLastValue1 = first;
    m_dLastValue2 = second;
}

void CVkPriceVSpinEdit::EnablePriceVSpinEdit(bool enable)
{
    EnableWindow(enable);
    if (m_pSpin && m_pSpin->m_hWnd) m_pSpin->EnableWindow(enable);
}

void CVkPriceVSpinEdit::SetTextFont(int height, int weight, const std::wstring& faceName)
{
    zrctrls::ReplaceFieldFont(m_font, m_hWnd, height, weight, faceName);
}

void CVkPriceVSpinEdit::OnNcPaint() { zrctrls::FrameWindow(m_hWnd, m_clrBorder); }

void CVkPriceVSpinEdit::OnLButtonDown(UINT, CPoint)
{
    // The list window can have been destroyed since Create; it is then made again, and its owner
    // set again, before it is shown.
    if (m_pPriceList && !m_pPriceList->m_hWnd) {
        m_pPriceList->Create(CDlgPrice::TemplateId, GetParent());
        m_pPriceList->m_pOwnerEdit = this;
    }
    if (m_pPriceList && m_pPriceList->m_hWnd) {
        if (m_pPriceList->IsWindowVisible()) m_pPriceList->ShowWindow(SW_HIDE);
        else if (!m_vecItemData.empty()) zrctrls::ShowPopupUnder(m_pPriceList->m_hWnd, m_hWnd);
    }
    Default();
}

// The wheel steps from the last typed values, never from the text.
BOOL CVkPriceVSpinEdit::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_pSpin) {
        const double step = m_pSpin->m_dStep;
        const double next = delta > 0 ? std::max(m_dLastValue1, m_dLastValue2) + step
                                      : std::min(m_dLastValue1, m_dLastValue2) - step;
        // A step that overflows keeps the old number, which is then written out again.
        if (std::isfinite(next)) m_pSpin->m_dValue = next;
        m_pSpin->ShowValue();
    }
    return static_cast<BOOL>(Default());
}

BOOL CVkPriceVSpinEdit::OnEnChange()
{
    const std::wstring text = GetValue();
    const double number = zrctrls::ReadNumber(text);
    // A number below the limit means a price kind, except for the exact text "0". The last values
    // stay untouched here, so a later step still starts from the last real number.
    if (!text.empty() && text != L"0" && number < NonNumberBelow) {
        m_nSelected = m_pPriceList ? m_pPriceList->FindPrice(text) : -1;
        return FALSE;
    }
    m_dLastValue1 = m_dLastValue2 = static_cast<float>(number);
    // FALSE lets the parent receive the notification as well.
    return FALSE;
}

LRESULT CVkPriceVSpinEdit::OnChangeText(WPARAM direction, LPARAM)
{
    if (!m_pSpin) return 0;
    const int d = static_cast<int>(direction);
    // The spin adds its step to m_dValue after this returns. With last values 10.0 and 10.2 and a
    // step of 0.2, up leads to 10.4 and down to 9.8.
    if (d == 1) m_pSpin->m_dValue = std::max(m_dLastValue1, m_dLastValue2);
    else if (d == -1) m_pSpin->m_dValue = std::min(m_dLastValue1, m_dLastValue2);
    return 0;
}

LRESULT CVkPriceVSpinEdit::OnUpdateText(WPARAM, LPARAM)
{
    // Arrives after the new text has already run OnEnChange, so the spin's unrounded number
    // replaces the one read back from the formatted text.
    if (m_pSpin) m_dLastValue1 = m_dLastValue2 = m_pSpin->m_dValue;
    return 0;
}

LRESULT CVkPriceVSpinEdit::OnChangePriceType(WPARAM index, LPARAM)
{
    m_nSelected = static_cast<int>(index);
    return 0;
}

// Typing over a price-kind text starts a new number.
void CVkPriceVSpinEdit::OnChar(UINT, UINT, UINT)
{
    // Must come before Default, which inserts the typed character into the emptied field.
    if (!StartsWithDigit(GetValue())) SetWindowText(L"");
    if (m_pPriceList && m_pPriceList->m_hWnd) m_pPriceList->ShowWindow(SW_HIDE);
    Default();
}
