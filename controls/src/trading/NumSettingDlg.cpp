// The editor of the version-2 pad's ten quick quantities.
#include <algorithm>
#include <cmath>
#include <regex>

#include "controls/QuantityDialogs.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkImageButton2.h"
#include "sdk/util/DpiScale.h"
#include "trading/TradeDialogTemplates.h"

namespace {

constexpr int MostPercent = 100;
constexpr const wchar_t* PercentTooLargeText = L"百分数：1%~100%（百分号前为正整数）";
constexpr const wchar_t* QuantityRefusedText = L"数量只支持 正整数 或 百分数：1%~100%（百分号前为正整数）";

void ShowQuantityNote(CWnd* parent, const wchar_t* text)
{
    VKUI_MsgBox(parent, CString(text), CString(L"提示"), RGB(0, 0, 0), MB_OK | MB_ICONINFORMATION);
}

// Positions in pixels at 96 DPI: five buttons a row, then OK and Cancel.
constexpr int NumSettingX[5] = { 10, 43, 76, 109, 142 };
// The last column ends at 142 + 28 = 170 and the lowest row at 48 + 20 = 68, which leaves margins
// of 10 and 5.
constexpr int NumSettingClientWidth = 180;
constexpr int NumSettingClientHeight = 73;

}  // namespace

BEGIN_MESSAGE_MAP(CNumSettingDlg, CUnifyFontDlg2)
ON_WM_SIZE()
END_MESSAGE_MAP()

CNumSettingDlg::CNumSettingDlg(CWnd* parent) : CUnifyFontDlg2(TemplateId, parent) {}

CNumSettingDlg::~CNumSettingDlg() = default;

// The dialog is built from a template in memory, which has to be handed to the base before its
// modal loop starts.
INT_PTR CNumSettingDlg::DoModal()
{
    InitModalIndirect(zrctrls::TradeDialogTemplate(TemplateId), m_pParentWnd);
    return CUnifyFontDlg2::DoModal();
}

// Matches the whole text: "5", "120" and "50%" pass; "", "0", "05" and "1.5" do not. "500%" passes
// as well, because the percentage limit is tested in OnEditKillFocus.
bool CNumSettingDlg::IsQuantityText(const std::wstring& text)
{
    static const std::wregex pattern(L"[1-9]+[0-9]*%?$");
    return std::regex_match(text, pattern);
}

BOOL CNumSettingDlg::OnInitDialog()
{
    CUnifyFontDlg2::OnInitDialog();
    for (UINT id : { 3000u, 3001u, 3002u, 3003u, 3004u, 3005u, 3006u, 3007u, 3008u, 3009u, UINT(IDOK), UINT(IDCANCEL) }) {
        auto button = std::make_unique<CVkImageButton2>();
        // A control that is missing or cannot be subclassed is left out, without stopping the
        // others.
        if (!GetDlgItem(static_cast<int>(id)) || !button->SubclassDlgItem(id, this)) continue;
        VKUI_InitBtnWithImage2(button.get(), L"系统公共", L"直角按钮", 1);
        m_buttons.push_back(std::move(button));
    }
    for (size_t i = 0; i < m_vecNum.size() && i < static_cast<size_t>(Count); ++i)
        SetDlgItemText(static_cast<int>(FirstNumId + i), m_vecNum[i].c_str());
    // The template's dialog units come out narrower here than the pixel layout below needs
    // (the fonts measure apart from Windows'): the client grows to hold it.
    const double f = GetDpiScaleX();
    RECT client;
    GetClientRect(&client);
    // At a scale of 1.25 the client needs 225 x 91 pixels (73 * 1.25 = 91.25, rounded).
    const int needWidth = static_cast<int>(std::lround(NumSettingClientWidth * f));
    const int needHeight = static_cast<int>(std::lround(NumSettingClientHeight * f));
    if (client.right < needWidth || client.bottom < needHeight) {
        RECT window;
        GetWindowRect(&window);
        // A client rectangle starts at 0, 0, so its right and bottom are its size. What the window
        // has beyond that is frame, added back to the wanted client size: a window 206 wide with a
        // client of 190 has a frame of 16.
        const int frameX = (window.right - window.left) - client.right;
        const int frameY = (window.bottom - window.top) - client.bottom;
        SetWindowPos(nullptr, 0, 0, std::max<int>(client.right, needWidth) + frameX,
                     std::max<int>(client.bottom, needHeight) + frameY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(&client);
    }
    // Called directly, since a client that was already large enough is not resized above. The
    // layout depends on the scale alone, not on the sizes passed.
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    return TRUE;
}

void CNumSettingDlg::OnSize(UINT, int, int)
{
    const double f = GetDpiScaleX();
    auto place = [this, f](UINT id, int x, int y, int w, int h) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->MoveWindow(static_cast<int>(std::lround(x * f)), static_cast<int>(std::lround(y * f)),
                                static_cast<int>(std::lround(w * f)), static_cast<int>(std::lround(h * f)));
    };
    // Index 7 goes to column 2 of the second row, x = 76 and y = 25; at a scale of 1.5 that is 114
    // and 38, halves being rounded up.
    for (int i = 0; i < Count; ++i)
        place(FirstNumId + static_cast<UINT>(i), NumSettingX[i % 5], i < 5 ? 2 : 25, 28, 20);
    place(IDOK, 95, 48, 35, 20);
    place(IDCANCEL, 135, 48, 35, 20);
    // An open edit box covers its hidden button, so it has to follow once the button has moved.
    if (m_pEditing) {
        RECT r;
        m_pEditing->GetWindowRect(&r);
        ScreenToClient(&r);
        if (CWnd* edit = GetDlgItem(EditId)) edit->MoveWindow(&r);
    }
}

// One edit box serves all the quantity buttons: it takes the clicked button's text and place, and
// the button is hidden beneath it.
void CNumSettingDlg::OpenEdit(UINT buttonId)
{
    CWnd* button = GetDlgItem(static_cast<int>(buttonId));
    CWnd* edit = GetDlgItem(EditId);
    if (!button || !edit) return;
    // The editor stays open after a percentage over the limit. Choosing another button then brings
    // the earlier one back with its old text, and what was typed is dropped.
    if (m_pEditing && m_pEditing != button) m_pEditing->ShowWindow(SW_SHOW);
    m_pEditing = button;
    CString text;
    button->GetWindowText(text);
    edit->SetWindowText(text.GetString());
    RECT r;
    button->GetWindowRect(&r);
    ScreenToClient(&r);
    edit->MoveWindow(&r);
    edit->ShowWindow(SW_SHOW);
    button->ShowWindow(SW_HIDE);
    edit->SetFocus();
    // Both ends lie past the text, so nothing is selected and the caret stands at its end.
    edit->SendMessage(EM_SETSEL, 65535, 65535);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
}

// Needs an open editor, as m_pEditing is used untested; OnEditKillFocus checks it first. With null
// the button keeps its old text.
void CNumSettingDlg::CloseEdit(const std::wstring* newText)
{
    if (newText) m_pEditing->SetWindowText(newText->c_str());
    m_pEditing->ShowWindow(SW_SHOW);
    if (CWnd* edit = GetDlgItem(EditId)) edit->ShowWindow(SW_HIDE);
    m_pEditing = nullptr;
}

void CNumSettingDlg::OnEditKillFocus()
{
    // Null when no button is being edited, and also while the percentage note is up.
    if (!m_pEditing) return;
    CString typed;
    GetDlgItemText(EditId, typed);
    const std::wstring text = typed.GetString();
    if (!IsQuantityText(text)) {
        // Closed before the note appears: the button is back with its old text and the typed one
        // is lost, unlike a percentage over the limit, which stays open for correction.
        CloseEdit(nullptr);
        ShowQuantityNote(this, QuantityRefusedText);
        return;
    }
    if (text.back() == L'%') {
        // More digits than the limit has can only be above it (and would overflow a number).
        const std::wstring digits = text.substr(0, text.size() - 1);
        // The length test comes first, so std::stoi sees at most three digits and cannot overflow.
        // "100%" passes; "101%" fails by value and "1000%" by length.
        if (digits.size() > 3 || std::stoi(digits) > MostPercent) {
            CWnd* editing = m_pEditing;
            m_pEditing = nullptr;  // the box takes the focus: no second check meanwhile
            ShowQuantityNote(this, PercentTooLargeText);
            // The editor is still open over its hidden button with the typed text, so it must be
            // marked as in use again.
            m_pEditing = editing;
            return;
        }
    }
    CloseEdit(&text);
}

BOOL CNumSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && id >= FirstNumId && id < FirstNumId + Count) {
        OpenEdit(id);
        return TRUE;
    }
    if (code == EN_KILLFOCUS && id == EditId) {
        OnEditKillFocus();
        return TRUE;
    }
    return CUnifyFontDlg2::OnCommand(wParam, lParam);
}

// The result is read from the buttons, the hidden one included, so an edit counts only once
// CloseEdit has written it to its button.
void CNumSettingDlg::OnOK()
{
    m_vecNum.clear();
    for (int i = 0; i < Count; ++i) {
        CString text;
        GetDlgItemText(static_cast<int>(FirstNumId) + i, text);
        m_vecNum.emplace_back(text.GetString());
    }
    for (auto& button : m_buttons)
        if (button->m_hWnd) button->UnsubclassWindow();
    EndDialog(IDOK);
}
