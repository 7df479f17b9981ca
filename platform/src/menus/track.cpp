// Pop-up menus: "#32768" windows painted through the drawing layer and tracked in their own
// loop, with cascading sub-menus, mnemonics and owner-drawn items.
#include <algorithm>
#include <cwctype>
#include <deque>
#include <memory>
#include <mutex>

#include "menu_links.h"
#include "menu_state.h"
#include "platform/wingdi.h"

using namespace platform::menus;

namespace {

// Pixel measures shared by Layout and Paint, so what is measured also fits when drawn: kTextLeft
// is the check mark column, and kTextRightPad leaves room for the sub-menu arrow.
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 24;
constexpr int kTextRightPad = 24;
constexpr int kAccelGap = 16;

// One open pop-up: the menu, its items as they were when it opened, and its window.
struct Level {
    HMENU menu;
    std::vector<MenuItem> items;
    // One rectangle per item, separators included, so the same index serves items, rects and hot.
    std::vector<RECT> rects;  // client coordinates
    HWND window;
    // Index into items and rects, or -1 while nothing is highlighted; test it before indexing.
    int hot { -1 };
};

// State of one tracking. It lives on Track's stack and is reached through Current(). levels runs
// from the root pop-up at the front to the innermost cascade at the back; the levels are held by
// pointer, so a Level& stays valid when the vector grows.
struct Tracking {
    HWND owner;
    UINT flags { 0 };
    bool system { false };
    HFONT font;
    std::vector<std::unique_ptr<Level>> levels;
    bool ended { false };  // EndMenu
    // Left empty when the caller gives no rectangle, and OpenWindow then skips the overlap test.
    RECT exclude {};       // what the pop-up must not cover
    bool scripted { false };
    UINT scriptedChoice { 0 };
};

// The scripted choices of headless tests, and what the tracked menus showed.
struct MenuScript {
    // Guards both choices and shown, which outlive any single tracking and are shared by all
    // threads.
    std::mutex mutex;
    std::deque<UINT> choices;
    std::vector<platform::ShownMenu> shown;
};

MenuScript& Script()
{
    static MenuScript script;
    return script;
}

// Hands out the oldest scripted choice. On an empty queue it returns false and leaves choice
// untouched, and the menu then runs on real input. A scripted 0 is still a choice: it plays a
// dismissal.
bool TakeScriptedChoice(UINT& choice)
{
    MenuScript& script = Script();
    std::lock_guard guard(script.mutex);
    if (script.choices.empty()) return false;
    choice = script.choices.front();
    script.choices.pop_front();
    return true;
}

// A menu may hold itself among its sub-menus; the depth bounds the walk.
std::vector<platform::ShownMenuItem> DescribeItems(HMENU menu, int depth)
{
    std::vector<platform::ShownMenuItem> out;
    std::vector<MenuItem> items;
    // The root is depth 0, so depths 0 to 16 are described and anything deeper gets an empty list,
    // as does a menu whose items cannot be read.
    if (depth > 16 || !SnapshotItems(menu, items)) return out;
    for (const MenuItem& it : items) {
        platform::ShownMenuItem shown;
        shown.id = it.id;
        shown.type = it.type;
        shown.state = it.state;
        shown.text = it.text;
        if (it.subMenu) shown.children = DescribeItems(it.subMenu, depth + 1);
        out.push_back(std::move(shown));
    }
    return out;
}

void RecordShown(HMENU menu, UINT chosen)
{
    platform::ShownMenu shown;
    // The items are walked before the lock is taken. This happens after tracking, so the record
    // includes what the owner changed while the menu was open.
    shown.items = DescribeItems(menu, 0);
    shown.chosen = chosen;
    MenuScript& script = Script();
    std::lock_guard guard(script.mutex);
    script.shown.push_back(std::move(shown));
}

// The tracking running on this thread, or null. It is returned by reference so that Track can set
// and restore it; the window procedure and EndMenu find the tracking here, having no other path to
// it.
Tracking*& Current()
{
    static thread_local Tracking* t = nullptr;
    return t;
}

// The menu whose owner-drawn item is being measured or drawn. It is set just around the message to
// the owner, and the earlier value is put back afterwards so that a nested send does not lose it.
HMENU& MeasuringMenu()
{
    static thread_local HMENU menu;
    return menu;
}

bool Disabled(const MenuItem& it) { return (it.state & (MF_GRAYED | MF_DISABLED)) != 0; }
bool Separator(const MenuItem& it) { return (it.type & MFT_SEPARATOR) != 0; }
bool OwnerDrawn(const MenuItem& it) { return (it.type & MFT_OWNERDRAW) != 0; }
// Selectable and Opens never both hold: an item with a sub-menu can open but not be chosen, and a
// disabled item can do neither.
bool Selectable(const MenuItem& it) { return !Separator(it) && !Disabled(it) && !it.subMenu; }
bool Opens(const MenuItem& it) { return it.subMenu && !Disabled(it); }

// The text before the tab and the accelerator text after it.
std::pair<std::wstring, std::wstring> SplitText(const std::wstring& text)
{
    auto tab = text.find(L'\t');
    if (tab == std::wstring::npos) return { text, L"" };
    return { text.substr(0, tab), text.substr(tab + 1) };
}

// The character after a single '&', lower-cased; 0 when there is none.
wchar_t Mnemonic(const MenuItem& it)
{
    if (Separator(it) || OwnerDrawn(it)) return 0;
    const std::wstring& s = it.text;
    // Stops one short of the end, so a trailing '&' has no character to mark and is ignored.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != L'&') continue;
        if (s[i + 1] == L'&') {
            // Skips the second half of "&&", a literal ampersand. In "A&&B&C" the pair is passed
            // over and the result is 'c'.
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towlower(s[i + 1]));
    }
    return 0;
}

// Measures without drawing, in whatever font is selected into dc, so the caller must select the
// menu font first.
int TextWidth(HDC dc, const std::wstring& text)
{
    if (text.empty()) return 0;
    RECT r { 0, 0, 0, 0 };
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
}

// Fills level.rects from level.items and returns the whole window size, asking the owner about
// owner-drawn items. Text and accelerator widths are maximised separately because they form two
// columns.
void Layout(Tracking& t, Level& level, SIZE& size)
{
    HDC dc = GetDC(HWND());
    auto old = SelectObject(dc, t.font);
    int width = 100;
    int textWidth = 0;
    int accelWidth = 0;
    std::vector<int> heights;
    for (const auto& it : level.items) {
        int h = Separator(it) ? kSeparatorHeight : kItemHeight;
        if (OwnerDrawn(it)) {
            MEASUREITEMSTRUCT mis;
            mis.CtlType = ODT_MENU;
            // An item with a sub-menu is identified to the owner by the sub-menu's handle value
            // instead of its id; DrawOwnerItem does the same.
            mis.itemID = it.subMenu ? it.subMenu.value : it.id;
            // Preset, so an owner that leaves the height alone gets a normal row.
            mis.itemHeight = kItemHeight;
            mis.itemData = it.data;
            HMENU outer = MeasuringMenu();
            MeasuringMenu() = level.menu;
            SendMessageW(t.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            MeasuringMenu() = outer;
            // An answer of 0 becomes 1, which keeps the item's rectangle from being empty.
            h = std::max<int>(1, static_cast<int>(mis.itemHeight));
            width = std::max<int>(width, kTextLeft + static_cast<int>(mis.itemWidth));
        } else if (!Separator(it)) {
            auto [text, accel] = SplitText(it.text);
            textWidth = std::max(textWidth, TextWidth(dc, text));
            accelWidth = std::max(accelWidth, TextWidth(dc, accel));
        }
        heights.push_back(h);
    }
    // With a widest text of 60 and a widest accelerator of 40 this gives 24 + 60 + (16 + 40) + 24
    // = 164. Without accelerators the gap is dropped too, giving 108. The result is never below
    // the starting 100.
    width = std::max(width, kTextLeft + textWidth + (accelWidth ? kAccelGap + accelWidth : 0) + kTextRightPad);
    // Two pixels are kept free on each side for the frame. An item, a separator and an item span
    // 2-22, 22-30 and 30-50, and the window is 52 high.
    int y = 2;
    level.rects.clear();
    for (int h : heights) {
        level.rects.push_back({ 2, y, width - 2, y + h });
        y += h;
    }
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    size = { width, y + 2 };
}

// Null when this thread tracks nothing or the window is not on the list yet, as during its own
// creation.
Level* LevelOf(HWND window)
{
    Tracking* t = Current();
    if (!t) return nullptr;
    for (auto& l : t->levels)
        if (l->window == window) return l.get();
    return nullptr;
}

void DrawOwnerItem(Tracking& t, Level& level, HDC dc, size_t i)
{
    const MenuItem& it = level.items[i];
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = it.subMenu ? it.subMenu.value : it.id;
    dis.itemAction = ODA_DRAWENTIRE;
    if (static_cast<int>(i) == level.hot) dis.itemState |= ODS_SELECTED;
    if (it.state & MF_GRAYED) dis.itemState |= ODS_GRAYED;
    if (it.state & MF_DISABLED) dis.itemState |= ODS_DISABLED;
    if (it.state & MF_CHECKED) dis.itemState |= ODS_CHECKED;
    // For menus this field carries the menu handle, not a window.
    dis.hwndItem = HWND(level.menu.value);
    dis.hDC = dc;
    dis.rcItem = level.rects[i];
    dis.itemData = it.data;
    HMENU outer = MeasuringMenu();
    MeasuringMenu() = level.menu;
    // The owner may select objects or change colours in dc; restoring it lets the following items
    // paint with the menu's own font and settings.
    int saved = SaveDC(dc);
    SendMessageW(t.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
    MeasuringMenu() = outer;
}

void Paint(HWND hwnd, Tracking& t, Level& level)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(dc, &rc, back);
    DeleteObject(back);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &rc, frame);
    DeleteObject(frame);
    auto old = SelectObject(dc, t.font);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < level.items.size(); ++i) {
        const MenuItem& it = level.items[i];
        RECT r = level.rects[i];
        if (OwnerDrawn(it)) {
            DrawOwnerItem(t, level, dc, i);
            continue;
        }
        if (Separator(it)) {
            HBRUSH line = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
            // A line one pixel high in the middle of the row: a separator spanning 22 to 30 is
            // drawn from 26 to 27.
            RECT l { r.left + 4, (r.top + r.bottom) / 2, r.right - 4, (r.top + r.bottom) / 2 + 1 };
            FillRect(dc, &l, line);
            DeleteObject(line);
            continue;
        }
        bool hot = static_cast<int>(i) == level.hot;
        if (hot) {
            HBRUSH hi = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
            FillRect(dc, &r, hi);
            DeleteObject(hi);
        }
        // Disabled is tested before hot, so a highlighted disabled item keeps its grey text.
        int colour = Disabled(it) ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
        SetTextColor(dc, GetSysColor(colour));
        if (it.state & MF_CHECKED) {
            RECT mark { r.left, r.top, r.left + kTextLeft, r.bottom };
            const wchar_t* glyph = (it.type & MFT_RADIOCHECK) ? L"●" : L"✓";
            DrawTextW(dc, glyph, 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        auto [text, accel] = SplitText(it.text);
        RECT textRect { r.left + kTextLeft, r.top, r.right, r.bottom };
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_VCENTER | DT_SINGLELINE);
        if (!accel.empty()) {
            // Ends kTextRightPad short of the edge, which keeps the accelerator clear of the
            // 16-pixel arrow column.
            RECT accelRect { r.left + kTextLeft, r.top, r.right - kTextRightPad, r.bottom };
            DrawTextW(dc, accel.c_str(), static_cast<int>(accel.size()), &accelRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        if (it.subMenu) {
            RECT arrow { r.right - 16, r.top, r.right, r.bottom };
            DrawTextW(dc, L"›", 1, &arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    // The font belongs to the tracking and outlives this paint, so it is taken out of dc before
    // EndPaint.
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        if (Level* level = LevelOf(hwnd)) {
            // Current() cannot be null here, since LevelOf finds a level only through it.
            Paint(hwnd, *Current(), *level);
            return 0;
        }
    }
    // A click on the pop-up must not take activation away from the owner's window.
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void EnsureMenuClass()
{
    static std::once_flag once;
    // The class is registered once per process, even if several threads open their first menu
    // together.
    std::call_once(once, [] {
        WNDCLASSEXW wc;
        wc.style = CS_SAVEBITS | CS_DROPSHADOW | CS_GLOBALCLASS;
        wc.lpfnWndProc = MenuWindowProc;
        wc.lpszClassName = WC_MENU_POPUP;
        platform::RegisterSystemClass(wc);
    });
}

// Returns separators and disabled items as well, so callers must still test Selectable or Opens.
// The frame gives -1.
int ItemAt(const Level& level, POINT client)
{
    for (size_t i = 0; i < level.rects.size(); ++i)
        if (PtInRect(&level.rects[i], client)) return static_cast<int>(i);
    return -1;
}

void NotifySelect(Tracking& t, Level& level)
{
    if (level.hot < 0) return;
    const MenuItem& it = level.items[level.hot];
    UINT flags = it.type | it.state | (it.subMenu ? MF_POPUP : 0) | (t.system ? MF_SYSMENU : 0);
    // WM_MENUSELECT names a sub-menu item by its position and any other item by its id.
    WORD item = it.subMenu ? static_cast<WORD>(level.hot) : static_cast<WORD>(it.id);
    SendMessageW(t.owner, WM_MENUSELECT, MAKEWPARAM(item, static_cast<WORD>(flags)),
                 static_cast<LPARAM>(level.menu.value));
}

void SetHot(Tracking& t, Level& level, int hot)
{
    // Mouse moves within one item end here, without a repaint or another WM_MENUSELECT.
    if (hot == level.hot) return;
    level.hot = hot;
    InvalidateRect(level.window, nullptr, TRUE);
    NotifySelect(t, level);
}

int Step(const Level& level, int from, int step)
{
    int n = static_cast<int>(level.items.size());
    if (n == 0) return -1;
    // With nothing highlighted, going down starts before the first item and going up starts after
    // the last.
    if (from < 0) from = step > 0 ? -1 : n;
    for (int k = 1; k <= n; ++k) {
        // The added n corrects the negative remainder of C++: with 4 items, going up from 0 gives
        // (-1 + 4) % 4 = 3. Separators are passed over, but disabled items are not. A menu of
        // nothing but separators ends at -1.
        int i = ((from + step * k) % n + n) % n;
        if (!Separator(level.items[i])) return i;
    }
    return -1;
}

// Lays out (unless done) and creates the window of a level; (x, y) is its wished top-left, and
// `avoid` the parent item's screen rectangle that a cascading pop-up opens beside.
bool OpenWindow(Tracking& t, Level& level, int x, int y, const RECT* avoid, const SIZE* laidOut = nullptr)
{
    SIZE size {};
    // Track has already laid out the root to align it; reusing that size avoids sending
    // WM_MEASUREITEM twice for each owner-drawn item.
    if (laidOut) size = *laidOut;
    else Layout(t, level, size);
    MONITORINFO mi;
    POINT at { x, y };
    if (GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &mi)) {
        const RECT& screen = mi.rcMonitor;
        if (avoid) {
            // A cascade that would run off the right edge opens to the left of its parent.
            if (x + size.cx > screen.right) x = avoid->left - size.cx;
        } else {
            // A pop-up that does not fit flips to the other side of its point.
            if (x + size.cx > screen.right && x - size.cx >= screen.left) x -= size.cx;
            // On a screen 1080 high, a menu 52 high wished at 1060 would end at 1112, so it moves
            // up to 1008.
            if (y + size.cy > screen.bottom && y - size.cy >= screen.top) y -= size.cy;
            RECT exclude = t.exclude;
            RECT menu { x, y, x + size.cx, y + size.cy };
            RECT overlap;
            if (!IsRectEmpty(&exclude) && IntersectRect(&overlap, &menu, &exclude)) {
                // TPM_VERTICAL moves the menu below the excluded rectangle, or above it if there
                // is no room. Otherwise it goes to the right, or else to the left.
                if (t.flags & TPM_VERTICAL) {
                    y = exclude.bottom;
                    if (y + size.cy > screen.bottom) y = exclude.top - size.cy;
                } else {
                    x = exclude.right;
                    if (x + size.cx > screen.right) x = exclude.left - size.cx;
                }
            }
        }
        // A last clamp onto the monitor. The left and top limits are applied last, so a menu
        // larger than the screen keeps its top-left corner visible.
        x = std::max<int>(mi.rcMonitor.left, std::min<int>(x, mi.rcMonitor.right - size.cx));
        y = std::max<int>(mi.rcMonitor.top, std::min<int>(y, mi.rcMonitor.bottom - size.cy));
    }
    level.window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_MENU_POPUP, L"", WS_POPUP,
                                   x, y, size.cx, size.cy, t.owner, HMENU(), HINSTANCE(), nullptr);
    return static_cast<bool>(level.window);
}

// Shown once its level is on the tracking's list, where its painting finds its items.
void ShowLevel(Level& level)
{
    // Shown without activation, so the owner keeps it; UpdateWindow then paints at once instead of
    // waiting for the loop to fetch a WM_PAINT.
    ShowWindow(level.window, SW_SHOWNA);
    UpdateWindow(level.window);
}

void CloseLevelsAbove(Tracking& t, size_t keep)
{
    // Closes from the innermost level outwards until keep levels remain: 1 leaves the root alone,
    // 0 closes everything. The Level is freed after the owner's message, which still needs its
    // menu handle.
    while (t.levels.size() > keep) {
        Level& level = *t.levels.back();
        if (level.window && IsWindow(level.window)) DestroyWindow(level.window);
        if (!(t.flags & TPM_NONOTIFY))
            SendMessageW(t.owner, WM_UNINITMENUPOPUP, static_cast<WPARAM>(level.menu.value),
                         MAKELPARAM(0, t.system ? MF_SYSMENU : 0));
        t.levels.pop_back();
    }
}

// Opens the sub-menu of the hot item of level `index`; `selectFirst` highlights its first item.
void OpenSubMenu(Tracking& t, size_t index, bool selectFirst)
{
    Level& parent = *t.levels[index];
    if (parent.hot < 0 || !Opens(parent.items[parent.hot])) return;
    HMENU sub = parent.items[parent.hot].subMenu;
    // This sub-menu is already open. Leaving it alone stops each mouse move over the parent item
    // from closing and reopening it.
    if (t.levels.size() > index + 1 && t.levels[index + 1]->menu == sub) {
        if (selectFirst && t.levels[index + 1]->hot < 0) SetHot(t, *t.levels[index + 1], Step(*t.levels[index + 1], -1, 1));
        return;
    }
    CloseLevelsAbove(t, index + 1);
    // Sent before the items are read, so that the owner can fill or change the sub-menu first.
    SendMessageW(t.owner, WM_INITMENUPOPUP, static_cast<WPARAM>(sub.value),
                     MAKELPARAM(static_cast<WORD>(parent.hot), t.system ? 1 : 0));
    auto level = std::make_unique<Level>();
    level->menu = sub;
    if (!SnapshotItems(sub, level->items)) return;
    RECT item = parent.rects[parent.hot];
    // Treats the rectangle as two points and converts both from the parent's client area to the
    // screen.
    MapWindowPoints(parent.window, HWND(), reinterpret_cast<POINT*>(&item), 2);
    RECT parentWindow;
    GetWindowRect(parent.window, &parentWindow);
    // Overlaps the parent by two pixels. Starting two above the item cancels the top margin: for
    // an item at 122 the window starts at 120 and its first row at 122.
    if (!OpenWindow(t, *level, parentWindow.right - 2, item.top - 2, &parentWindow)) return;
    t.levels.push_back(std::move(level));
    ShowLevel(*t.levels.back());
    if (selectFirst) SetHot(t, *t.levels.back(), Step(*t.levels.back(), -1, 1));
}

// What a step of the loop decided.
struct Outcome {
    // While done is false the loop goes on and id is ignored; done with id 0 is a dismissal.
    bool done { false };
    UINT id { 0 };
};

Outcome Choose(const MenuItem& it) { return { true, it.id }; }

// The hot item of the innermost level chosen from the keyboard: an item ends the loop, a
// sub-menu opens.
Outcome Activate(Tracking& t)
{
    // Needs at least one open level, which RunLoop checks before each message.
    size_t index = t.levels.size() - 1;
    Level& level = *t.levels[index];
    if (level.hot < 0) return {};
    const MenuItem& it = level.items[level.hot];
    if (Selectable(it)) return Choose(it);
    if (Opens(it)) OpenSubMenu(t, index, true);
    return {};
}

Outcome OnChar(Tracking& t, wchar_t ch)
{
    Level& level = *t.levels.back();
    wchar_t key = static_cast<wchar_t>(std::towlower(ch));
    std::vector<int> matches;
    for (size_t i = 0; i < level.items.size(); ++i)
        if (Mnemonic(level.items[i]) == key) matches.push_back(static_cast<int>(i));
    // A letter that belongs to one item acts at once: it chooses the item or opens its sub-menu.
    // If the item is disabled, it is just highlighted.
    if (matches.size() == 1) {
        SetHot(t, level, matches[0]);
        return Activate(t);
    }
    if (matches.size() > 1) {
        // Several items share the letter: each press moves to the next of them.
        auto next = std::upper_bound(matches.begin(), matches.end(), level.hot);
        SetHot(t, level, next == matches.end() ? matches.front() : *next);
        return {};
    }
    // No item has the letter, so the owner decides: the high word of its answer is the action, the
    // low word an item position. A position past the end, or any other action, ends in the beep.
    LRESULT answer = SendMessageW(t.owner, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(ch), t.system ? MF_SYSMENU : MF_POPUP),
                                  static_cast<LPARAM>(level.menu.value));
    WORD how = HIWORD(static_cast<DWORD>(answer));
    int at = LOWORD(static_cast<DWORD>(answer));
    if (how == MNC_CLOSE) return { true, 0 };
    if ((how == MNC_EXECUTE || how == MNC_SELECT) && at < static_cast<int>(level.items.size())) {
        SetHot(t, level, at);
        if (how == MNC_EXECUTE) return Activate(t);
        return {};
    }
    MessageBeep(0);
    return {};
}

Outcome OnKey(Tracking& t, MSG& msg)
{
    Level& level = *t.levels.back();
    switch (static_cast<int>(msg.wParam)) {
    case VK_DOWN: SetHot(t, level, Step(level, level.hot, 1)); return {};
    case VK_UP: SetHot(t, level, Step(level, level.hot, -1)); return {};
    case VK_RIGHT:
        if (level.hot >= 0 && Opens(level.items[level.hot])) OpenSubMenu(t, t.levels.size() - 1, true);
        return {};
    case VK_LEFT:
        // At the root there is no cascade to close, so the key does nothing.
        if (t.levels.size() > 1) CloseLevelsAbove(t, t.levels.size() - 1);
        return {};
    case VK_ESCAPE:
        // Escape backs out one level at a time and dismisses the menu only from the root.
        if (t.levels.size() > 1) {
            CloseLevelsAbove(t, t.levels.size() - 1);
            return {};
        }
        return { true, 0 };
    case VK_MENU:
    case VK_F10: return { true, 0 };
    case VK_RETURN:
        if (level.hot < 0) return { true, 0 };
        return Activate(t);
    default:
        // Letters come back as characters for the mnemonics.
        TranslateMessage(&msg);
        return {};
    }
}

Outcome OnMouse(Tracking& t, const MSG& msg)
{
    // The innermost level under the point takes it.
    int levelIndex = -1;
    int item = -1;
    // Searched from the innermost level outwards, because a cascade overlaps its parent and lies
    // on top. msg.pt is in screen coordinates, so it suits every level whichever window received
    // the message.
    for (int i = static_cast<int>(t.levels.size()) - 1; i >= 0; --i) {
        RECT wr;
        GetWindowRect(t.levels[i]->window, &wr);
        if (!PtInRect(&wr, msg.pt)) continue;
        POINT client = msg.pt;
        ScreenToClient(t.levels[i]->window, &client);
        levelIndex = i;
        item = ItemAt(*t.levels[i], client);
        break;
    }
    bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN ||
                msg.message == WM_NCRBUTTONDOWN;
    // A press outside all levels dismisses the menu. A move or release there does nothing, so
    // letting go of the button that opened the menu does not close it.
    if (levelIndex < 0) return down ? Outcome { true, 0 } : Outcome {};
    Level& level = *t.levels[levelIndex];
    if (msg.message == WM_MOUSEMOVE) {
        if (item < 0) return {};
        // Moving onto an item of an outer level closes the cascades beyond it.
        SetHot(t, level, item);
        if (Opens(level.items[item])) OpenSubMenu(t, static_cast<size_t>(levelIndex), false);
        else CloseLevelsAbove(t, static_cast<size_t>(levelIndex) + 1);
        return {};
    }
    if (item < 0) return {};
    // A press highlights or opens; the choice is made on release. A release over a separator, a
    // disabled item or a sub-menu item leaves the menu open.
    if (down) {
        SetHot(t, level, item);
        if (Opens(level.items[item])) OpenSubMenu(t, static_cast<size_t>(levelIndex), false);
        return {};
    }
    if (Selectable(level.items[item])) return Choose(level.items[item]);
    return {};
}

// Runs the loop; returns the chosen id, or 0 when the menu is dismissed.
UINT RunLoop(Tracking& t)
{
    MSG msg;
    for (;;) {
        // Tested before every message, because handling the last one may have called EndMenu or
        // destroyed the root window.
        if (t.ended || t.levels.empty() || !IsWindow(t.levels.front()->window)) return 0;
        // A scripted tracking leaves here without reading any message, after its window has been
        // shown and the owner notified.
        if (t.scripted) return t.scriptedChoice;
        if (!GetMessageW(&msg, HWND(), 0, 0)) {
            // WM_QUIT was meant for the application's own loop, so it is posted again for that
            // loop to find.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        // A message filter hook that handles the message keeps it from the menu.
        if (CallMsgFilterW(&msg, MSGF_MENU)) continue;
        Outcome out;
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: out = OnKey(t, msg); break;
        case WM_CHAR:
        case WM_SYSCHAR: out = OnChar(t, static_cast<wchar_t>(msg.wParam)); break;
        // Key releases are swallowed, so the focused window does not get them without their
        // presses.
        case WM_KEYUP:
        case WM_SYSKEYUP: break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN: out = OnMouse(t, msg); break;
        // Everything else, such as painting and timers, is dispatched as usual, so other windows
        // of the thread stay alive while the menu is open.
        default:
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (out.done) return out.id;
    }
}

// The whole tracking of one pop-up menu; the chosen id or 0.
UINT Track(HMENU menu, UINT flags, int x, int y, HWND owner, bool system, const RECT* exclude = nullptr,
           const UINT* scriptedChoice = nullptr)
{
    EnsureMenuClass();
    Tracking t;
    if (scriptedChoice) {
        t.scripted = true;
        t.scriptedChoice = *scriptedChoice;
    }
    if (exclude) t.exclude = *exclude;
    t.owner = owner;
    t.flags = flags;
    t.system = system;
    SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
    if (system) SendMessageW(owner, WM_INITMENU, static_cast<WPARAM>(menu.value), 0);
    // The owner may build the menu in answer to this, so the items are read afterwards.
    SendMessageW(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu.value), MAKELPARAM(0, system ? 1 : 0));
    auto level = std::make_unique<Level>();
    level->menu = menu;
    SnapshotItems(menu, level->items);
    t.font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");

    // Kept so that the thread's earlier state can be put back at the end.
    Tracking* outer = Current();
    Current() = &t;
    // The size is known only after layout; the alignment flags move the origin.
    SIZE size {};
    Layout(t, *level, size);
    // Right-aligned at 500, a menu 164 wide starts at 336; centred it starts at 418.
    if (flags & TPM_RIGHTALIGN) x -= size.cx;
    else if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN) y -= size.cy;
    else if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
    UINT chosen = 0;
    if (OpenWindow(t, *level, x, y, nullptr, &size)) {
        // Copied before the level is moved into the list, which leaves the local pointer null.
        HWND top = level->window;
        t.levels.push_back(std::move(level));
        ShowLevel(*t.levels.back());
        // Brings mouse input outside the menu to this thread too, which lets OnMouse see a press
        // that should dismiss it.
        SetCapture(top);
        chosen = RunLoop(t);
        // Released only if still held, as another window may have taken the capture meanwhile.
        if (GetCapture() == top) ReleaseCapture();
    }
    // Closes what is still open, however the loop ended. It comes before Current() is restored and
    // the font deleted, as the windows depend on both for painting.
    CloseLevelsAbove(t, 0);
    Current() = outer;
    DeleteObject(t.font);
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
    if (!(flags & TPM_NONOTIFY)) SendMessageW(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    return chosen;
}

}  // namespace

namespace platform::menus {

// Meaningful while the owner handles WM_MEASUREITEM or WM_DRAWITEM, to tell which menu the item
// belongs to.
HMENU OwnerDrawMenu() { return MeasuringMenu(); }

bool TrackSystemMenu(HWND hwnd, WPARAM command, LPARAM lParam)
{
    // False means no menu was shown: one is already tracked on this thread, or the window is gone
    // or has no system menu.
    if (Current() || !IsWindow(hwnd)) return false;
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (!(GetWindowLongW(root, GWL_STYLE) & WS_SYSMENU)) return false;
    HMENU menu = GetSystemMenu(root, FALSE);
    if (!menu) return false;
    // The default entries follow the window's state.
    bool iconic = IsIconic(root) != FALSE;
    bool zoomed = IsZoomed(root) != FALSE;
    // The copy is kept between calls, so each state is set both ways. Maximised: restore and
    // minimise are enabled, the rest grey. Minimised: restore, move and maximise are enabled, size
    // and minimise grey.
    EnableMenuItem(menu, static_cast<UINT>(SC_RESTORE), (iconic || zoomed) ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, static_cast<UINT>(SC_MOVE), zoomed ? MF_GRAYED : MF_ENABLED);
    EnableMenuItem(menu, static_cast<UINT>(SC_SIZE), (zoomed || iconic) ? MF_GRAYED : MF_ENABLED);
    EnableMenuItem(menu, static_cast<UINT>(SC_MINIMIZE), iconic ? MF_GRAYED : MF_ENABLED);
    EnableMenuItem(menu, static_cast<UINT>(SC_MAXIMIZE), zoomed ? MF_GRAYED : MF_ENABLED);

    POINT at;
    // The system uses the low four bits of a WM_SYSCOMMAND value itself, so they are masked off
    // before comparing.
    if ((command & 0xFFF0) == SC_MOUSEMENU) {
        at = POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    } else {
        // From the keyboard it opens under the caption icon.
        RECT wr;
        GetWindowRect(root, &wr);
        POINT origin { 0, 0 };
        ClientToScreen(root, &origin);
        // The window's left edge and the top of its client area, just below the caption.
        at = POINT { wr.left, origin.y };
    }
    UINT chosen = Track(menu, TPM_RETURNCMD, at.x, at.y, root, true);
    // Posted rather than sent, so the command runs after this function has returned.
    if (chosen) PostMessageW(root, WM_SYSCOMMAND, chosen, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    return true;
}

}  // namespace platform::menus

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params)
{
    if (!IsWindow(owner)) {
        SetLastError(1400 /* ERROR_INVALID_WINDOW_HANDLE */);
        return FALSE;
    }
    if (Current()) return FALSE;  // one tracked menu per thread
    if (!IsMenu(menu)) {
        SetLastError(1401 /* ERROR_INVALID_MENU_HANDLE */);
        return FALSE;
    }
    UINT scripted = 0;
    // Taken after the checks above, so a refused call does not use up a scripted choice.
    const bool hasScript = TakeScriptedChoice(scripted);
    UINT chosen = Track(menu, flags, x, y, owner, false, params ? &params->rcExclude : nullptr,
                        hasScript ? &scripted : nullptr);
    RecordShown(menu, chosen);
    // The caller gets the id itself and no WM_COMMAND is posted. Otherwise the owner gets the id
    // by message and the result just tells whether something was chosen.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && !(flags & TPM_NONOTIFY)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    // The reserved argument and the rectangle are ignored, so no area is excluded.
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

namespace platform {

void ScriptMenuChoices(std::vector<UINT> choices)
{
    MenuScript& script = Script();
    std::lock_guard guard(script.mutex);
    // Added behind choices still waiting; each successful call of TrackPopupMenuEx uses one.
    script.choices.insert(script.choices.end(), choices.begin(), choices.end());
}

void ClearMenuChoices()
{
    MenuScript& script = Script();
    std::lock_guard guard(script.mutex);
    script.choices.clear();
    // The records go as well, so the next test starts with neither choices nor shown menus.
    script.shown.clear();
}

std::vector<ShownMenu> ShownMenus()
{
    MenuScript& script = Script();
    std::lock_guard guard(script.mutex);
    // A copy made under the lock, which later trackings do not change.
    return script.shown;
}

}  // namespace platform

// Ends the menu tracked on the calling thread and returns FALSE if there is none. It only sets a
// flag; RunLoop sees it on its next turn and Track closes the windows.
BOOL EndMenu()
{
    Tracking* t = Current();
    if (!t) return FALSE;
    t->ended = true;
    // Wakes a loop that is waiting in GetMessageW, which would otherwise not notice the flag until
    // the next input.
    if (!t->levels.empty()) PostMessageW(t->levels.front()->window, WM_NULL, 0, 0);
    return TRUE;
}
