// The headless backend's test API: injection, pumping, captures, look-ups and spies.
#include "user_state.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sstream>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/desktop.h"

namespace platform::headless {
namespace {

using namespace platform::user;

// Cairo keeps premultiplied ARGB; the pixel buffer does not.
PixelBuffer FromSurface(cairo_surface_t* surface, int x0, int y0, int width, int height)
{
    // The result has the size asked for even where the rectangle reaches beyond the surface; those
    // pixels stay 0, fully transparent. A missing surface or an empty size gives an empty buffer.
    PixelBuffer out;
    if (!surface || width <= 0 || height <= 0) return out;
    // Cairo may hold back drawing, so it is flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const int sy = y0 + y;
        if (sy < 0 || sy >= sh) continue;
        // The stride counts bytes and can exceed four times the width, so the row is found in
        // bytes and cast afterwards.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(sy) * stride);
        for (int x = 0; x < width; ++x) {
            const int sx = x0 + x;
            if (sx < 0 || sx >= sw) continue;
            const std::uint32_t p = row[sx];
            const std::uint32_t a = p >> 24;
            std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Alpha 0 would divide by zero and 255 needs no change. With alpha 128, a stored 64
            // becomes 64 * 255 / 128 = 127. The limit of 255 catches a channel larger than its
            // alpha: 200 at alpha 100 would give 510.
            if (a && a < 255) {
                r = std::min<std::uint32_t>(255, r * 255 / a);
                g = std::min<std::uint32_t>(255, g * 255 / a);
                b = std::min<std::uint32_t>(255, b * 255 / a);
            }
            out.pixels[static_cast<size_t>(y) * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return out;
}

bool WritePng(const PixelBuffer& image, const std::string& path)
{
    if (image.empty()) return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            const std::uint32_t a = p >> 24;
            // The reverse of FromSurface, rounded down: 127 at alpha 128 gives 63, so a
            // half-transparent colour can lose a step on the way there and back. Opaque pixels
            // come through unchanged.
            const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo has to be told that the pixels were written behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// A copy of a layered window's surface with its colour key cut out.
cairo_surface_t* KeyedCopy(cairo_surface_t* src, COLORREF key)
{
    // The source stays as it is; the caller owns the copy and destroys it.
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(src);
    const int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(copy);
    const unsigned char* sd = cairo_image_surface_get_data(src);
    unsigned char* dd = cairo_image_surface_get_data(copy);
    // A COLORREF keeps red in its lowest byte, the surface keeps blue there. RGB(255, 0, 128) is
    // 0x008000FF as a COLORREF and 0xFF0080 here.
    const std::uint32_t keyRgb = (static_cast<std::uint32_t>(GetRValue(key)) << 16) |
                                 (static_cast<std::uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(sd + static_cast<size_t>(y) * ss);
        auto* out = reinterpret_cast<std::uint32_t*>(dd + static_cast<size_t>(y) * ds);
        // Only fully opaque pixels can match the key. The colours of the others are premultiplied
        // and can't be compared with it directly.
        for (int x = 0; x < w; ++x) out[x] = (in[x] >> 24) == 0xFF && (in[x] & 0xFFFFFF) == keyRgb ? 0 : in[x];
    }
    cairo_surface_mark_dirty(copy);
    return copy;
}

std::string Narrow(const std::wstring& w) { return WideToUtf8(w); }

// The caller holds the state lock through the whole recursion. Each level is indented by two
// spaces, which "%*s" makes by padding an empty string.
void DumpLocked(const Window& w, int depth, std::ostringstream& out)
{
    const RECT r = WindowRectOnScreenLocked(w);
    char line[256];
    std::snprintf(line, sizeof line, "%*s%08X \"%s\" \"%s\" (%d,%d)-(%d,%d) style=%08X ex=%08X%s\n", depth * 2, "",
                  w.handle.value, w.cls ? Narrow(w.cls->name).c_str() : "#32769", Narrow(w.text).c_str(),
                  static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom),
                  w.style, w.exStyle, (w.style & WS_VISIBLE) ? " visible" : " hidden");
    out << line;
    for (HWND c : w.children)
        if (Window* cw = FindLocked(c)) DumpLocked(*cw, depth + 1, out);
}

// Searches depth first: a child is tested before its own descendants, and those before its next
// sibling. The starting window is not tested. This overload hides the look-up by handle, hence the
// user:: in front of that one.
HWND FindLocked(const Window& w, const wchar_t* text, const std::wstring& cls)
{
    for (HWND c : w.children) {
        Window* cw = user::FindLocked(c);
        if (!cw) continue;
        // A null text matches any window, while an empty one matches only windows without text.
        const bool textOk = !text || cw->text == text;
        const bool classOk = cls.empty() || (cw->cls && cw->cls->name == cls);
        if (textOk && classOk) return c;
        if (HWND h = FindLocked(*cw, text, cls)) return h;
    }
    return HWND();
}

}  // namespace

bool IsHeadless() { return !desktop::IsRunning(); }

// The third argument of InjectMouse is the kind of event: 0 for a move, 1 for button down, 2 for
// button up and 3 for the wheel.
void MouseMove(int x, int y) { InjectMouse(POINT { x, y }, 0, 0, 0); }
void MouseDown(int x, int y, int button) { InjectMouse(POINT { x, y }, 1, button, 0); }
void MouseUp(int x, int y, int button) { InjectMouse(POINT { x, y }, 2, button, 0); }
void Click(int x, int y, int button)
{
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}
void DoubleClick(int x, int y)
{
    Click(x, y);
    Click(x, y);
}
void MouseWheel(int x, int y, int delta) { InjectMouse(POINT { x, y }, 3, 0, delta); }
void KeyDown(int vk) { InjectKey(vk, false); }
void KeyUp(int vk) { InjectKey(vk, true); }
void PressKey(int vk)
{
    KeyDown(vk);
    KeyUp(vk);
}

void TypeText(const std::wstring& text)
{
    for (wchar_t ch : text) {
        // The low byte is the virtual key; in the high byte, bit 0 asks for Shift and bit 1 for
        // Ctrl. 'A' gives 0x0141: Shift with key 0x41. A character that no key produces gives -1
        // and is skipped.
        const SHORT scan = VkKeyScanW(ch);
        if (scan == -1) continue;
        const int vk = scan & 0xFF;
        const bool shift = scan & 0x100, ctrl = scan & 0x200;
        // The modifiers go down before the key and come up after it, in reverse order, so that
        // they are held while the key is pressed.
        if (shift) KeyDown(VK_SHIFT);
        if (ctrl) KeyDown(VK_CONTROL);
        PressKey(vk);
        if (ctrl) KeyUp(VK_CONTROL);
        if (shift) KeyUp(VK_SHIFT);
    }
}

// The limit ends the loop even when handlers keep posting new messages. A result equal to the
// limit can therefore mean that messages are still waiting.
int PumpUntilIdle(int limit)
{
    int count = 0;
    MSG msg;
    while (count < limit && PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit message has been removed from the queue by now, so it is posted again for
            // the loop outside, with the same exit code. It is not counted.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

void AdvanceClock(std::uint64_t ms)
{
    // The virtual clock starts at the current time, so that switching does not make time jump. It
    // stays switched on afterwards.
    if (!IsVirtualClock()) UseVirtualClock(true, NowMs());
    AdvanceVirtualClock(ms);
}

namespace {
// Where the last hold let the clock go: the next hold starts no earlier, so that the timers a
// process-wide agent armed under the last one never lie further ahead than their period.
std::atomic<std::uint64_t> g_heldUntil { 0 };
}  // namespace

HeldClock::HeldClock()
{
    // With a virtual clock already on, from an outer hold or from AdvanceClock, this one does
    // nothing. Its m_switchedOn is then not set, and its destructor leaves the clock alone.
    if (IsVirtualClock()) return;
    // If the last hold ended at 61000 and the real clock now shows 5000, this one starts at 61000.
    UseVirtualClock(true, std::max(NowMs(), g_heldUntil.load()));
    m_switchedOn = true;
}

HeldClock::~HeldClock()
{
    if (!m_switchedOn) return;
    // Has to be read before the switch below, while NowMs still gives the virtual time.
    g_heldUntil = NowMs();
    UseVirtualClock(false);
}

// A child's picture is cut out of its top-level window's surface, so it shows what is drawn there
// at the child's place. Other top-level windows lying over it do not appear. The desktop gives an
// empty buffer; CaptureScreen is the call for that.
PixelBuffer CaptureWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = user::FindLocked(hwnd);
    if (!w || IsDesktop(hwnd)) return {};
    Window* root = user::FindLocked(RootLocked(*w));
    if (!root) return {};
    // Makes sure that there is a surface to read before its pointer is used below.
    EnsureSurfaceLocked(*root);
    const RECT rr = WindowRectOnScreenLocked(*root);
    const RECT wr = WindowRectOnScreenLocked(*w);
    return FromSurface(root->surface, wr.left - rr.left, wr.top - rr.top, wr.right - wr.left, wr.bottom - wr.top);
}

// The shape is in window coordinates, and dx and dy move it to the screen picture. The rectangles
// join into one path, so the clip is their union; a shape without rectangles hides the whole
// window. A clip can only shrink, so the caller saves and restores the context around it.
static void ClipToShape(cairo_t* cr, const cairo_region_t* shape, int dx, int dy)
{
    for (int i = 0, n = cairo_region_num_rectangles(shape); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(shape, i, &r);
        cairo_rectangle(cr, r.x + dx, r.y + dy, r.width, r.height);
    }
    cairo_clip(cr);
}

PixelBuffer CaptureScreen()
{
    std::lock_guard<std::mutex> guard(State().mutex);
    // The virtual screen need not start at 0, so window positions are taken relative to its
    // corner: with a left edge of -1920, a window at 100 is drawn at 2020.
    const RECT vs = VirtualScreenLocked();
    const int width = vs.right - vs.left, height = vs.bottom - vs.top;
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(screen);
    const COLORREF desk = GetSysColor(COLOR_DESKTOP);
    cairo_set_source_rgb(cr, GetRValue(desk) / 255.0, GetGValue(desk) / 255.0, GetBValue(desk) / 255.0);
    cairo_paint(cr);
    const auto tops = TopLevelWindowsLocked();
    // Painted from the end of the list, so that the first window in it ends up on top.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = user::FindLocked(*it);
        if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
        EnsureSurfaceLocked(*w);
        cairo_surface_t* src = w->surface;
        // Set only when a copy was made, so the window's own surface is not destroyed at the end
        // of the loop.
        cairo_surface_t* keyed = nullptr;
        const bool layered = (w->exStyle & WS_EX_LAYERED) != 0;
        // The key is cut out of a copy and the window's alpha applies when that is painted, so a
        // window can have both.
        if (layered && (w->layeredFlags & LWA_COLORKEY)) src = keyed = KeyedCopy(w->surface, w->colorKey);
        cairo_save(cr);
        if (w->shape) ClipToShape(cr, w->shape, w->rcWindow.left - vs.left, w->rcWindow.top - vs.top);
        cairo_set_source_surface(cr, src, w->rcWindow.left - vs.left, w->rcWindow.top - vs.top);
        if (layered && (w->layeredFlags & LWA_ALPHA)) cairo_paint_with_alpha(cr, w->alpha / 255.0);
        else cairo_paint(cr);
        cairo_restore(cr);
        if (keyed) cairo_surface_destroy(keyed);
    }
    cairo_destroy(cr);
    PixelBuffer out = FromSurface(screen, 0, 0, width, height);
    cairo_surface_destroy(screen);
    return out;
}

bool CaptureWindowToPng(HWND hwnd, const std::string& path) { return WritePng(CaptureWindow(hwnd), path); }
bool CaptureScreenToPng(const std::string& path) { return WritePng(CaptureScreen(), path); }

HWND FindWindowByText(const wchar_t* text, const wchar_t* className, HWND under)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    // Without a starting window the search covers everything below the desktop. The starting
    // window itself is never the answer.
    Window* root = user::FindLocked(under ? under : State().desktop);
    if (!root) return HWND();
    return FindLocked(*root, text, className ? std::wstring(className) : std::wstring());
}

std::string DumpTree(HWND rootHandle)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* root = user::FindLocked(rootHandle ? rootHandle : State().desktop);
    if (!root) return {};
    std::ostringstream out;
    DumpLocked(*root, 0, out);
    return out.str();
}

int AddMessageSpy(std::function<void(const SpyRecord&)> spy)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Ids only count up, so the id of a removed spy is not given to a later one.
    const int id = s.nextSpy++;
    s.spies.emplace(id, std::move(spy));
    // The count is kept beside the map and has to be set under the same lock at each change.
    s.spyCount = static_cast<int>(s.spies.size());
    return id;
}

void RemoveMessageSpy(int id)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.spies.erase(id);
    s.spyCount = static_cast<int>(s.spies.size());
}

// The records have a lock of their own, apart from the state's, so reading them does not hold up
// the window code.
struct MessageRecorder::Impl {
    std::mutex lock;
    std::vector<SpyRecord> records;
    int spy { 0 };
};

MessageRecorder::MessageRecorder() : m_impl(new Impl)
{
    Impl* impl = m_impl;
    // The spy holds a bare pointer to the Impl, which stays valid because the destructor removes
    // the spy first.
    impl->spy = AddMessageSpy([impl](const SpyRecord& r) {
        std::lock_guard<std::mutex> guard(impl->lock);
        impl->records.push_back(r);
    });
}

MessageRecorder::~MessageRecorder()
{
    // Must come before the delete, or a message in between would be recorded into freed memory.
    RemoveMessageSpy(m_impl->spy);
    delete m_impl;
}

std::vector<SpyRecord> MessageRecorder::Records() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // Returns a copy, so the caller can go through it while further messages are recorded.
    return m_impl->records;
}

// Keeps the order and the repeats of the recording. An empty list of windows matches nothing,
// while an empty ignore list leaves nothing out.
std::vector<UINT> MessageRecorder::MessagesFor(std::vector<HWND> windows, std::vector<UINT> ignore) const
{
    std::vector<UINT> out;
    for (auto& r : Records()) {
        if (std::find(windows.begin(), windows.end(), r.hwnd) == windows.end()) continue;
        if (std::find(ignore.begin(), ignore.end(), r.message) != ignore.end()) continue;
        out.push_back(r.message);
    }
    return out;
}

// Drops what was recorded so far; the spy stays, so recording goes on.
void MessageRecorder::Clear()
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->records.clear();
}

std::string MessageName(UINT message)
{
    static const std::pair<UINT, const char*> kNames[] = {
        { WM_CREATE, "WM_CREATE" }, { WM_DESTROY, "WM_DESTROY" }, { WM_MOVE, "WM_MOVE" }, { WM_SIZE, "WM_SIZE" },
        { WM_ACTIVATE, "WM_ACTIVATE" }, { WM_SETFOCUS, "WM_SETFOCUS" }, { WM_KILLFOCUS, "WM_KILLFOCUS" },
        { WM_ENABLE, "WM_ENABLE" }, { WM_SETTEXT, "WM_SETTEXT" }, { WM_GETTEXT, "WM_GETTEXT" }, { WM_PAINT, "WM_PAINT" },
        { WM_CLOSE, "WM_CLOSE" }, { WM_QUIT, "WM_QUIT" }, { WM_ERASEBKGND, "WM_ERASEBKGND" },
        { WM_SHOWWINDOW, "WM_SHOWWINDOW" }, { WM_ACTIVATEAPP, "WM_ACTIVATEAPP" }, { WM_SETCURSOR, "WM_SETCURSOR" },
        { WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE" }, { WM_GETMINMAXINFO, "WM_GETMINMAXINFO" },
        { WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING" }, { WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED" },
        { WM_STYLECHANGING, "WM_STYLECHANGING" }, { WM_STYLECHANGED, "WM_STYLECHANGED" },
        { WM_NCCREATE, "WM_NCCREATE" }, { WM_NCDESTROY, "WM_NCDESTROY" }, { WM_NCCALCSIZE, "WM_NCCALCSIZE" },
        { WM_NCHITTEST, "WM_NCHITTEST" }, { WM_NCPAINT, "WM_NCPAINT" }, { WM_NCACTIVATE, "WM_NCACTIVATE" },
        { WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE" }, { WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN" }, { WM_KEYDOWN, "WM_KEYDOWN" },
        { WM_KEYUP, "WM_KEYUP" }, { WM_CHAR, "WM_CHAR" }, { WM_SYSKEYDOWN, "WM_SYSKEYDOWN" },
        { WM_SYSKEYUP, "WM_SYSKEYUP" }, { WM_SYSCHAR, "WM_SYSCHAR" }, { WM_SYSCOMMAND, "WM_SYSCOMMAND" },
        { WM_TIMER, "WM_TIMER" }, { WM_MOUSEMOVE, "WM_MOUSEMOVE" }, { WM_LBUTTONDOWN, "WM_LBUTTONDOWN" },
        { WM_LBUTTONUP, "WM_LBUTTONUP" }, { WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK" }, { WM_RBUTTONDOWN, "WM_RBUTTONDOWN" },
        { WM_RBUTTONUP, "WM_RBUTTONUP" }, { WM_MOUSEWHEEL, "WM_MOUSEWHEEL" }, { WM_PARENTNOTIFY, "WM_PARENTNOTIFY" },
        { WM_CAPTURECHANGED, "WM_CAPTURECHANGED" }, { WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE" },
        { WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE" }, { WM_MOUSEHOVER, "WM_MOUSEHOVER" }, { WM_MOUSELEAVE, "WM_MOUSELEAVE" },
        { WM_CONTEXTMENU, "WM_CONTEXTMENU" }, { WM_MOVING, "WM_MOVING" }, { WM_SIZING, "WM_SIZING" },
    };
    for (auto& [id, name] : kNames)
        if (id == message) return name;
    // A message not in the table is shown as a hexadecimal number of at least four digits: 0x0400
    // for WM_USER. Sixteen characters hold the longest result, eight digits with the prefix and
    // the closing zero.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", message);
    return buf;
}

}  // namespace platform::headless
