// CZRToolsApp: the tools library's application object. It takes no part in the component's
// work.
//
// Threads: made and started on the loading thread.
#pragma once

#include "platform/afx/afxwin.h"

namespace zrtools {

class CZRToolsApp : public CWinApp {
public:
    BOOL InitInstance() override;
};

}  // namespace zrtools
