// The tool-tip control: a top-most pop-up that shows the text of the tool under a resting
// mouse. Mouse messages come relayed (TTM_RELAYEVENT) or, for TTF_SUBCLASS tools, through a
// thread mouse hook that relays them on the tool's behalf.
#include <algorithm>
#include <vector>

#include "common_controls_internal.h"
#include "platform/sync.h"

namespace platform::controls {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr int kPadding = 3;
constexpr int kCursorDrop = 20;  // the tip opens below the pointer's hot spot

// One registered tool, identified by `hwnd` and `id` together. With TTF_IDISHWND, `id` is itself
// the handle of the window the tool covers, and `hwnd` is the window that gets the notifications.
struct Tool {
    UINT flags { 0 };
    HWND hwnd;
    UINT_PTR id { 0 };
    RECT rect;
    std::wstring text;
    bool callback { false };
    LPARAM lParam { 0 };
};

// State of one tip window. `current` changes when the mouse enters or leaves a tool, whether or
// not a tip appears, and `shown` tells whether one is up.
struct ToolTip {
    std::vector<Tool> tools;
    bool active { true };
    int current { -1 };      // the tool under the mouse
    bool shown { false };
    bool clicked { false };  // a click hid the tip: it stays hidden until the mouse leaves the tool
    int initial { -1 };      // -1: the automatic delays
    int autoPop { -1 };
    int reshow { -1 };
    int maxWidth { -1 };
    COLORREF back { CLR_DEFAULT };
    COLORREF textColor { CLR_DEFAULT };
    HFONT font;
    // The text being displayed, fetched once in Show, so that painting needs no notification to
    // the tool's window.
    std::wstring showing;
    HHOOK hook;
};

// A tool's window may destroy the tip from inside a notification.
SharedStateTable<ToolTip> g_tips;

// With a double-click time of 500 ms and nothing set, the delays are 500 ms to show, 5000 to pop
// and 100 to reshow. The other two follow a changed initial delay unless they have values of their
// own.
int Initial(const ToolTip& t) { return t.initial >= 0 ? t.initial : static_cast<int>(GetDoubleClickTime()); }
int AutoPop(const ToolTip& t) { return t.autoPop >= 0 ? t.autoPop : Initial(t) * 10; }
int Reshow(const ToolTip& t) { return t.reshow >= 0 ? t.reshow : Initial(t) / 5; }

bool Same(const Tool& tool, HWND hwnd, UINT_PTR id) { return tool.hwnd == hwnd && tool.id == id; }

int FindTool(const ToolTip& t, const TTTOOLINFOW* info)
{
    if (!info) return -1;
    for (size_t i = 0; i < t.tools.size(); ++i)
        if (Same(t.tools[i], info->hwnd, info->uId)) return static_cast<int>(i);
    return -1;
}

// The window the mouse must be over for this tool, as opposed to `tool.hwnd`, which receives
// notifications.
HWND ToolWindow(const Tool& tool) { return (tool.flags & TTF_IDISHWND) ? HwndFrom(tool.id) : tool.hwnd; }

// The tool under a point of `hwnd`'s client area; tools of destroyed windows never match.
int ToolAt(const ToolTip& t, HWND hwnd, POINT pt)
{
    // The first match in list order wins where tool rectangles overlap.
    for (size_t i = 0; i < t.tools.size(); ++i) {
        const Tool& tool = t.tools[i];
        if (!IsWindow(ToolWindow(tool))) continue;
        // Such a tool covers its whole window, so the point and `rect` don't matter.
        if (tool.flags & TTF_IDISHWND) {
            if (ToolWindow(tool) == hwnd) return static_cast<int>(i);
        } else if (tool.hwnd == hwnd && PtInRect(&tool.rect, pt)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the stored text, or asks the tool's window for it with TTN_GETDISPINFOW. That runs
// program code, which may change the list of tools.
std::wstring TextOf(HWND tip, const Tool& tool)
{
    if (!tool.callback) return tool.text;
    NMTTDISPINFOW info;
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_GETDISPINFOW;
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    // Only a real pointer is used from the answer; a null, the callback marker or a resource id
    // falls back to the `szText` buffer.
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW && reinterpret_cast<std::uintptr_t>(info.lpszText) >= 0x10000)
        return info.lpszText;
    // The handler may have filled the buffer completely, so the last character is forced to null
    // before it is read as a string.
    info.szText[std::size(info.szText) - 1] = L'\0';
    return info.szText;
}

void Notify(HWND tip, const Tool& tool, UINT code)
{
    NMHDR hdr;
    hdr.hwndFrom = tip;
    hdr.idFrom = tool.id;
    hdr.code = code;
    if (IsWindow(tool.hwnd)) SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&hdr));
}

UINT TextFormat(HWND hwnd, const ToolTip& t)
{
    UINT format = DT_LEFT | DT_TOP;
    if (StyleOf(hwnd) & TTS_NOPREFIX) format |= DT_NOPREFIX;
    if (t.maxWidth >= 0) format |= DT_WORDBREAK;
    return format;
}

// Gives the window size for a text. The padding must match the inset in Paint: 100 by 16 pixels of
// text gives 106 by 22, or 112 by 28 for a balloon.
SIZE Measure(HWND hwnd, const ToolTip& t, const std::wstring& text)
{
    HDC dc = GetDC(HWND());
    auto old = SelectObject(dc, t.font ? t.font : DefaultControlFont());
    // Without a maximum width the rectangle is merely wide; DT_WORDBREAK is then not set, so lines
    // end only at the text's own breaks.
    RECT r { 0, 0, t.maxWidth >= 0 ? t.maxWidth : 10000, 0 };
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, TextFormat(hwnd, t) | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    const int extra = (StyleOf(hwnd) & TTS_BALLOON) ? 4 * kPadding : 2 * kPadding;
    return SIZE { r.right - r.left + extra, r.bottom - r.top + extra };
}

// Takes the tip down and cancels a pending one. TTN_POP goes to the tool in `current`, so callers
// must hide before they change `current` or erase that tool.
void Hide(HWND hwnd, ToolTip& t)
{
    // Timers are stopped before the `shown` test, since a tip still waiting for its delay isn't
    // shown yet but must not appear afterwards.
    KillTimer(hwnd, kShowTimer);
    KillTimer(hwnd, kPopTimer);
    if (!t.shown) return;
    // Cleared before the notification, so a nested Hide from the handler returns early and TTN_POP
    // is not sent twice.
    t.shown = false;
    ShowWindow(hwnd, SW_HIDE);
    if (t.current >= 0 && t.current < static_cast<int>(t.tools.size())) Notify(hwnd, t.tools[static_cast<size_t>(t.current)], TTN_POP);
}

// Opens the tip for the current tool, or refreshes one already open: text, size and position are
// all worked out again, at the present mouse position.
void Show(HWND hwnd, ToolTip& t)
{
    // Windows timers repeat until killed, and this one should fire once.
    KillTimer(hwnd, kShowTimer);
    if (!t.active || t.current < 0 || t.current >= static_cast<int>(t.tools.size())) return;
    // A copy, because asking for the text may let the program change the vector of tools.
    const Tool tool = t.tools[static_cast<size_t>(t.current)];
    if (!IsWindow(ToolWindow(tool))) return;
    t.showing = TextOf(hwnd, tool);
    if (t.showing.empty()) return;  // no text, no tip
    const SIZE size = Measure(hwnd, t, t.showing);
    POINT at;
    GetCursorPos(&at);
    at.y += kCursorDrop;
    MONITORINFO mi;
    GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &mi);
    // Keeps the tip inside the monitor's work area. With a right edge of 1920 and a width of 200,
    // x = 1800 becomes 1720. The outer max puts the left and top edges first if the tip is larger
    // than the area.
    at.x = std::max(mi.rcWork.left, std::min(at.x, mi.rcWork.right - size.cx));
    at.y = std::max(mi.rcWork.top, std::min(at.y, mi.rcWork.bottom - size.cy));
    t.shown = true;
    Notify(hwnd, tool, TTN_SHOW);
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Setting a timer with the same id replaces it, so a refresh starts the display time over.
    SetTimer(hwnd, kPopTimer, static_cast<UINT>(AutoPop(t)), nullptr);
}

// A tool shows only while its top-level window is active, unless TTS_ALWAYSTIP.
bool MayShow(HWND hwnd, const Tool& tool)
{
    if (StyleOf(hwnd) & TTS_ALWAYSTIP) return true;
    // GetActiveWindow sees only the calling thread's windows, so a tool whose top-level window
    // belongs to another thread doesn't match.
    return GetAncestor(ToolWindow(tool), GA_ROOT) == GetActiveWindow();
}

// Drives the tip from mouse messages: a button hides it, and a move to another tool hides the old
// tip and starts the delay for the new one.
void Relay(HWND hwnd, ToolTip& t, const MSG& msg)
{
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // `current` is left as it is, so further moves over the same tool end at the equality test
        // below and start no timer. Only leaving the tool makes a new tip possible.
        Hide(hwnd, t);
        t.clicked = true;
        return;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: break;
    default: return;
    }
    POINT pt { GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam) };
    // Non-client mouse messages carry screen coordinates, client ones are already relative to the
    // window.
    if (msg.message == WM_NCMOUSEMOVE) ScreenToClient(msg.hwnd, &pt);
    const int tool = ToolAt(t, msg.hwnd, pt);
    // Moves within one tool don't restart the delay, which therefore runs from the moment the
    // mouse entered it.
    if (tool == t.current) return;
    // Has to be read before Hide, which clears the flag.
    const bool wasShown = t.shown;
    Hide(hwnd, t);
    t.current = tool;
    t.clicked = false;
    // `current` is already updated here even if no tip may show, so activating the control later
    // has no effect until the mouse enters another tool.
    if (tool < 0 || !t.active || !MayShow(hwnd, t.tools[static_cast<size_t>(tool)])) return;
    // Moving from one shown tip to the next tool waits only the reshow delay.
    SetTimer(hwnd, kShowTimer, static_cast<UINT>(std::max(1, wasShown ? Reshow(t) : Initial(t))), nullptr);
}

// Tools with TTF_SUBCLASS get their mouse messages relayed without the caller's help.
thread_local std::vector<HWND> t_subclassTips;

// Rebuilds a message from the hook data and relays it to the thread's registered tips. It only
// watches: the event is always passed on to the next hook.
LRESULT SubclassHook(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION && lp) {
        const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lp);
        MSG msg {};
        msg.hwnd = mouse->hwnd;
        msg.message = static_cast<UINT>(wp);
        POINT pt = mouse->pt;
        // Hook positions are in screen coordinates. Client messages are converted as their
        // `lParam` requires; non-client ones stay as they are, because Relay converts those
        // itself.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ScreenToClient(mouse->hwnd, &pt);
        // Each coordinate is cut to 16 bits and sign-extended again when read: -5 is stored as
        // 0xFFFB and comes back as -5.
        msg.lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
        msg.pt = mouse->pt;
        // Iterates over a copy, as a notification sent from Relay may add or remove tips. Each tip
        // is looked up just before use because an earlier one's handler may have destroyed it.
        for (HWND tip : std::vector<HWND>(t_subclassTips))
            if (const auto t = g_tips.Find(tip)) Relay(tip, *t, msg);
    }
    return CallNextHookEx(HHOOK(), code, wp, lp);
}

// Brings the hook in line with the list: set when the first TTF_SUBCLASS tool appears, removed
// when the last goes. It has to run after each change to the tools or their flags. The hook covers
// the calling thread only, as does the thread-local list.
void WatchSubclassTools(HWND hwnd, ToolTip& t)
{
    const bool wants = std::any_of(t.tools.begin(), t.tools.end(), [](const Tool& tool) { return tool.flags & TTF_SUBCLASS; });
    if (wants && !t.hook) {
        t.hook = SetWindowsHookExW(WH_MOUSE, SubclassHook, HINSTANCE(), GetCurrentThreadId());
        t_subclassTips.push_back(hwnd);
    } else if (!wants && t.hook) {
        UnhookWindowsHookEx(t.hook);
        t.hook = HHOOK();
        std::erase(t_subclassTips, hwnd);
    }
}

void Paint(HWND hwnd, ToolTip& t)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    const COLORREF back = t.back == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : t.back;
    HBRUSH fill = CreateSolidBrush(back);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    if (StyleOf(hwnd) & TTS_BALLOON) {
        FillRect(dc, &r, SysBrush(COLOR_WINDOW));
        // The right and bottom edges of a region are exclusive, hence the extra pixel so that the
        // frame reaches the window's edge.
        HRGN round = CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, 10, 10);
        FillRgn(dc, round, fill);
        FrameRgn(dc, round, frame, 1, 1);
        DeleteObject(round);
    } else {
        FillRect(dc, &r, fill);
        FrameRect(dc, &r, frame);
    }
    DeleteObject(fill);
    DeleteObject(frame);
    auto old = SelectObject(dc, t.font ? t.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, t.textColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : t.textColor);
    // Half of what Measure adds in each direction, so the text gets just the rectangle it was
    // measured for.
    const int pad = (StyleOf(hwnd) & TTS_BALLOON) ? 2 * kPadding : kPadding;
    InflateRect(&r, -pad, -pad);
    DrawTextW(dc, t.showing.c_str(), static_cast<int>(t.showing.size()), &r, TextFormat(hwnd, t));
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// A tool's own text: none for a callback or a resource id (below 0x10000).
std::wstring StoredText(LPCWSTR text)
{
    const bool readable = text && text != LPSTR_TEXTCALLBACKW && reinterpret_cast<std::uintptr_t>(text) >= 0x10000;
    return readable ? text : L"";
}

void Store(Tool& tool, const TTTOOLINFOW& info)
{
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    tool.lParam = info.lParam;
    tool.callback = info.lpszText == LPSTR_TEXTCALLBACKW;
    tool.text = StoredText(info.lpszText);
}

// Copies everything but the text back to the caller; `cbSize` and `lpszText` stay as they were.
// TTM_GETTEXTW delivers the text.
void Load(const Tool& tool, TTTOOLINFOW& info)
{
    info.uFlags = tool.flags;
    info.hwnd = tool.hwnd;
    info.uId = tool.id;
    info.rect = tool.rect;
    info.lParam = tool.lParam;
}

bool Valid(const TTTOOLINFOW* info) { return info && info->cbSize >= sizeof(UINT) * 2 + sizeof(HWND); }

LRESULT TooltipHandle(HWND hwnd, ToolTip& t, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* info = reinterpret_cast<TTTOOLINFOW*>(lp);
    switch (msg) {
    case WM_PAINT: Paint(hwnd, t); return 0;
    case WM_ERASEBKGND: return 1;
    // Lets the mouse through to a window of the same thread below, so a tip that opens under the
    // pointer doesn't take the mouse from its tool.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETFONT: t.font = HFONT(static_cast<std::uint32_t>(wp)); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(t.font.value);
    case WM_TIMER:
        if (wp == kShowTimer) Show(hwnd, t);
        else if (wp == kPopTimer) Hide(hwnd, t);
        return 0;
    case TTM_ADDTOOLW: {
        if (!Valid(info)) return FALSE;
        // The window that must exist is the one the tool covers: the id with TTF_IDISHWND,
        // otherwise `hwnd`.
        if (info->uFlags & TTF_IDISHWND ? !IsWindow(HwndFrom(info->uId)) : !IsWindow(info->hwnd)) return FALSE;
        Tool tool;
        Store(tool, *info);
        const int at = FindTool(t, info);
        // Adding a tool with a known window and id replaces it in place, which keeps the pair
        // unique and `current` valid.
        if (at >= 0) t.tools[static_cast<size_t>(at)] = tool;
        else t.tools.push_back(tool);
        WatchSubclassTools(hwnd, t);
        return TRUE;
    }
    case TTM_DELTOOLW: {
        const int at = FindTool(t, Valid(info) ? info : nullptr);
        if (at < 0) return 0;
        // Hiding comes before the erase so that TTN_POP still finds its tool. If an earlier tool
        // goes, `current` moves along: deleting 1 while 3 is current makes it 2.
        if (at == t.current) Hide(hwnd, t), t.current = -1;
        else if (at < t.current) --t.current;
        t.tools.erase(t.tools.begin() + at);
        WatchSubclassTools(hwnd, t);
        return 0;
    }
    case TTM_NEWTOOLRECTW: {
        const int at = FindTool(t, Valid(info) ? info : nullptr);
        if (at >= 0) t.tools[static_cast<size_t>(at)].rect = info->rect;
        return 0;
    }
    case TTM_GETTOOLINFOW: {
        const int at = FindTool(t, Valid(info) ? info : nullptr);
        if (at < 0) return FALSE;
        Load(t.tools[static_cast<size_t>(at)], *info);
        return TRUE;
    }
    case TTM_SETTOOLINFOW: {
        const int at = FindTool(t, Valid(info) ? info : nullptr);
        if (at >= 0) Store(t.tools[static_cast<size_t>(at)], *info);
        // The new flags may have gained or lost TTF_SUBCLASS.
        WatchSubclassTools(hwnd, t);
        return 0;
    }
    case TTM_UPDATETIPTEXTW: {
        const int at = FindTool(t, Valid(info) ? info : nullptr);
        if (at < 0) return 0;
        Tool& tool = t.tools[static_cast<size_t>(at)];
        tool.callback = info->lpszText == LPSTR_TEXTCALLBACKW;
        tool.text = StoredText(info->lpszText);
        // Show measures again, so the window fits the new text.
        if (t.shown && at == t.current) Show(hwnd, t);
        return 0;
    }
    case TTM_GETTEXTW: {
        const int at = FindTool(t, Valid(info) ? info : nullptr);
        if (at < 0 || !info->lpszText) return 0;
        const std::wstring text = TextOf(hwnd, t.tools[static_cast<size_t>(at)]);
        // `wp` counts characters including the null, and 0 is taken as 80. A value of 10 thus
        // copies at most 9 characters, and the result is the number copied without the null.
        const size_t room = wp ? static_cast<size_t>(wp) : 80;
        const size_t n = std::min(text.size(), room - 1);
        std::copy_n(text.data(), n, info->lpszText);
        info->lpszText[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(t.tools.size());
    case TTM_ACTIVATE:
        t.active = wp != 0;
        if (!t.active) Hide(hwnd, t);
        return 0;
    case TTM_RELAYEVENT:
        if (lp) Relay(hwnd, t, *reinterpret_cast<const MSG*>(lp));
        return 0;
    case TTM_SETDELAYTIME: {
        // The delay is a signed 16-bit value, so 0xFFFF reads as -1, which restores the default,
        // and the longest delay is 32767 ms.
        const int ms = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)));
        switch (wp) {
        // Clears the other two so that they derive from the initial delay again: 200 gives 200,
        // 2000 and 40 ms.
        case TTDT_AUTOMATIC: t.initial = ms < 0 ? -1 : ms, t.autoPop = t.reshow = -1; break;
        case TTDT_INITIAL: t.initial = ms < 0 ? -1 : ms; break;
        case TTDT_AUTOPOP: t.autoPop = ms < 0 ? -1 : ms; break;
        case TTDT_RESHOW: t.reshow = ms < 0 ? -1 : ms; break;
        default: break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        switch (wp) {
        case TTDT_AUTOPOP: return AutoPop(t);
        case TTDT_RESHOW: return Reshow(t);
        default: return Initial(t);
        }
    case TTM_SETMAXTIPWIDTH: {
        const int old = t.maxWidth;
        t.maxWidth = static_cast<int>(lp);
        return old;
    }
    case TTM_GETMAXTIPWIDTH: return t.maxWidth;
    case TTM_SETTIPBKCOLOR: t.back = static_cast<COLORREF>(wp); return 0;
    case TTM_SETTIPTEXTCOLOR: t.textColor = static_cast<COLORREF>(wp); return 0;
    case TTM_GETTIPBKCOLOR: return t.back == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : t.back;
    case TTM_GETTIPTEXTCOLOR: return t.textColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : t.textColor;
    case TTM_POP: Hide(hwnd, t); return 0;
    case TTM_UPDATE:
        if (t.shown) Show(hwnd, t);
        return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT ToolTipProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        // A tool-tip is always a top-most pop-up, whatever its creator asked for.
        const DWORD style = StyleOf(hwnd);
        // WS_CAPTION includes WS_BORDER, so no system frame remains and the client area is the
        // whole tip; Paint draws the frame itself.
        SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~(WS_CHILD | WS_CAPTION | WS_THICKFRAME)) | WS_POPUP));
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
    } else if (msg == WM_NCDESTROY) {
        // The hook handle is kept in the tip's state, so it is released here before the message
        // goes on to the dispatcher. Otherwise the hook would outlive the window and its handle
        // would stay in the thread's list.
        if (const auto t = g_tips.Find(hwnd); t && t->hook) {
            UnhookWindowsHookEx(t->hook);
            std::erase(t_subclassTips, hwnd);
        }
    }
    return DispatchToState(g_tips, hwnd, msg, wp, lp, TooltipHandle);
}

}  // namespace platform::controls
