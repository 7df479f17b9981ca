// Small drawing and lookup helpers that the K-line window, the graph layers and the formula
// output renderer share. The timer and repaint front doors are for the user-interface thread;
// the others are pure or draw on the device handed in.
#pragma once

#include <string>
#include <vector>

#include "platform/wingdi.h"
#include "platform/winmenu.h"

class CBaseUI;

// The row of a price in a plot whose rows start one below `rowOffset`.
int PriceToY(const RECT& plot, int rowOffset, double price, double minimum, double maximum);
double YToPrice(bool reversed, const POINT& point, double maximum, int top, int bottom, double minimum);

// A rectangle given by two corners in any order.
void FillNormalizedRect(HDC dc, const RECT& rect, HBRUSH brush);
void FrameNormalizedRect(HDC dc, const RECT& rect, HBRUSH brush);
// Vertical and horizontal lines pixel by pixel in the separator colour; others dotted.
void DrawGridLine(HDC dc, int x1, int y1, int x2, int y2);
// Deletes every item by position, the last first.
void ClearMenu(HMENU menu);
// The name the frame's menu code uses.
inline void DeleteAllMenuItems(HMENU menu) { ClearMenu(menu); }

void GetCycleDisplayNames(std::vector<std::wstring>& names);
// Empty when no row has that text.
std::wstring CycleDisplayNameToType(const std::wstring& displayName);
std::wstring CycleTypeToDisplayName(const std::wstring& dataType);
// -1 when the theme has no such colour.
int GetThemeColorByName(const std::wstring& name);

// Turns the mouse-moves-K-line mode off.
void ResetKLineMouseMove();

UINT SetElementTimer(UINT timerId, CBaseUI* element, UINT elapse);
int KillElementTimer(UINT timerId, CBaseUI* element);
// AddToRepaintSet(CBaseUI*) is the message agent's own front door (WndMsgAgent.h).
