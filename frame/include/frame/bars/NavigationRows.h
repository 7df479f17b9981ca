// How the navigation bar and the function list draw a row: the background filled, the whole
// text in the list's font, 6 pixels in from each side, on one line, centred, cut with an
// ellipsis (no buffer limits its length).
#pragma once

#include "platform/afx/afxctrls.h"

void DrawNavigationRow(CListBox& list, const DRAWITEMSTRUCT& item, COLORREF back, COLORREF text);
