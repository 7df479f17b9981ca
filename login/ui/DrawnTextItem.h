// DrawnTextItem: a text (and an optional icon at its top-left corner) that its owner paints
// into its own client area: the labels of the login inputs and check boxes and the login
// dialog's status and version lines. A plain value, not a window. UI thread only.
#pragma once

#include <string>

#include "platform/wingdi.h"

namespace Gdiplus {
class Image;
}

namespace Veko::Login {

struct DrawnTextItem {
    // Left, top, width and height in the owner's client coordinates.
    void SetRect(int x, int y, int width, int height);
    void SetText(std::wstring value) { text = std::move(value); }
    // The icon at (left, top) scaled by the horizontal display factor in both directions; the
    // text after the icon's own width, word-wrapped, transparent, in the font when one is set.
    void Draw(HDC dc) const;

    int left { 0 };
    int top { 0 };
    int right { 0 };
    int bottom { 0 };
    Gdiplus::Image* icon { nullptr };
    std::wstring text;
    COLORREF textColor { RGB(0, 0, 0) };
    HFONT font {};
};

}  // namespace Veko::Login
