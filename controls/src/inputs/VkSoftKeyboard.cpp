/*
 * Shows a keypad window below an edit, with ten digit keys in random order and a backspace key,
 * and types each click into that edit. Create builds the window and its keys once; SetPosition
 * then deals the digits, remembers the edit and shows the pad, so it must run before clicks have
 * an effect. The pad hides itself when the focus leaves a key for a window that is neither the
 * edit nor inside the pad.
 */
#include "controls/VkSoftKeyboard.h"

#include "controls/VkPassEdit.h"
#include "inputs/KeyBoardKeys.h"
#include "inputs/KeyDeal.h"
#include "inputs/KeyTyping.h"
#include "platform/afx/afxgdi.h"
#include "platform/winuser_controls.h"

namespace {

constexpr int KeyWidth = 31;
constexpr int KeyHeight = 21;
constexpr int Columns[] = { 0, 33, 66 };
constexpr int Rows[] = { 0, 23, 46, 69 };
constexpr int BackspaceWidth = 64;
// BS_NOTIFY is needed for the buttons to send BN_KILLFOCUS and BN_DOUBLECLICKED, both of which the
// message map relies on.
constexpr DWORD KeyStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_NOTIFY;

// Keys 0 to 8 fill three rows of three: index 4 gives column 33 and row 23, so {33, 23, 64, 44}.
// Backspace runs from 33 to 97, the right edge of the third column.
RECT KeyRect(int index)
{
    if (index == 9) return { 0, Rows[3], KeyWidth, Rows[3] + KeyHeight };
    if (index == 10) return { Columns[1], Rows[3], Columns[1] + BackspaceWidth, Rows[3] + KeyHeight };
    const int x = Columns[index % 3];
    const int y = Rows[index / 3];
    return { x, y, x + KeyWidth, y + KeyHeight };
}

}  // namespace

// A quick second press arrives as a double click, so it goes to the click handler too; otherwise
// it would type nothing.
BEGIN_MESSAGE_MAP(CVkSoftKeyboard, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_CONTROL_RANGE(BN_CLICKED, CVkSoftKeyboard::FirstKeyId, CVkSoftKeyboard::BackspaceKeyId, OnClickedButton)
ON_CONTROL_RANGE(BN_DOUBLECLICKED, CVkSoftKeyboard::FirstKeyId, CVkSoftKeyboard::BackspaceKeyId, OnClickedButton)
ON_CONTROL_RANGE(BN_KILLFOCUS, CVkSoftKeyboard::FirstKeyId, CVkSoftKeyboard::BackspaceKeyId, OnKillfocusButton)
END_MESSAGE_MAP()

CVkSoftKeyboard::CVkSoftKeyboard() = default;

CVkSoftKeyboard::~CVkSoftKeyboard()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

int CVkSoftKeyboard::Create(HWND parent)
{
    const LPCWSTR windowClass = AfxRegisterWndClass(0, ::LoadCursorW(HINSTANCE(), IDC_ARROW), HBRUSH(), HICON());
    const BOOL created = CreateEx(WS_EX_TOPMOST, windowClass, L"PriceSelector", WS_POPUP | WS_TABSTOP, 0, 0, Width,
                                  Height, parent, HMENU());
    if (!created) return created;
    const WPARAM font = static_cast<WPARAM>(::SendMessageW(parent, WM_GETFONT, 0, 0));
    SendMessage(WM_SETFONT, font, TRUE);
    for (int i = 0; i < KeyCount; ++i) {
        // The digit keys stay blank until Randomize gives them their captions.
        m_btnKeys[i].Create(L"", KeyStyle, KeyRect(i), this, FirstKeyId + static_cast<UINT>(i));
        m_btnKeys[i].SendMessage(WM_SETFONT, font, TRUE);
    }
    m_btnKeys[10].SetWindowText(L"←退格");
    return created;
}

void CVkSoftKeyboard::Randomize()
{
    zrctrls::KeyDeal deal;
    UINT left[10];
    for (int i = 0; i < 10; ++i) left[i] = FirstKeyId + static_cast<UINT>(i);
    // Each digit takes one of the ids still free, and closing the gap keeps the free ids at the
    // front. If digit 0 picks place 3 it gets key 3; a second pick of 3 then gives key 4, so no
    // key is used twice.
    for (int digit = 0, remaining = 10; digit < 10; ++digit, --remaining) {
        const int pick = deal.Pick(remaining);
        const wchar_t text[2] = { static_cast<wchar_t>(L'0' + digit), L'\0' };
        if (CWnd* key = GetDlgItem(static_cast<int>(left[pick]))) key->SetWindowText(text);
        for (int i = pick; i + 1 < remaining; ++i) left[i] = left[i + 1];
    }
}

void CVkSoftKeyboard::SetPosition(HWND edit)
{
    Randomize();
    m_hEdit = edit;
    RECT r {};
    ::GetWindowRect(edit, &r);
    SetWindowPos(nullptr, r.left, r.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetFocus(edit);
}

BOOL CVkSoftKeyboard::OnEraseBkgnd(CDC* dc)
{
    RECT client {};
    GetClientRect(&client);
    dc->FillSolidRect(&client, BackColor);
    return TRUE;
}

// The keys paint themselves; without validating, the system would keep sending WM_PAINT.
void CVkSoftKeyboard::OnPaint() { ValidateRect(nullptr); }

void CVkSoftKeyboard::OnClickedButton(UINT id)
{
    if (!m_hEdit || !::IsWindowEnabled(m_hEdit)) return;
    const wchar_t first = zrctrls::keyboard::KeyCharacter(m_hWnd, id);
    // The character comes from the key itself because the digits move between keys; whatever is
    // not a digit counts as backspace.
    const wchar_t key = first >= L'0' && first <= L'9' ? first : zrctrls::BackspaceKey;
    if (m_pPassEdit) zrctrls::TypeIntoPassEdit(*m_pPassEdit, key, MaxDigits, false);
    else zrctrls::TypeIntoWindow(m_hEdit, key, MaxDigits);
}

void CVkSoftKeyboard::OnKillfocusButton(UINT)
{
    // Focus going to the edit or to another key keeps the pad open. No focus window at all hides
    // it.
    const HWND focus = ::GetFocus();
    if (focus == m_hEdit) return;
    if (!focus || !::IsChild(m_hWnd, focus)) ShowWindow(SW_HIDE);
}
