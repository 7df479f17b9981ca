// What the rest of the library asks of the desktop backend, without GTK in sight. Every call
// answers "nothing" while no backend runs.
#pragma once

#include <string>

#include "platform/image.h"

#pragma GCC visibility push(hidden)

namespace platform::desktop::links {

// The clipboard changed (CloseClipboard after SetClipboardData): the display offers copies of
// its text and image to other programs. Any thread; null for a format not there.
void OfferClipboard(const std::wstring* text, const PixelBuffer* image);

// Whether another program owns the display's clipboard. Reads below work on the UI thread only.
bool ForeignClipboard();
bool ForeignHasText();
bool ForeignHasImage();
bool ReadForeignText(std::wstring& out);
bool ReadForeignImage(PixelBuffer& out);

}  // namespace platform::desktop::links

#pragma GCC visibility pop
