#include "controls/ImageButton.h"

#include "common/ControlWindow.h"

BOOL CImageButton::RegisterWindowClass() { return zrctrls::RegisterControlClass(L"MFCImageButtonCtrl"); }
