/*
 * Paints a horizontal bar of selectable items, with scroll arrows on the left when needed and
 * extra buttons on the right, and resolves mouse points against it. OnSize supplies the bitmap
 * that painting needs; adding items or buttons changes data without drawing. OnPaint draws into
 * the memory DC, records the rectangles of items, arrows and buttons, then copies the result to
 * the target. The mouse handlers test against those recorded rectangles, so hits reflect the last
 * paint. The rectangles are relative to the bar, while callers pass points in the coordinates of
 * m_rc.
 */
#include "controls/ESwitch.h"

#include <algorithm>

#include "platform/wincaret.h"
#include "platform/winuser.h"
#include "tabs/ESwitchCaption.h"

namespace {

constexpr COLORREF BarBack = RGB(0, 168, 0);
constexpr COLORREF SelectedBack = RGB(179, 198, 212);
constexpr COLORREF FrameColor = RGB(211, 211, 211);
constexpr COLORREF ArrowDark = RGB(100, 100, 100);
constexpr COLORREF ArrowLight = RGB(200, 200, 200);
constexpr COLORREF ButtonText = RGB(96, 97, 101);
constexpr COLORREF HotButtonText = RGB(255, 255, 0);
constexpr int ArrowsWidth = 23;   // items start here when the arrows show
constexpr int ItemGap = 6;        // text width plus this per item
constexpr int CaptionChars = 31;

// Strictly inside: the edges do not count.
bool StrictlyInside(const RECT& r, POINT p)
{
    // Neighbouring item rectangles share an edge, so a point on that edge hits neither of them.
    return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
}

SIZE TextSize(HDC dc, const std::wstring& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// LineTo leaves out its end point, so a line from 0 to height covers rows 0 to height - 1.
void VerticalLine(HDC dc, int x, int top, int bottom)
{
    ::MoveToEx(dc, x, top, nullptr);
    ::LineTo(dc, x, bottom);
}

// A triangle of single pixels, one column per entry of `heights`, centred on `middle`.
void PixelTriangle(HDC dc, int firstX, int middle, const int (&heights)[4], COLORREF color)
{
    for (int column = 0; column < 4; ++column) {
        // An entry of 7 gives half 3 and a column of 7 pixels; an even entry such as 4 would come
        // out as 5.
        const int half = heights[column] / 2;
        for (int y = middle - half; y <= middle + half; ++y) ::SetPixel(dc, firstX + column, y, color);
    }
}

}  // namespace

std::wstring zrctrls::SwitchButtonCaption(const ESwitchItem& button)
{
    // The cut comes before the mark, so a long toggle caption keeps its triangle and can reach 32
    // characters.
    std::wstring caption = button.strText.substr(0, CaptionChars);
    if (button.byType == CESwitch::ToggleButton) caption += button.dwValue == 1 ? L"▽" : L"△";
    return caption;
}

// The brushes, pen and fonts of one paint.
struct CESwitch::PaintTools {
    // The caller's fonts are used only as a pair; if either is null, both are replaced by fonts
    // made here.
    PaintTools(HFONT normal, HFONT bold)
    {
        if (normal && bold) {
            font = normal;
            boldFont = bold;
            return;
        }
        madeFont = ::CreateFontW(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, L"宋体");
        madeBold = ::CreateFontW(12, 0, 0, 0, FW_SEMIBOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, L"宋体");
        font = madeFont;
        boldFont = madeBold;
    }
    ~PaintTools()
    {
        ::DeleteObject(selected);
        ::DeleteObject(frame);
        ::DeleteObject(pen);
        // Fonts passed in stay the caller's; just the pair made here is deleted.
        if (madeFont) ::DeleteObject(madeFont);
        if (madeBold) ::DeleteObject(madeBold);
    }
    PaintTools(const PaintTools&) = delete;
    PaintTools& operator=(const PaintTools&) = delete;

    HFONT ItemFont(const ESwitchItem& item, bool isSelected) const
    {
        if (item.byType == BoldItem || (item.byType == BoldWhenSelected && isSelected)) return boldFont;
        return font;
    }

    HBRUSH selected { ::CreateSolidBrush(SelectedBack) };
    HBRUSH frame { ::CreateSolidBrush(FrameColor) };
    HPEN pen { ::CreatePen(PS_SOLID, 1, FrameColor) };
    HFONT font {};
    HFONT boldFont {};
    HFONT madeFont {};
    HFONT madeBold {};
};

CESwitch::CESwitch(HDC target) : m_hdcTarget(target)
{
    // A new memory DC holds a 1 x 1 bitmap, so painting has to wait until OnSize selects a larger
    // one.
    m_hdcMem = ::CreateCompatibleDC(target);
    ::SetBkMode(m_hdcMem, TRANSPARENT);
}

CESwitch::~CESwitch()
{
    // A bitmap cannot be deleted properly while selected, so the DC's original one goes back
    // first. The target DC is left to its owner.
    if (m_hbmMem) {
        ::SelectObject(m_hdcMem, m_hbmOld);
        ::DeleteObject(m_hbmMem);
    }
    ::DeleteDC(m_hdcMem);
}

void CESwitch::OnSize(RECT& rect)
{
    m_rc = rect;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width < 0 || height < 0) return;
    const HBITMAP made = ::CreateCompatibleBitmap(m_hdcTarget, width, height);
    // Selecting the new bitmap releases the old one from the DC, which is why the old one is
    // deleted afterwards. The first call alone saves what was selected, since later calls get back
    // a bitmap made here.
    const HGDIOBJ previous = ::SelectObject(m_hdcMem, made);
    if (m_hbmMem) {
        ::DeleteObject(m_hbmMem);
    } else {
        m_hbmOld = previous;
    }
    m_hbmMem = made;
}

void CESwitch::AddItem(const wchar_t* text, DWORD data, BYTE type)
{
    m_vecItems.push_back(ESwitchItem { text ? text : L"", data, type, 0, 0 });
}

void CESwitch::RemoveAll()
{
    m_vecItems.clear();
    m_arrItemRects.RemoveAll();
    m_nCurSel = -1;
}

void CESwitch::AdditionalButton(const wchar_t* text, int width, DWORD state, DWORD data, BYTE type)
{
    // A button keeps its toggle state in dwValue and the value reported on a hit in dwData,
    // whereas an item keeps its data in dwValue.
    m_vecButtons.push_back(ESwitchItem { text ? text : L"", state, type, width, data });
}

void CESwitch::RemoveAdditionButton()
{
    m_vecButtons.clear();
    m_arrButtonRects.RemoveAll();
}

// Selects by item data, not by index. The first match wins among duplicates, and no match leaves
// nothing selected.
void CESwitch::SetCurSel(int data)
{
    const auto found = std::find_if(m_vecItems.begin(), m_vecItems.end(),
                                    [data](const ESwitchItem& item) { return static_cast<int>(item.dwValue) == data; });
    m_nCurSel = found == m_vecItems.end() ? -1 : static_cast<int>(found - m_vecItems.begin());
    OnPaint();
}

// Takes an index and does not check it; one outside the items paints none as selected.
void CESwitch::_SetCurSel(int index)
{
    m_nCurSel = index;
    OnPaint();
}

int CESwitch::GetCurSel()
{
    // The clamped index is stored as well as returned: with 3 items, -1 becomes 0 and 7 becomes 2.
    // The empty case is separate because std::clamp requires the upper bound, here -1, not to be
    // below the lower.
    m_nCurSel = m_vecItems.empty() ? 0 : std::clamp(m_nCurSel, 0, GetCount() - 1);
    return m_nCurSel;
}

int CESwitch::GetItemData(int index) const
{
    if (index < 0 || index >= GetCount()) return -1;
    return static_cast<int>(m_vecItems[index].dwValue);
}

DWORD CESwitch::GetAdditionalItemDataEx(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_vecButtons.size())) return 0;
    return m_vecButtons[index].dwData;
}

// Converts from bar to target coordinates. An unknown index gives an empty rectangle at the bar's
// top left corner, not at 0, 0.
RECT CESwitch::GetButtonRect(int index) const
{
    RECT rect {};
    if (m_arrButtonRects.IsValidIndex(index)) rect = m_arrButtonRects[index];
    ::OffsetRect(&rect, m_rc.left, m_rc.top);
    return rect;
}

void CESwitch::SetFont(HFONT normal, HFONT bold)
{
    m_hFont = normal;
    m_hFontBold = bold;
}

// Measures from item 0 whatever the scroll position, and with the arrows' width already taken, so
// scrolling cannot change the answer. With room 200 and texts 80 and 85 wide, x goes 23, 109, 200;
// reaching the room counts as not fitting.
bool CESwitch::ArrowsNeeded(HDC dc, const PaintTools& tools, int room) const
{
    int x = ArrowsWidth;
    int i = 0;
    for (; i < GetCount() && x < room; ++i) {
        ::SelectObject(dc, tools.ItemFont(m_vecItems[i], i == m_nCurSel));
        x += TextSize(dc, m_vecItems[i].strText).cx + ItemGap;
    }
    return i < GetCount() || x >= room;
}

// Draws from the first scrolled item until x reaches the room, so the last one may be cut off.
// Returns the x where another item would start.
int CESwitch::DrawItems(HDC dc, const PaintTools& tools, int x, int room)
{
    const int height = m_rc.bottom - m_rc.top;
    ::SetTextColor(dc, m_clrText);
    int i = m_nFirstItem;
    for (; i < GetCount() && x < room; ++i) {
        const ESwitchItem& item = m_vecItems[i];
        ::SelectObject(dc, tools.ItemFont(item, i == m_nCurSel));
        const SIZE text = TextSize(dc, item.strText);
        // With x 23 and a text 40 wide this spans 20 to 66, the separator is at 66, and the next
        // item starts at 69 with its left edge again at 66.
        const RECT rect { x - 3, 1, x + text.cx + 3, height - 1 };
        m_arrItemRects.Add(rect);
        if (i == m_nCurSel) ::FillRect(dc, &rect, tools.selected);
        ::TextOutW(dc, x, (height - text.cy) / 2, item.strText.c_str(), static_cast<int>(item.strText.size()));
        VerticalLine(dc, x + text.cx + 3, 0, height);
        x += text.cx + ItemGap;
    }
    // One past the last item drawn; OnLButtonDown compares it with the count to see whether
    // scrolling right is possible.
    m_nEndItem = i;
    return x;
}

void CESwitch::DrawArrows(HDC dc, int reached)
{
    const int width = m_rc.right - m_rc.left;
    const int middle = (m_rc.bottom - m_rc.top) / 2;
    const int height = m_rc.bottom - m_rc.top;
    VerticalLine(dc, 10, 0, height);
    VerticalLine(dc, 20, 0, height);
    // The columns grow to the right here, so this triangle points left; the next one is its mirror
    // image.
    PixelTriangle(dc, 3, middle, { 1, 3, 5, 7 }, m_nFirstItem == 0 ? ArrowDark : ArrowLight);
    PixelTriangle(dc, 13, middle, { 7, 5, 3, 1 }, reached < width ? ArrowDark : ArrowLight);
}

void CESwitch::DrawButtons(HDC dc, const PaintTools& tools)
{
    const int height = m_rc.bottom - m_rc.top;
    int right = m_rc.right - m_rc.left - 2;
    ::SelectObject(dc, tools.font);
    // Goes from the last button to the first because they are aligned right. In a bar 300 wide,
    // buttons of 50 and 60 take 188 to 238 and 238 to 298. Inserting each rectangle at the front
    // keeps rectangle and button indexes equal.
    for (int i = static_cast<int>(m_vecButtons.size()) - 1; i >= 0; --i) {
        const ESwitchItem& button = m_vecButtons[i];
        RECT rect { right - button.nWidth, 3, right, height };
        const std::wstring caption = zrctrls::SwitchButtonCaption(button);
        ::SetTextColor(dc, i == m_nHotButton ? HotButtonText : ButtonText);
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        VerticalLine(dc, rect.left, 0, height);
        m_arrButtonRects.InsertAtFront(rect);
        right = rect.left;
    }
}

void CESwitch::OnPaint()
{
    const int width = m_rc.right - m_rc.left;
    const int height = m_rc.bottom - m_rc.top;
    if (width <= 0 || height <= 0 || !m_hbmMem) return;
    const HDC dc = m_hdcMem;
    m_arrItemRects.RemoveAll();
    const RECT bar { 0, 0, width, height };
    const HBRUSH back = ::CreateSolidBrush(BarBack);
    ::FillRect(dc, &bar, back);
    ::DeleteObject(back);
    // Must outlive the drawing below; the old pen and font are selected back before it is
    // destroyed, as selected objects cannot be deleted.
    const PaintTools tools(m_hFont, m_hFontBold);
    const HGDIOBJ oldPen = ::SelectObject(dc, tools.pen);
    const HGDIOBJ oldFont = ::SelectObject(dc, tools.font);
    m_rcArrowL = RECT { 1, 1, 10, height - 1 };
    m_rcArrowR = RECT { 11, 1, 20, height - 1 };

    // Items scrolled off to the left get empty rectangles, which no point can hit, so that a
    // rectangle's index is still its item's index.
    for (int i = 0; i < std::min(m_nFirstItem, GetCount()); ++i) m_arrItemRects.Add(RECT {});
    int buttons = 0;
    for (const ESwitchItem& button : m_vecButtons) buttons += button.nWidth;
    const int room = width - buttons;
    const bool arrows = ArrowsNeeded(dc, tools, room);
    // Item rectangles begin 3 before their text, so the first starts at 0, or at 20 on the second
    // arrow's line.
    const int reached = DrawItems(dc, tools, arrows ? ArrowsWidth : 3, room);

    // The last separator is at reached - 3, and the right side is exclusive, so the frame's edge
    // falls exactly on it.
    const RECT frame = m_bFrameAll ? bar : RECT { 0, 0, reached - 2, height };
    ::FrameRect(dc, &frame, tools.frame);
    if (arrows) DrawArrows(dc, reached);
    m_arrButtonRects.RemoveAll();
    DrawButtons(dc, tools);

    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::BitBlt(m_hdcTarget, m_rc.left, m_rc.top, width, height, dc, 0, 0, SRCCOPY);
}

POINT CESwitch::ToBar(POINT point) const
{
    return POINT { point.x - m_rc.left, point.y - m_rc.top };
}

int CESwitch::HitButton(POINT barPoint) const
{
    for (int i = 0; i < m_arrButtonRects.GetSize(); ++i)
        if (StrictlyInside(m_arrButtonRects[i], barPoint)) return i;
    return -1;
}

int CESwitch::OnLButtonDown(POINT point)
{
    if (!::PtInRect(&m_rc, point)) return NoItem;
    const POINT p = ToBar(point);
    if (::PtInRect(&m_rcArrowL, p) && m_nFirstItem > 0) {
        --m_nFirstItem;
        OnPaint();
        return NoItem;
    }
    // When all items are drawn this fails, and a click in that area goes on to the item test.
    if (::PtInRect(&m_rcArrowR, p) && m_nEndItem < GetCount()) {
        ++m_nFirstItem;
        OnPaint();
        return NoItem;
    }
    // Items added since the last paint have no rectangle yet, hence the smaller of the two counts.
    for (int i = 0; i < std::min(m_arrItemRects.GetSize(), GetCount()); ++i) {
        if (!StrictlyInside(m_arrItemRects[i], p)) continue;
        m_nCurSel = i;
        OnPaint();
        return i;
    }
    ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
    return NoItem;
}

// Returns the data of the button hit, or -1, and flips it if it is a toggle.
int CESwitch::IsInRightButton(POINT point)
{
    m_nHotButton = -1;
    const POINT p = ToBar(point);
    int result = -1;
    bool flipped = false;
    for (int i = 0; i < static_cast<int>(m_vecButtons.size()); ++i) {
        ESwitchItem& button = m_vecButtons[i];
        const bool hit = m_arrButtonRects.IsValidIndex(i) && StrictlyInside(m_arrButtonRects[i], p);
        if (!hit) {
            // Another button was pressed: a toggle goes back to its first state.
            if (button.byType == ToggleButton) button.dwValue = 0;
            continue;
        }
        if (button.byType == ToggleButton) {
            button.dwValue = button.dwValue == 1 ? 0 : 1;
            flipped = true;
        }
        result = static_cast<int>(button.dwData);
    }
    if (flipped) OnPaint();
    return result;
}

// Finds the item under the point without selecting it or repainting.
int CESwitch::IsInLeftButton(POINT point)
{
    m_nHotButton = -1;
    const POINT p = ToBar(point);
    int found = -1;
    for (int i = 0; i < m_arrItemRects.GetSize(); ++i)
        if (StrictlyInside(m_arrItemRects[i], p)) found = i;
    return found;
}

void CESwitch::OnMouseMove(POINT point)
{
    const int hot = HitButton(ToBar(point));
    if (hot >= 0) {
        // Repaints on a change of button only, not on each move within one.
        if (hot != m_nHotButton) {
            m_nHotButton = hot;
            OnPaint();
        }
        ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_HAND));
        return;
    }
    if (m_nHotButton < 0) return;
    m_nHotButton = -1;
    OnPaint();
    ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
}
