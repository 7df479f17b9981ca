#include "tools/shell/ZRToolsApp.h"

namespace zrtools {

BOOL CZRToolsApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}

}  // namespace zrtools
