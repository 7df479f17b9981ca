// CZRManageApp: the management library's application object. It takes no part in the
// component's work.
//
// Threads: made and started on the loading thread.
#pragma once

#include "platform/afx/afxwin.h"

namespace zrmanage {

class CZRManageApp : public CWinApp {
public:
    BOOL InitInstance() override;
};

}  // namespace zrmanage
