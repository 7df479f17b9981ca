// CSkinButton2: the second-generation skinned button of the class "MFCSkinedButtonCtrl"; so far its window class, registered when the library loads.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CSkinButton2 : public CWnd {
public:
    // Registers "MFCSkinedButtonCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();
};
