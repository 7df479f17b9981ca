// The small accessors, kept out of line so that the library exports them by name.
#include "controls/CustomScrollBar2.h"

void CCustomScrollBar2::SetMultiCallback(int multi)
{
    m_multiCallback = multi;
}

void CCustomScrollBar2::SetAutoHide(int autoHide)
{
    m_autoHide = autoHide;
}

void CCustomScrollBar2::SetScrollSpeed(int speed)
{
    m_speed = speed;
}

void CCustomScrollBar2::SetDrawMode(int mode)
{
    m_drawMode = mode;
}

int CCustomScrollBar2::GetPos() const
{
    return m_position;
}

int CCustomScrollBar2::GetTotal() const
{
    return m_total;
}

int CCustomScrollBar2::GetOnePageCount() const
{
    return m_page;
}
