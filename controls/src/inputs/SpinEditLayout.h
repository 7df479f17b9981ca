// Layout, drawing and mouse chores shared by the spin edits. Internal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrctrls {

// The fields' font: no width, italic, underline or strike-out, ANSI set, swiss family.
HFONT CreateFieldFont(int height, int weight, const std::wstring& faceName);

// Replaces `font` with a new field font and gives it to the edit when it has a window.
void ReplaceFieldFont(HFONT& font, HWND edit, int height, int weight, const std::wstring& faceName);

// The price lists' entries split into display texts and item data, index by index.
void SplitPriceKinds(const std::vector<std::pair<std::wstring, std::wstring>>& entries,
                     std::vector<std::wstring>& display, std::vector<std::wstring>& itemData);
// The text at the index; empty for an index of no entry.
std::wstring TextAt(const std::vector<std::wstring>& texts, int index);
// The index of the first equal text; -1 when none.
int IndexOf(const std::vector<std::wstring>& texts, const std::wstring& text);

// The control's client rectangle moved right by `shiftRight` and down so that one line in the
// control's own font sits in the middle: the formatting rectangle of its inner edit.
RECT CentredFormatRect(HWND control, int shiftRight);

// The fixed 20-pixel buttons of a dock type, over the client rectangle last measured: 0 both
// at the left, 1 minus left and plus right, any other both at the right.
void DockSpinButtons(int dockType, const RECT& client, RECT& up, RECT& down, RECT& edit);

// A one-pixel frame of the whole window in `color`.
void FrameWindow(HWND hwnd, COLORREF color);

// The button widened by one pixel on the left and right holds the point.
bool InWidened(const RECT& button, POINT point);

// Hot tracking of two buttons: over one that is not hot it becomes hot (the other not) in
// state 3; elsewhere both are cleared. Redraws on every change.
void TrackHotButton(HWND hwnd, POINT point, const RECT& up, const RECT& down, bool& upHot, bool& downHot, int& state);

// A memory surface of the rectangle's size, compatible with `screen`, copied in one step.
struct OffscreenSurface {
    OffscreenSurface(HDC screen, const RECT& area);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;
    void CopyTo(HDC screen) const;

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    RECT area;
};

}  // namespace zrctrls
