// CVkPassEdit2: the stored text, the edit messages it takes over and the context menu.
#include "controls/VkPassEdit2.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>

#include "inputs/PassEditOps.h"
#include "inputs/PasswordRecord.h"

using VkPassEdit2Ops = zrctrls::PassEditOps<CVkPassEdit2>;

IMPLEMENT_DYNAMIC(CVkPassEdit2, CEdit)

BEGIN_MESSAGE_MAP(CVkPassEdit2, CEdit)
ON_MESSAGE(CVkPassEdit2::WM_KBDEVENT_NOTIFY, OnKbdEventNotify)
ON_WM_CONTEXTMENU()
ON_COMMAND(zrctrls::kIdEditPaste, OnEditPaste)
ON_COMMAND(zrctrls::kIdEditClear, OnEditClear)
ON_COMMAND(zrctrls::kIdEditClearAll, OnEditClearAll)
ON_COMMAND(zrctrls::kIdEditSelectAll, OnEditSelectAll)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_NCHITTEST()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_NCMOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Lower-case letters and digits; some appear twice (43 entries).
constexpr wchar_t kKeyAlphabet[] = L"abcdefghijklmnopqrstuvwxyz0123456789k7m3x9q";
static_assert(sizeof kKeyAlphabet / sizeof kKeyAlphabet[0] == 44);

// A byte from the system's generator, below `bound` (a divisor of 256 times some n gives an
// even draw). The tick-count seeded rand() of the framework could be recomputed.
unsigned RandomBelow(unsigned bound)
{
    const unsigned ceiling = 256 - 256 % bound;
    for (;;) {
        unsigned char byte = 0;
        if (RAND_bytes(&byte, 1) != 1) std::abort();  // no key at all is worse than stopping
        if (byte < ceiling) return byte % bound;
    }
}

}  // namespace

CVkPassEdit2::CVkPassEdit2()
{
    DrawKey();
    SetSafeText(L"", 0);
}

// An object that goes before its window would leave the window, and so the hooks, registered.
CVkPassEdit2::~CVkPassEdit2()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) UninstallDaemon(m_hWnd);
    FreeRecord();
    for (HBITMAP bitmap : m_vecBitmaps)
        if (bitmap) ::DeleteObject(bitmap);
    if (m_hFrameBrush) ::DeleteObject(m_hFrameBrush);
    m_lstKbdEvents.RemoveAll();
    OPENSSL_cleanse(m_wszKey, sizeof m_wszKey);
}

void CVkPassEdit2::DrawKey()
{
    m_nKeyLen = static_cast<std::int16_t>(RandomBelow(10));
    if (m_nKeyLen < 4) m_nKeyLen = 4;
    for (int i = 0; i < m_nKeyLen; ++i) m_wszKey[i] = kKeyAlphabet[RandomBelow(43)];
}

void CVkPassEdit2::FreeRecord() { VkPassEdit2Ops::FreeRecord(*this); }

bool CVkPassEdit2::FitsRecord(const wchar_t* text) const { return zrctrls::AnsiLengthWithin(text, MaxAnsiBytes) >= 0; }

std::uint32_t CVkPassEdit2::DoEncryptBuffer(const wchar_t* text, unsigned char* out)
{
    return zrctrls::EncryptRecord(text, MaxAnsiBytes, { m_wszKey, m_nKeyLen }, out);
}

std::uint32_t CVkPassEdit2::DoDecryptBuffer(const unsigned char* record, std::uint32_t size, wchar_t* out, int outSize)
{
    return zrctrls::DecryptRecord(record, size, MaxAnsiBytes, { m_wszKey, m_nKeyLen }, out, outSize);
}

void CVkPassEdit2::SetSafeText(const wchar_t* text, int)
{
    if (!text) text = L"";
    if (!m_nSafeMode) {
        m_nTextLen = static_cast<std::int32_t>(std::wcslen(text));
        if (m_hWnd) SetWindowText(text);
        return;
    }
    if (!VkPassEdit2Ops::StoreRecord(*this, text, L"CVkPassEdit2") || !m_hWnd) return;
    const bool placeholders = LOWORD(static_cast<DWORD>(SendMessage(EM_GETPASSWORDCHAR))) != 0;
    if (placeholders) SetWindowText(VkPassEdit2Ops::Placeholders(*this).c_str());
    else SetWindowText(m_pRecord ? text : L"");
}

int CVkPassEdit2::GetSafeText(wchar_t* buffer, int size)
{
    if (m_nSafeMode) return VkPassEdit2Ops::ReadStored(*this, buffer, size);
    if (buffer) GetWindowText(buffer, size);
    return GetWindowTextLength();
}

int CVkPassEdit2::GetSafeText(CString& text) { return VkPassEdit2Ops::ReadInto(*this, text); }

int CVkPassEdit2::GetSafeTextLength()
{
    if (!m_nSafeMode) return GetWindowTextLength();
    return m_pRecord ? m_nTextLen : 0;
}

void CVkPassEdit2::SetStyle(int contentCheck, int maxLength, int charClass)
{
    VkPassEdit2Ops::SetStyle(*this, contentCheck, maxLength, charClass);
}

int CVkPassEdit2::IsCharNeed(wchar_t ch, wchar_t& out) { return VkPassEdit2Ops::IsCharNeed(*this, ch, out); }

void CVkPassEdit2::PostCharKey(wchar_t ch) { VkPassEdit2Ops::PostCharKey(*this, ch); }

void CVkPassEdit2::ShowCapsLockTip()
{
    if (!(::GetKeyState(VK_CAPITAL) & 1)) return;
    EDITBALLOONTIP tip;
    tip.pszTitle = L"大写锁定打开";
    tip.pszText = L"保持大写锁定打开可能会使你错误输入密码。\r\n\r\n在输入密码前，你应该按“Caps Lock”键来将其关闭";
    tip.ttiIcon = TTI_WARNING;
    SendMessage(EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

void CVkPassEdit2::GetContent(_VKEncrypt_stru* record) { VkPassEdit2Ops::GetContent(*this, record); }

int CVkPassEdit2::CheckContent(const wchar_t* text) { return VkPassEdit2Ops::CheckContent(*this, text); }

int CVkPassEdit2::CheckContent(const _VKEncrypt_stru* record) { return VkPassEdit2Ops::CheckContent(*this, record); }

void CVkPassEdit2::OnSystemNotSafe() { ::PostQuitMessage(-1); }

void CVkPassEdit2::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    VkPassEdit2Ops::Attach(*this);
}

BOOL CVkPassEdit2::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }

BOOL CVkPassEdit2::PreTranslateMessage(MSG* pMsg)
{
    if (VkPassEdit2Ops::DiscardsKeyMessage(*this, pMsg)) return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CVkPassEdit2::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (m_nSafeMode && VkPassEdit2Ops::SafeModeMessage(*this, message, result)) return result;
    return CEdit::DefWindowProc(message, wParam, lParam);
}

LRESULT CVkPassEdit2::OnKbdEventNotify(WPARAM, LPARAM)
{
    VkPassEdit2Ops::DrainQueue(*this);
    return 0;
}

void CVkPassEdit2::HandleKbdEvent(tagKBDEVENT* event) { VkPassEdit2Ops::HandleKbdEvent(*this, event); }

void CVkPassEdit2::OnContextMenu(CWnd* pWnd, CPoint point) { VkPassEdit2Ops::ContextMenu(*this, pWnd, point); }

void CVkPassEdit2::OnEditPaste() { SendMessage(WM_PASTE); }

void CVkPassEdit2::OnEditClear() { SendMessage(WM_CLEAR); }

void CVkPassEdit2::OnEditClearAll() { VkPassEdit2Ops::ClearAll(*this); }

void CVkPassEdit2::OnEditSelectAll() { VkPassEdit2Ops::SelectAllShown(*this); }

void CVkPassEdit2::OnChange() { VkPassEdit2Ops::NotifyChanged(*this); }

void CVkPassEdit2::OnSetFocus(CWnd*)
{
    Default();
    VkPassEdit2Ops::Redraw(*this);
}

BOOL CVkPassEdit2::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkPassEdit2::OnDestroy()
{
    UninstallDaemon(m_hWnd);
    FreeRecord();
    m_nTextLen = 0;
    m_nRecordSize = 0;
    Default();
}

void CVkPassEdit2::OnPaint() { Default(); }

void CVkPassEdit2::OnKillFocus(CWnd*) { Default(); }

void CVkPassEdit2::OnTimer(UINT_PTR) { Default(); }

bool CVkPassEdit2::IsReadOnly() const { return (GetStyle() & (ES_READONLY | WS_DISABLED)) != 0; }
