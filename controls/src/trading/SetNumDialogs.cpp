// The order board's quantity settings (CDlgSetNum) and the profit-loss quantity settings
// (CDlgProfitLossSetNum), and the makers through which VKUI_DlgSetNum and
// VKUI_DlgSetProfitLossNum open them.
#include "controls/QuantityDialogs.h"
#include "platform/afx/afxgdi.h"
#include "theme/NumberDialogs.h"
#include "trading/TradeDialogTemplates.h"

namespace {

const std::vector<std::wstring> QuickDefaults { L"1", L"3", L"5", L"10", L"50" };
const std::vector<std::wstring> KeyboardDefaults { L"1", L"2", L"3", L"5", L"10", L"20", L"50", L"100", L"200" };
const std::vector<std::wstring> ProfitLossDefaults { L"3", L"5", L"10", L"20", L"30", L"50", L"100", L"200" };

// Shorter lists give the defaults, an exact one goes on as it is, a longer one leaves the template.
void PutQuantityTexts(CDialog& dialog, UINT firstId, const std::vector<std::wstring>& list,
                      const std::vector<std::wstring>& defaults)
{
    const std::vector<std::wstring>* texts = list.size() < defaults.size()    ? &defaults
                                             : list.size() == defaults.size() ? &list
                                                                              : nullptr;
    if (!texts) return;
    for (size_t i = 0; i < texts->size(); ++i) dialog.SetDlgItemText(static_cast<int>(firstId + i), (*texts)[i].c_str());
}

std::vector<std::wstring> QuantityButtonTexts(CDialog& dialog, UINT firstId, int count)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < count; ++i) {
        CString text;
        dialog.GetDlgItemText(static_cast<int>(firstId) + i, text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

// Moves the group's edit over the clicked button (shrunk by a pixel), shows it with the
// button's text all selected and hides the button; the group's other buttons show.
void OpenQuantityEdit(CDialog& dialog, UINT id, UINT editId, UINT firstId, int count, RECT& stored, HWND& editing,
                      int& index)
{
    CWnd* button = dialog.GetDlgItem(static_cast<int>(id));
    CWnd* edit = dialog.GetDlgItem(static_cast<int>(editId));
    if (!button || !edit) return;
    index = static_cast<int>(id - firstId);
    editing = button->m_hWnd;
    button->GetWindowRect(&stored);
    dialog.ScreenToClient(&stored);
    ::InflateRect(&stored, -1, -1);
    edit->MoveWindow(&stored);
    CString text;
    button->GetWindowText(text);
    edit->SetWindowText(text.GetString());
    edit->ShowWindow(SW_SHOW);
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
    button->ShowWindow(SW_HIDE);
    for (int i = 0; i < count; ++i)
        if (firstId + i != id)
            if (CWnd* other = dialog.GetDlgItem(static_cast<int>(firstId) + i)) other->ShowWindow(SW_SHOW);
}

// When the group's edit is open over one of its buttons, the button takes the text as typed.
bool SaveQuantityEdit(CDialog& dialog, UINT editId, UINT firstId, int count, HWND& editing,
                      std::vector<std::wstring>& list)
{
    CWnd* edit = dialog.GetDlgItem(static_cast<int>(editId));
    if (!editing || !edit || !(edit->GetStyle() & WS_VISIBLE)) return false;
    const int id = ::GetDlgCtrlID(editing);
    if (id < static_cast<int>(firstId) || id >= static_cast<int>(firstId) + count) return false;
    CString text;
    edit->GetWindowText(text);
    edit->ShowWindow(SW_HIDE);
    ::SetWindowTextW(editing, text.GetString());
    ::ShowWindow(editing, SW_SHOW);
    edit->SetWindowText(L"");
    editing = HWND();
    list = QuantityButtonTexts(dialog, firstId, count);
    return true;
}

class SetNumAdapter : public zrctrls::SetNumDialog {
public:
    void SetKeyboardNum(const zrctrls::NumberList& numbers) override
    {
        auto copy = numbers;
        m_dialog.SetKeyboardNum(copy);
    }
    zrctrls::NumberList GetKeyboardNum() override { return m_dialog.GetKeyboardNum(); }
    void SetQucikNum(const zrctrls::NumberList& numbers) override
    {
        auto copy = numbers;
        m_dialog.SetQucikNum(copy);
    }
    zrctrls::NumberList GetQucikNum() override { return m_dialog.GetQucikNum(); }
    void SetShowQuickNum(bool show) override { m_dialog.SetShowQuickNum(show); }
    bool GetShowQuickNum() override { return m_dialog.GetShowQuickNum(); }
    INT_PTR DoModal() override { return m_dialog.DoModal(); }

private:
    CDlgSetNum m_dialog { nullptr };
};

class ProfitLossSetNumAdapter : public zrctrls::ProfitLossSetNumDialog {
public:
    void SetKeyboardNum(const zrctrls::NumberList& numbers) override
    {
        auto copy = numbers;
        m_dialog.SetKeyboardNum(copy);
    }
    zrctrls::NumberList GetKeyboardNum() override { return m_dialog.GetKeyboardNum(); }
    INT_PTR DoModal() override { return m_dialog.DoModal(); }

private:
    CDlgProfitLossSetNum m_dialog { nullptr };
};

}  // namespace

namespace zrctrls {

SetNumDialogMaker DefaultSetNumDialogMaker()
{
    return [] { return std::unique_ptr<SetNumDialog>(new SetNumAdapter); };
}

ProfitLossSetNumDialogMaker DefaultProfitLossSetNumDialogMaker()
{
    return [] { return std::unique_ptr<ProfitLossSetNumDialog>(new ProfitLossSetNumAdapter); };
}

}  // namespace zrctrls

// ---- CDlgSetNum ----

BEGIN_MESSAGE_MAP(CDlgSetNum, CDialogEx)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgSetNum::CDlgSetNum(CWnd* parent) : CDialogEx(TemplateId, parent) {}

INT_PTR CDlgSetNum::DoModal()
{
    InitModalIndirect(zrctrls::TradeDialogTemplate(TemplateId), m_pParentWnd);
    return CDialogEx::DoModal();
}

BOOL CDlgSetNum::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    initQuickNumCtrl();
    initKeyboardNumCtrl();
    CheckDlgButton(ShowQuickId, m_bShowQuick ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgSetNum::initQuickNumCtrl() { PutQuantityTexts(*this, FirstQuickId, m_vecQuick, QuickDefaults); }

void CDlgSetNum::initKeyboardNumCtrl() { PutQuantityTexts(*this, FirstKeyboardId, m_vecKeyboard, KeyboardDefaults); }

void CDlgSetNum::SaveKeyBoardNum()
{
    SaveQuantityEdit(*this, KeyboardEditId, FirstKeyboardId, KeyboardCount, m_hEditing, m_vecKeyboard);
}

void CDlgSetNum::SaveQuickNum() { SaveQuantityEdit(*this, QuickEditId, FirstQuickId, QuickCount, m_hEditing, m_vecQuick); }

void CDlgSetNum::Save()
{
    SaveKeyBoardNum();
    SaveQuickNum();
}

void CDlgSetNum::OpenEdit(UINT id, UINT editId, UINT firstId, int count)
{
    Save();
    OpenQuantityEdit(*this, id, editId, firstId, count, m_rcEdit, m_hEditing, m_nEditing);
}

void CDlgSetNum::OnBnClickedKeyBoardNumBtn(UINT id) { OpenEdit(id, KeyboardEditId, FirstKeyboardId, KeyboardCount); }

void CDlgSetNum::OnBnClickedQuickBtn(UINT id) { OpenEdit(id, QuickEditId, FirstQuickId, QuickCount); }

void CDlgSetNum::OnBnClickedOk()
{
    Save();
    m_bShowQuick = IsDlgButtonChecked(ShowQuickId) == BST_CHECKED;
    EndDialog(IDOK);
}

BOOL CDlgSetNum::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id >= FirstKeyboardId && id < FirstKeyboardId + KeyboardCount) {
            OnBnClickedKeyBoardNumBtn(id);
            return TRUE;
        }
        if (id >= FirstQuickId && id < FirstQuickId + QuickCount) {
            OnBnClickedQuickBtn(id);
            return TRUE;
        }
        if (id == IDOK) {
            OnBnClickedOk();
            return TRUE;
        }
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgSetNum::OnLButtonDown(UINT, CPoint point)
{
    if (!::PtInRect(&m_rcEdit, point)) Save();
    Default();
}

void CDlgSetNum::OnPaint()
{
    CPaintDC dc(this);
    CWnd* below = GetDlgItem(FirstKeyboardId + 6);
    CWnd* beside = GetDlgItem(FirstKeyboardId + 2);
    if (!below || !beside) return;
    RECT b, s, client;
    below->GetWindowRect(&b);
    ScreenToClient(&b);
    beside->GetWindowRect(&s);
    ScreenToClient(&s);
    GetClientRect(&client);
    const HDC hdc = dc.GetSafeHdc();
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(157, 157, 157));
    HGDIOBJ old = ::SelectObject(hdc, pen);
    const int y = b.bottom + 6;
    ::MoveToEx(hdc, client.left, y, nullptr);
    ::LineTo(hdc, client.right, y);
    ::MoveToEx(hdc, s.right + 6, client.top, nullptr);
    ::LineTo(hdc, s.right + 6, y);
    ::SelectObject(hdc, old);
    ::DeleteObject(pen);
}

// ---- CDlgProfitLossSetNum ----

BEGIN_MESSAGE_MAP(CDlgProfitLossSetNum, CDialogEx)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgProfitLossSetNum::CDlgProfitLossSetNum(CWnd* parent) : CDialogEx(TemplateId, parent) {}

INT_PTR CDlgProfitLossSetNum::DoModal()
{
    InitModalIndirect(zrctrls::TradeDialogTemplate(TemplateId), m_pParentWnd);
    return CDialogEx::DoModal();
}

BOOL CDlgProfitLossSetNum::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    initKeyboardNumCtrl();
    return TRUE;
}

void CDlgProfitLossSetNum::initKeyboardNumCtrl() { PutQuantityTexts(*this, FirstId, m_vecKeyboard, ProfitLossDefaults); }

void CDlgProfitLossSetNum::SaveKeyBoardNum() { SaveQuantityEdit(*this, EditId, FirstId, Count, m_hEditing, m_vecKeyboard); }

void CDlgProfitLossSetNum::OnBnClickedKeyBoardNumBtn(UINT id)
{
    Save();
    OpenQuantityEdit(*this, id, EditId, FirstId, Count, m_rcEdit, m_hEditing, m_nEditing);
}

void CDlgProfitLossSetNum::OnBnClickedOk()
{
    Save();
    EndDialog(IDOK);
}

BOOL CDlgProfitLossSetNum::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= FirstId && id < FirstId + Count) {
        OnBnClickedKeyBoardNumBtn(id);
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IDOK) {
        OnBnClickedOk();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgProfitLossSetNum::OnLButtonDown(UINT, CPoint point)
{
    if (!::PtInRect(&m_rcEdit, point)) Save();
    Default();
}
