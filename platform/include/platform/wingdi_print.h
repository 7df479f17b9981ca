// Printing: printer device contexts draw each page of a print job into a PDF document.
// Device units are the printer's pixels (LOGPIXELSX per inch, 600 unless the printer says
// otherwise), with (0, 0) at the top left of the printable area. A job writes a temporary
// file beside its output and renames it at EndDoc, so an aborted or failed job leaves no file
// under the output name. A printer DC comes from PrintDlgW (commdlg.h). Included from wingdi.h.
#pragma once

#include "platform/wintypes.h"

struct BITMAPINFO;

// GetDeviceCaps.
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2

struct DOCINFOW {
    int cbSize { sizeof(DOCINFOW) };
    LPCWSTR lpszDocName { nullptr };
    LPCWSTR lpszOutput { nullptr };  // a file instead of the printer; null prints as chosen
    LPCWSTR lpszDatatype { nullptr };
    DWORD fwType { 0 };
};
using LPDOCINFOW = DOCINFOW*;

// Results of the job calls: a positive job id or page result, else SP_ERROR with the reason
// in GetLastError.
#define SP_ERROR (-1)

int StartDocW(HDC hdc, const DOCINFOW* info);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

// Draws a device-independent bitmap (1, 4, 8, 24 or 32 bits, BI_RGB, bottom-up or top-down)
// on any DC; answers the number of scan lines drawn, 0 on failure.
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
