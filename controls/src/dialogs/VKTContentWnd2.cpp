/*
 * Paints the lock window through an off-screen bitmap and shows either the lock text or, without
 * an active account, the not-logged-in text with a login button beside it. OnSize rebuilds the
 * bitmap, OnPaint draws into it and copies it to the screen, and FreeSurface releases it. Posted
 * items arrive in OnLockMail, which either reloads the theme or applies a show or hide switch.
 * PostNcDestroy may delete the object, so it must be created with new.
 */
#include "controls/VKTContentWnd2.h"

#include "common/SdkNames.h"
#include "dialogs/DialogResources.h"
#include "dialogs/LockText.h"
#include "dialogs/LockWindowMail.h"
#include "platform/afx/afxgdi.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/ui/ThemeValues.h"

namespace {

// An active trade account: the lock text alone; none (or no engine): the login line.
bool HasActiveAccount()
{
    const auto engine = GetVKTEngine();
    return engine && !engine->GetActiveAccount().isNull();
}

}  // namespace

BEGIN_MESSAGE_MAP(CVKTContentWnd2, CDialogEx)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_BN_CLICKED(CVKTContentWnd2::LoginLinkId, OnBnClickedButtonLogin)
ON_MESSAGE(zrctrls::LockWindowMail::Message, OnLockMail)
ON_MESSAGE(zrctrls::LockWindowMail::DestroyMessage, OnDestroySelf)
END_MESSAGE_MAP()

CVKTContentWnd2::CVKTContentWnd2(CWnd* parent)
    : CDialogEx(TemplateId, parent), m_mail(std::make_unique<zrctrls::LockWindowMail>())
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CVKTContentWnd2::~CVKTContentWnd2() { FreeSurface(); }

BOOL CVKTContentWnd2::CreateLockWindow(HWND parent)
{
    // The window is made from CreateTemplateId, while the constructor sets up TemplateId.
    return CreateIndirect(zrctrls::LibraryDialogTemplate(CreateTemplateId), CWnd::FromHandle(parent));
}

void CVKTContentWnd2::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, LoginLinkId, m_btnLogin);
}

BOOL CVKTContentWnd2::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Must follow the base call, which runs DoDataExchange and so attaches m_btnLogin, the button
    // LoadTheme styles.
    LoadTheme();
    return TRUE;
}

void CVKTContentWnd2::LoadTheme()
{
    GetThemeFont(m_font, L"通用文字字体");
    GetThemeColor(m_clrBack, L"交易相关面板锁定状态窗口背景色");
    GetThemeColor(m_clrText, L"交易相关面板锁定状态提示文字颜色");
    // Stays in use when the theme lookup leaves the variable untouched.
    COLORREF link = FallbackLinkColor;
    GetThemeColor(link, L"超链接");
    LOGFONTW underlined = m_font;
    underlined.lfUnderline = TRUE;
    m_btnLogin.SetFont(underlined, underlined, underlined);
    m_btnLogin.SetTextColor(link, link, link);
    m_btnLogin.SetBGColor(m_clrBack, m_clrBack, m_clrBack);
}

// A bitmap cannot be deleted while it is selected into a device context, so the old one goes back
// first. Clearing the handles makes repeated calls harmless: OnDestroy and then the destructor
// both come here.
void CVKTContentWnd2::FreeSurface()
{
    if (m_hMemDC) {
        ::SelectObject(m_hMemDC, m_hOldBitmap);
        ::DeleteDC(m_hMemDC);
    }
    if (m_hMemBitmap) ::DeleteObject(m_hMemBitmap);
    m_hMemDC = HDC();
    m_hMemBitmap = HBITMAP();
    m_hOldBitmap = HGDIOBJ();
}

void CVKTContentWnd2::OnSize(UINT, int, int)
{
    Default();
    GetClientRect(&m_rcClient);
    FreeSurface();
    const HDC client = ::GetDC(m_hWnd);
    m_hMemDC = ::CreateCompatibleDC(client);
    // Made from the window's context, not from m_hMemDC: a new memory context holds a 1 by 1
    // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
    m_hMemBitmap = ::CreateCompatibleBitmap(client, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top);
    m_hOldBitmap = ::SelectObject(m_hMemDC, m_hMemBitmap);
    ::ReleaseDC(m_hWnd, client);
    Invalidate(TRUE);
}

void CVKTContentWnd2::OnPaint()
{
    // Constructed before the early return, because it validates the update region; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_hMemDC) return;
    // Asked at each paint, so a login or logout shows up at the next repaint without any stored
    // state.
    const bool withLink = !HasActiveAccount();
    const std::wstring text = withLink ? zrctrls::NotLoggedInText : zrctrls::LockedText;

    const HBRUSH brush = ::CreateSolidBrush(m_clrBack);
    ::FillRect(m_hMemDC, &m_rcClient, brush);
    ::DeleteObject(brush);

    // Scales a copy. Scaling m_font itself would enlarge the text further with each paint.
    LOGFONTW scaled = m_font;
    int height = scaled.lfHeight;
    scaled.lfHeight = DpiScaleXInPlace(height);
    const HFONT font = ::CreateFontIndirectW(&scaled);
    const HGDIOBJ oldFont = ::SelectObject(m_hMemDC, font);
    ::SetTextColor(m_hMemDC, m_clrText);
    const int oldMode = ::SetBkMode(m_hMemDC, TRANSPARENT);
    const SIZE extent = zrctrls::TextExtent(m_hMemDC, text);

    if (withLink) {
        const SIZE link = zrctrls::TextExtent(m_hMemDC, zrctrls::LoginLinkText);
        // The link's width goes into the centring so that text and button are placed as one line:
        // the text fills r and the button starts at r.right, with the text's height.
        const RECT r = zrctrls::CentredTextRect(m_rcClient, extent, link.cx);
        zrctrls::DrawLockText(m_hMemDC, text, r);
        if (m_btnLogin.GetSafeHwnd()) {
            m_btnLogin.MoveWindow(r.right, r.top, link.cx, extent.cy, TRUE);
            m_btnLogin.ShowWindow(SW_SHOW);
        }
    } else {
        zrctrls::DrawLockText(m_hMemDC, text, zrctrls::CentredTextRect(m_rcClient, extent));
        if (m_btnLogin.GetSafeHwnd()) m_btnLogin.ShowWindow(SW_HIDE);
    }

    ::BitBlt(dc, 0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top, m_hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(m_hMemDC, oldFont);
    ::SetBkMode(m_hMemDC, oldMode);
    ::DeleteObject(font);
}

// Reports the background as erased, since OnPaint covers the whole client area from the bitmap; a
// separate erase would flicker.
BOOL CVKTContentWnd2::OnEraseBkgnd(CDC*) { return TRUE; }

void CVKTContentWnd2::OnDestroy()
{
    FreeSurface();
    Default();
}

void CVKTContentWnd2::OnBnClickedButtonLogin()
{
    const auto instructions = GetInstructSvc();
    if (!instructions) return;
    Json::Value result;
    instructions->ExecuteJson(L"VKTIShowLogin", Json::Value(), result);
}

void CVKTContentWnd2::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    // Either condition ends the object's life, so this must stay the last statement.
    if (m_mail->WindowDestroyed() || m_bDeleteSelf) delete this;
}

LRESULT CVKTContentWnd2::OnLockMail(WPARAM wParam, LPARAM lParam)
{
    msg_item_s item;
    // Without an item to take, the message is ignored.
    if (!m_mail->Take(wParam, lParam, item)) return 0;
    if (item.msgId == Veko::Interface::MsgThemeChanged) {
        LoadTheme();
        Invalidate(TRUE);
        return 0;
    }
    zrctrls::ApplyLockSwitch(m_hWnd, item);
    return 0;
}

LRESULT CVKTContentWnd2::OnDestroySelf(WPARAM, LPARAM)
{
    // PostNcDestroy reads this flag during DestroyWindow, so it is set beforehand; no member may
    // be used afterwards.
    m_bDeleteSelf = true;
    DestroyWindow();
    return 0;
}
