/*
 * Draws a horizontal row of text tabs, each with an optional picture, and tracks which one is
 * selected and which is under the mouse. Paint lays the items out and stores their rectangles, and
 * the mouse handlers hit-test against those, so clicks and hovering follow the last painted
 * layout. A change of hover or selection repaints just the affected items through RedrawItem,
 * which draws straight into the host window. Both painting paths share DrawItem.
 */
#include "charts/element/SelectorStrip.h"

#include <algorithm>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"
#include "platform/gdiplus.h"

SelectorStrip::SelectorStrip(CBaseUI* owner) : m_owner(owner) { m_items.reserve(10); }

void SelectorStrip::AddItem(const std::wstring& text, const std::wstring& key)
{
    auto item = std::make_unique<SelectorStripItem>();
    item->text = text;
    item->key = key;
    m_items.push_back(std::move(item));
}

// The selection goes back to index 0, not to none, so the first item added afterwards is drawn as
// selected.
void SelectorStrip::Clear()
{
    m_selected = 0;
    m_hover = -1;
    m_items.clear();
}

int SelectorStrip::FindItem(const std::wstring& key) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->key == key) return static_cast<int>(i);
    return -1;
}

void SelectorStrip::Paint(HDC dc)
{
    if (m_rect.bottom - m_rect.top <= 0) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    // The font goes in before the loop because the item widths are measured with it.
    HGDIOBJ oldFont = ui->fonts.reportTab.font ? HGDIOBJ(SelectObject(dc, ui->fonts.reportTab.font)) : HGDIOBJ();
    HBRUSH back = CreateSolidBrush(ui->colors.comboTabBack);
    FillRect(dc, &m_rect, back);
    DeleteObject(back);

    int left = m_rect.left;
    int right = m_rect.right - m_rightMargin;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        SelectorStripItem& item = *m_items[i];
        if (item.text.empty()) continue;
        SIZE size {};
        GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
        // Left items grow from the left edge and right-aligned ones from the right edge inwards,
        // so the first right-aligned item in the list sits rightmost. A left item takes its text
        // width plus 8: a 30-pixel text starting at 0 gets 0 to 38, and the next left item starts
        // at 38.
        if (item.rightAligned) {
            item.rect.right = right;
            item.rect.left = i + 1 == m_items.size() ? 0 : right - size.cx - 8;
            right = item.rect.left;
        } else {
            item.rect.left = left;
            item.rect.right = left + size.cx + 8;
            left = item.rect.right;
        }
        item.rect.top = m_rect.top;
        item.rect.bottom = m_rect.bottom;
        DrawItem(dc, static_cast<int>(i));
    }
    if (oldFont) SelectObject(dc, oldFont);
}

void SelectorStrip::DrawItem(HDC dc, int index)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    SelectorStripItem& item = *m_items[static_cast<std::size_t>(index)];
    COLORREF color = ui->colors.tabText;
    // Selection is tested first, so hovering over the selected item does not change its colour.
    if (index == m_selected)
        color = ui->colors.tabTextSelected;
    else if (index == m_hover)
        color = ui->colors.tabTextHover;
    SetTextColor(dc, color);
    SetBkMode(dc, TRANSPARENT);
    RECT text = item.rect;
    if (!item.picture) {
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        item.textRect = text;
        return;
    }
    const int pictureWidth = static_cast<int>(item.picture->GetWidth());
    const int pictureHeight = static_cast<int>(item.picture->GetHeight());
    SIZE size {};
    GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
    // Centres text and picture as one group. In a cell from 0 to 100 with 40 pixels of text and a
    // 16-pixel picture, 44 are free, so the text starts at 22, ends at 62 and the picture starts
    // at 64. Without free space the text starts at the cell's left edge and is cut short to leave
    // room for the picture.
    const int free = (item.rect.right - item.rect.left) - (size.cx + pictureWidth);
    if (free > 0) text.left += free / 2;
    text.right = item.rect.right - pictureWidth - 2;
    RECT drawn = text;
    // DT_CALCRECT only measures into the copy and draws nothing; the width it gives places the
    // picture.
    DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &drawn,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    item.textRect = text;
    const int textRight = std::min(text.left + static_cast<int>(drawn.right - drawn.left), text.right);
    Gdiplus::Graphics graphics(dc);
    const int top = item.rect.top + (item.rect.bottom - item.rect.top - pictureHeight) / 2;
    item.pictureLeft = textRight + 2;
    graphics.DrawImage(item.picture, static_cast<Gdiplus::REAL>(textRight + 2), static_cast<Gdiplus::REAL>(top),
                       static_cast<Gdiplus::REAL>(pictureWidth), static_cast<Gdiplus::REAL>(pictureHeight));
}

// An index of -1 or past the end is ignored, so the mouse handlers can pass the old and new index
// unchecked.
void SelectorStrip::RedrawItem(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size() || !m_owner || !m_owner->GetHost()) return;
    HWND hwnd = m_owner->GetHost()->hwnd;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    HGDIOBJ oldFont = ui->fonts.reportTab.font ? HGDIOBJ(SelectObject(dc, ui->fonts.reportTab.font)) : HGDIOBJ();
    SelectorStripItem& item = *m_items[static_cast<std::size_t>(index)];
    RECT fill = item.rect;
    m_owner->RectToHost(&fill);
    fill.left += 1;
    HBRUSH back = CreateSolidBrush(ui->colors.comboTabBack);
    FillRect(dc, &fill, back);
    DeleteObject(back);
    // The item is drawn where the host shows it.
    const RECT local = item.rect;
    // DrawItem reads the item's rectangle and overwrites textRect and pictureLeft. The strip's own
    // coordinates are therefore kept and put back after drawing, or ItemAt would test later points
    // against host coordinates.
    const RECT localText = item.textRect;
    const int localPicture = item.pictureLeft;
    m_owner->RectToHost(&item.rect);
    DrawItem(dc, index);
    item.rect = local;
    item.textRect = localText;
    item.pictureLeft = localPicture;
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
}

int SelectorStrip::ItemAt(POINT point) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (PtInRect(&m_items[i]->rect, point)) return static_cast<int>(i);
    return -1;
}

void SelectorStrip::OnMouseMove(POINT point)
{
    if (!PtInRect(&m_rect, point)) {
        if (m_hover >= 0) {
            const int old = m_hover;
            m_hover = -1;
            RedrawItem(old);
        }
        return;
    }
    const int hover = ItemAt(point);
    if (hover == m_hover) return;
    const int old = m_hover;
    // Set before the redraws, because DrawItem chooses the colour from m_hover.
    m_hover = hover;
    RedrawItem(old);
    RedrawItem(hover);
}

// Returns the index even when that item was already selected, and -1 when no item was hit; only a
// change of selection repaints.
int SelectorStrip::OnClick(POINT point)
{
    if (!PtInRect(&m_rect, point)) return -1;
    const int index = ItemAt(point);
    if (index < 0) return -1;
    if (index != m_selected) {
        const int old = m_selected;
        m_selected = index;
        RedrawItem(old);
        RedrawItem(index);
    }
    return index;
}
