/*
 * Paint does both layout and drawing: it measures the names, stores each tab's rectangle in
 * tabRects, and Hover and Click later test the mouse against those rectangles. Init must come
 * first because it sets the owner window that everything else works on. The vectors names,
 * dataTexts and tabRects run in parallel, and hoverIndex and selectedIndex point into them. A
 * change of bandHeight or of the names takes effect for the mouse only after the next Paint.
 */
#include "news/NewsTabHeader.h"

#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {
namespace {

void NewsTabLine(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

}  // namespace

void CNewsTabHeader::Init(HWND owner)
{
    names.clear();
    dataTexts.clear();
    tabRects.clear();
    tabRects.reserve(ReservedTabs);
    m_owner = owner;
    hoverIndex = -1;
    // Index 0 is chosen before there are tabs, so the first one added appears selected without a
    // click.
    selectedIndex = 0;
}

void CNewsTabHeader::AddTab(const std::wstring& name, const std::wstring& data)
{
    names.push_back(name);
    dataTexts.push_back(data);
    // The new rectangle is all zero until Paint lays it out, and PtInRect finds no point in an
    // empty rectangle, so the tab cannot be hit before then.
    tabRects.resize(names.size());
    Paint();
}

RECT CNewsTabHeader::Band() const
{
    RECT client {};
    if (m_owner) ::GetClientRect(m_owner, &client);
    client.bottom = client.top + bandHeight;
    return client;
}

void CNewsTabHeader::Paint()
{
    if (!m_owner) return;
    RECT client {};
    ::GetClientRect(m_owner, &client);
    // An owner without height has no room for the band; the earlier rectangles stay as they were.
    if (client.bottom == client.top) return;
    const RECT band = Band();
    HDC dc = ::GetDC(m_owner);
    if (!dc) return;
    ++paints;
    const platform::AnyGdiObject oldPen = QuoteTheme.dividerPen ? ::SelectObject(dc, QuoteTheme.dividerPen) : platform::AnyGdiObject();
    const platform::AnyGdiObject oldFont = QuoteTheme.smallFont ? ::SelectObject(dc, QuoteTheme.smallFont) : platform::AnyGdiObject();
    const HBRUSH background = ::CreateSolidBrush(QuoteTheme.background);
    ::FillRect(dc, &band, background);
    ::DeleteObject(background);

    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::GetTextColor(dc);
    for (std::size_t i = 0; i < names.size() && i < tabRects.size(); ++i) {
        SIZE extent {};
        ::GetTextExtentPoint32W(dc, names[i].c_str(), static_cast<int>(names[i].size()), &extent);
        RECT& tab = tabRects[i];
        tab = band;
        // Each tab starts where the one before ends, so the loop must run from left to right.
        // Names 40 and 30 pixels wide, with padding 8 and a band starting at 0, give 0 to 48 and
        // 48 to 86.
        tab.left = i == 0 ? band.left : tabRects[i - 1].right;
        tab.right = tab.left + extent.cx + TabPadding;
        // Selection is tested before hover below, so the selected tab keeps its colour under the
        // mouse.
        const int index = static_cast<int>(i);
        ::SetTextColor(dc, index == selectedIndex ? QuoteTheme.windowTabSelectedText
                           : index == hoverIndex  ? QuoteTheme.windowTabHoverText
                                                  : QuoteTheme.windowTabText);
        RECT text = tab;
        ::DrawTextW(dc, names[i].c_str(), static_cast<int>(names[i].size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (i == 0) NewsTabLine(dc, tab.left, band.top, tab.left, band.bottom);
        NewsTabLine(dc, tab.right, band.top, tab.right, band.bottom);
    }
    NewsTabLine(dc, band.left, band.bottom - 1, band.right, band.bottom - 1);
    NewsTabLine(dc, band.left, band.top, band.right, band.top);

    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    // The old font and pen go back before the device context is released, so it does not keep the
    // theme's objects selected.
    if (oldFont) ::SelectObject(dc, oldFont);
    if (oldPen) ::SelectObject(dc, oldPen);
    ::ReleaseDC(m_owner, dc);
}

bool CNewsTabHeader::ToClient(POINT& point) const
{
    // Converts in place; Hover and Click take their point by value, so the caller's copy keeps its
    // screen coordinates.
    return m_owner && ::ScreenToClient(m_owner, &point);
}

void CNewsTabHeader::Hover(POINT point)
{
    if (!ToClient(point)) return;
    const RECT band = Band();
    if (::PtInRect(&band, point)) {
        const int old = hoverIndex;
        // Cleared first, so that a point in the band but right of the last tab ends with no hover.
        // PtInRect leaves out the right edge, so a shared border belongs to the right-hand tab.
        hoverIndex = -1;
        for (std::size_t i = 0; i < tabRects.size(); ++i)
            if (::PtInRect(&tabRects[i], point)) hoverIndex = static_cast<int>(i);
        if (hoverIndex == old) return;
    } else {
        // Outside the band only the first move repaints; later ones find the hover already gone.
        if (hoverIndex < 0) return;
        hoverIndex = -1;
    }
    Paint();
}

int CNewsTabHeader::Click(POINT point)
{
    if (!ToClient(point)) return 0;
    const RECT band = Band();
    if (!::PtInRect(&band, point)) return 0;
    for (std::size_t i = 0; i < tabRects.size(); ++i) {
        if (!::PtInRect(&tabRects[i], point)) continue;
        const int old = selectedIndex;
        selectedIndex = static_cast<int>(i);
        if (selectedIndex != old) Paint();
        // A click on the tab already selected also gives 1, only without a repaint.
        return 1;
    }
    return 0;
}

}  // namespace zrfunc
