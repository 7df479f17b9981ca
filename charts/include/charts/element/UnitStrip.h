// The one-line "单位" strip of the item information and order-book panels: the label and two
// choices, the chosen one marked with a small tick. The picture is cached and redrawn only
// when the size, the text colour, the choice or the panel's dirty flag changed; otherwise a
// paint is one copy. User-interface thread.
#pragma once

#include <string>

#include "platform/wingdi.h"

// What the panel hands over; the pointed-to values stay the panel's.
struct UnitStripSource {
    const std::wstring* second { nullptr };
    const std::wstring* first { nullptr };
    const RECT* rect { nullptr };
    // true: the first choice is marked.
    const bool* choice { nullptr };
    bool* dirty { nullptr };
};

class UnitStrip {
public:
    UnitStrip() = default;
    explicit UnitStrip(const UnitStripSource& source) { Init(source); }
    ~UnitStrip();
    UnitStrip(const UnitStrip&) = delete;
    UnitStrip& operator=(const UnitStrip&) = delete;

    void Init(const UnitStripSource& source);
    void Draw(HDC target);

    // The tick's 21 pixels as offsets from its anchor.
    static const POINT TickPixels[21];

private:
    void DrawPicture(int width, int height);
    void DropSurface();

    COLORREF m_color1 { 0xFFFFFFFF };
    COLORREF m_color2 { 0xFFFFFFFF };
    bool m_cachedChoice { false };
    RECT m_cachedSize {};
    const std::wstring* m_second { nullptr };
    const std::wstring* m_first { nullptr };
    const RECT* m_rect { nullptr };
    const bool* m_choice { nullptr };
    bool* m_dirty { nullptr };
    HDC m_dc {};
    HBITMAP m_bitmap {};
    HGDIOBJ m_oldBitmap {};
};
