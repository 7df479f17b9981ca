/*
 * Draws a row of text tabs directly onto the owner window's device context and tracks which one is
 * hovered and which is selected. Redraw measures the labels and stores the resulting rectangles in
 * m_tabs, and the mouse handlers test against those, so no tab can be hit until a redraw has laid
 * them out. SetRect, Add and Clear only change state, so a Redraw has to follow before their
 * effect shows. Hover and selection changes repaint the strip themselves.
 */
#include "settings/colors/SchemeTabStrip.h"

#include <cstring>

#include "platform/afx/afxwin.h"
#include "sdk/util/DpiScale.h"

namespace zrconfig {

SchemeTabStrip::SchemeTabStrip(CWnd* owner) : m_owner(owner)
{
    m_tabs.reserve(10);
    m_pen = ::CreatePen(PS_SOLID, 1, LineColour);
    LOGFONTW font {};
    // A positive height is the cell height, scaled to the display: a factor of 1.5 gives 21.
    font.lfHeight = static_cast<LONG>(14 * GetDpiScaleY());
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated.
    std::wcsncpy(font.lfFaceName, L"宋体", LF_FACESIZE - 1);
    m_font = ::CreateFontIndirectW(&font);
}

SchemeTabStrip::~SchemeTabStrip()
{
    // The pen and font live as long as the strip, and Redraw selects its old objects back before
    // it returns, so neither is still in a device context here.
    if (m_pen) ::DeleteObject(m_pen);
    if (m_font) ::DeleteObject(m_font);
}

void SchemeTabStrip::SetRect(const RECT& rect, int height)
{
    m_rect = rect;
    m_height = height;
}

void SchemeTabStrip::Add(const std::wstring& label, const std::wstring& name)
{
    // Labels are shown and names identify the tabs. Both lists must grow together because one
    // index is used for both.
    m_labels.push_back(label);
    m_names.push_back(name);
}

void SchemeTabStrip::Clear()
{
    m_labels.clear();
    m_names.clear();
    m_tabs.clear();
    m_hover = -1;
    // Index 0 makes the first tab added afterwards the selected one.
    m_selected = 0;
}

std::wstring SchemeTabStrip::SelectedName() const
{
    // The selection can be -1 after SelectByName, or 0 with no tabs. Both give an empty string.
    return m_selected >= 0 && m_selected < static_cast<int>(m_names.size()) ? m_names[static_cast<std::size_t>(m_selected)]
                                                                            : std::wstring();
}

void SchemeTabStrip::Redraw()
{
    // A rectangle without height counts as not placed yet, so nothing is drawn and the old tab
    // rectangles stay.
    if (m_rect.bottom == m_rect.top || !m_owner || !m_owner->GetSafeHwnd()) return;
    ++m_redraws;
    const HWND window = m_owner->GetSafeHwnd();
    const HDC dc = ::GetDC(window);
    if (!dc) return;
    const auto oldPen = ::SelectObject(dc, m_pen);
    const auto oldFont = ::SelectObject(dc, m_font);
    // The drawn height comes from m_height, the same value InStrip uses, and not from the bottom
    // of m_rect.
    const int top = m_rect.top, bottom = m_rect.top + m_height;
    const RECT area { m_rect.left, top, m_rect.right, bottom };
    const HBRUSH background = ::CreateSolidBrush(Background);
    ::FillRect(dc, &area, background);
    ::DeleteObject(background);
    ::SetBkMode(dc, TRANSPARENT);
    m_tabs.clear();
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        SIZE extent {};
        ::GetTextExtentPoint32W(dc, m_labels[i].c_str(), static_cast<int>(m_labels[i].size()), &extent);
        // Each tab begins where the previous one ends and is 8 wider than its text. With a left
        // edge of 10 and texts 30 and 40 wide, the tabs span 10 to 48 and 48 to 96.
        RECT tab { i == 0 ? m_rect.left : m_tabs.back().right, top, 0, bottom };
        tab.right = tab.left + extent.cx + 8;
        m_tabs.push_back(tab);
        const int index = static_cast<int>(i);
        ::SetTextColor(dc, index == m_selected ? SelectedText : index == m_hover ? HoverText : NormalText);
        RECT text = tab;
        ::DrawTextW(dc, m_labels[i].c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // Only the first tab needs a left line, since the others share the right line of their
        // neighbour.
        if (i == 0) {
            ::MoveToEx(dc, tab.left, tab.top, nullptr);
            ::LineTo(dc, tab.left, tab.bottom);
        }
        ::MoveToEx(dc, tab.right, top, nullptr);
        ::LineTo(dc, tab.right, bottom);
    }
    ::MoveToEx(dc, m_rect.left, bottom - 1, nullptr);
    ::LineTo(dc, m_rect.right, bottom - 1);
    ::MoveToEx(dc, m_rect.left, top, nullptr);
    ::LineTo(dc, m_rect.right, top);
    ::MoveToEx(dc, m_rect.right, top, nullptr);
    ::LineTo(dc, m_rect.right, bottom - 1);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(window, dc);
}

bool SchemeTabStrip::InStrip(int x, int y) const
{
    return x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.top + m_height;
}

// Returns the first hit, or the last one if last is set, and -1 for none. Right and bottom edges
// are excluded, so a point on a shared border belongs to the right-hand tab.
int SchemeTabStrip::TabAt(int x, int y, bool last) const
{
    int found = -1;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const RECT& tab = m_tabs[i];
        if (x < tab.left || x >= tab.right || y < tab.top || y >= tab.bottom) continue;
        found = static_cast<int>(i);
        if (!last) break;
    }
    return found;
}

void SchemeTabStrip::OnMouseMove(int x, int y)
{
    if (InStrip(x, y)) {
        const int hover = TabAt(x, y, true);
        // Repainting only when the hovered tab changes keeps ordinary mouse movement from
        // redrawing the strip each time.
        if (hover == m_hover) return;
        m_hover = hover;
        Redraw();
    } else if (m_hover != -1) {
        m_hover = -1;
        Redraw();
    }
}

void SchemeTabStrip::OnMouseLeave()
{
    m_hover = -1;
    Redraw();
}

int SchemeTabStrip::OnLButtonUp(int x, int y)
{
    if (!InStrip(x, y)) return 0;
    const int tab = TabAt(x, y, false);
    // A hit returns 1 even on the tab already selected, but only a real change repaints. The part
    // of the strip beyond the tabs returns 0.
    if (tab < 0) return 0;
    const bool changed = tab != m_selected;
    m_selected = tab;
    if (changed) Redraw();
    return 1;
}

void SchemeTabStrip::SelectByName(const std::wstring& name)
{
    // The last of several equal names wins. An unknown name leaves -1, so no tab is drawn as
    // selected and SelectedName returns an empty string.
    int found = -1;
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) found = static_cast<int>(i);
    if (found == m_selected) return;
    m_selected = found;
    Redraw();
}

}  // namespace zrconfig
