// The keyboard search of the main frame and the screen windows: their key messages go to the
// search popup, and the user's pick becomes an instruction (change the stock, the indicator
// or the block, open a function, run an instruction). UI thread only.
#pragma once

#include <map>
#include <string>

#include "platform/wintypes.h"

struct MSG;

// 1 when the search popup took the message; 0 without the search service.
int ForwardKeyToSearch(HWND window, MSG* message);
// The popup's answer routine: runs the instruction the pick names, then gives the keyboard
// focus back to the active content window. The context is not read.
void OnSearchResult(void* context, const std::map<std::wstring, std::wstring>& result);
