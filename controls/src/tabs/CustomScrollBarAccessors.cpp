// The small accessors, kept out of line so that the library exports them by name.
#include "controls/CustomScrollBar.h"

void CCustomScrollBar::SetMultiCallback(int multi)
{
    m_multiCallback = multi;
}

void CCustomScrollBar::SetAutoHide(int autoHide)
{
    m_autoHide = autoHide;
}

int CCustomScrollBar::GetPos() const
{
    return m_position;
}

int CCustomScrollBar::GetTotal() const
{
    return m_total;
}

int CCustomScrollBar::GetOnePageCount() const
{
    return m_page;
}

void CCustomScrollBar::SetScrollBarBKColor(COLORREF color)
{
    m_bkColor = color;
}

void CCustomScrollBar::SetScrollBarBlockLowColor(COLORREF color)
{
    m_thumbColor = color;
}

void CCustomScrollBar::SetScrollBarBlockHighColor(COLORREF color)
{
    m_thumbHotColor = color;
}

void CCustomScrollBar::SetScrollBarArrowLowColor(COLORREF color)
{
    m_arrowColor = color;
}

void CCustomScrollBar::SetScrollBarArrowHighColor(COLORREF color)
{
    m_arrowHotColor = color;
}

void CCustomScrollBar::SetScrollBarArrowUnableColor(COLORREF color)
{
    m_arrowUnableColor = color;
}
