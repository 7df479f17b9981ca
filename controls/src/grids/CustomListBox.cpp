#include "controls/CustomListBox.h"

#include "common/ControlWindow.h"

BOOL CCustomListBox::RegisterWindowClass() { return zrctrls::RegisterControlClass(L"MFCCustomListBox"); }
