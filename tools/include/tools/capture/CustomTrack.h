// CCustomTrack: the capture's selection. Once shapes are drawn in it the selection is pinned:
// a drag of its middle or a handle keeps the rectangle. Any drag hides the palettes and updates
// the information panel.
//
// Threads: the user-interface thread of its capture window.
#pragma once

#include "platform/afx/afxtracker.h"

namespace zrtools {

class CDlgCaptureScreen;

class CCustomTrack : public CRectTracker {
public:
    explicit CCustomTrack(CDlgCaptureScreen& owner);

protected:
    void AdjustRect(int handle, LPRECT rect) override;
    void OnChangedRect(const CRect& rectOld) override;

private:
    CDlgCaptureScreen& m_owner;
};

}  // namespace zrtools
