// The tab strip's painting: two memory bitmaps (sheets, arrows) copied to the window, the three
// sheet looks, the typed strips' label and sub-row, the buttons and the menu images.
#include <algorithm>

#include "controls/CustomScrollBar.h"
#include "controls/CustomTab.h"
#include "platform/atlimage.h"
#include "platform/gdiplus.h"
#include "tabs/TabCanvas.h"
#include "tabs/TabShapes.h"
#include "theme/StraightImage.h"

namespace {

constexpr UINT LabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color, int style = PS_SOLID, int width = 1)
{
    const HPEN pen = ::CreatePen(style, width, color);
    // The old pen goes back before the new one is deleted, because GDI does not delete a pen that
    // is still selected into a DC.
    const auto old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// Text in a box with a font that may be missing (the DC's own then).
void Caption(HDC dc, const std::wstring& text, RECT box, CFont* font, COLORREF color, UINT format)
{
    platform::AnyGdiObject old;
    if (font && font->GetSafeHandle()) old = ::SelectObject(dc, HFONT(*font));
    ::SetTextColor(dc, color);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    if (old) ::SelectObject(dc, old);
}

// Selects the font the same way as Caption does, so the width returned matches the text drawn and
// images can be placed right beside it.
SIZE Measure(HDC dc, const std::wstring& text, CFont* font)
{
    platform::AnyGdiObject old;
    if (font && font->GetSafeHandle()) old = ::SelectObject(dc, HFONT(*font));
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (old) ::SelectObject(dc, old);
    return size;
}

// The first character of each name is what CustomTabMouseTypeOfName recognises, so a name changed
// here must be changed there too.
const wchar_t* TypeName(int type)
{
    switch (type) {
    case 1: return L"传统";
    case 2: return L"常规";
    case 3: return L"层级";
    default: return L"";
    }
}

}  // namespace

void CCustomTab::OnPaint()
{
    CPaintDC dc(this);
    DrawView(&dc);
}

// Paints everything into the two bitmaps and copies them to the target at the end, so half-drawn
// states do not show on screen. An empty client area returns before any bitmap is prepared.
void CCustomTab::DrawView(CDC* target)
{
    const int width = m_client.right;
    const int height = m_client.bottom;
    if (width <= 0 || height <= 0) return;
    CDC* sheets = m_canvases[0]->Prepare(target->m_hDC, width, height);
    CDC* arrows = m_canvases[1]->Prepare(target->m_hDC, width, height);
    DrawBK(sheets);
    DrawBK(arrows);
    // Must come before DrawTypeArea: it works out m_subEllipsis afresh for this paint, and
    // DrawTypeArea uses that rectangle to decide where the sub-sheets stop.
    DrawSubTabEllipsisButton(sheets);
    if (m_type > 0) DrawTypeArea(sheets);

    const int count = GetTabSheetCount();
    const int begin = std::max(m_begin, 0);
    // Drawing order decides which neighbour lies on top. With direction 0 the sheets are painted
    // from last to first, so the earlier ones cover the later; otherwise the later ones cover the
    // earlier.
    if (m_overlapped && m_overlapDir == 0) {
        for (int i = count - 1; i >= begin; --i) DrawTabSheet(sheets, i);
    } else {
        for (int i = begin; i < count; ++i) DrawTabSheet(sheets, i);
    }
    DrawTabSheet(sheets, m_active);  // on top of its neighbours
    // The buttons follow the sheets because they fill their own background and have to cover
    // whatever lies beneath them.
    DrawAddButton(sheets);
    DrawEllipsisButton(sheets);

    if (!m_drawArrowFn) {
        DrawArrow(arrows, true, m_vertical);
        DrawArrow(arrows, false, m_vertical);
    } else if (m_arrowsShown) {
        // The caller's function gets the address of a local copy, so anything it writes there is
        // dropped after the call.
        int state = ArrowState();
        m_drawArrowFn(arrows->m_hDC, m_arrowSize, m_vertical, &state);
    }
    DrawExtendFuncArea(sheets);
    if (m_moveEnabled) DrawMoveTabSheetLine(sheets);

    const HDC out = target->m_hDC;
    // The tab area comes from the sheets bitmap and the rest from the arrows bitmap, so sheets
    // running past the tab area are cut off by the copy itself.
    if (m_vertical) {
        ::BitBlt(out, m_client.left, m_tabArea.top, width, m_tabArea.bottom - m_tabArea.top, sheets->m_hDC, m_client.left,
                 m_tabArea.top, SRCCOPY);
        ::BitBlt(out, m_client.left, m_tabArea.bottom, width, height - m_tabArea.bottom, arrows->m_hDC, 0, 0, SRCCOPY);
    } else {
        // The caller's arrows are drawn at the bitmap's origin, the built-in ones where they show.
        const int from = m_drawArrowFn ? 0 : m_tabArea.right;
        ::BitBlt(out, m_client.left, m_client.top, m_tabArea.right - m_client.left, height, sheets->m_hDC, m_client.left,
                 m_client.top, SRCCOPY);
        ::BitBlt(out, m_tabArea.right, m_client.top, width - m_tabArea.right, height, arrows->m_hDC, from, 0, SRCCOPY);
    }
}

// Gives the caller's arrow function 0 while the strip stands at its first sheet, otherwise 1 or 2
// by where the add button ends. For a horizontal strip with 5 sheets, partition 2, tab area right
// 400 and client 0 to 30, the limit is 10 + 400 + 30 = 440: a right edge of 440 gives 2, and 441
// gives 1.
int CCustomTab::ArrowState() const
{
    if (m_begin == 0) return 0;
    const int partitions = GetTabSheetCount() * m_partition;
    if (m_vertical) return m_addButton.bottom > partitions + m_tabArea.bottom + ClientWidth() ? 1 : 2;
    return m_addButton.right <= partitions - m_client.top + m_tabArea.right + m_client.bottom ? 2 : 1;
}

void CCustomTab::DrawBK(CDC* dc)
{
    if (m_drawBKFn) m_drawBKFn(m_bkOwner, this, dc, m_client.left, m_client.top, m_client.right, m_client.bottom);
}

// Has the plain function shape of the background callback and leads back into the member function
// through the tab pointer. The built-in look thus takes the same route as a caller's own.
void CCustomTab::BuiltInBK(void*, void* tab, void* dc, int left, int top, int right, int bottom)
{
    static_cast<CCustomTab*>(tab)->DrawBK(static_cast<CDC*>(dc), left, top, right, bottom);
}

void CCustomTab::DrawBK(CDC* dc, int left, int top, int right, int bottom)
{
    const HDC hdc = SafeHdc(dc);
    if (!hdc) return;
    zrctrls::FillBox(hdc, RECT { left, top, right, bottom }, m_bkColor);
    // With a client height of 30 and a band of 4, the band covers y 26 to 30, or 0 to 4 when the
    // strip is docked down. A height of 0 or less leaves it out.
    if (m_bottomHeight <= 0) return;
    // The band that joins the active sheet to the content beside the strip.
    if (m_dockDown)
        zrctrls::FillBox(hdc, RECT { left, top, right, top + m_bottomHeight }, m_activeColor);
    else
        zrctrls::FillBox(hdc, RECT { left, bottom - m_bottomHeight, right, bottom }, m_activeColor);
}

void CCustomTab::DrawTabSheet(CDC* dc, int index)
{
    // Sheets are drawn through m_drawSheetFn, so without a function none appear. The index check
    // matters because DrawView passes m_active without testing it.
    if (!IsValid(index) || !m_drawSheetFn) return;
    const RECT& r = m_sheets[index].rect;
    // Sheets under the ellipsis button are listed by its menu instead.
    if (m_showAdd && !::IsRectEmpty(&m_ellipsis) && r.right > m_ellipsis.left) return;
    m_drawSheetFn(m_drawOwner, this, dc, index, r.left, r.top, r.right, r.bottom);
}

// The built-in sheet callback, which picks the look by type: 0 or less gives the slanted sheets, 3
// the flat ones, and the remaining types the trapezium.
void CCustomTab::BuiltInSheet(void*, void* tab, void* dc, int index, int left, int top, int right, int bottom)
{
    auto* self = static_cast<CCustomTab*>(tab);
    auto* cdc = static_cast<CDC*>(dc);
    if (self->m_type <= 0)
        self->DrawTabSheet(cdc, index, left, top, right, bottom);
    else if (self->m_type == 3)
        self->DrawTabSheetNormal(cdc, index, left, top, right, bottom);
    else
        self->DrawTabSheetTrapezium(cdc, index, left, top, right, bottom);
}

// A caption set for the index replaces the sheet's name in types 2 and 3 only. The index is not
// checked here, so the caller must have done it.
std::wstring CCustomTab::ShownCaption(int index) const
{
    if (m_type == 2 || m_type == 3) {
        const auto found = m_SheetCaptions.find(index);
        if (found != m_SheetCaptions.end()) return found->second;
    }
    return m_sheets[index].name;
}

// Builds a sheet from two or three slanted polygons lying side by side: the body, the partition
// strip and, if split, the strip's second half.
void CCustomTab::DrawTabSheet(CDC* dc, int index, int left, int top, int right, int bottom)
{
    const HDC hdc = SafeHdc(dc);
    if (!hdc || !IsValid(index)) return;
    const bool first = index == m_begin;
    const bool last = index == GetTabSheetCount() - 1;
    const int x0 = first ? left : left + m_slant;
    // A slanted last sheet with nothing after it reaches its right edge, without a strip.
    const bool bare = last && m_lastSlant && !m_arrowsShown && !m_showAdd;
    const int partition = bare ? 0 : m_partition;
    // For a middle sheet with left 100, right 200, slant 10 and partition 4, the body runs from
    // 110 to 206 at the top and 100 to 196 at the bottom. The strip fills the 4 pixels after it.
    int farX = right + m_slant - partition;
    // Without m_lastSlant the last sheet ends in a vertical edge, so the slant is left out of its
    // top corner.
    if (last && !m_lastSlant) farX = right - partition;
    if (bare) farX = right;
    const int stripTop = top + m_partitionTopMargin;
    const int stripBottom = bottom - m_partitionBottomMargin;
    // When split, each part takes half the width: a partition of 4 gives a strip of 2 pixels
    // followed by a second one of 2.
    const int p = m_splitPartition ? partition / 2 : partition;

    const POINT body[4] = { { x0, top }, { farX, stripTop }, { right - partition, stripBottom }, { left, stripBottom } };
    const POINT strip[4] = { { farX, stripTop }, { farX + p, stripTop }, { right - partition + p, stripBottom },
                             { right - partition, stripBottom } };
    const POINT half[4] = { { farX + p, stripTop }, { farX + 2 * p, stripTop }, { right - partition + 2 * p, stripBottom },
                            { right - partition + p, stripBottom } };

    // Active wins over hover. The value indexes the colour, font and format arrays below, so their
    // entries must stay in the order free, hover, active.
    enum { Free, Hover, Active } state = index == m_active ? Active : index == m_hover ? Hover : Free;
    const COLORREF fills[] = { m_freeColor, m_hoverColor, m_activeColor };
    zrctrls::FillPolygon(hdc, body, 4, fills[state], ALTERNATE);
    if (!bare) zrctrls::FillPolygon(hdc, strip, 4, m_partitionColor, ALTERNATE);
    if (m_splitPartition) zrctrls::FillPolygon(hdc, half, 4, m_secondHalfColor, ALTERNATE);

    CFont* const fonts[] = { m_freeFont, m_hoverFont, m_activeFont };
    const COLORREF texts[] = { m_type == 3 ? m_layerTextColor : m_freeTextColor, m_hoverTextColor, m_activeTextColor };
    const UINT formats[] = { m_freeFormat, m_hoverFormat, m_activeFormat };
    // The text box takes in the slant so that the caption is centred over the leaning shape. The
    // first sheet, straight on its left, does without it.
    const RECT box { left, top, right + (first ? 0 : m_slant), bottom };
    const std::wstring& name = m_sheets[index].name;
    if (!m_gdiPlusText) {
        Caption(hdc, name, box, fonts[state], texts[state], formats[state]);
        return;
    }
    Gdiplus::Graphics graphics(hdc);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    const HFONT handle = fonts[state] ? HFONT(*fonts[state]) : HFONT();
    Gdiplus::Font font(hdc, handle);
    Gdiplus::StringFormat format;
    // This path centres the text both ways itself; the format flags used by Caption play no part
    // in it.
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const COLORREF c = texts[state];
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(box.left), static_cast<Gdiplus::REAL>(box.top),
                                static_cast<Gdiplus::REAL>(box.right - box.left),
                                static_cast<Gdiplus::REAL>(box.bottom - box.top));
    graphics.DrawString(name.c_str(), static_cast<INT>(name.size()), &font, layout, &format, &brush);
}

void CCustomTab::DrawTabSheetTrapezium(CDC* dc, int index, int left, int top, int right, int bottom)
{
    const HDC hdc = SafeHdc(dc);
    if (!hdc || !IsValid(index)) return;
    const int w = right - left;
    const int h = bottom - top;
    COLORREF fill = m_freeColor;
    COLORREF text = m_type == 3 ? m_layerTextColor : m_freeTextColor;
    if (index == m_active) {
        fill = m_activeColor;
        text = m_activeTextColor;
    } else if (index == m_hover) {
        fill = m_hoverColor;
        text = m_hoverTextColor;
    }
    // Tested last so that the keyboard cursor's colours override those of the active and hovered
    // states.
    if (index == m_focusSheet) {
        fill = m_focusBkColor;
        text = m_focusTextColor;
    }

    // The shape is wider at the top. For left 100, top 1, right 180 and bottom 31 the corners are
    // (100,0), (107,30), (181,30) and (190,0), so it reaches 10 pixels past its right edge into
    // the next sheet.
    const POINT corners[4] = { { left, top - 1 }, { left + 7, top - 1 + h }, { left + w + 1, top - 1 + h },
                               { left + w + 10, top - 1 } };
    zrctrls::FillPolygon(hdc, corners, 4, fill, ALTERNATE);
    const HPEN pen = ::CreatePen(PS_SOLID, 1, m_borderColor);
    const auto oldPen = ::SelectObject(hdc, pen);
    // The active sheet stays open at the top, merging with the content above.
    if (index == m_active) {
        ::Polyline(hdc, corners, 4);
    } else {
        // Polyline does not close a figure by itself, so the first corner is repeated at the end
        // to draw the top edge.
        const POINT closed[5] = { corners[0], corners[1], corners[2], corners[3], corners[0] };
        ::Polyline(hdc, closed, 5);
    }
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(pen);

    std::wstring caption = m_sheets[index].name;
    const bool mapped = (m_type == 2 || m_type == 3) && m_SheetCaptions.count(index);
    if (mapped) {
        caption = m_SheetCaptions.at(index);
        // Without image 0 the sub-tab mark is a character added to the caption, and no arrow
        // position is recorded. HasSubTab asks the parent, so its handler runs in the middle of
        // painting and must not rely on a finished picture.
        if (m_type == 2 && !HasImage(0) && HasSubTab(index)) caption += L"▲";
    }
    const RECT box { left, top, right + (index == m_begin ? 0 : m_slant), bottom };
    Caption(hdc, caption, box, m_activeFont, text, m_activeFormat);

    if (m_type != 2 || !HasImage(0) || !HasSubTab(index)) return;
    const SIZE extent = Measure(hdc, caption, m_activeFont);
    // The mark stands 2 pixels after the centred caption: with left 100, a box 90 wide and text 40
    // wide, x is 100 + 25 + 40 + 2 = 167.
    const int x = left + (box.right - box.left - extent.cx) / 2 + extent.cx + 2;
    const int y = top + (h - ImageSize(0).cy) / 2;
    // SetActiveTabSheet compares the cursor with this x to tell a click on the mark from one on
    // the caption, so it has to be the x that is really drawn at.
    m_arrowPositions[index] = x;
    DrawMenuImage(dc, x, y, 1);
}

void CCustomTab::DrawTabSheetNormal(CDC* dc, int index, int left, int top, int right, int bottom)
{
    const HDC hdc = SafeHdc(dc);
    if (!hdc || !IsValid(index)) return;
    // The order of the tests is the priority: keyboard cursor, active, hover, free. The level test
    // keeps a cursor in the sub-row from lighting up the main sheet with the same index.
    const FlatState state = m_focusLevel == 0 && index == m_focusSheet ? FlatState::Focus
                            : index == m_active                         ? FlatState::Active
                            : index == m_hover                          ? FlatState::Hover
                                                                        : FlatState::Free;
    DrawFlat(hdc, RECT { left, top + 1, right, bottom }, ShownCaption(index), state);
}

void CCustomTab::DrawTabSheetNormal2(CDC* dc, int index, int left, int top, int right, int bottom)
{
    const HDC hdc = SafeHdc(dc);
    if (!hdc || index < 0 || index >= GetSubTabSheetCount()) return;
    // The sub-row's counterpart, with its own active and hover indexes; the shared m_focusSheet
    // counts here while the level is 1.
    const FlatState state = m_focusLevel == 1 && index == m_focusSheet ? FlatState::Focus
                            : index == m_ActiveTabSheet2                ? FlatState::Active
                            : index == m_hoverSub                       ? FlatState::Hover
                                                                        : FlatState::Free;
    DrawFlat(hdc, RECT { left, top, right, bottom }, m_SubTabSheets[index].name, state);
}

void CCustomTab::DrawFlat(HDC hdc, const RECT& box, const std::wstring& caption, FlatState state)
{
    switch (state) {
    case FlatState::Focus:
        zrctrls::FillBox(hdc, box, m_focusBkColor);
        Caption(hdc, caption, box, m_activeFont, m_focusTextColor, m_activeFormat);
        break;
    case FlatState::Active:
        // The flat looks mark the active item with the idle sheets' fill.
        zrctrls::FillBox(hdc, box, m_freeColor);
        Caption(hdc, caption, box, m_activeFont, m_activeTextColor, m_activeFormat);
        break;
    case FlatState::Hover:
        zrctrls::FillBox(hdc, box, m_hoverColor);
        Caption(hdc, caption, box, m_hoverFont, m_hoverTextColor, m_hoverFormat);
        break;
    case FlatState::Free:
        // Free items get no fill of their own, so the strip's background shows through behind the
        // text.
        Caption(hdc, caption, box, m_freeFont, m_type == 3 ? m_layerTextColor : m_freeTextColor, m_freeFormat);
        break;
    }
}

void CCustomTab::DrawTypeArea(CDC* dc)
{
    const HDC hdc = dc->m_hDC;
    // The DC belongs to a bitmap that is drawn on further, so its state is saved here and restored
    // at the end.
    const int saved = ::SaveDC(hdc);
    Line(hdc, 0, 0, m_client.right, 0, m_borderColor);

    // In type 3 the label starts below the sub-row, which takes up the full width. The mouse code
    // tests the same left part of the strip to open the type menu.
    const RECT label { m_client.left, m_client.top + 1 + (m_type == 3 ? m_subRow : 0),
                       m_client.left + m_typeLabelWidth, m_client.bottom };
    const std::wstring name = TypeName(m_type);
    Caption(hdc, name, label, m_freeFont, m_labelTextColor, LabelFormat);
    if (HasImage(2)) {
        const int textWidth = Measure(hdc, name, m_freeFont).cx;
        const int labelWidth = label.right - label.left;
        // The image follows the centred text at a distance of 2 pixels: in a label 60 wide
        // starting at 0 with text 24 wide, x is 18 + 24 + 2 = 44.
        const int x = label.left + (labelWidth - textWidth) / 2 + textWidth + 2;
        const int y = label.top + (label.bottom - label.top - ImageSize(2).cy) / 2;
        DrawMenuImage(dc, x, y, 2);
    }
    if (m_type == 3) {
        // Sub-sheets under the sub-row ellipsis are listed by its menu instead.
        const bool clipped = !::IsRectEmpty(&m_subEllipsis);
        for (int i = 0; i < GetSubTabSheetCount(); ++i) {
            const RECT& r = m_SubTabSheets[i].rect;
            // A sub-sheet that ends exactly at the ellipsis is still drawn. The first one to cross
            // it ends the loop, and PickClipped starts its list by the same comparison.
            if (clipped && r.right > m_subEllipsis.left) break;
            DrawTabSheetNormal2(dc, i, r.left, r.top, r.right, r.bottom);
        }
    }
    if (m_subRow > 0) Line(hdc, 0, m_subRow, m_client.right, m_subRow, m_splitColor);
    ::RestoreDC(hdc, saved);
}

void CCustomTab::DrawAddButton(CDC* dc)
{
    const RECT& b = m_addButton;
    // The button moves with the strip, so it is left out once its left edge lies outside the tab
    // area.
    if (!m_showAdd || b.left < m_tabArea.left || b.left > m_tabArea.right) return;
    const HDC hdc = dc->m_hDC;
    zrctrls::FillBox(hdc, b, m_bkColor);
    const int t = m_plusThickness;
    const int w = b.right - b.left;
    const int h = b.bottom - b.top;
    const int cy = b.top + h / 2;
    // The two bars cross in the middle and leave a quarter free on each side. In a 24 by 24 button
    // with thickness 2, they cover 6 to 18 lengthwise and 11 to 13 across. Halving is in whole
    // numbers, so thickness 3 looks the same as 2.
    zrctrls::FillBox(hdc, RECT { b.left + w / 4, cy - t / 2, b.right - w / 4, cy + t / 2 }, m_addSignColor);
    zrctrls::FillBox(hdc, RECT { b.left + w / 2 - t / 2, b.top + h / 4, b.left + w / 2 + t / 2, b.bottom - h / 4 }, m_addSignColor);
}

void CCustomTab::DrawEllipsisButton(CDC* dc)
{
    const RECT& e = m_ellipsis;
    if (!m_showAdd || ::IsRectEmpty(&e) || e.left < m_tabArea.left || e.left > m_tabArea.right) return;
    // The ellipsis shows only if the last sheet runs past its left edge, which is when there is
    // something for its menu to list.
    if (m_sheets.empty() || m_sheets.back().rect.right <= e.left) return;
    zrctrls::FillBox(dc->m_hDC, e, m_bkColor);
    DrawMenuImage(dc, e.left, e.top, 3);
}

void CCustomTab::DrawSubTabEllipsisButton(CDC* dc)
{
    // Cleared on each paint, so that an early return leaves an empty rectangle. PtInRect then
    // finds no hit and DrawTypeArea clips nothing.
    m_subEllipsis = RECT {};
    if (!HasImage(3) || m_SubTabSheets.empty() || m_subRow <= 0) return;
    const SIZE image = ImageSize(3);
    const HWND bar = m_subRowBar ? m_subRowBar->m_hWnd : HWND();
    if (bar && ::IsWindowVisible(bar)) {
        RECT r;
        ::GetWindowRect(bar, &r);
        // The bar's rectangle comes in screen coordinates and is mapped to this window. The
        // ellipsis goes 2 pixels to its left: with a bar at x 300 and an image 16 wide, it spans
        // 282 to 298.
        POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
        ::MapWindowPoints(HWND(), m_hWnd, corners, 2);
        m_subEllipsis = RECT { corners[0].x - 2 - image.cx, corners[0].y, corners[0].x - 2, corners[1].y };
    } else {
        m_subEllipsis = RECT { m_tabArea.right - 2 - image.cx, m_tabArea.top, m_tabArea.right - 2,
                               m_tabArea.top + image.cy };
    }
    if (m_SubTabSheets.back().rect.right <= m_subEllipsis.left) return;
    zrctrls::FillBox(dc->m_hDC, m_subEllipsis, m_bkColor);
    DrawMenuImage(dc, m_subEllipsis.left, m_subEllipsis.top, 3);
}

void CCustomTab::DrawArrow(CDC* dc, bool first, bool vertical)
{
    if (!m_arrowsShown) return;
    const HDC hdc = dc->m_hDC;
    const RECT& c = m_client;
    if (vertical) {
        // At the arrow bitmap's origin, which is copied below the tab area.
        const int w = c.right - c.left;
        const int left = c.left;
        const int top = c.top;
        // The two arrows sit in two squares, one above the other, each as wide as the strip. With
        // a width of 16, the first has its tip at y 6 and base at 10, the second its base at 18
        // and tip at 22.
        if (first)
            zrctrls::FillTriangle(hdc, { left + w / 2, top + 3 * w / 8 }, { left + w / 4, top + 5 * w / 8 },
                     { left + 3 * w / 4, top + 5 * w / 8 }, m_arrowLowColor);
        else
            zrctrls::FillTriangle(hdc, { left + w / 2, top + 11 * w / 8 }, { left + w / 4, top + 9 * w / 8 },
                     { left + 3 * w / 4, top + 9 * w / 8 }, m_arrowLowColor);
        return;
    }
    const int h = c.bottom - c.top;
    const int m = c.top + h / 2;
    const int low = c.top + h / 4;
    const int high = low + h / 2;
    // The arrows take the last two squares at the right end. With a height of 32, the left one has
    // its tip 52 and base 44 pixels before the right edge, the right one its base 20 and tip 12
    // before it.
    if (first)
        zrctrls::FillTriangle(hdc, { c.right - 13 * h / 8, m }, { c.right - 11 * h / 8, low }, { c.right - 11 * h / 8, high },
                 m_arrowLowColor);
    else
        zrctrls::FillTriangle(hdc, { c.right - 3 * h / 8, m }, { c.right - 5 * h / 8, low }, { c.right - 5 * h / 8, high },
                 m_arrowLowColor);
}

void CCustomTab::DrawMoveTabSheetLine(CDC* dc)
{
    const int count = GetTabSheetCount();
    // The line needs a running drag and a known drop position. OnLButtonUp sets source and drop
    // back to -1, which makes it vanish at the next paint.
    if (!m_moveEnabled || !m_pressed || !m_dragging || !IsValid(m_dragSource) || m_drop < 0 || m_drop > count) return;
    const HDC hdc = dc->m_hDC;
    // The sheet count as drop position has no sheet of its own, so the line follows the right edge
    // of the last sheet instead.
    if (m_drop == count) {
        const RECT& last = m_sheets.back().rect;
        Line(hdc, last.right + m_slant, m_tabArea.top, last.right, m_tabArea.bottom, m_lineColor, m_lineStyle,
             m_lineWidth);
        return;
    }
    const RECT& target = m_sheets[m_drop].rect;
    // The line leans like the sheet edge: with left 100 and slant 10 it runs from x 110 at the top
    // to 100 at the bottom, and it is vertical at the first visible sheet.
    const int x = target.left + (m_drop == m_begin ? 0 : m_slant);
    Line(hdc, x, m_tabArea.top, target.left, m_tabArea.bottom, m_lineColor, m_lineStyle, m_lineWidth);
}

void CCustomTab::DrawExtendFuncArea(CDC* dc)
{
    if (m_extendFn) m_extendFn(m_drawOwner, dc, m_extendRect);
}

void CCustomTab::SetMenuImage(LPCWSTR path, int kind)
{
    // The painting code draws kind 1 as the sub-tab mark, 2 beside the type label and 3 on both
    // ellipsis buttons; kind 0 decides whether the mark is an image or a character. Other numbers
    // are ignored. A null path replaces the old image with an empty one.
    if (kind < 0 || kind > 3) return;
    std::unique_ptr<CImage> image = path ? zrctrls::LoadStraight(path) : nullptr;
    // A file that fails to load leaves an empty image, which draws nothing.
    if (!image) image = std::make_unique<CImage>();
    // Alpha blending in GDI expects colours already multiplied by their alpha, so this is done
    // once on loading and not at each draw.
    zrctrls::Premultiply(*image);
    m_images[kind] = std::move(image);
}

void CCustomTab::DrawMenuImage(CDC* dc, int x, int y, int kind)
{
    // A missing image or DC simply draws nothing, so callers need no check of their own before
    // calling.
    if (!HasImage(kind) || !SafeHdc(dc)) return;
    m_images[kind]->Draw(dc->m_hDC, x, y);
}
