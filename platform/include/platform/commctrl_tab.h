// The tab control ("SysTabControl32"): a row of tabs along the top, one selected, over a
// display area that its owner fills with pages. A click on another tab sends TCN_SELCHANGING
// (a non-zero answer keeps the selection) and then TCN_SELCHANGE to the parent; TCM_SETCURSEL
// changes the selection without notifying.
#pragma once

#include "platform/winuser.h"

#define WC_TABCONTROLW L"SysTabControl32"

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
// wParam FALSE: the window rectangle in lParam becomes its display area; TRUE: the reverse.
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
constexpr UINT TCM_SETITEMW = TCM_FIRST + 61;
constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;
