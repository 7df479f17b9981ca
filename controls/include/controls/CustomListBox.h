// CCustomListBox: the owner-drawn list box of the class "MFCCustomListBox"; so far its window class, registered when the library loads.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CCustomListBox : public CWnd {
public:
    // Registers "MFCCustomListBox" for this library unless it exists.
    static BOOL RegisterWindowClass();
};
