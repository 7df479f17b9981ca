// The tick chart's background, rendered once into an off-screen bitmap and copied to the
// screen on every paint: the description the tick chart builds for each paint, and the cache
// that re-renders only when the size, the description or a grid line changed.
//
// The brush, pens and font are the UI property manager's; the cache never makes or frees them.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/common/MemDC.h"
#include "charts/tick/TickChartRecords.h"
#include "platform/wingdi.h"

// What one background shows besides its grid lines; equal when every field is.
struct TickBackInfo {
    std::int32_t decimals { -1 };
    // Grid lines passed with the description; held to 0..61 when drawn.
    std::int32_t lineCount { -1 };
    // Compared, not drawn.
    TickSegment topLine;
    TickSegment secondLine;
    TickSegment referenceLine;
    // The value labels show value × labelMultiplier / priceScale, priceScale read unsigned;
    // none with a scale of 0.
    std::int32_t priceScale { -1 };
    std::int32_t labelMultiplier { -1 };
    std::int32_t frameTop { -1 };
    std::int32_t frameBottom { -1 };
    std::int32_t frameLeft { -1 };
    std::int32_t frameRight { -1 };

    bool operator==(const TickBackInfo&) const = default;
};

class TickBackCache {
public:
    // The memory DC is made compatible with that window's DC.
    explicit TickBackCache(HWND hostWindow);
    TickBackCache(const TickBackCache&) = delete;
    TickBackCache& operator=(const TickBackCache&) = delete;

    // Brings the bitmap to the size, re-renders it when something changed and copies it to
    // (x, y) of the target. Nothing is copied without grid lines or without a bitmap (a width
    // or height of 0 or less).
    void Draw(HDC target, const TickGridLine* lines, int x, int y, int width, int height, const TickBackInfo& info);
    // Re-renders at the present size when the description or a grid line changed; copies nothing.
    void Update(const TickGridLine* lines, const TickBackInfo& info);

    // Set by the tick chart when its UI properties were reloaded: the next draw re-renders.
    std::int32_t forceRedraw { 0 };

    HDC GetDC() const { return m_bitmap.GetDC(); }
    int Width() const { return m_bitmap.Width(); }
    int Height() const { return m_bitmap.Height(); }
    const std::vector<TickGridLine>& GetLines() const { return m_lines; }
    const TickBackInfo& GetInfo() const { return m_info; }

    static int ClampLineCount(int count);

private:
    void Refresh(const TickGridLine* lines, const TickBackInfo& info, bool resized);
    void Render();
    void DrawLabels(HDC dc, const TickGridLine& line, const std::wstring& format);

    MemDC m_bitmap;
    std::vector<TickGridLine> m_lines;
    bool m_holdsLines { false };
    TickBackInfo m_info;
    HWND m_hostWindow;
};
