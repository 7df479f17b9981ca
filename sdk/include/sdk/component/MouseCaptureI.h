// What a chart hands to the drawing tools so that a drag can keep the cursor inside the chart.
// The slot order is shared by every library: extend only at the end, never reorder.
#pragma once

#include "sdk/core/Shared.h"

namespace Veko::LineKit {

class MouseCaptureI : public virtual Utility::Shared {
public:
    virtual void Capture() = 0;
    virtual void Release() = 0;
};

}  // namespace Veko::LineKit
