/*
 * Paints a plain window with centred lock text in theme colours and carries out the show and hide
 * switches posted to it. CreateLockWindow makes it a pop-up without a parent, and AttachToParent
 * later turns it into a child. Switches reach OnLockMail as messages, and m_mail yields the item
 * behind each. The object must come from new, because PostNcDestroy may delete it.
 */
#include "controls/VKTContentWnd.h"

#include "common/SdkNames.h"
#include "dialogs/DialogResources.h"
#include "dialogs/LockText.h"
#include "dialogs/LockWindowMail.h"
#include "platform/afx/afxgdi.h"
#include "sdk/ui/ThemeValues.h"

namespace {

// 9011 as a pop-up: a child needs a parent, which is known only at SetParent.
const platform::DialogTemplate* ParentlessTemplate()
{
    // Built once from a copy, so the library's template stays unchanged and the returned pointer
    // remains valid for later calls.
    static const platform::DialogTemplate popup = [] {
        platform::DialogTemplate t = *zrctrls::LibraryDialogTemplate(CVKTContentWnd::TemplateId);
        // DS_CONTROL would make it a child again.
        t.style = (t.style & ~(WS_CHILD | WS_VISIBLE | DS_CONTROL)) | WS_POPUP;
        return t;
    }();
    return &popup;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVKTContentWnd, CDialogEx)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_MESSAGE(zrctrls::LockWindowMail::Message, OnLockMail)
ON_MESSAGE(zrctrls::LockWindowMail::DestroyMessage, OnDestroySelf)
END_MESSAGE_MAP()

CVKTContentWnd::CVKTContentWnd() : CDialogEx(TemplateId, nullptr), m_mail(std::make_unique<zrctrls::LockWindowMail>())
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
    if (GetThemeFont(m_font, L"交易缺省字体")) {
        int height = m_font.lfHeight;
        m_font.lfHeight = DpiScaleYInPlace(height);
    }
    GetThemeColor(m_clrText, L"交易文字色");
    GetThemeColor(m_clrBack, L"交易背景色");
}

CVKTContentWnd::~CVKTContentWnd() = default;

BOOL CVKTContentWnd::CreateLockWindow() { return CreateIndirect(ParentlessTemplate(), nullptr); }

void CVKTContentWnd::AttachToParent(HWND parent)
{
    // SetParent does not change WS_CHILD or WS_POPUP, so they are switched by hand. Windows wants
    // WS_CHILD set before a parent is given, and removed only after the window is detached, hence
    // the opposite order in the two branches.
    if (!m_hWnd) return;
    if (parent) {
        ModifyStyle(WS_POPUP, WS_CHILD);
        ::SetParent(m_hWnd, parent);
    } else {
        ::SetParent(m_hWnd, HWND());
        ModifyStyle(WS_CHILD, WS_POPUP);
    }
}

BOOL CVKTContentWnd::PreTranslateMessage(MSG* msg)
{
    // FALSE keeps Escape out of the dialog key handling, which would turn it into IDCANCEL and
    // dismiss the lock window.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}

void CVKTContentWnd::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    // Nothing may touch a member after this line, as the object may be gone.
    if (m_mail->WindowDestroyed() || m_bDeleteSelf) delete this;
}

BOOL CVKTContentWnd::OnEraseBkgnd(CDC* dc)
{
    if (!dc || !dc->GetSafeHdc()) return TRUE;
    RECT client {};
    GetClientRect(&client);
    const HBRUSH brush = ::CreateSolidBrush(m_clrBack);
    ::FillRect(*dc, &client, brush);
    ::DeleteObject(brush);
    return TRUE;
}

void CVKTContentWnd::OnPaint()
{
    CPaintDC dc(this);
    const HFONT font = ::CreateFontIndirectW(&m_font);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetTextColor(dc, m_clrText);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    RECT client {};
    GetClientRect(&client);
    const std::wstring text = zrctrls::LockedText;
    zrctrls::DrawLockText(dc, text, zrctrls::CentredTextRect(client, zrctrls::TextExtent(dc, text)));
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    ::DeleteObject(font);
}

void CVKTContentWnd::OnDestroy() { Default(); }

LRESULT CVKTContentWnd::OnLockMail(WPARAM wParam, LPARAM lParam)
{
    msg_item_s item;
    if (m_mail->Take(wParam, lParam, item)) zrctrls::ApplyLockSwitch(m_hWnd, item);
    return 0;
}

LRESULT CVKTContentWnd::OnDestroySelf(WPARAM, LPARAM)
{
    // Set first, because PostNcDestroy runs inside DestroyWindow and reads the flag. The object is
    // deleted by the time that call returns.
    m_bDeleteSelf = true;
    DestroyWindow();
    return 0;
}
