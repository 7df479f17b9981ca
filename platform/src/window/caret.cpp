// The caret: one per thread, for one of the thread's windows, drawn by inverting its pixels on
// the window's surface and blinking on a thread timer. Painting takes it off the surface for
// the time between BeginPaint and EndPaint, so that a repaint never leaves half a caret.
#include "user_state.h"

#include <atomic>
#include <optional>

#include "platform/window_surface.h"
#include "platform/wingdi.h"

namespace platform::user {
namespace {

constexpr UINT kDefaultBlinkMs = 530;
std::atomic<UINT> g_blinkMs { kDefaultBlinkMs };

struct Caret {
    HWND hwnd;
    HBITMAP bitmap;  // null: solid, HBITMAP(1): grey, else the caret's picture
    int width { 1 };
    int height { 1 };
    POINT pos;
    int hidden { 1 };  // created hidden, as on Windows
    bool drawn { false };
    int painting { 0 };
    bool drawnBeforePaint { false };
    UINT_PTR timer { 0 };
};

thread_local std::optional<Caret> t_caret;

// Inverts the caret's rectangle on its window; false when the window shows nothing.
bool Invert(const Caret& c)
{
    if (!IsWindowVisible(c.hwnd)) return false;
    platform::WindowDrawTarget target;
    if (!platform::GetWindowDrawTarget(c.hwnd, false, target)) return false;
    HDC dc = platform::CreateDCOnTarget(c.hwnd, target);
    if (!dc) return false;
    const bool picture = c.bitmap && c.bitmap != HBITMAP(1u);
    if (picture) {
        HDC memory = CreateCompatibleDC(dc);
        auto old = SelectObject(memory, c.bitmap);
        BitBlt(dc, c.pos.x, c.pos.y, c.width, c.height, memory, 0, 0, SRCINVERT);
        SelectObject(memory, old);
        DeleteDC(memory);
    } else if (c.bitmap) {
        auto old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
        PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, PATINVERT);
        SelectObject(dc, old);
    } else {
        PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
    }
    ReleaseDC(c.hwnd, dc);
    return true;
}

void Erase(Caret& c)
{
    if (!c.drawn) return;
    Invert(c);
    c.drawn = false;
}

void Draw(Caret& c)
{
    if (c.drawn || c.hidden > 0 || c.painting > 0) return;
    c.drawn = Invert(c);
}

void BlinkProc(HWND, UINT, UINT_PTR id, DWORD);

// A new full "on" period starts whenever the caret moves or shows.
void RestartBlink(Caret& c)
{
    c.timer = SetTimer(HWND(), c.timer, g_blinkMs.load(), BlinkProc);
}

void Drop()
{
    if (!t_caret) return;
    Erase(*t_caret);
    if (t_caret->timer) KillTimer(HWND(), t_caret->timer);
    t_caret.reset();
}

// The thread's caret; a caret whose window is gone goes with it, as Windows destroys it.
Caret* Live()
{
    if (!t_caret) return nullptr;
    if (!IsWindow(t_caret->hwnd)) {
        t_caret->drawn = false;
        Drop();
        return nullptr;
    }
    return &*t_caret;
}

void BlinkProc(HWND, UINT, UINT_PTR id, DWORD)
{
    Caret* c = Live();
    if (!c || c->timer != id) {
        KillTimer(HWND(), id);
        return;
    }
    if (c->hidden > 0 || c->painting > 0) return;
    if (c->drawn) Erase(*c);
    else Draw(*c);
}

Caret* CaretFor(HWND hwnd)
{
    Caret* c = Live();
    if (!c || (hwnd && hwnd != c->hwnd)) return nullptr;
    return c;
}

}  // namespace

void CaretBeforePaint(HWND hwnd)
{
    if (!t_caret || t_caret->hwnd != hwnd) return;
    Caret& c = *t_caret;
    if (c.painting++ == 0) {
        c.drawnBeforePaint = c.drawn;
        Erase(c);
    }
}

void CaretAfterPaint(HWND hwnd)
{
    if (!t_caret || t_caret->hwnd != hwnd || t_caret->painting == 0) return;
    Caret& c = *t_caret;
    if (--c.painting == 0 && c.drawnBeforePaint) Draw(c);
}

}  // namespace platform::user

using namespace platform::user;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (GetWindowThreadProcessId(hwnd, nullptr) != CurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    Drop();
    Caret c;
    c.hwnd = hwnd;
    c.bitmap = bitmap;
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    if (bitmap && bitmap != HBITMAP(1u)) {
        BITMAP info {};
        if (!GetObjectW(bitmap, sizeof(info), &info)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        c.width = info.bmWidth;
        c.height = info.bmHeight;
    }
    t_caret = c;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!Live()) return FALSE;
    Drop();
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    Caret* c = CaretFor(hwnd);
    if (!c) return FALSE;
    if (c->hidden > 0 && --c->hidden == 0) {
        Draw(*c);
        RestartBlink(*c);
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    Caret* c = CaretFor(hwnd);
    if (!c) return FALSE;
    Erase(*c);
    ++c->hidden;
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    Caret* c = Live();
    if (!c) return FALSE;
    if (c->pos == POINT { x, y }) return TRUE;
    Erase(*c);
    c->pos = POINT { x, y };
    if (c->hidden == 0) {
        Draw(*c);
        RestartBlink(*c);
    }
    return TRUE;
}

BOOL GetCaretPos(POINT* point)
{
    Caret* c = Live();
    if (!c || !point) return FALSE;
    *point = c->pos;
    return TRUE;
}

UINT GetCaretBlinkTime() { return g_blinkMs.load(); }

BOOL SetCaretBlinkTime(UINT ms)
{
    if (ms == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    g_blinkMs = ms;
    if (Caret* c = Live(); c && c->hidden == 0) RestartBlink(*c);
    return TRUE;
}

HWND platform::CaretWindow()
{
    Caret* c = Live();
    return c ? c->hwnd : HWND();
}
