// CCustomComboBox2: the second-generation combo box of the class "MFCCustomComboBoxCtrl"; so far its window class, registered when the library loads.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CCustomComboBox2 : public CWnd {
public:
    // Registers "MFCCustomComboBoxCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();
};
