#include "controls/CustomGrid2.h"

#include <cwchar>

#include "common/ControlWindow.h"

CCustomGrid2::stu_CustomCell::stu_CustomCell()
{
    textFont.lfHeight = 95;
    textFont.lfWeight = FW_NORMAL;
    std::wcscpy(textFont.lfFaceName, L"宋体");
}

BOOL CCustomGrid2::RegisterWindowClass() { return zrctrls::RegisterControlClass(L"MFCCustomGridCtrl"); }
