// CMvSplitter: the guide window of a docking container, a child that covers the container's
// client area only while a split edge is dragged. It paints nothing (no background brush,
// painting only validates), so what lies under it stays visible and the container can draw the
// moving split line on it with an exclusive-or pen. User-interface thread only.
#pragma once

#include "platform/afx/afxwin.h"

namespace vktframe {

inline constexpr UINT GuideWindowId = 149;

class CMvSplitter : public CWnd {
public:
    // Visible, with an empty rectangle.
    BOOL CreateGuide(CWnd* container);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

}  // namespace vktframe
