#include "controls/VkCodeEdit.h"

#include "common/ControlWindow.h"
#include "controls/NumberFieldMessages.h"
#include "inputs/NumberText.h"

namespace {

constexpr int ListExtraWidth = 50;
constexpr int ListHeight = 80;

}  // namespace

IMPLEMENT_DYNAMIC(CVkCodeEdit, CVkAmountEdit)

BEGIN_MESSAGE_MAP(CVkCodeEdit, CVkAmountEdit)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SIZE()
ON_MESSAGE(PriceKindChosenMsg, OnPriceKindChosen)
END_MESSAGE_MAP()

CVkCodeEdit::CVkCodeEdit() = default;

CVkCodeEdit::~CVkCodeEdit()
{
    if (m_pPopup && m_pPopup->m_hWnd) m_pPopup->DestroyWindow();
}

void CVkCodeEdit::PreSubclassWindow()
{
    CVkAmountEdit::PreSubclassWindow();
    m_nCtrlId = GetDlgCtrlID();
    m_hParent = ::GetParent(m_hWnd);
}

void CVkCodeEdit::ResetStrings(const std::vector<std::pair<std::wstring, std::wstring>>& entries)
{
    m_vecDisplay.clear();
    for (const auto& [code, name] : entries) m_vecDisplay.push_back(code + L"  " + name);
    if (m_pPopup) m_pPopup->SetStrings(m_vecDisplay);
}

void CVkCodeEdit::Clear()
{
    m_vecDisplay.clear();
    if (m_pPopup) m_pPopup->SetStrings(m_vecDisplay);
}

void CVkCodeEdit::PlaceList()
{
    RECT r;
    GetWindowRect(&r);
    m_pPopup->SetWindowPos(nullptr, r.left, r.bottom + 1, r.right - r.left + ListExtraWidth, ListHeight,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CVkCodeEdit::ShowListBox()
{
    if (!m_pPopup) {
        m_pPopup = std::make_unique<CDlgPrice>();
        m_pPopup->Create(CDlgPrice::TemplateId, CWnd::FromHandle(m_hParent));
        m_pPopup->m_pOwnerEdit = this;
        m_pPopup->SetStrings(m_vecDisplay);
    }
    if (m_pPopup->m_hWnd) PlaceList();
}

LRESULT CVkCodeEdit::OnMsgMsgeditMouseLeave(WPARAM, LPARAM)
{
    if (m_pPopup && m_pPopup->m_hWnd)
        zrctrls::HidePopupUnlessCursorIn(m_pPopup->m_hWnd, zrctrls::PopupTestRect(m_pPopup->m_hWnd), m_hWnd);
    return 0;
}

void CVkCodeEdit::OnLButtonDown(UINT, CPoint)
{
    Default();
    zrctrls::SendVkEditNotify(m_hParent, m_nCtrlId, m_hWnd, true);
}

void CVkCodeEdit::OnMouseMove(UINT, CPoint)
{
    if (!m_bTracking) m_bTracking = zrctrls::TrackLeave(m_hWnd);
    Default();
}

void CVkCodeEdit::OnMouseLeave()
{
    m_bTracking = false;
    OnMsgMsgeditMouseLeave(0, 0);
    Default();
}

void CVkCodeEdit::OnSize(UINT, int, int)
{
    if (m_pPopup && m_pPopup->m_hWnd) PlaceList();
    Default();
}

LRESULT CVkCodeEdit::OnPriceKindChosen(WPARAM index, LPARAM)
{
    if (m_hParent) ::SendMessageW(m_hParent, CodeChosenMsg, index, 0);
    return 0;
}
