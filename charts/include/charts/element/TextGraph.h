// A child element that shows one line of text on a coloured background and the hand cursor
// while the mouse is over it. Its owner writes the fields directly. User-interface thread.
#pragma once

#include <string>

#include "charts/element/BaseUI.h"

class CTextGraph : public CChildUI {
public:
    CTextGraph(ElementHost* host, CBaseUI* parent);

    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    int OnMouseMove(UINT flags, POINT point) override;

    std::wstring m_text;
    // In the parent's local coordinates.
    RECT m_local {};
    COLORREF m_textColor { RGB(0, 0, 0) };
    COLORREF m_backColor { RGB(255, 255, 255) };
    // None: the device context's font.
    HFONT m_font {};
};
