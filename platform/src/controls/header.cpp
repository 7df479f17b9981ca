// The header control ("SysHeader32"): a row of column titles with widths, an order that
// dragging changes, dividers that resize, and clicks reported to the parent.
#include <algorithm>
#include <numeric>
#include <vector>

#include "common_controls_internal.h"

namespace platform::controls {
namespace {

// Pixels either side of a divider that pick it rather than the title.
constexpr int kDividerGrip = 4;
// How far a press must move before it becomes a column drag.
constexpr int kDragThreshold = 4;
// DrawItem pads the title by this much on both sides, and DrawSortMark measures the sort
// triangle's place from it, so changing it moves both together.
constexpr int kTextInset = 6;

// One column. Its index in Header::items is the number the messages and notifications use; where
// it is shown is kept apart, in Header::order.
struct Item {
    std::wstring text;
    int width { 0 };
    int fmt { HDF_LEFT | HDF_STRING };
    LPARAM lParam { 0 };
    int image { -1 };
};

// The stages of a mouse gesture. ButtonDown goes to Pressing on a title or Tracking on a divider,
// MouseMove turns Pressing into Dragging, and ButtonUp or a lost capture goes back to None.
enum class Mode { None, Pressing, Tracking, Dragging };

// The state of one header window. The order vector must stay a permutation of 0 to items.size() -
// 1: ItemRect, HitTest and Paint index items with its values unchecked, so code that adds or
// removes an item has to renumber order in the same step.
struct Header {
    std::vector<Item> items;
    std::vector<int> order;  // display position -> item index
    HFONT font;
    HIMAGELIST images;
    Mode mode { Mode::None };
    // The item index the gesture began on, not a display position. It has meaning while mode is
    // not None; a lost capture resets mode and leaves this value behind.
    int item { -1 };
    int startX { 0 };
    // The column's width when tracking began. MouseMove adds the whole movement since startX to
    // it, so rounding or clamping on one move does not carry into the next.
    int startWidth { 0 };
};

// A notification lets the parent run any code, including destroying this window, so handlers look
// the window up here again before they go on using its state.
SharedStateTable<Header> g_headers;

int Count(const Header& h) { return static_cast<int>(h.items.size()); }
bool Valid(const Header& h, std::intptr_t i) { return i >= 0 && i < Count(h); }

// Adds up widths in display order until it meets the item. With widths 50, 30, 20 and order {2, 0,
// 1}, item 0 spans x 20 to 70. An index that is not in order gives an empty rectangle.
RECT ItemRect(HWND hwnd, const Header& h, int index)
{
    RECT c;
    GetClientRect(hwnd, &c);
    int x = 0;
    for (int i : h.order) {
        const int w = h.items[static_cast<size_t>(i)].width;
        if (i == index) return RECT { x, 0, x + w, c.bottom };
        x += w;
    }
    return RECT {};
}

HDHITTESTINFO HitTest(HWND hwnd, const Header& h, POINT pt)
{
    HDHITTESTINFO info;
    info.pt = pt;
    RECT c;
    GetClientRect(hwnd, &c);
    if (pt.y < 0) info.flags |= HHT_ABOVE;
    if (pt.y >= c.bottom) info.flags |= HHT_BELOW;
    if (pt.x < 0) info.flags |= HHT_TOLEFT;
    if (pt.x >= c.right) info.flags |= HHT_TORIGHT;
    // A point outside the client area ends here with its direction flags, which can combine (above
    // and to the left). Dividers and titles are tested for inside points alone.
    if (info.flags) return info;
    int x = 0;
    // A divider wins over the title beside it, the rightmost first so zero-width columns
    // can still be widened.
    for (auto it = h.order.rbegin(); it != h.order.rend(); ++it) {
        const RECT r = ItemRect(hwnd, h, *it);
        // The range is half open: a divider at x 100 is picked from 96 to 103. If a zero-width
        // column also ends at 100, the reversed walk reaches it before its left neighbour.
        if (pt.x >= r.right - kDividerGrip && pt.x < r.right + kDividerGrip) {
            info.flags = HHT_ONDIVIDER;
            info.iItem = *it;
            return info;
        }
    }
    // Titles are tested after the dividers, so the pixels near a title's edges have already been
    // claimed. A zero-width column cannot match here because its range is empty.
    for (int i : h.order) {
        const int w = h.items[static_cast<size_t>(i)].width;
        if (pt.x >= x && pt.x < x + w) {
            info.flags = HHT_ONHEADER;
            info.iItem = i;
            return info;
        }
        x += w;
    }
    info.flags = HHT_NOWHERE;
    return info;
}

// Sends a header notification to the parent and returns its answer. Callers treat a non-zero
// answer to the "changing", "begin", "track" and "end drag" codes as a refusal. The parent gets a
// pointer to the caller's own data, so it can alter the proposed values in place.
LRESULT Notify(HWND hwnd, UINT code, int item, HDITEMW* data = nullptr)
{
    NMHEADERW nm;
    nm.iItem = item;
    nm.pitem = data;
    return SendNotify(hwnd, code, &nm.hdr);
}

// Changes a width in three steps: the parent is asked, the width is stored, and the parent is
// told. Tracking comes through here on its moves, so the parent can refuse or adjust a width while
// the divider is being dragged.
void SetWidth(HWND hwnd, Header& h, int index, int width)
{
    HDITEMW data;
    data.mask = HDI_WIDTH;
    data.cxy = std::max(0, width);
    if (Notify(hwnd, HDN_ITEMCHANGINGW, index, &data)) return;
    auto keep = g_headers.Find(hwnd);
    // The parent may have destroyed the window or deleted columns while it was being asked, so
    // both are checked before the item is touched.
    if (!keep || !Valid(h, index)) return;
    // The width is read back from data rather than from the argument, so a value the parent wrote
    // during the notification is the one kept.
    h.items[static_cast<size_t>(index)].width = data.cxy;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, HDN_ITEMCHANGEDW, index, &data);
}

// Writes the fields the caller's mask asks for and leaves the rest of the structure alone. The
// display position is passed in because an Item does not know its own.
void Fill(const Item& item, int order, HDITEMW& out)
{
    if (out.mask & HDI_WIDTH) out.cxy = item.width;
    if (out.mask & HDI_FORMAT) out.fmt = item.fmt;
    if (out.mask & HDI_LPARAM) out.lParam = item.lParam;
    if (out.mask & HDI_IMAGE) out.iImage = item.image;
    if (out.mask & HDI_ORDER) out.iOrder = order;
    if (out.mask & HDI_TEXT) CopyText(item.text, out.pszText, out.cchTextMax);
}

// The reverse of Fill, except that HDI_ORDER is left to the callers: the position lives in
// Header::order, which this function cannot reach. A negative width becomes 0 and null text
// becomes empty text.
void Apply(const HDITEMW& in, Item& item)
{
    if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
    if (in.mask & HDI_FORMAT) item.fmt = in.fmt;
    if (in.mask & HDI_LPARAM) item.lParam = in.lParam;
    if (in.mask & HDI_IMAGE) item.image = in.iImage;
    if (in.mask & HDI_TEXT) item.text = in.pszText ? in.pszText : L"";
}

int PositionOf(const Header& h, int index)
{
    auto it = std::find(h.order.begin(), h.order.end(), index);
    return it == h.order.end() ? -1 : static_cast<int>(it - h.order.begin());
}

LRESULT Insert(HWND hwnd, Header& h, std::intptr_t index, const HDITEMW* in)
{
    // A negative index fails, while one past the end appends: index 99 with three columns inserts
    // at 3.
    if (!in || index < 0) return -1;
    const int at = static_cast<int>(std::min<std::intptr_t>(index, Count(h)));
    Item item;
    Apply(*in, item);
    h.items.insert(h.items.begin() + at, std::move(item));
    // Items from the insertion point on have moved up by one, so their entries in order must
    // follow before the new index goes in. Inserting at 1 turns {2, 0, 1} into {3, 0, 2}, and
    // then, with no HDI_ORDER, into {3, 1, 0, 2}.
    for (int& i : h.order)
        if (i >= at) ++i;
    const int position = std::clamp((in->mask & HDI_ORDER) ? in->iOrder : at, 0, static_cast<int>(h.order.size()));
    h.order.insert(h.order.begin() + position, at);
    InvalidateRect(hwnd, nullptr, TRUE);
    return at;
}

bool Delete(HWND hwnd, Header& h, std::intptr_t index)
{
    if (!Valid(h, index)) return false;
    const int at = static_cast<int>(index);
    h.items.erase(h.items.begin() + at);
    // The deleted index has to leave order before the others are lowered. The other way round, the
    // item after it would take the same number and be erased too. Deleting 1 from {3, 1, 0, 2}
    // gives {3, 0, 2}, then {2, 0, 1}.
    std::erase(h.order, at);
    for (int& i : h.order)
        if (i > at) --i;
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

bool SetOrder(HWND hwnd, Header& h, std::intptr_t count, const int* order)
{
    if (!order || count != Count(h)) return false;
    std::vector<int> next(order, order + count);
    // The sorted copy must read 0, 1, 2 and so on, which rules out duplicates and out-of-range
    // entries in one pass: {0, 0, 2} fails at position 1. The current order stays as it was unless
    // the whole array passes.
    std::vector<int> sorted = next;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < Count(h); ++i)
        if (sorted[static_cast<size_t>(i)] != i) return false;
    h.order = std::move(next);
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

void DrawSortMark(HDC dc, const RECT& r, bool up)
{
    // With a right edge of 100 the centre is at 90 and the triangle covers 86 to 94. DrawItem cuts
    // the text off at 82, which leaves a gap between the two.
    const int cx = r.right - kTextInset - 4, cy = (r.top + r.bottom) / 2;
    POINT tri[3];
    if (up) tri[0] = { cx - 4, cy + 2 }, tri[1] = { cx + 4, cy + 2 }, tri[2] = { cx, cy - 2 };
    else tri[0] = { cx - 4, cy - 2 }, tri[1] = { cx + 4, cy - 2 }, tri[2] = { cx, cy + 2 };
    auto oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    auto oldBrush = SelectObject(dc, SysBrush(COLOR_BTNSHADOW));
    Polygon(dc, tri, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void DrawItem(HWND hwnd, const Header& h, HDC dc, int index, RECT r)
{
    const Item& item = h.items[static_cast<size_t>(index)];
    // A title looks pressed while the gesture is still a possible click. Once it becomes a drag
    // the mode is Dragging and the title is drawn raised again.
    const bool pressed = h.mode == Mode::Pressing && h.item == index && (StyleOf(hwnd) & HDS_BUTTONS);
    // For an owner-drawn item the parent paints the whole cell, so neither the edge nor the sort
    // mark is drawn here. It gets the item's lParam as itemData.
    if (item.fmt & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_HEADER;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = pressed ? ODS_SELECTED : 0;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = static_cast<ULONG_PTR>(item.lParam);
        SendMessageW(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    RECT edge = r;
    DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT text { r.left + kTextInset, r.top, r.right - kTextInset, r.bottom };
    if (item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
        text.right -= 12;
        DrawSortMark(dc, r, (item.fmt & HDF_SORTUP) != 0);
    }
    if (pressed) OffsetRect(&text, 1, 1);
    // Justification is a small number within fmt, not a set of separate flags, so it is masked out
    // and compared as a whole.
    const int justify = item.fmt & HDF_JUSTIFYMASK;
    const UINT align = justify == HDF_RIGHT ? DT_RIGHT : justify == HDF_CENTER ? DT_CENTER : DT_LEFT;
    DrawCellText(dc, item.text, text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void Paint(HWND hwnd, const Header& h)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    // The whole client area is filled here, which is why WM_ERASEBKGND can return 1 without
    // erasing anything.
    FillRect(dc, &c, SysBrush(COLOR_BTNFACE));
    auto oldFont = SelectObject(dc, h.font ? h.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (int i : h.order) {
        const RECT r = ItemRect(hwnd, h, i);
        if (r.right > r.left && r.left < c.right) DrawItem(hwnd, h, dc, i, r);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// Works out where the header belongs in the caller's area and takes that strip off the area's top;
// the window itself is not moved. With a font line of 16 the header is 24 high and area.top moves
// down by 24. A hidden header takes nothing.
void Layout(HWND hwnd, const Header& h, HDLAYOUT* layout)
{
    if (!layout || !layout->prc || !layout->pwpos) return;
    RECT& area = *layout->prc;
    const int height = (StyleOf(hwnd) & HDS_HIDDEN) ? 0 : FontLineHeight(h.font) + 8;
    WINDOWPOS& pos = *layout->pwpos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = HWND();
    pos.x = area.left;
    pos.y = area.top;
    pos.cx = area.right - area.left;
    pos.cy = height;
    pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    area.top += height;
}

// The display position a dragged title lands on when released at x.
int DropPosition(HWND hwnd, const Header& h, int x)
{
    // Comparing with right edges alone means a point left of the first title gives position 0. A
    // point past the last title falls through to the last position, which is -1 when there are no
    // columns.
    for (size_t p = 0; p < h.order.size(); ++p) {
        const RECT r = ItemRect(hwnd, h, h.order[p]);
        if (x < r.right) return static_cast<int>(p);
    }
    return static_cast<int>(h.order.size()) - 1;
}

void ButtonDown(HWND hwnd, Header& h, POINT pt, bool dbl)
{
    const HDHITTESTINFO hit = HitTest(hwnd, h, pt);
    if (hit.flags & HHT_ONDIVIDER) {
        if (dbl) {
            Notify(hwnd, HDN_DIVIDERDBLCLICKW, hit.iItem);
            return;
        }
        HDITEMW data;
        data.mask = HDI_WIDTH;
        data.cxy = h.items[static_cast<size_t>(hit.iItem)].width;
        if (Notify(hwnd, HDN_BEGINTRACKW, hit.iItem, &data)) return;
        auto keep = g_headers.Find(hwnd);
        if (!keep || !Valid(h, hit.iItem)) return;
        h.mode = Mode::Tracking;
        // Read after the notification, since the parent may have changed the width while it
        // handled HDN_BEGINTRACKW.
        h.startWidth = h.items[static_cast<size_t>(hit.iItem)].width;
    } else if (hit.flags & HHT_ONHEADER) {
        if (dbl) {
            Notify(hwnd, HDN_ITEMDBLCLICKW, hit.iItem);
            return;
        }
        h.mode = Mode::Pressing;
        InvalidateRect(hwnd, nullptr, TRUE);
    } else {
        return;
    }
    h.item = hit.iItem;
    h.startX = pt.x;
    // Capture keeps the moves and the release coming when the mouse leaves the header. Presses on
    // empty space and double clicks return before this and start no gesture.
    SetCapture(hwnd);
}

void MouseMove(HWND hwnd, Header& h, POINT pt)
{
    if (h.mode == Mode::Tracking) {
        HDITEMW data;
        data.mask = HDI_WIDTH;
        // A press at x 100 on a column 80 wide gives 50 at x 70, and 0 rather than -10 at x 10.
        data.cxy = std::max(0, h.startWidth + pt.x - h.startX);
        if (Notify(hwnd, HDN_TRACKW, h.item, &data)) return;
        auto keep = g_headers.Find(hwnd);
        if (keep && Valid(h, h.item)) SetWidth(hwnd, h, h.item, data.cxy);
        return;
    }
    // A movement of exactly 4 pixels is still a click. If the parent refuses the drag the mode
    // stays Pressing, so the release can still count as a click.
    if (h.mode == Mode::Pressing && (StyleOf(hwnd) & HDS_DRAGDROP) && std::abs(pt.x - h.startX) > kDragThreshold) {
        if (Notify(hwnd, HDN_BEGINDRAG, h.item)) return;
        h.mode = Mode::Dragging;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void ButtonUp(HWND hwnd, Header& h, POINT pt)
{
    // The gesture is copied and cleared before capture is released, because the release brings
    // WM_CAPTURECHANGED back into this window and that handler acts on an unfinished gesture.
    const Mode mode = h.mode;
    const int item = h.item;
    h.mode = Mode::None;
    h.item = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!Valid(h, item)) return;
    // The moves have already applied the width through SetWidth, so the end of tracking just
    // reports it.
    if (mode == Mode::Tracking) {
        HDITEMW data;
        data.mask = HDI_WIDTH;
        data.cxy = h.items[static_cast<size_t>(item)].width;
        Notify(hwnd, HDN_ENDTRACKW, item, &data);
    } else if (mode == Mode::Pressing) {
        const HDHITTESTINFO hit = HitTest(hwnd, h, pt);
        if ((hit.flags & HHT_ONHEADER) && hit.iItem == item && (StyleOf(hwnd) & HDS_BUTTONS))
            Notify(hwnd, HDN_ITEMCLICKW, item);
    } else if (mode == Mode::Dragging) {
        HDITEMW data;
        data.mask = HDI_ORDER;
        data.iOrder = DropPosition(hwnd, h, pt.x);
        if (Notify(hwnd, HDN_ENDDRAG, item, &data)) return;
        auto keep = g_headers.Find(hwnd);
        // The position is looked up after the notification, since the parent may have reordered or
        // deleted columns during it.
        const int from = keep ? PositionOf(h, item) : -1;
        if (from < 0 || data.iOrder < 0 || data.iOrder >= Count(h)) return;
        // The target is a position in the finished order: moving item 0 to 2 in {0, 1, 2, 3} gives
        // {1, 2, 3}, then {1, 2, 0, 3}. The last position is still valid after the erase, where it
        // means the end.
        h.order.erase(h.order.begin() + from);
        h.order.insert(h.order.begin() + data.iOrder, item);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

LRESULT HeaderHandle(HWND hwnd, Header& h, UINT msg, WPARAM wp, LPARAM lp)
{
    // Going through int brings the sign back, so a -1 sent as a 32-bit value is seen as negative
    // and fails Valid.
    const auto index = static_cast<std::intptr_t>(static_cast<int>(wp));
    const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
    switch (msg) {
    case WM_PAINT: Paint(hwnd, h); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        h.font = HFONT(static_cast<std::uint32_t>(wp));
        if (LOWORD(static_cast<std::uintptr_t>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(h.font.value);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: ButtonDown(hwnd, h, pt, msg == WM_LBUTTONDBLCLK); return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, h, pt); return 0;
    case WM_LBUTTONUP: ButtonUp(hwnd, h, pt); return 0;
    case WM_CAPTURECHANGED:
        // Capture went to another window in the middle of a gesture, so the gesture is dropped
        // with no end notification. After a normal release the mode is already None and nothing
        // happens here.
        if (h.mode != Mode::None && HwndFrom(static_cast<std::uintptr_t>(lp)) != hwnd) {
            h.mode = Mode::None;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case HDM_GETITEMCOUNT: return Count(h);
    case HDM_INSERTITEMW: return Insert(hwnd, h, index, reinterpret_cast<const HDITEMW*>(lp));
    case HDM_DELETEITEM: return Delete(hwnd, h, index) ? TRUE : FALSE;
    case HDM_GETITEMW: {
        auto* out = reinterpret_cast<HDITEMW*>(lp);
        if (!out || !Valid(h, index)) return FALSE;
        Fill(h.items[static_cast<size_t>(index)], PositionOf(h, static_cast<int>(index)), *out);
        return TRUE;
    }
    case HDM_SETITEMW: {
        const auto* in = reinterpret_cast<const HDITEMW*>(lp);
        if (!in || !Valid(h, index)) return FALSE;
        HDITEMW data = *in;
        if (Notify(hwnd, HDN_ITEMCHANGINGW, static_cast<int>(index), &data)) return FALSE;
        auto keep = g_headers.Find(hwnd);
        if (!keep || !Valid(h, index)) return FALSE;
        Apply(*in, h.items[static_cast<size_t>(index)]);
        // An out-of-range position is ignored while the other fields still take effect. As with a
        // drop, the position counts in the finished order.
        if ((in->mask & HDI_ORDER) && in->iOrder >= 0 && in->iOrder < Count(h)) {
            std::erase(h.order, static_cast<int>(index));
            h.order.insert(h.order.begin() + in->iOrder, static_cast<int>(index));
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, HDN_ITEMCHANGEDW, static_cast<int>(index), &data);
        return TRUE;
    }
    case HDM_LAYOUT: Layout(hwnd, h, reinterpret_cast<HDLAYOUT*>(lp)); return TRUE;
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lp);
        if (!info) return -1;
        *info = HitTest(hwnd, h, info->pt);
        return info->iItem;
    }
    case HDM_GETITEMRECT:
        if (!lp || !Valid(h, index)) return FALSE;
        *reinterpret_cast<RECT*>(lp) = ItemRect(hwnd, h, static_cast<int>(index));
        return TRUE;
    case HDM_SETIMAGELIST: {
        const HIMAGELIST old = h.images;
        h.images = HIMAGELIST(static_cast<std::uint32_t>(lp));
        return static_cast<LRESULT>(old.value);
    }
    case HDM_GETIMAGELIST: return static_cast<LRESULT>(h.images.value);
    // Here wParam is a display position, and one that is out of range comes back unchanged.
    case HDM_ORDERTOINDEX: return Valid(h, index) ? h.order[static_cast<size_t>(index)] : index;
    case HDM_GETORDERARRAY: {
        auto* out = reinterpret_cast<int*>(lp);
        // wParam is the room in the caller's array. A larger array is accepted, and the entries
        // past the column count are left untouched.
        if (!out || index < Count(h)) return FALSE;
        std::copy(h.order.begin(), h.order.end(), out);
        return TRUE;
    }
    case HDM_SETORDERARRAY: return SetOrder(hwnd, h, index, reinterpret_cast<const int*>(lp)) ? TRUE : FALSE;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT HeaderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DispatchToState(g_headers, hwnd, msg, wp, lp, HeaderHandle); }

}  // namespace platform::controls
