/*
 * Makes a static control act as a link: it paints its own text, underlines it while the mouse
 * rests on it, and opens a target through the shell on a click. Mouse moves request tracking, and
 * the hover and leave messages that follow flip a flag and repaint. A click tries up to three
 * sources for the target, and the first that opens switches the text to the visited colour. With
 * m_noLink set, the hand cursor, the underline and the opening are all off.
 */
#include "controls/VkStaticLink.h"

#include "common/ControlWindow.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxres.h"
#include "platform/process.h"
#include "platform/wincaret.h"
#include "statics/LabelPaint.h"

namespace {

// ShellExecute reports success with a value above 32; values up to 32 are error codes.
constexpr INT_PTR ShellSuccessAbove = 32;

// Any style past plain left, centred or right-aligned text (SS_NOPREFIX too) keeps the text
// plain while hovering.
constexpr DWORD PlainTextStyles = 2;

UINT TextFormat(DWORD style, bool multiline)
{
    // DT_VCENTER works only together with DT_SINGLELINE, so multiline text starts at the top.
    UINT format = DT_VCENTER | (multiline ? DT_WORDBREAK : DT_SINGLELINE);
    const DWORD align = style & 3;
    // The low two bits hold the alignment: 0 left, 1 centre, 2 right; 3 is drawn centred like 1.
    if (align == 1 || align == 3) format |= DT_CENTER;
    else if (align == 2) format |= DT_RIGHT;
    return format;
}

}  // namespace

// ---- CHyperlink ----

HINSTANCE CHyperlink::Navigate()
{
    // The null handle counts as a failure in TryNavigate, being no greater than 32.
    if (m_link.IsEmpty()) return HINSTANCE();
    return ::ShellExecuteW(HWND(), L"open", m_link.GetString(), L"", nullptr, SW_SHOWNORMAL);
}

// ---- CVkStaticLink ----

HCURSOR CVkStaticLink::g_hCursorLink;

IMPLEMENT_DYNAMIC(CVkStaticLink, CStatic)

BEGIN_MESSAGE_MAP(CVkStaticLink, CStatic)
ON_WM_NCHITTEST()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

CVkStaticLink::CVkStaticLink(const wchar_t* link, int deleteOnDestroy) : m_link(link), m_deleteOnDestroy(deleteOnDestroy) {}

BOOL CVkStaticLink::SubclassDlgItem(UINT id, CWnd* parent, const wchar_t* link)
{
    m_link = link;
    return CStatic::SubclassDlgItem(id, parent);
}

void CVkStaticLink::SetTextColor(COLORREF unvisited, COLORREF visited)
{
    m_unvisitedColor = unvisited;
    m_visitedColor = visited;
    // Also puts an already visited link back to the unvisited colour; the window is not repainted
    // here.
    m_currentColor = unvisited;
}

BOOL CVkStaticLink::TryNavigate()
{
    const CString link = static_cast<const wchar_t*>(m_link);
    // On failure the colour stays as it is, and the caller can go on to another source.
    if (link.IsEmpty() || static_cast<INT_PTR>(m_link.Navigate()) <= ShellSuccessAbove) return FALSE;
    m_currentColor = m_visitedColor;
    Invalidate(TRUE);
    return TRUE;
}

void CVkStaticLink::PostNcDestroy()
{
    // This is the last call MFC makes for a window, so the object may go now. With the flag set it
    // must have been created with new.
    if (m_deleteOnDestroy) delete this;
}

// The static hears the mouse without SS_NOTIFY.
LRESULT CVkStaticLink::OnNcHitTest(CPoint) { return HTCLIENT; }

void CVkStaticLink::OnMouseMove(UINT, CPoint)
{
    // One request is enough until the mouse leaves. If it fails the flag stays 0 and the next move
    // tries again.
    if (!m_tracking) m_tracking = zrctrls::TrackLeave(m_hWnd, 1) ? 1 : 0;
}

LRESULT CVkStaticLink::OnMouseHover(WPARAM, LPARAM)
{
    m_hovering = 1;
    Invalidate(TRUE);
    return 0;
}

LRESULT CVkStaticLink::OnMouseLeave(WPARAM, LPARAM)
{
    // Windows drops the tracking request once it has sent this message, so the next move has to
    // make a new one.
    m_tracking = 0;
    m_hovering = 0;
    Invalidate(TRUE);
    return 0;
}

BOOL CVkStaticLink::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_noLink) return FALSE;
    // Loaded once and shared by all links; a system cursor like this one must not be destroyed.
    if (!g_hCursorLink) g_hCursorLink = ::LoadCursorW(HINSTANCE(), IDC_HAND);
    if (!g_hCursorLink) return FALSE;
    ::SetCursor(g_hCursorLink);
    return TRUE;
}

// The link, else the window text, else the string resource of the control id; a link taken
// from the text or the resource stays even when it could not be opened.
void CVkStaticLink::OnLButtonDown(UINT, CPoint)
{
    if (m_noLink) {
        Default();
        return;
    }
    if (TryNavigate()) return;
    CString text;
    GetWindowText(text);
    m_link = text.GetString();
    if (TryNavigate()) return;
    CString resource;
    {
        // Makes the string lookup use this module's resources rather than those of the calling
        // program.
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        resource.LoadString(static_cast<UINT>(GetDlgCtrlID()));
    }
    m_link = resource.GetString();
    if (TryNavigate()) return;
    Default();
}

void CVkStaticLink::OnPaint()
{
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    CMemDC buffer(paint, this);
    const HDC memory = buffer.GetDC();
    ::SetBkMode(memory, TRANSPARENT);

    // Without a font of its own the window's text takes the surface's.
    LOGFONTW description {};
    const HFONT windowFont = zrctrls::WindowFont(m_hWnd);
    ::GetObjectW(windowFont ? platform::AnyGdiObject(windowFont) : ::GetCurrentObject(memory, OBJ_FONT),
                 sizeof(description), &description);
    const DWORD style = GetStyle();
    // The low byte must be 0, 1 or 2: SS_RIGHT with SS_NOPREFIX gives 0x82, which is 130, so no
    // underline appears.
    description.lfUnderline = (m_hovering && !m_noLink && (style & 0xFF) <= PlainTextStyles) ? 1 : 0;
    // The underline depends on the hover state, so the font is made for this one paint and deleted
    // after the old one is selected back.
    const HFONT font = ::CreateFontIndirectW(&description);
    const auto oldFont = ::SelectObject(memory, font);

    zrctrls::FillSolid(memory, client, m_backColor);
    ::SetTextColor(memory, m_currentColor);
    CString text;
    GetWindowText(text);
    RECT rect = client;
    ::DrawTextW(memory, text.GetString(), text.GetLength(), &rect, TextFormat(style, m_multiline));

    ::SelectObject(memory, oldFont);
    ::DeleteObject(font);
}
