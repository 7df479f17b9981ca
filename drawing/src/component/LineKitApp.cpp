/*
 * Starts the library's application object, reporting success whatever the base class returns.
 */
#include "drawing/component/LineKitApp.h"

namespace Veko::LineKit {

BOOL CLineKitApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}

}  // namespace Veko::LineKit
