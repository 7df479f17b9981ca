/*
 * Registers the window class "MFCCustomComboBoxCtrl" through the shared helper.
 */
#include "controls/CustomComboBox2.h"

#include "common/ControlWindow.h"

BOOL CCustomComboBox2::RegisterWindowClass() { return zrctrls::RegisterControlClass(L"MFCCustomComboBoxCtrl"); }
