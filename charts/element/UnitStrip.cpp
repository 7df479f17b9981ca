/*
 * Draws a strip with a label and two right-aligned texts, and puts a tick beside the one currently
 * chosen. Draw keeps the picture in a memory bitmap and calls DrawPicture only when something it
 * watches has changed; otherwise it just copies the bitmap to the target.
 */
#include "charts/element/UnitStrip.h"

#include "charts/component/UIPropertyMgr.h"

// Pixel offsets from the tick's anchor in DrawPicture: seven columns of three pixels each, with y
// running from -2 to 4.
const POINT UnitStrip::TickPixels[21] = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 1 },  { 1, 2 },  { 1, 3 }, { 2, 2 },
                                          { 2, 3 }, { 2, 4 }, { 3, 1 }, { 3, 2 },  { 3, 3 },  { 4, 0 }, { 4, 1 },
                                          { 4, 2 }, { 5, -1 }, { 5, 0 }, { 5, 1 }, { 6, -2 }, { 6, -1 }, { 6, 0 } };

UnitStrip::~UnitStrip() { DropSurface(); }

// Keeps pointers, not copies, so the values behind them must outlive the strip's use of them, and
// Draw sees their current contents.
void UnitStrip::Init(const UnitStripSource& source)
{
    m_second = source.second;
    m_first = source.first;
    m_rect = source.rect;
    m_choice = source.choice;
    m_dirty = source.dirty;
}

void UnitStrip::DropSurface()
{
    if (!m_dc) return;
    SelectObject(m_dc, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    m_dc = HDC();
    m_bitmap = HBITMAP();
}

void UnitStrip::Draw(HDC target)
{
    if (!m_rect || !target) return;
    const int width = m_rect->right - m_rect->left;
    const int height = m_rect->bottom - m_rect->top;
    if (width <= 0 || height < 0) return;
    bool made = false;
    if (!m_dc || width != m_cachedSize.right - m_cachedSize.left || height != m_cachedSize.bottom - m_cachedSize.top) {
        m_cachedSize = { 0, 0, width, height };
        DropSurface();
        m_dc = CreateCompatibleDC(target);
        // The picture is one row taller than the rectangle, and the copy to the target uses the
        // same extra row.
        m_bitmap = CreateCompatibleBitmap(target, width, height + 1);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        made = true;
    }
    const COLORREF color = GetUIPropertyMgr()->colors.text;
    const bool choice = m_choice && *m_choice;
    // The two texts are not compared, so whoever changes one must also set the dirty flag, or the
    // old picture stays. The flag is cleared here once it has been seen.
    if (color != m_color1 || color != m_color2 || choice != m_cachedChoice || made || (m_dirty && *m_dirty)) {
        m_color1 = m_color2 = color;
        // Stored before DrawPicture runs, because that reads m_cachedChoice to place the tick.
        m_cachedChoice = choice;
        if (m_dirty) *m_dirty = false;
        DrawPicture(width, height);
    }
    BitBlt(target, m_rect->left, m_rect->top, width, height + 1, m_dc, 0, 0, SRCCOPY);
}

void UnitStrip::DrawPicture(int w, int h)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    RECT all { 0, 0, w, h + 1 };
    FillRect(m_dc, &all, ui->brushes.historyBack);
    if (ui->pens.boundary) {
        HGDIOBJ old = SelectObject(m_dc, ui->pens.boundary);
        MoveToEx(m_dc, 0, 0, nullptr);
        LineTo(m_dc, w, 0);
        SelectObject(m_dc, old);
    }
    SetBkMode(m_dc, TRANSPARENT);
    HGDIOBJ oldFont = ui->fonts.commonText.font ? HGDIOBJ(SelectObject(m_dc, ui->fonts.commonText.font)) : HGDIOBJ();
    const COLORREF color = ui->colors.text;
    SetTextColor(m_dc, color);
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

    const std::wstring label = L"单位";
    SIZE size {};
    GetTextExtentPoint32W(m_dc, label.c_str(), static_cast<int>(label.size()), &size);
    RECT box { 4, 0, 4 + size.cx, h + 1 };
    DrawTextW(m_dc, label.c_str(), static_cast<int>(label.size()), &box, flags);

    const int half = w / 2;
    const std::wstring first = m_first ? *m_first : std::wstring();
    const std::wstring second = m_second ? *m_second : std::wstring();
    RECT left { 5, 0, half - 5, h + 1 };
    DrawTextW(m_dc, first.c_str(), static_cast<int>(first.size()), &left, flags | DT_RIGHT);
    RECT right { half, 0, w - 5, h + 1 };
    DrawTextW(m_dc, second.c_str(), static_cast<int>(second.size()), &right, flags | DT_RIGHT);

    SIZE firstSize {}, secondSize {};
    GetTextExtentPoint32W(m_dc, first.c_str(), static_cast<int>(first.size()), &firstSize);
    GetTextExtentPoint32W(m_dc, second.c_str(), static_cast<int>(second.size()), &secondSize);
    // The tick starts 12 pixels left of the chosen text. With w = 200 and a first text 30 wide,
    // that text starts at 65 and the tick at 53, covering columns 53 to 59. With h = 20, y is 9
    // and the tick covers rows 7 to 13, the middle of the 21 rows.
    const int x = m_cachedChoice ? (half - 5 - firstSize.cx) - 12 : (w - 5 - secondSize.cx) - 12;
    const int y = (h + 1 - 2) / 2;
    for (const POINT& p : TickPixels) SetPixel(m_dc, x + p.x, y + p.y, color);
    if (oldFont) SelectObject(m_dc, oldFont);
}
