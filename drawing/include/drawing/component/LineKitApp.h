// CLineKitApp: the drawing library's application object. It takes no part in the component's
// work.
//
// Threads: made and started on the loading thread.
#pragma once

#include "platform/afx/afxwin.h"

namespace Veko::LineKit {

class CLineKitApp : public CWinApp {
public:
    BOOL InitInstance() override;
};

}  // namespace Veko::LineKit
