// CVkPassEdit: the stored text, the edit messages it takes over and the context menu.
#include "controls/VkPassEdit.h"

#include <cwchar>

#include "inputs/PassEditKeySetting.h"
#include "inputs/PassEditOps.h"
#include "inputs/PasswordRecord.h"

using Ops = zrctrls::PassEditOps<CVkPassEdit>;

IMPLEMENT_DYNAMIC(CVkPassEdit, CEdit)

BEGIN_MESSAGE_MAP(CVkPassEdit, CEdit)
ON_MESSAGE(CVkPassEdit::WM_KBDEVENT_NOTIFY, OnKbdEventNotify)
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
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
END_MESSAGE_MAP()

CVkPassEdit::CVkPassEdit()
{
    const std::wstring& key = zrctrls::VersionOneKey();
    std::wmemcpy(m_wszKey, key.c_str(), key.size());
    m_nKeyLen = static_cast<std::int16_t>(key.size());
    SetSafeText(L"", 1);
}

CVkPassEdit::~CVkPassEdit()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) UninstallDaemon(m_hWnd);
    FreeRecord();
    for (HBITMAP bitmap : { m_hBmpNormal, m_hBmpHover, m_hBmpPressed })
        if (bitmap) ::DeleteObject(bitmap);
    m_imgButton.DeleteImageList();
    m_lstKbdEvents.RemoveAll();
}

void CVkPassEdit::FreeRecord() { Ops::FreeRecord(*this); }

bool CVkPassEdit::FitsRecord(const wchar_t* text) const { return zrctrls::AnsiLengthWithin(text, MaxAnsiBytes) >= 0; }

std::uint32_t CVkPassEdit::DoEncryptBuffer(const wchar_t* text, unsigned char* out)
{
    return zrctrls::EncryptRecord(text, MaxAnsiBytes, { m_wszKey, m_nKeyLen }, out);
}

std::uint32_t CVkPassEdit::DoDecryptBuffer(const unsigned char* record, std::uint32_t size, wchar_t* out,
                                           std::uint32_t outSize)
{
    const int capped = outSize > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(outSize);
    return zrctrls::DecryptRecord(record, size, MaxAnsiBytes, { m_wszKey, m_nKeyLen }, out, capped);
}

void CVkPassEdit::SetSafeText(const wchar_t* text, int update)
{
    if (!text) text = L"";
    if (m_nSafeMode != 1) {
        m_nTextLen = static_cast<std::int32_t>(std::wcslen(text));
        if (m_hWnd) SetWindowText(text);
        return;
    }
    if (!Ops::StoreRecord(*this, text, L"CVkPassEdit") || !update || !m_hWnd) return;
    // Past the control's own refusal of WM_SETTEXT.
    CEdit::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Ops::Placeholders(*this).c_str()));
}

int CVkPassEdit::GetSafeText(wchar_t* buffer, int size)
{
    if (m_nSafeMode == 1) return Ops::ReadStored(*this, buffer, size);
    if (buffer) GetWindowText(buffer, size);
    return GetWindowTextLength();
}

int CVkPassEdit::GetSafeText(CString& text) { return Ops::ReadInto(*this, text); }

int CVkPassEdit::GetSafeTextLength()
{
    if (m_nSafeMode != 1) return GetWindowTextLength();
    return m_pRecord ? m_nTextLen : 0;
}

void CVkPassEdit::SetStyle(int contentCheck, int maxLength, int charClass)
{
    Ops::SetStyle(*this, contentCheck, maxLength, charClass);
}

int CVkPassEdit::IsCharNeed(wchar_t ch, wchar_t& out) { return Ops::IsCharNeed(*this, ch, out); }

void CVkPassEdit::PostCharKey(wchar_t ch) { Ops::PostCharKey(*this, ch); }

void CVkPassEdit::GetContent(_VKEncrypt_stru* record) { Ops::GetContent(*this, record); }

int CVkPassEdit::CheckContent(const wchar_t* text) { return Ops::CheckContent(*this, text); }

int CVkPassEdit::CheckContent(const _VKEncrypt_stru* record) { return Ops::CheckContent(*this, record); }

void CVkPassEdit::OnSystemNotSafe() { ::PostQuitMessage(-1); }

void CVkPassEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    Ops::Attach(*this);
}

BOOL CVkPassEdit::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }

BOOL CVkPassEdit::PreTranslateMessage(MSG* pMsg)
{
    if (Ops::DiscardsKeyMessage(*this, pMsg)) return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

// In safe mode the window text can be neither set nor read through messages.
LRESULT CVkPassEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (m_nSafeMode == 1) {
        if (message == WM_SETTEXT || message == WM_GETTEXT) return 0;
        if (Ops::SafeModeMessage(*this, message, result)) return result;
    }
    return CEdit::DefWindowProc(message, wParam, lParam);
}

LRESULT CVkPassEdit::OnKbdEventNotify(WPARAM, LPARAM)
{
    Ops::DrainQueue(*this);
    return 0;
}

void CVkPassEdit::HandleKbdEvent(tagKBDEVENT* event) { Ops::HandleKbdEvent(*this, event); }

void CVkPassEdit::OnContextMenu(CWnd* pWnd, CPoint point) { Ops::ContextMenu(*this, pWnd, point); }

void CVkPassEdit::OnEditPaste() { SendMessage(WM_PASTE); }

void CVkPassEdit::OnEditClear() { SendMessage(WM_CLEAR); }

void CVkPassEdit::OnEditClearAll() { Ops::ClearAll(*this); }

void CVkPassEdit::OnEditSelectAll() { Ops::SelectAllShown(*this); }

void CVkPassEdit::OnChange() { Ops::NotifyChanged(*this); }

void CVkPassEdit::OnSetFocus(CWnd*)
{
    Default();
    Ops::Redraw(*this);
}

BOOL CVkPassEdit::OnEraseBkgnd(CDC*) { return TRUE; }

// The text stays: the owner reads it after the dialog has closed.
void CVkPassEdit::OnDestroy()
{
    UninstallDaemon(m_hWnd);
    Default();
}

void CVkPassEdit::OnPaint() { Default(); }

void CVkPassEdit::OnKillFocus(CWnd*) { Default(); }

void CVkPassEdit::OnTimer(UINT_PTR) { Default(); }
