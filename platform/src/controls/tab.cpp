// The tab control (SysTabControl32): tabs in one row along the top, as wide as their texts,
// the selected one raised over the frame of the display area below.
#include <algorithm>
#include <string>
#include <vector>

#include "common_controls_internal.h"
#include "platform/commctrl_tab.h"

namespace platform::controls {
namespace {

constexpr int kTabPadding = 6;   // each side of a tab's text
constexpr int kStripInset = 2;   // the first tab's distance from the left and top edges
constexpr int kRaise = 2;        // how far the selected tab stands out

// param belongs to the caller: it is stored and handed back, never interpreted here.
struct TabItem {
    std::wstring text;
    LPARAM param { 0 };
};

// selected is an index into items, or -1 for none. Insertion and deletion have to move it so that
// it stays on the same tab.
struct Tabs {
    std::vector<TabItem> items;
    int selected { -1 };
    HFONT font;
};

SharedStateTable<Tabs> g_tabs;

HFONT FontOf(const Tabs& t) { return t.font ? t.font : DefaultControlFont(); }

// Text height plus 4 pixels above and below, plus the inset. A 16-pixel font gives 16 + 8 + 2 =
// 26, which is both the bottom of the tabs and the top of the display frame.
int StripHeight(const Tabs& t) { return FontLineHeight(FontOf(t)) + 2 * 4 + kStripInset; }

// Works out the unraised rectangles from the current texts and font at each call. Nothing is
// cached, so a changed text or font needs only a repaint. Painting, hit testing and
// TCM_GETITEMRECT all use this result and therefore agree.
std::vector<RECT> ItemRects(HWND hwnd, const Tabs& t)
{
    std::vector<RECT> rects;
    HDC dc = GetDC(hwnd);
    // The font must be selected before measuring, or the widths would not match the text that
    // Paint draws.
    const HGDIOBJ old = SelectObject(dc, FontOf(t));
    int x = kStripInset;
    for (const TabItem& item : t.items) {
        // A text 30 pixels wide makes a tab of 30 + 12 = 42. The first one spans 2 to 44 and the
        // next starts at 44.
        const int width = TextWidth(dc, ShownText(item.text)) + 2 * kTabPadding;
        rects.push_back(RECT { x, kStripInset, x + width, StripHeight(t) });
        x += width;
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return rects;
}

// PtInRect leaves out the right and bottom edges, so a point on the border between two tabs hits
// only the right-hand one. Returns -1 outside the tabs, including the strip's empty end.
int HitItem(HWND hwnd, const Tabs& t, POINT pt)
{
    const std::vector<RECT> rects = ItemRects(hwnd, t);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], pt)) return static_cast<int>(i);
    return -1;
}

// Converts between the control's outer rectangle and its display area; the two branches are exact
// inverses. With a strip of 26, the rectangle 0, 0, 200, 100 shrinks to 2, 26, 198, 98, and the
// larger branch turns that back.
void Adjust(const Tabs& t, BOOL larger, RECT* r)
{
    if (!r) return;
    const int top = StripHeight(t);
    if (larger) {
        r->left -= 2;
        r->top -= top;
        r->right += 2;
        r->bottom += 2;
    } else {
        r->left += 2;
        r->top += top;
        r->right -= 2;
        r->bottom -= 2;
    }
}

// The user's choice: the parent may refuse it while it is changing.
void Choose(HWND hwnd, Tabs& t, int index)
{
    // Callers pass unchecked indexes: -1 from a missed click, or one step past either end from the
    // arrow keys. Choosing the current tab again sends no notification.
    if (index < 0 || index == t.selected || index >= static_cast<int>(t.items.size())) return;
    // A nonzero answer from the parent refuses the change, leaving the selection and the picture
    // as they were.
    if (SendPlainNotify(hwnd, TCN_SELCHANGING)) return;
    // The parent may have destroyed the control while handling the notification.
    if (!IsWindow(hwnd)) return;
    // Stored before TCN_SELCHANGE goes out, so a parent that asks for TCM_GETCURSEL in its handler
    // gets the new tab.
    t.selected = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    SendPlainNotify(hwnd, TCN_SELCHANGE);
}

void Paint(HWND hwnd, const Tabs& t)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, SysBrush(COLOR_BTNFACE));
    // The frame starts where the tabs end and is drawn first, so that the selected tab can cover
    // part of its top edge.
    RECT frame { c.left, StripHeight(t), c.right, c.bottom };
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    const HGDIOBJ old = SelectObject(dc, FontOf(t));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const std::vector<RECT> rects = ItemRects(hwnd, t);
    for (size_t i = 0; i < rects.size(); ++i) {
        RECT r = rects[i];
        const bool selected = static_cast<int>(i) == t.selected;
        // The selected tab grows 2 pixels to each side and 2 upward, and reaches 1 pixel down over
        // the frame. With a strip of 26, 2, 2, 44, 26 becomes 0, 0, 46, 27. Other tabs start 2
        // pixels lower, at 4.
        if (selected) {
            InflateRect(&r, kRaise, 0);
            r.top -= kRaise;
            r.bottom += 1;
        } else {
            r.top += kRaise;
        }
        FillRect(dc, &r, SysBrush(COLOR_BTNFACE));
        // No bottom edge, so the selected tab runs into the display area without a line between
        // them.
        DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        DrawCellText(dc, ShownText(t.items[i].text), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (selected && GetFocus() == hwnd) {
            RECT focus = r;
            InflateRect(&focus, -3, -3);
            DrawFocusRect(dc, &focus);
        }
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// Returns the index the tab really got, or -1 without an item. The text is copied, so the caller's
// buffer need not outlive the call.
LRESULT Insert(HWND hwnd, Tabs& t, WPARAM wp, const TCITEMW* item)
{
    if (!item) return -1;
    TabItem added;
    if ((item->mask & TCIF_TEXT) && item->pszText) added.text = item->pszText;
    if (item->mask & TCIF_PARAM) added.param = item->lParam;
    // Out-of-range positions are pulled in: with three tabs, 10 becomes 3, which appends.
    const int at = std::clamp(static_cast<int>(wp), 0, static_cast<int>(t.items.size()));
    t.items.insert(t.items.begin() + at, std::move(added));
    // With nothing selected, tab 0 becomes the selected one. Otherwise an insertion at or before
    // the selected tab pushes it right: selected 1 with an insertion at 0 becomes 2.
    if (t.selected < 0) t.selected = 0;
    else if (at <= t.selected && t.items.size() > 1) ++t.selected;
    InvalidateRect(hwnd, nullptr, TRUE);
    return at;
}

LRESULT Handle(HWND hwnd, Tabs& t, UINT msg, WPARAM wp, LPARAM lp)
{
    const int count = static_cast<int>(t.items.size());
    switch (msg) {
    case WM_PAINT: Paint(hwnd, t); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        t.font = HFONT(static_cast<std::uint32_t>(wp));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(t.font.value);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN: {
        const int hit = HitItem(hwnd, t, POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) });
        // The focus moves before the selection does, so the parent's notifications arrive when the
        // control already has it.
        if (hit >= 0 && GetFocus() != hwnd) SetFocus(hwnd);
        Choose(hwnd, t, hit);
        return 0;
    }
    case WM_KEYDOWN:
        // With no selection, the right key asks for -1 + 1 = 0, the first tab, while the left key
        // asks for -2 and Choose ignores it.
        if (wp == VK_LEFT) Choose(hwnd, t, t.selected - 1);
        else if (wp == VK_RIGHT) Choose(hwnd, t, t.selected + 1);
        return 0;
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEMW: return Insert(hwnd, t, wp, reinterpret_cast<const TCITEMW*>(lp));
    case TCM_DELETEITEM: {
        const int at = static_cast<int>(wp);
        if (at < 0 || at >= count) return FALSE;
        t.items.erase(t.items.begin() + at);
        // Deleting the selected tab leaves none selected, even if others remain. Deleting an
        // earlier one shifts the index: selected 2 with tab 0 removed becomes 1. Neither case
        // notifies the parent.
        if (t.selected == at) t.selected = -1;
        else if (t.selected > at) --t.selected;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        t.items.clear();
        t.selected = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMW:
    case TCM_SETITEMW: {
        auto* item = reinterpret_cast<TCITEMW*>(lp);
        const int at = static_cast<int>(wp);
        if (!item || at < 0 || at >= count) return FALSE;
        TabItem& held = t.items[static_cast<size_t>(at)];
        // Only the fields named in mask are touched, in either direction.
        if (msg == TCM_SETITEMW) {
            if ((item->mask & TCIF_TEXT) && item->pszText) held.text = item->pszText;
            if (item->mask & TCIF_PARAM) held.param = item->lParam;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        // The caller supplies the buffer, and its size in characters goes along as cchTextMax.
        if ((item->mask & TCIF_TEXT) && item->pszText) CopyText(held.text, item->pszText, item->cchTextMax);
        if (item->mask & TCIF_PARAM) item->lParam = held.param;
        return TRUE;
    }
    case TCM_GETITEMRECT: {
        const int at = static_cast<int>(wp);
        auto* out = reinterpret_cast<RECT*>(lp);
        if (!out || at < 0 || at >= count) return FALSE;
        *out = ItemRects(hwnd, t)[static_cast<size_t>(at)];
        return TRUE;
    }
    case TCM_GETCURSEL: return t.selected;
    // Selection by program skips Choose, so the parent gets no notification and can't refuse.
    // Returns the previous index, which is also -1 if nothing was selected.
    case TCM_SETCURSEL: {
        const int at = static_cast<int>(wp);
        if (at < 0 || at >= count) return -1;
        const int old = t.selected;
        t.selected = at;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lp);
        if (!info) return -1;
        const int hit = HitItem(hwnd, t, info->pt);
        info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
        return hit;
    }
    case TCM_ADJUSTRECT: Adjust(t, static_cast<BOOL>(wp), reinterpret_cast<RECT*>(lp)); return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

// Handle goes along as a callback and works on the Tabs it is given, so it never looks up g_tabs
// itself.
LRESULT TabControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return DispatchToState(g_tabs, hwnd, msg, wp, lp, Handle);
}

}  // namespace platform::controls
