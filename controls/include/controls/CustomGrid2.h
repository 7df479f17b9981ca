// CCustomGrid2: the owner-drawn grid of the class "MFCCustomGridCtrl"; so far its window class,
// registered when the library loads, and the record it keeps per cell.
#pragma once

#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CCustomGrid2 : public CWnd {
public:
    // One per cell, kept by value; the values are those of a new record, before the grid fills
    // in its own cell defaults.
    struct stu_CustomCell {
        stu_CustomCell();

        int lock { 0 };  // non-zero: the active-row restyling leaves colours, font and format alone
        COLORREF bkColor { RGB(0, 0, 0) };
        COLORREF textColor { RGB(255, 255, 255) };
        LOGFONTW textFont {};
        UINT format { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
        std::wstring text;
        COLORREF baseTextColor { RGB(0, 0, 0) };  // copied back into textColor off the active row
        HFONT fontHandle;                         // drawn with instead of textFont when set
    };

    // Registers "MFCCustomGridCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();
};
