// CCWVKTFrameApp: the library's application object (one static instance, module/exports.cpp).
// It takes no part in the component's work. Made and started on the loading thread.
#pragma once

#include "platform/afx/afxwin.h"

namespace vktframe {

class CCWVKTFrameApp : public CWinApp {
public:
    BOOL InitInstance() override;
};

}  // namespace vktframe
