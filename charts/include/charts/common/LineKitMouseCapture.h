// The cursor confinement a chart pane hands to its drawing view: a screen rectangle the cursor
// is kept in while the view drags. User-interface thread only.
#pragma once

#include "platform/wintypes.h"
#include "sdk/component/MouseCaptureI.h"

class CLineKitMouseCaptrue : public Veko::LineKit::MouseCaptureI {
public:
    explicit CLineKitMouseCaptrue(const RECT& screenRect) : m_rect(screenRect) {}
    void Capture() override;
    void Release() override;

    RECT m_rect;
};
