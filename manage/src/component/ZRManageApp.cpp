#include "manage/component/ZRManageApp.h"

namespace zrmanage {

BOOL CZRManageApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}

}  // namespace zrmanage
