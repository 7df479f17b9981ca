#include "controls/VkDlgKeyBoard.h"

#include "controls/VkPassEdit2.h"
#include "dialogs/DialogResources.h"
#include "inputs/KeyBoardKeys.h"
#include "inputs/KeyDeal.h"
#include "inputs/KeyTyping.h"

namespace kb = zrctrls::keyboard;

namespace {

// Each pool into its keys, in dealt order; one generator for the three pools.
template <int N>
void DealInto(zrctrls::KeyDeal& deal, const wchar_t (&pool)[N], wchar_t (&keys)[N])
{
    wchar_t left[N];
    for (int i = 0; i < N; ++i) left[i] = pool[i];
    for (int k = 0, remaining = N; remaining > 0; ++k, --remaining) {
        const int pick = deal.Pick(remaining);
        keys[k] = left[pick];
        for (int i = pick; i + 1 < remaining; ++i) left[i] = left[i + 1];
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CVkDlgKeyBoard2, CDialog)

// Backspace and the case switch lie inside the key range: their own entries come first.
BEGIN_MESSAGE_MAP(CVkDlgKeyBoard2, CDialog)
ON_BN_CLICKED(kb::BackspaceId, OnButton37)
ON_BN_CLICKED(kb::CaseSwitchId, OnButton38)
ON_BN_CLICKED(kb::ConfirmId, OnButton39)
ON_CONTROL_RANGE(BN_CLICKED, kb::FirstDigitId, kb::LastKeyId, OnKeyboard)
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CVkDlgKeyBoard2::CVkDlgKeyBoard2(CWnd* parent, const RECT& bounds) : CDialog(TemplateId, parent), m_rcBounds(bounds)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CVkDlgKeyBoard2::~CVkDlgKeyBoard2()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CVkDlgKeyBoard2::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitKeyBoard();
    Location();
    return TRUE;
}

void CVkDlgKeyBoard2::InitKeyBoard()
{
    InitCharArray();
    FillButton();
    SetDlgItemText(kb::CaseSwitchId, kb::CaseSwitchText(m_bUpper != 0));
}

void CVkDlgKeyBoard2::InitCharArray()
{
    zrctrls::KeyDeal deal;
    DealInto(deal, kb::DigitPool, m_szDigits);
    DealInto(deal, kb::LetterPool, m_szLetters);
    DealInto(deal, kb::SymbolPool, m_szSymbols);
}

void CVkDlgKeyBoard2::FillButton() { kb::FillKeys(m_hWnd, m_szDigits, m_szLetters, m_szSymbols, m_bUpper != 0); }

void CVkDlgKeyBoard2::Location()
{
    RECT edit {};
    SIZE size {};
    if (!kb::MeasureBesideEdit(m_hWnd, m_hEdit, edit, size)) return;
    const RECT place = kb::BesideEdit2(edit, size, m_rcBounds);
    MoveWindow(&place, TRUE);
}

void CVkDlgKeyBoard2::SetEditWnd(HWND edit)
{
    if (edit) m_hEdit = edit;
}

void CVkDlgKeyBoard2::SetPasswordEdit(CEdit* edit)
{
    if (auto* password = dynamic_cast<CVkPassEdit2*>(edit)) m_pPassEdit = password;
}

void CVkDlgKeyBoard2::OnKeyboard(UINT id)
{
    zrctrls::TypeKey(m_hEdit, m_pPassEdit, kb::KeyCharacter(m_hWnd, id), MaxTargetText, true);
}

void CVkDlgKeyBoard2::OnButton37() { zrctrls::TypeKey(m_hEdit, m_pPassEdit, zrctrls::BackspaceKey, MaxTargetText, false); }

void CVkDlgKeyBoard2::OnButton38()
{
    m_bUpper = m_bUpper ? 0 : 1;
    SetDlgItemText(kb::CaseSwitchId, kb::CaseSwitchText(m_bUpper != 0));
    FillButton();
}

void CVkDlgKeyBoard2::OnButton39()
{
    ShowWindow(SW_HIDE);
    OnOK();
}

void CVkDlgKeyBoard2::OnOK()
{
    m_bUpper = 0;
    Close();
}

void CVkDlgKeyBoard2::OnActivate(UINT state, CWnd*, BOOL)
{
    Default();
    if (state == WA_INACTIVE && IsWindowVisible()) Close();
}

void CVkDlgKeyBoard2::Close()
{
    if (m_pPassEdit && m_pPassEdit->GetSafeHwnd()) m_pPassEdit->SetShowKeyBoard(0);
    EndDialog(IDOK);
}
