/*
 * Leaves the library's start-up entirely to the base application class.
 */
#include "combopanel/component/VKTFrameApp.h"

namespace vktframe {

BOOL CCWVKTFrameApp::InitInstance() { return CWinApp::InitInstance(); }

}  // namespace vktframe
