// The last-price line: the contract's latest traded price across the price area (or as a short
// mark at its right edge) with a tag in the price-axis strip. It takes no part in the mouse.
// User-interface thread, under the manager's lock.
#pragma once

#include <vector>

#include "charts/tradelines/TradeLine.h"

class CNowPriceLine : public CTradeLine {
public:
    explicit CNowPriceLine(TradeLineMgr* mgr);
    ~CNowPriceLine() override;

    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    int OnLButtonDown(UINT, POINT) override { return 0; }
    int OnLButtonUp(UINT, POINT) override { return 0; }

    // The length of the mark of display mode 1.
    static constexpr int MarkLength = 22;

    int PenStyle() const { return m_penStyle; }
    bool HasPen() const { return static_cast<bool>(m_pen); }
    // The tag's text of the last draw.
    const std::wstring& TagText() const { return m_tagText; }
    // What the last draw covered: the line or mark with its pen's width around it, and the
    // tag's box; none when it drew nothing.
    const std::vector<RECT>& DrawnBoxes() const { return m_drawn; }

private:
    void UpdatePen();
    // False when there is no price.
    bool ReadLastPrice(double& price);

    HPEN m_pen;
    COLORREF m_penColour { 0 };
    int m_penStyle { 0 };
    int m_penWidth { 1 };
    std::wstring m_tagText;
    std::vector<RECT> m_drawn;
};
