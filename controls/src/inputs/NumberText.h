// Number texts of the number fields: reading, formatting and stepping arithmetic that stays
// defined for any input, and the small window chores the fields share. Internal.
#pragma once

#include <string>

#include "platform/wingdi.h"

namespace zrctrls {

// The window's whole text; empty for a null or dead window.
std::wstring WindowTextOf(HWND hwnd);

// The leading number of the text, as _wtof reads it; a result that is not finite reads as 0.
double ReadNumber(const std::wstring& text);
// The leading integer of the text, clamped to the int range.
int ReadInt(const std::wstring& text);

// Truncated toward zero and clamped to the int range; NaN gives 0.
int TruncToInt(double value);
// value + direction * increase, saturated at the int range.
int SaturatingStep(int value, int direction, int increase);

// The value in a printf format; exactly "%d" truncates it first (TruncToInt).
std::wstring FormatNumber(const std::wstring& format, double value);
// "%.nf" for n decimals.
std::wstring DecimalFormat(int decimals);

// The value moved toward zero onto the grid of `increase`, except that a value within single
// precision's rounding below a tick (away from zero) takes that tick. Only a finite, positive
// increase snaps; the quotient is truncated in double, so no value overflows an integer.
double SnapToTick(double value, double increase);

// Height of "|" in `own`, or in the window's font when it is null.
int LineHeightOf(HWND hwnd, HFONT own);

// Moves a single-line edit's client area in so that one line of `lineHeight` sits in its
// middle, and 3 pixels in on the right.
void CentreOneLine(RECT& client, int lineHeight);

// Sends the plain edits' WM_NOTIFY record (VkEditNotify) for `edit` to `parent`.
void SendVkEditNotify(HWND parent, int controlId, HWND edit, bool mouseDown);

// Puts the pop-up's top-left corner at the window's bottom-left corner on the screen, raises
// it without activating it and shows it; its size stays.
void ShowPopupUnder(HWND popup, HWND anchor, bool activate = false);
// The pop-up's window rectangle with left + 2, top - 2, right - 2, bottom - 2.
RECT PopupTestRect(HWND popup);
// Hides the pop-up unless the cursor is inside `keep` or inside the anchor's window rectangle.
void HidePopupUnlessCursorIn(HWND popup, const RECT& keep, HWND anchor);

}  // namespace zrctrls
