#include "controls/SkinButton2.h"

#include "common/ControlWindow.h"

BOOL CSkinButton2::RegisterWindowClass() { return zrctrls::RegisterControlClass(L"MFCSkinedButtonCtrl"); }
