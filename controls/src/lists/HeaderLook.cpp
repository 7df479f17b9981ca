/*
 * Paints a header control into a memory bitmap and copies it to the target in one blit, so no
 * half-drawn header shows. PaintStyledHeader lays the ground, then for each item reads text and
 * format together, turns the format into a rectangle and DrawText flags, and offers them to the
 * drawer before drawing the title itself. The other functions serve a header's layout and hit-test
 * handling and keep no state between calls.
 */
#include "lists/HeaderLook.h"

#include <algorithm>
#include <vector>

namespace zrctrls {

namespace {

struct Title {
    std::vector<wchar_t> text;
    int format { 0 };
};

Title ReadTitle(const CHeaderCtrl& header, int item, int chars)
{
    Title title;
    // `chars` counts the terminator and must be at least 1, because back() below needs an element.
    title.text.assign(static_cast<size_t>(chars), L'\0');
    HDITEMW hd;
    hd.mask = HDI_TEXT | HDI_FORMAT | HDI_ORDER;
    hd.pszText = title.text.data();
    hd.cchTextMax = chars;
    // When the read fails the format stays 0, which later means left-aligned and without a sort
    // mark.
    if (header.GetItem(item, &hd)) title.format = hd.fmt;
    title.text.back() = L'\0';
    return title;
}

void FillColour(CDC& dc, int left, int top, int right, int bottom, COLORREF colour)
{
    if (right <= left || bottom <= top) return;
    dc.FillSolidRect(left, top, right - left, bottom - top, colour);
}

}  // namespace

UINT TitleFormat(int headerFormat)
{
    UINT align = DT_LEFT;
    // HDF_RIGHT is tested first, so it wins if both bits are set.
    if (headerFormat & HDF_RIGHT) align = DT_RIGHT;
    else if (headerFormat & HDF_CENTER) align = DT_CENTER;
    return align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
}

CRect TitleRect(const RECT& item, int headerFormat)
{
    const bool sorted = (headerFormat & (HDF_SORTUP | HDF_SORTDOWN)) != 0;
    // With a sort mark, an item 0..100 wide and 0..24 high gives 5, 1, 87, 23; without one the
    // right edge is 95.
    return CRect(item.left + 5, item.top + 1, item.right - (sorted ? 13 : 5), item.bottom - 1);
}

CString HeaderTitle(const CHeaderCtrl& header, int item, int chars)
{
    return CString(ReadTitle(header, item, chars).text.data());
}

void PaintStyledHeader(CHeaderCtrl& header, CDC* dc, const HeaderLook& look, const TitleDrawer& drawer)
{
    if (!dc) return;
    CRect client;
    header.GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0) return;
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height());
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    mem.SetBkMode(TRANSPARENT);
    mem.SetStretchBltMode(HALFTONE);
    mem.SetTextColor(look.text);

    const int count = header.GetItemCount();
    if (look.secondGeneration) {
        int end = client.left;
        if (count > 0) {
            CRect last;
            // Items can be dragged into another order, so the rightmost one is found by its
            // position, not its index. If it ends at 300 in a client 500 wide, 300..500 turns
            // white; if it ends at 600, `end` is held at 500 and FillColour skips the empty white
            // part.
            header.GetItemRect(header.OrderToIndex(count - 1), &last);
            end = std::min(static_cast<int>(last.right), static_cast<int>(client.right));
        }
        FillColour(mem, client.left, client.top, end, client.bottom, look.background);
        FillColour(mem, end, client.top, client.right, client.bottom, RGB(255, 255, 255));
    } else {
        mem.FillSolidRect(&client, look.background);
    }
    HGDIOBJ oldFont = look.font ? HGDIOBJ(::SelectObject(mem, look.font)) : HGDIOBJ();
    HPEN pen = look.secondGeneration ? ::CreatePen(PS_SOLID, 1, look.line) : HPEN();
    HGDIOBJ oldPen = pen ? HGDIOBJ(::SelectObject(mem, pen)) : HGDIOBJ();

    for (int i = 0; i < count; ++i) {
        Title title = ReadTitle(header, i, look.textChars);
        CRect item;
        if (!header.GetItemRect(i, &item) || item.IsRectEmpty()) continue;
        if (look.secondGeneration) {
            mem.MoveTo(item.right, item.top);
            mem.LineTo(item.right, item.bottom);
        } else {
            FillColour(mem, item.right - 1, item.top, item.right, item.bottom, look.separator);
        }
        CRect text = TitleRect(item, title.format);
        const UINT format = TitleFormat(title.format);
        // The drawer gets the rectangle by pointer, so after a false DrawText uses it as the
        // drawer left it.
        if (!drawer || !drawer(i, &mem, &text, title.text.data(), format))
            mem.DrawText(title.text.data(), -1, &text, format);
    }

    if (look.secondGeneration) {
        mem.MoveTo(client.left, client.bottom - 1);
        mem.LineTo(client.right, client.bottom - 1);
    } else {
        FillColour(mem, client.left, client.bottom - 1, client.right, client.bottom, look.line);
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // Pen and bitmap must be out of the DC before they are deleted, and `bitmap` is destroyed
    // before `mem`. The font is only deselected, since it belongs to whoever filled in `look`.
    if (oldPen) ::SelectObject(mem, oldPen);
    if (pen) ::DeleteObject(pen);
    if (oldFont) ::SelectObject(mem, oldFont);
    mem.SelectObject(oldBitmap);
}

void ForceHeaderHeight(LPARAM layout, int height)
{
    auto* hd = reinterpret_cast<HDLAYOUT*>(layout);
    if (!hd) return;
    if (hd->pwpos) hd->pwpos->cy = height;
    if (hd->prc) hd->prc->top = height;
}

int HeaderItemAt(CHeaderCtrl& header, CPoint point)
{
    HDHITTESTINFO hit;
    hit.pt = point;
    header.HitTest(&hit);
    // A divider counts as part of the item the hit test names; points beside, above or below the
    // items give -1.
    return (hit.flags & (HHT_ONHEADER | HHT_ONDIVIDER | HHT_ONDIVOPEN)) ? hit.iItem : -1;
}

}  // namespace zrctrls
