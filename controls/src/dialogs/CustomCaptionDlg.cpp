/*
 * Draws a dialog's background, border and title strip itself; a dialog with the child style gets
 * the background only. OnInitDialog loads the theme and posts a size message, whose handler
 * measures the client area, places the title and close button and prepares the off-screen surface.
 * OnPaint then has PaintMem fill that surface and copies it to the window. Painting relies on the
 * rectangles left by the last layout, and the brushes returned to child controls remain the
 * dialog's own.
 */
#include "controls/CustomCaptionDlg.h"

#include <cmath>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/gdiplus.h"
#include "platform/winuser_dc.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "tabs/TabCanvas.h"

BEGIN_MESSAGE_MAP(CCustomCaptionDlg, CShadowDlg)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_BN_CLICKED(CCustomCaptionDlg::CloseButtonId, OnBnClickedClose)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CCustomCaptionDlg::CCustomCaptionDlg(UINT templateId, CWnd* parent)
    : CShadowDlg(templateId, parent), m_dScale(DpiScale().factorX),
      m_surface(std::make_unique<zrctrls::TabCanvas>())
{
}

CCustomCaptionDlg::~CCustomCaptionDlg()
{
    for (HBRUSH* brush : { &m_brBackground, &m_brSunken, &m_brBorder, &m_brTitle })
        if (*brush) ::DeleteObject(*brush);
}

BOOL CCustomCaptionDlg::OnInitDialog()
{
    CShadowDlg::OnInitDialog();
    OnThemeChanged(0, 0);
    RECT client {};
    GetClientRect(&client);
    // Posted, not sent, so the layout runs after a derived OnInitDialog has finished and also
    // reaches windows created there, such as the clip dialog of CCustomCaption2Dlg.
    PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    return TRUE;
}

bool CCustomCaptionDlg::IsChildDialog() const { return (GetStyle() & WS_CHILD) != 0; }

// Rounds to the nearest pixel: 31 at a factor of 1.25 is 38.75 and becomes 39.
int CCustomCaptionDlg::Scaled(double n) const { return static_cast<int>(std::lround(n * m_dScale)); }

void CCustomCaptionDlg::ThemeBrush(HBRUSH& brush, const wchar_t* name, int fallback)
{
    // The system colour goes in first and is used if the theme lookup leaves the variable
    // unchanged.
    COLORREF color = ::GetSysColor(fallback);
    GetThemeColor(color, name);
    zrctrls::ReplaceSolidBrush(brush, color);
}

void CCustomCaptionDlg::ThemeTitleFont(const wchar_t* name, double factor)
{
    m_fontTitle.DeleteObject();
    LOGFONTW font {};
    // The old font is already gone at this point; without a theme font m_fontTitle stays empty and
    // PaintMem uses the window's font.
    if (!GetThemeFont(font, name)) return;
    font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * factor));
    m_fontTitle.CreateFontIndirect(&font);
}

LRESULT CCustomCaptionDlg::OnThemeChanged(UINT, LPARAM)
{
    const int side = Scaled(28);
    m_btnClose.SetBestSize(side, side);
    m_btnClose.SetBgImageInfo(GetSkinImage(L"弹出式窗口", L"关闭按钮"), 3);
    if (m_btnClose.GetSafeHwnd()) m_btnClose.Invalidate();

    GetThemeColor(m_clrTitleBack, L"主框架标题栏背景颜色");
    GetThemeColor(m_clrBackground, L"主框架弹出式窗口背景颜色");
    GetThemeColor(m_clrSunken, L"主框架弹出式窗口下沉颜色");

    ThemeBrush(m_brBackground, L"主框架弹出式窗口背景颜色", COLOR_BTNFACE);
    ThemeBrush(m_brSunken, L"主框架弹出式窗口下沉颜色", COLOR_WINDOW);
    ThemeBrush(m_brBorder, L"主框架弹出式窗口边框颜色", COLOR_WINDOWFRAME);
    ThemeBrush(m_brTitle, L"主框架标题栏背景颜色", COLOR_BTNFACE);

    ThemeTitleFont(L"主框架弹出式窗口标题字体", DpiFactorY());
    return 1;
}

HDC CCustomCaptionDlg::SurfaceDC() const { return m_surface->hdc(); }

void CCustomCaptionDlg::PaintMem()
{
    const HDC dc = SurfaceDC();
    // Until a surface exists there is nothing to draw on, and OnPaint skips the copy as well.
    if (!dc) return;
    ::FillRect(dc, &m_rcClient, m_brBackground);
    // The fill above covers the whole client area, so the border and title have to follow it.
    if (IsChildDialog()) return;
    ::FrameRect(dc, &m_rcClient, m_brBorder);
    ::FillRect(dc, &m_rcTitle, m_brTitle);

    const platform::AnyGdiObject font =
        m_fontTitle.GetSafeHandle() ? platform::AnyGdiObject(m_fontTitle.GetSafeHandle()) : platform::AnyGdiObject(HFONT(
            static_cast<std::uint32_t>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0))));
    // The previous font is put back at the end: the surface outlives this call, and a font still
    // selected into it could not be deleted on a theme change.
    const platform::AnyGdiObject old = ::SelectObject(dc, font);
    ::SetTextColor(dc, m_clrTitleText);
    ::SetBkMode(dc, TRANSPARENT);
    RECT text = m_rcTitle;
    ::OffsetRect(&text, Scaled(6), 0);
    const CString title = [this] {
        CString t;
        GetWindowText(t);
        return t;
    }();
    ::DrawTextW(dc, title.GetString(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

void CCustomCaptionDlg::OnBnClickedClose() { OnCancel(); }

LRESULT CCustomCaptionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Answered ahead of the message map and the base class, so neither sees this query.
    if (message == UiVersionQueryMsg) return 1;
    return CShadowDlg::WindowProc(message, wParam, lParam);
}

int CCustomCaptionDlg::OnCreate(LPCREATESTRUCT)
{
    // Created with the window, so the button exists by the time OnInitDialog applies the theme to
    // it.
    CSkinButton2::CreateSkinButton(m_btnClose, L"", this, CloseButtonId);
    return static_cast<int>(Default());
}

void CCustomCaptionDlg::LayoutTitle(int height)
{
    const RECT& c = m_rcClient;
    // Inset by one pixel for the border. In a client 400 wide, a height of 24 gives a strip from 1
    // to 399 across and 1 to 25 down, with the square button starting at x = 375.
    m_rcTitle = RECT { c.left + 1, c.top + 1, c.right - 1, c.top + 1 + height };
    if (m_btnClose.GetSafeHwnd()) m_btnClose.MoveWindow(c.right - height - 1, c.top + 1, height, height);
}

void CCustomCaptionDlg::OnSize(UINT, int, int)
{
    // The message's own numbers are ignored in favour of a fresh measurement, so a posted,
    // outdated size does no harm.
    GetClientRect(&m_rcClient);
    if (::IsRectEmpty(&m_rcClient)) return;
    if (!IsChildDialog()) LayoutTitle(Scaled(24));
    RebuildSurface();
    Invalidate(TRUE);
}

void CCustomCaptionDlg::RebuildSurface()
{
    HDC client = ::GetDC(m_hWnd);
    if (!client) return;
    // The window's DC only serves as the model for the surface and is released right after.
    m_surface->Prepare(client, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top);
    ::ReleaseDC(m_hWnd, client);
}

void CCustomCaptionDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintMem();
    if (const HDC surface = SurfaceDC())
        ::BitBlt(dc, 0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top, surface, 0, 0, SRCCOPY);
}

// OnPaint covers the whole client area, so erasing first would only cause flicker.
BOOL CCustomCaptionDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// A press on the drawn strip is passed on as one on a system caption, and Windows then moves the
// dialog. That message expects screen coordinates, which GetMessagePos supplies.
void CCustomCaptionDlg::OnLButtonDown(UINT, CPoint point)
{
    // The cursor where it was pressed: later input may already be queued.
    if (!IsChildDialog() && ::PtInRect(&m_rcTitle, point)) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, ::GetMessagePos());
    Default();
}

HBRUSH CCustomCaptionDlg::OnCtlColor(CDC* dc, CWnd*, UINT type)
{
    switch (type) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX: return m_brSunken;
    case CTLCOLOR_STATIC:
        // The brush does not reach behind the characters; their background colour has to be set on
        // the DC.
        if (dc && dc->GetSafeHdc()) ::SetBkColor(*dc, m_clrBackground);
        return m_brBackground;
    default: return m_brBackground;
    }
}

void CCustomCaptionDlg::OnDestroy()
{
    CShadowDlg::OnDestroy();
    m_fontTitle.DeleteObject();
}
