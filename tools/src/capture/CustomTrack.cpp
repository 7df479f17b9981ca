#include "tools/capture/CustomTrack.h"

#include "tools/capture/DlgCaptureScreen.h"

namespace zrtools {

CCustomTrack::CCustomTrack(CDlgCaptureScreen& owner) : m_owner(owner) {}

void CCustomTrack::AdjustRect(int, LPRECT rect)
{
    // Shapes are drawn in the selection's points: moving it under them would cut them off.
    if (!m_owner.Shapes().empty()) *rect = m_rect;
    m_owner.HidePalettes();
    m_owner.UpdatePanel();
}

void CCustomTrack::OnChangedRect(const CRect&)
{
    m_owner.Invalidate(FALSE);
    m_owner.UpdateWindow();
}

}  // namespace zrtools
