// The status bar's message mark-up: coloured, spaced text segments handed to an item as
//   "<message align = center>" item... "</message>"
// with each item "<item><name=TEXT color=0xRRRGGGBBB shift=SS></item>": the colour's parts as
// three-digit decimals (after "0x", yet decimal), the spacing after the text in pixels as two
// digits. A segment's text ends at its first blank. The reader never reads past the text: a
// missing or cut colour is white, a missing or cut spacing 0.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

struct StatusBarSegment {
    std::wstring text;
    COLORREF color { 0xFFFFFF };
    int spacing { 0 };
};

class StatusBarMessage {
public:
    // Drops the segments held and keeps this one.
    void SetItem(const std::wstring& text, COLORREF color, int spacing);
    void AddItem(const std::wstring& text, COLORREF color, int spacing);
    std::wstring ToText() const;

private:
    std::wstring m_items;
};

// The segments of a message, in order; none for a text without "<item>".
std::vector<StatusBarSegment> ReadStatusBarSegments(const std::wstring& message);
