// CImageButton: the image button of the class "MFCImageButtonCtrl"; so far its window class, registered when the library loads.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CImageButton : public CWnd {
public:
    // Registers "MFCImageButtonCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();
};
