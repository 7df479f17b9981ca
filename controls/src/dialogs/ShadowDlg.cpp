/*
 * Draws a soft shadow round a borderless dialog in a separate layered window, and adds a drag
 * window when the dialog can be resized. Each position change of the dialog reaches LayoutShadows,
 * which creates, shows, moves or redraws these windows as needed. Activation changes only recolour
 * the shadow, partly through a posted ShadowActiveMsg. CShadowDlg owns the helper objects in
 * m_shadows and m_dragers. A timer flashes a modal dialog when its owner's window is activated
 * instead of it.
 */
#include "controls/ShadowDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "LayeredPopup.h"
#include "controls/Drager.h"

namespace {

// One ring pixel: `d` from the inner rectangle, faded to nothing at `r`.
inline std::uint32_t ShadowPixel(double d, double r, unsigned alpha, unsigned red, unsigned green, unsigned blue)
{
    if (d > r) return 0;
    const double t = r - d;
    const unsigned a = static_cast<unsigned>(alpha * t * t / (r * r));
    return (a << 24) | ((red * a / 255) << 16) | ((green * a / 255) << 8) | (blue * a / 255);
}

// The shadow picture of a w x h window: a ring of width min(radius, w/2, h/2) fading outwards,
// left clear where the dialog itself lies (Margin inside the window's edges).
void RenderShadow(std::uint32_t* pixels, int w, int h, long radius, DWORD color)
{
    // Halving the sides keeps opposite bands from overlapping: a 400 x 300 window with radius 20
    // gives n = 20, while one 30 high gives at most 15.
    const int n = static_cast<int>(std::min<long>({ radius, w / 2, h / 2 }));
    if (n <= 1) return;  // no ring wide enough to fade
    const double r = n - 1;
    // The colour has red in the lowest byte, as a COLORREF does, with alpha in the top byte.
    const unsigned alpha = color >> 24, red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;

    // The ring depends only on the distance, which takes n values along the bands.
    std::uint32_t band[64 * 2];
    // Rings up to 128 wide use the stack; a wider one takes heap memory, which is freed at the
    // end.
    std::uint32_t* byDistance = n <= 128 ? band : static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * n));
    if (!byDistance) return;
    for (int d = 0; d < n; ++d) byDistance[d] = ShadowPixel(d, r, alpha, red, green, blue);

    const int m = CShadow::Margin;
    // A window no larger than both margins has no dialog area to leave clear.
    const bool clearUnder = h > 2 * m && w > 2 * m;
    auto row = [&](int y) { return pixels + static_cast<size_t>(y) * w; };
    auto underDialog = [&](int x, int y) { return clearUnder && x >= m && x <= w - m - 1 && y >= m && y <= h - m - 1; };

    for (int y = 0; y < h; ++y) {
        std::uint32_t* line = row(y);
        const bool topBand = y < n, bottomBand = y >= h - n;
        // Distance from the ring's inner edge, or -1 for rows between the bands. With n 20 and h
        // 300, rows 0 and 299 give 19, rows 19 and 280 give 0.
        const int dy = topBand ? n - 1 - y : bottomBand ? y - (h - n) : -1;
        for (int x = 0; x < n; ++x) {  // the left and right columns of the ring
            const int dx = n - 1 - x;
            // Between the bands the distance is purely horizontal and comes from the table; in the
            // corners it is the diagonal one, which rounds them off.
            const std::uint32_t p = dy < 0 ? byDistance[dx] : ShadowPixel(std::sqrt(double(dx) * dx + double(dy) * dy), r, alpha, red, green, blue);
            line[x] = underDialog(x, y) ? 0 : p;
            line[w - 1 - x] = underDialog(w - 1 - x, y) ? 0 : p;
        }
        if (dy >= 0) {  // the top and bottom rows between the corners
            const std::uint32_t p = byDistance[dy];
            for (int x = n; x < w - n; ++x) line[x] = underDialog(x, y) ? 0 : p;
        }
    }
    if (byDistance != band) std::free(byDistance);
}

}  // namespace

// ---- CShadow ----

BEGIN_MESSAGE_MAP(CShadow, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CShadow::CShadow() = default;
CShadow::~CShadow() = default;  // here, where the canvas is complete

BOOL CShadow::PreCreateWindow(CREATESTRUCTW& cs)
{
    dialogs::UseLayeredPopupClass(cs, L"ShadowClass");
    return TRUE;
}

void CShadow::DeferMove(HDWP& batch, const RECT& dialog) { dialogs::DeferInflatedMove(batch, m_hWnd, dialog, Margin); }

// The whole picture is rendered again even if only the colour changed. Without a canvas nothing
// happens.
void CShadow::DoAlphaBlend(LONG radius, DWORD color)
{
    int w = 0, h = 0;
    std::uint32_t* pixels = dialogs::BeginWindowCanvas(m_canvas, GetSafeHwnd(), w, h);
    if (!pixels) return;
    RenderShadow(pixels, w, h, radius, color);
    m_canvas->Show(m_hWnd);
}

int CShadow::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CShadow::OnDestroy() { Default(); }

void CShadow::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    // Red while focused, white otherwise.
    HBRUSH brush = ::CreateSolidBrush(m_focus ? 0x0000FF : 0xFFFFFF);
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
}

BOOL CShadow::OnEraseBkgnd(CDC*) { return TRUE; }

void CShadow::OnSetFocus(CWnd*)
{
    Default();
    m_focus = true;
    Invalidate();
}

void CShadow::OnKillFocus(CWnd*)
{
    Default();
    m_focus = false;
    Invalidate();
}

// Posted, not sent, so the parent picks its colours after this activation message has been
// handled.
void CShadow::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, ShadowActiveMsg, 0, 0);
}

// ---- CShadowDlg ----

BEGIN_MESSAGE_MAP(CShadowDlg, CDialogEx)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_ACTIVATE()
ON_WM_SETFOCUS()
ON_WM_NCHITTEST()
ON_WM_ERASEBKGND()
ON_WM_NCACTIVATE()
ON_WM_ACTIVATEAPP()
ON_WM_WINDOWPOSCHANGED()
ON_MESSAGE(ShadowActiveMsg, OnShadowActive)
END_MESSAGE_MAP()

CShadowDlg::CShadowDlg(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {}

CShadowDlg::~CShadowDlg()
{
    // The windows went with WM_DESTROY; a dialog never created still owns its objects.
    for (CShadow* shadow : m_shadows) delete shadow;
    for (CDrager* drager : m_dragers) delete drager;
}

BOOL CShadowDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    return TRUE;
}

void CShadowDlg::BlendShadows(bool active)
{
    for (CShadow* shadow : m_shadows) shadow->DoAlphaBlend(ShadowRadius, active ? ActiveShadowColor : InactiveShadowColor);
}

// The 10 x 10 size is a placeholder until MoveShadows runs. WS_EX_TRANSPARENT lets the mouse
// through the shadow; the drager goes without it so that it can receive the mouse. m_canResize is
// read only here, so a later change has no effect on windows already made.
void CShadowDlg::CreateShadows()
{
    auto* shadow = new CShadow;
    shadow->CreateEx(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, L"ShadowClass", L"Shadow",
                     WS_POPUP | WS_DISABLED, 10, 10, 10, 10, m_hWnd, HMENU());
    m_shadows.push_back(shadow);
    if (!m_canResize) return;
    auto* drager = new CDrager;
    drager->CreateEx(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"DragerClass", L"Drager", WS_POPUP, 10, 10,
                     10, 10, m_hWnd, HMENU());
    m_dragers.push_back(drager);
}

// Each window is destroyed before its object is deleted. The lists are emptied at the end, so
// neither a second call nor the destructor deletes anything twice.
void CShadowDlg::DestroyShadows()
{
    for (CShadow* shadow : m_shadows) {
        if (shadow->GetSafeHwnd()) shadow->DestroyWindow();
        delete shadow;
    }
    for (CDrager* drager : m_dragers) {
        if (drager->GetSafeHwnd()) drager->DestroyWindow();
        delete drager;
    }
    m_shadows.clear();
    m_dragers.clear();
}

void CShadowDlg::ShadowsPos(UINT showOrHide)
{
    const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | showOrHide;
    for (CShadow* shadow : m_shadows) ::SetWindowPos(shadow->GetSafeHwnd(), HWND(), 0, 0, 0, 0, flags);
    for (CDrager* drager : m_dragers) ::SetWindowPos(drager->GetSafeHwnd(), HWND(), 0, 0, 0, 0, flags);
}

void CShadowDlg::ShowShadows() { ShadowsPos(SWP_SHOWWINDOW); }
void CShadowDlg::HideShadows() { ShadowsPos(SWP_HIDEWINDOW); }

void CShadowDlg::MoveShadows()
{
    RECT rect;
    GetWindowRect(&rect);
    // One batch moves all the windows together, so they don't trail one another. The 20 is only a
    // starting capacity. `batch` is tested before each use because a failed deferral leaves no
    // batch to carry on with or to end.
    HDWP batch = ::BeginDeferWindowPos(20);
    for (CShadow* shadow : m_shadows)
        if (batch && shadow->GetSafeHwnd()) shadow->DeferMove(batch, rect);
    for (CDrager* drager : m_dragers)
        if (batch && drager->GetSafeHwnd()) drager->DeferMove(batch, rect);
    if (batch) ::EndDeferWindowPos(batch);
}

// The dialog also counts as active when one of its own shadow or drag windows is. Testing `active`
// first keeps a null active window from matching a helper without a window.
void CShadowDlg::AlphaBlends()
{
    const HWND active = ::GetActiveWindow();
    bool isActive = active && active == m_hWnd;
    for (CShadow* shadow : m_shadows) isActive = isActive || (active && active == shadow->GetSafeHwnd());
    for (CDrager* drager : m_dragers) isActive = isActive || (active && active == drager->GetSafeHwnd());
    BlendShadows(isActive);
    for (CDrager* drager : m_dragers) drager->DoAlphaBlend();
}

void CShadowDlg::LayoutShadows()
{
    const DWORD style = GetStyle();
    // WS_CAPTION is two bits, so the comparison rules out only a dialog with both; a plain
    // WS_BORDER still gets a shadow.
    const bool wanted = !m_forbidShadow && !(style & (WS_CHILD | WS_THICKFRAME)) && (style & WS_CAPTION) != WS_CAPTION;
    if (wanted != m_shadowsCreated) {
        // The flag is updated before any window is created or destroyed, so a nested call during
        // that work would not start it again.
        m_shadowsCreated = wanted;
        DestroyShadows();
        if (wanted) CreateShadows();
        else m_shadowsVisible = false;
    }
    if (!m_shadowsCreated) return;

    const bool visible = (style & WS_VISIBLE) && !(style & WS_MAXIMIZE);
    if (visible != m_shadowsVisible) {
        m_shadowsVisible = visible;
        if (visible) ShowShadows();
        else HideShadows();
    }
    if (!visible) {
        // Shown again (after a maximise, say), the shadows are laid out and rendered afresh.
        m_lastRect = RECT {};
        return;
    }

    RECT rect;
    GetWindowRect(&rect);
    // Only a new size needs new pixels. A dialog going from (0, 0, 300, 200) to (50, 0, 350, 200)
    // keeps its 300 x 200, so its shadow is moved and not rendered.
    const bool resized = rect.right - rect.left != m_lastRect.right - m_lastRect.left ||
                         rect.bottom - rect.top != m_lastRect.bottom - m_lastRect.top;
    if (resized) {
        m_lastRect = rect;
        MoveShadows();
        AlphaBlends();
    } else if (!(rect == m_lastRect)) {
        m_lastRect = rect;
        MoveShadows();
    }
}

void CShadowDlg::StopFlashing()
{
    m_flashTicks = 0;
    m_flashing = false;
    KillTimer(FlashTimer);
}

// One flash step per tick: odd ticks show the dialog active, even ones inactive. After
// FlashToggles steps it ends active and on top. If the owner's top-level window is no longer the
// active one, flashing ends early with the inactive look.
void CShadowDlg::OnTimer(UINT_PTR id)
{
    Default();
    if (id != FlashTimer) return;
    const HWND parent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : HWND();
    const HWND ownerTop = parent ? ::GetAncestor(parent, GA_ROOT) : HWND();
    if (!ownerTop || ownerTop != ::GetActiveWindow()) {
        StopFlashing();
        SendMessage(WM_NCACTIVATE, FALSE, 0);
        return;
    }
    if (m_flashTicks >= FlashToggles) {
        StopFlashing();
        SendMessage(WM_NCACTIVATE, TRUE, 0);
        BringWindowToTop();
        return;
    }
    ++m_flashTicks;
    SendMessage(WM_NCACTIVATE, (m_flashTicks % 2) ? TRUE : FALSE, 0);
}

void CShadowDlg::OnDestroy()
{
    DestroyShadows();
    Default();
}

void CShadowDlg::OnActivate(UINT state, CWnd*, BOOL)
{
    Default();
    // Posted so that AlphaBlends asks for the active window once the change has settled.
    PostMessage(ShadowActiveMsg, 0, 0);
    // Flashing starts only for a dialog in its modal loop that lost activation to its own owner's
    // top-level window; m_flashing keeps a running flash from being restarted.
    if (state != WA_INACTIVE || m_flashing || !(m_nFlags & WF_MODALLOOP)) return;
    const HWND parent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : HWND();
    if (parent && ::GetActiveWindow() == ::GetAncestor(parent, GA_ROOT)) {
        m_flashTicks = 0;
        m_flashing = true;
        SetTimer(FlashTimer, FlashPeriod);
    }
}

void CShadowDlg::OnSetFocus(CWnd*) { Default(); }

// The regions are in screen coordinates, as the point is. In a 300 x 200 window at the origin (5,
// 5) is the top left corner and (150, 2) the top edge, but (150, 3) is client, since PtInRect
// leaves out the lower bound.
LRESULT CShadowDlg::OnNcHitTest(CPoint point)
{
    if (!m_canResize) return Default();
    RECT w;
    GetWindowRect(&w);
    constexpr int corner = 10, edge = 3;
    const struct {
        RECT area;
        LRESULT code;
    } regions[] = {
        { { w.left, w.top, w.left + corner, w.top + corner }, HTTOPLEFT },
        { { w.right - corner, w.top, w.right, w.top + corner }, HTTOPRIGHT },
        { { w.left, w.bottom - corner, w.left + corner, w.bottom }, HTBOTTOMLEFT },
        { { w.right - corner, w.bottom - corner, w.right, w.bottom }, HTBOTTOMRIGHT },
        { { w.left + corner, w.top, w.right - corner, w.top + edge }, HTTOP },
        { { w.left, w.top + corner, w.left + edge, w.bottom - corner }, HTLEFT },
        { { w.right - edge, w.top + corner, w.right, w.bottom - corner }, HTRIGHT },
        { { w.left + corner, w.bottom - edge, w.right - corner, w.bottom }, HTBOTTOM },
    };
    for (const auto& region : regions)
        if (::PtInRect(&region.area, point)) return region.code;
    return HTCLIENT;
}

BOOL CShadowDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// Takes the state from the message, not from the real active window, so that the flash timer can
// show either look at will.
BOOL CShadowDlg::OnNcActivate(BOOL active)
{
    BlendShadows(active != FALSE);
    return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, active, 0));
}

// When the whole application loses activation in mid-flash, the dialog stops at the active look.
void CShadowDlg::OnActivateApp(BOOL active, DWORD)
{
    Default();
    if (active || !m_flashing) return;
    StopFlashing();
    SendMessage(WM_NCACTIVATE, TRUE, 0);
    BringWindowToTop();
}

void CShadowDlg::OnWindowPosChanged(WINDOWPOS*)
{
    // Default handling comes first, so LayoutShadows sees the dialog's final style and rectangle.
    Default();
    LayoutShadows();
}

LRESULT CShadowDlg::OnShadowActive(WPARAM, LPARAM)
{
    AlphaBlends();
    return 0;
}
