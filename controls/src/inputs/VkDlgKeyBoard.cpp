#include "controls/EArray.h"
#include "controls/VkDlgKeyBoard.h"
#include "controls/VkPassEdit.h"
#include "dialogs/DialogResources.h"
#include "inputs/KeyBoardKeys.h"
#include "inputs/KeyDeal.h"
#include "inputs/KeyTyping.h"

namespace kb = zrctrls::keyboard;

IMPLEMENT_DYNAMIC(CVkDlgKeyBoard, CDialog)

// Backspace and the case switch lie inside the key range: their own entries come first.
BEGIN_MESSAGE_MAP(CVkDlgKeyBoard, CDialog)
ON_BN_CLICKED(kb::BackspaceId, OnButton37)
ON_BN_CLICKED(kb::CaseSwitchId, OnButton38)
ON_BN_CLICKED(kb::ConfirmId, OnButton39)
ON_CONTROL_RANGE(BN_CLICKED, kb::FirstDigitId, kb::LastKeyId, OnKeyBoard)
END_MESSAGE_MAP()

CVkDlgKeyBoard::CVkDlgKeyBoard(CWnd* parent) : CDialog(TemplateId, parent)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CVkDlgKeyBoard::~CVkDlgKeyBoard()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CVkDlgKeyBoard::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitKeyBoard();
    Location();
    return TRUE;
}

void CVkDlgKeyBoard::InitKeyBoard()
{
    InitCharArray();
    FillButton();
    SetDlgItemText(kb::CaseSwitchId, kb::CaseSwitchText(m_bUpper != 0));
}

void CVkDlgKeyBoard::DealPool(const wchar_t* pool, int count, wchar_t* keys)
{
    zrctrls::KeyDeal deal;
    EArray<wchar_t> left;
    for (int i = 0; i < count; ++i) left.Add(pool[i]);
    for (int k = 0; left.GetSize() > 0; ++k) {
        const int pick = deal.Pick(left.GetSize());
        keys[k] = left[pick];
        left.RemoveAt(pick);
    }
}

void CVkDlgKeyBoard::InitCharArray()
{
    DealPool(kb::DigitPool, kb::DigitCount, m_szDigits);
    DealPool(kb::LetterPool, kb::LetterCount, m_szLetters);
    DealPool(kb::SymbolPool, kb::SymbolCount, m_szSymbols);
}

void CVkDlgKeyBoard::FillButton() { kb::FillKeys(m_hWnd, m_szDigits, m_szLetters, m_szSymbols, m_bUpper != 0); }

void CVkDlgKeyBoard::Location()
{
    RECT edit {};
    SIZE size {};
    if (!kb::MeasureBesideEdit(m_hWnd, m_hEdit, edit, size)) return;
    const RECT place = kb::BesideEdit1(edit, size);
    MoveWindow(&place, TRUE);
}

void CVkDlgKeyBoard::SetEditWnd(HWND edit)
{
    if (edit) m_hEdit = edit;
}

void CVkDlgKeyBoard::SetPasswordEdit(CEdit* edit)
{
    if (auto* password = dynamic_cast<CVkPassEdit*>(edit)) m_pPassEdit = password;
}

void CVkDlgKeyBoard::OnKeyBoard(UINT id)
{
    zrctrls::TypeKey(m_hEdit, m_pPassEdit, kb::KeyCharacter(m_hWnd, id), MaxTargetText, false);
}

void CVkDlgKeyBoard::OnButton37() { zrctrls::TypeKey(m_hEdit, m_pPassEdit, zrctrls::BackspaceKey, MaxTargetText, false); }

void CVkDlgKeyBoard::OnButton38()
{
    m_bUpper = m_bUpper ? 0 : 1;
    SetDlgItemText(kb::CaseSwitchId, kb::CaseSwitchText(m_bUpper != 0));
    FillButton();
}

void CVkDlgKeyBoard::OnButton39()
{
    ShowWindow(SW_HIDE);
    OnOK();
}

void CVkDlgKeyBoard::OnOK()
{
    m_bUpper = 0;
    if (m_pPassEdit) m_pPassEdit->SetShowKeyBoard(0);
    EndDialog(IDOK);
}
