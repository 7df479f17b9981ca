// CDialog, CDialogEx, data exchange, and the dialog-related calls of CWnd.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>

#include "../dialogs/dialog_state.h"
#include "afx_internal.h"
#include "platform/headless.h"
#include "platform/afx/afxapp.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxmenu.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "platform/wingdi.h"

namespace {

// The owner each running modal dialog disabled: its end enables it before the dialog hides, so
// the activation goes back to the owner rather than to whatever other window is shown.
std::mutex g_modalOwnersLock;
// DoModal adds an entry after it has disabled an owner, and either EndDialog or the end of DoModal
// removes it. The key is the dialog's address, so an entry must not outlive its dialog.
std::map<const CDialog*, HWND> g_modalOwners;

void SetModalOwner(const CDialog* dialog, HWND owner)
{
    std::lock_guard guard(g_modalOwnersLock);
    if (owner) g_modalOwners[dialog] = owner;
    else g_modalOwners.erase(dialog);
}

// Reads and removes the entry under one lock, so a second EndDialog on the same dialog finds
// nothing and doesn't enable the owner again.
HWND TakeModalOwner(const CDialog* dialog)
{
    std::lock_guard guard(g_modalOwnersLock);
    const auto found = g_modalOwners.find(dialog);
    if (found == g_modalOwners.end()) return HWND();
    const HWND owner = found->second;
    g_modalOwners.erase(found);
    return owner;
}

// The dialog being initialised on this thread, and whether it placed itself meanwhile.
thread_local HWND t_initialising;
// Set by AfxDlgProc when a position change with a real move arrives during OnInitDialog. It also
// catches a move that ends where it began, which comparing rectangles would miss.
thread_local bool t_placedItself = false;

// The dialog procedure of framework dialogs: only WM_INITDIALOG is answered here, the rest
// goes through the object's message map before the dialog manager sees it.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    // Merely notes the move; the message goes on to its normal handling through the FALSE below.
    if (message == WM_WINDOWPOSCHANGING && hwnd == t_initialising && lParam &&
        !(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOMOVE))
        t_placedItself = true;
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    // Without a CDialog behind the window there is no OnInitDialog to call, and TRUE leaves the
    // initial focus to the dialog manager.
    if (!dialog) return TRUE;
    RECT before {};
    ::GetWindowRect(hwnd, &before);
    const bool shownBefore = (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    // OnInitDialog may create another dialog, which passes through here as well. Saving both
    // values and restoring them afterwards lets the outer dialog carry on with its own state.
    const HWND outer = t_initialising;
    const bool outerPlaced = t_placedItself;
    t_initialising = hwnd;
    t_placedItself = false;
    const INT_PTR result = dialog->OnInitDialog();
    const bool placedItself = t_placedItself;
    t_initialising = outer;
    t_placedItself = outerPlaced;
    // The framework centres a modal dialog (its owner disabled, or none) that is still hidden
    // and has not placed itself while it initialised.
    if (!shownBefore && ::IsWindow(hwnd)) {
        // The window is measured again only if it survived, since OnInitDialog may have destroyed
        // it.
        RECT after {};
        ::GetWindowRect(hwnd, &after);
        const DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE));
        const HWND owner = ::GetWindow(hwnd, GW_OWNER);
        // DoModal disables the owner before it creates the window, so an owner that is still
        // enabled points to a modeless dialog, which keeps its place. Child dialogs are never
        // centred.
        if (!(style & (WS_VISIBLE | WS_CHILD)) && !placedItself && after.left == before.left &&
            after.top == before.top && (!owner || !::IsWindowEnabled(owner)))
            dialog->CenterWindow();
    }
    return result;
}

bool IsEditClass(HWND hwnd)
{
    // A longer class name is cut to 15 characters, which can't make it equal to "Edit".
    wchar_t name[16] {};
    ::GetClassNameW(hwnd, name, 16);
    return ::_wcsicmp(name, L"Edit") == 0;
}

std::wstring WindowText(HWND hwnd)
{
    const int length = ::GetWindowTextLengthW(hwnd);
    // One character more than the length, for the null that GetWindowTextW writes. The string is
    // then cut to the count really copied, which drops that null.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

std::wstring Trimmed(const std::wstring& text)
{
    size_t first = 0;
    while (first < text.size() && std::iswspace(text[first])) ++first;
    size_t last = text.size();
    while (last > first && std::iswspace(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Whole-text integers with an optional sign; false on anything else or overflow.
bool ParseInteger(const std::wstring& raw, long long low, long long high, long long& out)
{
    std::wstring text = Trimmed(raw);
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = false;
    // Takes at most one sign, and a sign with no digit after it is refused on the next line.
    if (text[i] == L'-' || text[i] == L'+') negative = text[i++] == L'-';
    if (i >= text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        value = value * 10 + (text[i] - L'0');
        // Stops long inputs before value can overflow. The extra 1 allows for the negative side:
        // for int, -2147483648 has the magnitude 2147483648, one above INT_MAX, and must get
        // through to the range check below.
        if (value > high + 1LL) return false;
    }
    if (negative) value = -value;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

bool ParseReal(const std::wstring& raw, double& out)
{
    std::wstring text = Trimmed(raw);
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    errno = 0;
    const double value = std::wcstod(text.c_str(), &end);
    // The whole text has to be a number: "1.5x" stops at the x and fails. errno is cleared
    // beforehand because wcstod sets it only on a range error, and the last test refuses "inf" and
    // "nan", which wcstod accepts.
    if (!end || *end || errno == ERANGE || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// The messages the framework shows when a typed number does not parse.
constexpr const wchar_t* kEnterInteger = L"请输入一个整数。";
constexpr const wchar_t* kEnterPositiveInteger = L"请输入一个正整数。";
constexpr const wchar_t* kEnterNumber = L"请输入一个数字。";

// Loading writes the number as decimal text; saving parses it within low and high, which the
// callers set to the limits of T so that the final cast loses nothing. A control that doesn't
// exist is skipped and value stays unchanged.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long low, long long high, const wchar_t* message)
{
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!control) return;
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowTextW(control, std::to_wstring(value).c_str());
        return;
    }
    long long parsed = 0;
    if (!ParseInteger(WindowText(control), low, high, parsed)) {
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        // Throws, so value isn't assigned after a failed parse. The message comes first, because
        // Fail then puts the focus on the faulty control.
        pDX->Fail();
    }
    value = static_cast<T>(parsed);
}

}  // namespace

// ---- CWnd: dialog items, icons, modal loops and data exchange ----
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}
void CWnd::SetDlgItemText(int nID, LPCWSTR lpszString) { ::SetDlgItemTextW(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, LPWSTR lpStr, int nMaxCount) const
{
    return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount));
}
int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    const HWND item = ::GetDlgItem(m_hWnd, nID);
    // A missing item gives an empty string and a length of 0, the same as an item without text.
    rString = item ? WindowText(item).c_str() : L"";
    return rString.GetLength();
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    // Goes through the numeric IDs and not the window order, so the group's IDs must be
    // consecutive. 0 means that none is checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
    return 0;
}
BOOL CWnd::IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessageW(m_hWnd, lpMsg); }

BOOL CWnd::PreTranslateInput(LPMSG lpMsg)
{
    if (!lpMsg) return FALSE;
    const bool key = lpMsg->message >= WM_KEYFIRST && lpMsg->message <= WM_KEYLAST;
    const bool mouse = lpMsg->message >= WM_MOUSEFIRST && lpMsg->message <= WM_MOUSELAST;
    if (!key && !mouse) return FALSE;
    // Only keyboard and mouse input can mean dialog navigation, so other messages never get this
    // far and are dispatched as usual.
    return IsDialogMessage(lpMsg);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return HICON(static_cast<std::uint32_t>(
        ::SendMessageW(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, static_cast<LPARAM>(hIcon.value))));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return HICON(static_cast<std::uint32_t>(::SendMessageW(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0)));
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

// This flag is what keeps a modal loop running: RunModalLoop tests it between messages, and
// EndModalLoop stops the loop by clearing it.
BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult)
{
    // Stored even when no loop is running, so of several calls the last one decides the result.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop, which may be waiting for a message.
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    }
}

// Alternates between an idle phase, while the queue is empty, and pumping one message at a time.
// It ends when the continue flag is cleared, the window is gone or WM_QUIT arrives, and it leaves
// hiding and destroying the window to the caller.
int CWnd::RunModalLoop(DWORD dwFlags)
{
    // A hidden window is shown once the queue first runs empty, so it appears after its pending
    // start-up messages have been handled.
    bool showOnIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    const HWND self = m_hWnd;
    const HWND parent = ::GetParent(self);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    // A loop ended before it started (EndDialog inside OnInitDialog) keeps that result.
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        MSG next;
        while (idle && ContinueModal() && !::PeekMessageW(&next, HWND(), 0, 0, PM_NOREMOVE)) {
            if (platform::headless::IsUnattended() && platform::dialogs::IsDialog(self)) {
                // Passes two callbacks: one tells whether the loop has already been ended, the
                // other ends it with a result. The check after the idle phase then leaves the
                // loop, or goes on pumping if nothing was decided.
                platform::dialogs::AnswerUnattended(
                    self, [this] { return !ContinueModal(); }, [this](INT_PTR r) { EndModalLoop(static_cast<int>(r)); });
                break;
            }
            if (showOnIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showOnIdle = false;
            }
            // The count is 0 only at the start of an idle phase, so the parent hears of it once
            // and not on each pass.
            if (!(dwFlags & MLF_NOIDLEMSG) && parent && idleCount == 0)
                ::SendMessageW(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, static_cast<LPARAM>(self.value));
            // A window that returns non-zero is asked again with a higher count. At zero the idle
            // phase ends, and AfxPumpMessage can wait for the next message without using processor
            // time.
            if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessageW(self, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++)) idle = false;
        }
        // Idle handlers and the window's own code may have ended the loop or destroyed the window,
        // so both are checked before waiting for a message.
        if (!ContinueModal() || !::IsWindow(self)) break;
        // Looks at the message without removing it, because AfxPumpMessage doesn't tell which one
        // it handled. If the queue was empty, next holds nothing usable, and peeked guards its use
        // below.
        const bool peeked = ::PeekMessageW(&next, HWND(), 0, 0, PM_NOREMOVE) != FALSE;
        if (!AfxPumpMessage()) {
            // WM_QUIT ends every loop: it goes back for the outer one.
            CWinThread* thread = AfxGetThread();
            ::PostQuitMessage(thread ? thread->m_nExitCode : 0);
            m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
            return -1;
        }
        if (!::IsWindow(self)) break;
        // Paints, timers, mouse moves and the WM_NULL from EndModalLoop don't start a new idle
        // phase, so a steady timer won't keep triggering WM_KICKIDLE.
        if (peeked && next.message != WM_PAINT && next.message != WM_TIMER && next.message != WM_MOUSEMOVE &&
            next.message != WM_NULL) {
            idle = true;
            idleCount = 0;
        }
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // A reference to a shared slot that names this window during the exchange. The earlier value
    // is put back, so an UpdateData inside another one leaves the outer entry as it was.
    HWND& lockout = platform::afx::LockoutNotifyWindow();
    const HWND outer = lockout;
    lockout = m_hWnd;
    CDataExchange dx(this, bSaveAndValidate);
    BOOL ok = FALSE;
    try {
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException* e) {
        // Fail ends an exchange by throwing. The user has already seen the message by then, so the
        // exception is only freed, and FALSE tells the caller that validation failed.
        e->Delete();
    }
    lockout = outer;
    return ok;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// ---- Data exchange ----
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    // Remembered so that a later Fail, perhaps from a DDV call, knows which control to return to.
    m_hWndLastControl = ::GetDlgItem(SafeHwnd(m_pDlgWnd), nIDC);
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    const HWND control = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which resets the flag to FALSE.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // The offending control gets the focus back, an edit with its text selected.
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    // Never returns, also when loading, where the focus is left alone. The exchange calls that
    // would come next in DoDataExchange are skipped.
    AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // UpdateData runs many times, but the control is subclassed once: later passes find the window
    // already attached and do nothing.
    if (rControl.m_hWnd) return;
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (control) rControl.SubclassWindow(control);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) value = WindowText(control).c_str();
    else ::SetWindowTextW(control, value.GetString());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, kEnterInteger); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, kEnterInteger); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, kEnterPositiveInteger); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!control) return;
    if (!pDX->m_bSaveAndValidate) {
        char buffer[64];
        // Fifteen significant digits show 0.1 as "0.1", where seventeen would give
        // 0.10000000000000001. Digits beyond the fifteenth are lost when the text is read back.
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
        std::wstring text(buffer, buffer + std::strlen(buffer));
        ::SetWindowTextW(control, text.c_str());
        return;
    }
    double parsed = 0;
    if (!ParseReal(WindowText(control), parsed)) {
        AfxMessageBox(kEnterNumber, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    value = parsed;
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Checks on saving only. Call it right after the DDX_Text of the same control, since Fail goes
    // back to the control prepared last; the variable already holds the rejected number by then.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    const std::wstring prompt =
        L"请输入一个介于 " + std::to_wstring(minVal) + L" 和 " + std::to_wstring(maxVal) + L" 之间的整数。";
    AfxMessageBox(prompt.c_str(), MB_ICONEXCLAMATION);
    pDX->Fail();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
        return;
    }
    if (value < 0 || value > 2) value = 0;  // no such state: unchecked
    ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Exchanges a radio group as a zero-based index; nIDC must be its first button. When saving, -1 is
// left if no button is checked, and loading -1 unchecks them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) value = -1;
    // The group runs from this button up to the next control that starts a group.
    int index = 0;
    for (HWND button = control; button; button = ::GetWindow(button, GW_HWNDNEXT)) {
        // The first button carries WS_GROUP itself, so it is exempt from the test that ends the
        // walk.
        if (button != control && (::GetWindowLongW(button, GWL_STYLE) & WS_GROUP)) break;
        // Other controls in the group aren't counted: with radios A and B, a label and then radio
        // C, a checked C gives 2.
        if (!(::SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// The index is -1 for no selection in both directions, so loading -1 clears the combo box.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
    else ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT)
{
    CWnd* main = AfxGetMainWnd();
    HWND owner = SafeHwnd(main);
    // While a modal dialog is open the main window is disabled, so the active window becomes the
    // owner and the message box appears above that dialog.
    if (HWND active = ::GetActiveWindow(); active && (!owner || ::IsWindowEnabled(owner) == FALSE)) owner = active;
    return ::MessageBoxW(owner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    const std::wstring* text = AfxFindStringResource(nIDPrompt);
    // An unknown ID still shows the box, with empty text.
    return AfxMessageBox(text ? text->c_str() : L"", nType);
}

// ---- CDialog ----
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpszTemplateName = lpszTemplateName;
    } else if (lpszTemplateName) {
        // A template name is copied, because the caller's string may not last until DoModal;
        // m_lpszTemplateName then points into the copy. A numeric ID has no text to copy.
        m_templateName = lpszTemplateName;
        m_lpszTemplateName = m_templateName.c_str();
    }
}

CDialog::~CDialog() = default;

const platform::DialogTemplate* CDialog::FindTemplate() const
{
    // A template given directly takes precedence over a name or ID.
    if (m_lpDialogTemplate) return m_lpDialogTemplate;
    if (!m_lpszTemplateName) return nullptr;
    return AfxFindResource<platform::DialogTemplate>(AfxResourceKind::Dialog, m_lpszTemplateName);
}

BOOL CDialog::CreateFromTemplate(const platform::DialogTemplate* dialogTemplate, HWND parent)
{
    // Also refuses an object that already has a window, since it can stand for only one at a time.
    if (!dialogTemplate || m_hWnd) return FALSE;
    HWND created;
    {
        // Created for this object and limited to the block around the creation call. AfxDlgProc
        // looks the object up by window handle, so the two must be linked by the time
        // WM_INITDIALOG arrives.
        platform::afx::CreateHook hook(this);
        created = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), dialogTemplate, parent, &AfxDlgProc, 0);
    }
    // A dialog that failed after attaching was destroyed, which released the object.
    if (!created && m_hWnd && !::IsWindow(m_hWnd)) Detach();
    return created ? TRUE : FALSE;
}

// Without a parent a modeless dialog goes under the application's main window, as the
// framework does, so that a child template can still be made.
CWnd* CDialog::ParentOrMainWnd() const { return m_pParentWnd ? m_pParentWnd : AfxGetMainWnd(); }

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpszTemplateName = lpszTemplateName;
    } else {
        m_templateName = lpszTemplateName ? lpszTemplateName : L"";
        m_lpszTemplateName = m_templateName.c_str();
    }
    if (IS_INTRESOURCE(lpszTemplateName) && !m_nIDHelp) m_nIDHelp = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpszTemplateName));
    // Drops a template left by CreateIndirect or InitModalIndirect, which FindTemplate would
    // otherwise prefer to the name just given.
    m_lpDialogTemplate = nullptr;
    // A null parent keeps the one given to the constructor.
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return CreateFromTemplate(FindTemplate(), SafeHwnd(ParentOrMainWnd()));
}

BOOL CDialog::CreateIndirect(const platform::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return CreateFromTemplate(lpDialogTemplate, SafeHwnd(ParentOrMainWnd()));
}

BOOL CDialog::InitModalIndirect(const platform::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    // Here a null parent does replace the earlier one, unlike in Create. Nothing is created until
    // DoModal is called.
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate ? TRUE : FALSE;
}

// Disables the owner, creates the dialog, runs the loop, hides the window, enables the owner and
// only then destroys the window. This order lets the activation return to the owner. The result is
// -1 if there is no template or the object already has a window.
INT_PTR CDialog::DoModal()
{
    const platform::DialogTemplate* dialogTemplate = FindTemplate();
    if (!dialogTemplate || m_hWnd) return -1;

    // The owner: the parent given, else the main window, as its top-level window.
    HWND parent = SafeHwnd(m_pParentWnd);
    if (!parent) {
        CWnd* main = AfxGetMainWnd();
        parent = SafeHwnd(main);
    }
    if (parent) parent = ::GetAncestor(parent, GA_ROOT);
    // An owner that was already disabled, for instance by an outer modal dialog, is left that way
    // and not enabled at the end.
    const bool enableParent = parent && ::IsWindowEnabled(parent);
    if (enableParent) ::EnableWindow(parent, FALSE);
    if (enableParent) SetModalOwner(this, parent);

    // This remains the result if creation fails.
    m_nModalResult = -1;
    // Set before creation, so that an EndDialog inside OnInitDialog takes the modal path and
    // clears it. The test below then skips the loop, which would set the flag again, and the
    // result is kept.
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateFromTemplate(dialogTemplate, parent)) {
        if (m_nFlags & WF_CONTINUEMODAL) {
            DWORD flags = MLF_SHOWONIDLE;
            if (dialogTemplate->style & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
            RunModalLoop(flags);
        }
        if (m_hWnd) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    SetModalOwner(this, HWND());
    // EndDialog has normally done this already. It is still needed when the loop ends without
    // EndDialog, as after WM_QUIT or when the window is destroyed.
    if (enableParent) ::EnableWindow(parent, TRUE);
    if (parent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(parent);
    if (parent && !::GetActiveWindow()) ::SetActiveWindow(parent);
    DestroyWindow();
    // The result lives in the object, so it can still be read after the window is destroyed.
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(nResult);
        // Happens while the dialog is still visible; DoModal hides it only after the loop returns,
        // and a disabled owner couldn't take the activation then.
        if (const HWND owner = TakeModalOwner(this)) ::EnableWindow(owner, TRUE);
    } else {
        m_nModalResult = nResult;
    }
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
void CDialog::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
// With lParam 0, wParam gives the direction: 1 for the previous control and 0 for the next.
void CDialog::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    // With lParam TRUE, wParam is the handle of the control to go to and not a direction.
    if (pWndCtrl) ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, static_cast<WPARAM>(SafeHwnd(pWndCtrl).value), TRUE);
}
void CDialog::SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
// The low word holds the ID and the high word a flag that a default button exists, so compare only
// the low word with an ID.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::PreInitDialog() {}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // Comes before Default, which leads to AfxDlgProc and OnInitDialog, so code here runs before
    // any data is loaded into the controls.
    PreInitDialog();
    // The dialog manager calls OnInitDialog through the dialog procedure.
    return Default();
}

BOOL CDialog::OnInitDialog()
{
    // Loads the variables into the controls and attaches DDX_Control members. An override should
    // call this before it uses such members.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // On failed validation the dialog stays open, with the focus on the control that failed.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || !m_hWnd) return FALSE;
    // A multi-line edit keeps every key, Esc included; the dialog still closes on Esc.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == static_cast<WPARAM>(VK_ESCAPE) &&
        (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE) && ::IsChild(m_hWnd, pMsg->hwnd) &&
        IsEditClass(pMsg->hwnd)) {
        const HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        // A dialog without a cancel button closes too, but a disabled one blocks this path and Esc
        // goes on to the normal handling. The command is sent through the message map, so an
        // overridden handler sees it like a click.
        if (!cancel || ::IsWindowEnabled(cancel)) {
            SendMessage(WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        }
    }
    return PreTranslateInput(pMsg);
}

// ---- CDialogEx ----
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogEx::~CDialogEx()
{
    // The brush was created here and is always freed; the bitmap is freed only if the caller
    // handed it over with bAutoDestroy.
    if (m_brBkgr) ::DeleteObject(m_brBkgr);
    if (m_hBkgrBitmap && m_bAutoDestroyBmp) ::DeleteObject(m_hBkgrBitmap);
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint)
{
    if (m_brBkgr) ::DeleteObject(m_brBkgr);
    m_brBkgr = ::CreateSolidBrush(color);
    if (bRepaint && m_hWnd) Invalidate();
}

void CDialogEx::SetBackgroundImage(HBITMAP hBitmap, BOOL bAutoDestroy, BOOL bRepaint)
{
    // Setting the same bitmap again must not delete it, since it stays in use.
    if (m_hBkgrBitmap && m_bAutoDestroyBmp && m_hBkgrBitmap != hBitmap) ::DeleteObject(m_hBkgrBitmap);
    m_hBkgrBitmap = hBitmap;
    m_bAutoDestroyBmp = bAutoDestroy;
    if (bRepaint && m_hWnd) Invalidate();
}

BOOL CDialogEx::OnEraseBkgnd(CDC* pDC)
{
    // With neither colour nor picture set, the standard erasing applies.
    if (!pDC || (!m_brBkgr && !m_hBkgrBitmap)) return static_cast<BOOL>(Default());
    CRect client;
    GetClientRect(&client);
    if (m_brBkgr) ::FillRect(pDC->m_hDC, &client, m_brBkgr);
    if (m_hBkgrBitmap) {
        // The picture is tiled from the top-left corner.
        BITMAP info {};
        ::GetObjectW(m_hBkgrBitmap, sizeof info, &info);
        // info starts zeroed, so a failed query leaves both sizes at 0. This test then also keeps
        // the loops below from running forever with a step of 0.
        if (info.bmWidth > 0 && info.bmHeight > 0) {
            HDC memory = ::CreateCompatibleDC(pDC->m_hDC);
            auto old = ::SelectObject(memory, m_hBkgrBitmap);
            // A client area of 300 by 100 with a picture of 128 by 64 takes columns at 0, 128 and
            // 256 and rows at 0 and 64, six copies in all; the parts beyond the edge are clipped.
            for (int y = 0; y < client.bottom; y += info.bmHeight)
                for (int x = 0; x < client.right; x += info.bmWidth)
                    ::BitBlt(pDC->m_hDC, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
        }
    }
    // Tells the system that the background is done, so it isn't erased again.
    return TRUE;
}

HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (m_brBkgr || m_hBkgrBitmap) {
        if (nCtlColor == CTLCOLOR_DLG && m_brBkgr) return m_brBkgr;
        // Texts and buttons show the dialog's own background through.
        if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
            // Without this the text would be drawn on a solid box in the current background
            // colour.
            if (pDC) pDC->SetBkMode(TRANSPARENT);
            if (m_brBkgr) return m_brBkgr;
            // With a picture but no colour, the empty brush paints nothing, so the tiles already
            // drawn stay visible behind the control.
            return HBRUSH(static_cast<std::uint32_t>(::GetStockObject(NULL_BRUSH).value));
        }
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
