/*
 * Draws a check box from an eight-frame picture strip and runs its mouse handling itself.
 * WindowProc turns mouse moves into the hover flag, Frame combines hover, pressed and checked into
 * a strip index, and Paint shows that frame with the caption beside it. A left press enters
 * SwitchStatus, which runs its own message loop under mouse capture until the button is released,
 * Escape is pressed or the capture is lost. EndPress then settles the flags, and a release over
 * the control goes on to Notify. Handlers dispatched inside that loop may delete the object.
 */
#include "controls/VkCheckBox2.h"

#include "buttons/ButtonParts.h"
#include "buttons/FrameStrip.h"
#include "common/ControlWindow.h"
#include "platform/gdiplus.h"

IMPLEMENT_DYNAMIC(CVkCheckBox2, CWnd)

namespace {

constexpr int MarkFrames = 8;
constexpr int CaptionGap = 10;
constexpr int CaptionChars = 260;

}  // namespace

CVkCheckBox2::CVkCheckBox2() = default;
CVkCheckBox2::~CVkCheckBox2() = default;

BOOL CVkCheckBox2::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(ClassName, CS_GLOBALCLASS | CS_DBLCLKS, HBRUSH());
}

BOOL CVkCheckBox2::PreCreateWindow(CREATESTRUCTW& cs)
{
    RegisterWindowClass();
    cs.lpszClass = ClassName;
    return CWnd::PreCreateWindow(cs);
}

void CVkCheckBox2::PreSubclassWindow()
{
    MakeDefaultFont();
    ModifyStyle(0, zrctrls::OwnerDrawBits, SWP_FRAMECHANGED);
    CWnd::PreSubclassWindow();
}

void CVkCheckBox2::MakeDefaultFont()
{
    // PreSubclassWindow and WM_CREATE both lead here, so the object may already hold a font and
    // must drop it before taking a new one. A font set earlier through SetTextFont goes too.
    m_font.DeleteObject();
    m_font.CreateFont(m_nFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"宋体");
}

// Sets the state without calling Notify, so the parent is told of clicks but not of changes made
// in code.
void CVkCheckBox2::SetCheck(bool checked)
{
    m_bChecked = checked;
    if (m_hWnd) Invalidate(TRUE);
}

void CVkCheckBox2::SetTextFont(const LOGFONTW& font)
{
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&font);
}

// Strip order is unchecked normal, hover, pressed (0 to 2), the same three checked (3 to 5), then
// disabled unchecked and checked (6, 7). A checked box pressed with the mouse over it gives 3 + 2
// = 5; dragging off while still pressed falls back to 3.
int CVkCheckBox2::Frame() const
{
    const bool pressedInside = m_bPressed && m_bHover;
    if (!IsWindowEnabled()) return m_bChecked ? 7 : 6;
    const int base = m_bChecked ? 3 : 0;
    return base + (pressedInside ? 2 : m_bHover ? 1 : 0);
}

void CVkCheckBox2::Paint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client {};
    GetClientRect(&client);
    if (GetExStyle() & WS_EX_TRANSPARENT) {
        const HWND parent = ::GetParent(m_hWnd);
        const HBRUSH brush = parent ? HBRUSH(static_cast<std::uint32_t>(::SendMessageW(
                                          parent, WM_CTLCOLORBTN, static_cast<WPARAM>(dc.value),
                                          static_cast<LPARAM>(m_hWnd.value))))
                                    : HBRUSH();
        if (brush) ::FillRect(dc, &client, brush);
    }
    RECT caption = client;
    if (m_pCheckImage) {
        const int height = client.bottom - client.top;
        const int frameWidth = static_cast<int>(m_pCheckImage->GetWidth()) / MarkFrames;
        zrctrls::DrawImageColumns(dc, m_pCheckImage, Frame() * frameWidth, frameWidth, RECT { 0, 0, height, height });
        // The picture is a square as high as the client area: at height 20 it fills 0 to 20 and
        // the caption starts at 20 + 10 = 30.
        caption.left = client.left + height + CaptionGap;
    }
    const std::wstring text = zrctrls::ButtonText(m_hWnd, CaptionChars);
    const HGDIOBJ oldFont = ::SelectObject(dc, m_font.m_hObject);
    ::SetTextColor(dc, IsWindowEnabled() ? m_clrText : DisabledText);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

void CVkCheckBox2::EndPress(bool toggled)
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bTracking = false;
    if (toggled) m_bChecked = !m_bChecked;
    m_bPressed = false;
    Invalidate(TRUE);
}

void CVkCheckBox2::Notify()
{
    HWND target = ::GetWindow(m_hWnd, GW_OWNER);
    if (!target) target = ::GetParent(m_hWnd);
    if (!target || !::IsWindow(target)) return;
    const int id = GetDlgCtrlID();
    ::SendMessageW(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(m_hWnd.value));
}

void CVkCheckBox2::SwitchStatus(const POINT&)
{
    const HWND self = m_hWnd;
    // A press while the loop already holds the capture must not start a second loop.
    if (!self || ::GetCapture() == self) return;
    m_bHover = true;
    m_bPressed = true;
    Invalidate(TRUE);
    SetCapture();
    RECT client {};
    GetClientRect(&client);
    MSG msg;
    while (::GetCapture() == self) {
        const BOOL got = ::GetMessageW(&msg, HWND(), 0, 0);
        if (got == 0) {
            // The program is ending: the outer loop must see the quit as well.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1) break;
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_ESCAPE) break;
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            POINT at = zrctrls::ClientPoint(msg.lParam);
            // lParam counts from the window the message was meant for, so for another window the
            // screen position is converted instead.
            if (msg.hwnd != self) {
                at = msg.pt;
                ::ScreenToClient(self, &at);
            }
            const bool inside = ::PtInRect(&client, at) != FALSE;
            if (inside != m_bHover) {
                m_bHover = inside;
                Invalidate(TRUE);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            if (!m_bHover) break;
            // The state flips before Notify, so a handler reads the new value. The handler may
            // also destroy the control, hence the immediate return.
            EndPress(true);
            Notify();
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        // A handler may have destroyed the control, and its object with it.
        if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this) return;
    }
    EndPress(false);
}

LRESULT CVkCheckBox2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (result == -1) return -1;
        MakeDefaultFont();
        return result;
    }
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Invalidate(TRUE); break;
    case WM_MOUSEMOVE:
        if (!m_bTracking) {
            m_bTracking = true;
            zrctrls::TrackLeave(m_hWnd);
            if (!m_bHover) {
                m_bHover = true;
                Invalidate(TRUE);
            }
        }
        break;
    case WM_MOUSELEAVE:
        m_bTracking = false;
        if (m_bHover) {
            m_bHover = false;
            Invalidate(TRUE);
        }
        break;
    // With CS_DBLCLKS the second press of a quick pair arrives as a double click; handling it as a
    // press lets both toggle the box.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Nothing of the object may be touched after the loop: it may be gone.
        SwitchStatus(zrctrls::ClientPoint(lParam));
        return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
