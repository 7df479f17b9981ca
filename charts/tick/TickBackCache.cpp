/*
 * Keeps the background grid of the tick chart in an off-screen bitmap and repaints it when lines,
 * info or size have changed or a redraw is forced. Draw sizes the bitmap, passes through Refresh
 * and copies the result to the target; Update takes the same path without resizing or copying.
 * Render and DrawLabels read the stored lines and info, so Refresh has to store both before it
 * renders.
 */
#include "charts/tick/TickBackCache.h"

#include <algorithm>
#include <cmath>

#include "charts/common/PriceFormat.h"
#include "charts/component/UIPropertyMgr.h"
#include "sdk/util/TextFormat.h"

TickBackCache::TickBackCache(HWND hostWindow) : m_hostWindow(hostWindow) {}

int TickBackCache::ClampLineCount(int count) { return std::clamp(count, 0, TickGridLineCount); }

void TickBackCache::Draw(HDC target, const TickGridLine* lines, int x, int y, int width, int height,
                         const TickBackInfo& info)
{
    bool resized = false;
    if (width != m_bitmap.Width() || height != m_bitmap.Height()) {
        // For a null window GetDC gives the DC of the screen, so the bitmap can be sized without a
        // host window too.
        HDC window = ::GetDC(m_hostWindow);
        m_bitmap.Resize(window, width, height);
        ::ReleaseDC(m_hostWindow, window);
        resized = true;
    }
    if (!lines || !m_bitmap.GetDC()) return;
    Refresh(lines, info, resized);
    ::BitBlt(target, x, y, width, height, m_bitmap.GetDC(), 0, 0, SRCCOPY);
}

void TickBackCache::Update(const TickGridLine* lines, const TickBackInfo& info)
{
    if (lines && m_bitmap.GetDC()) Refresh(lines, info, false);
}

void TickBackCache::Refresh(const TickGridLine* lines, const TickBackInfo& info, bool resized)
{
    // A forced redraw holds for one pass: the flag is read here and then cleared.
    const bool redraw = forceRedraw != 0 || resized;
    forceRedraw = 0;
    const auto count = static_cast<std::size_t>(ClampLineCount(info.lineCount));
    bool render = true;
    // The size test comes first because std::equal reads as many entries from lines as m_lines
    // holds. Equal lines are still repainted after a resize, a forced redraw or a change in info.
    if (m_holdsLines && m_lines.size() == count && std::equal(m_lines.begin(), m_lines.end(), lines))
        render = redraw || !(m_info == info);
    if (render) {
        m_lines.assign(lines, lines + count);
        m_holdsLines = true;
    }
    m_info = info;
    if (render) Render();
}

void TickBackCache::Render()
{
    const CUIPropertyMgr& ui = *GetUIPropertyMgr();
    HDC dc = m_bitmap.GetDC();
    const int width = m_bitmap.Width();
    const RECT all { 0, 0, width, m_bitmap.Height() };
    ::FillRect(dc, &all, ui.brushes.background);
    ::SetBkMode(dc, TRANSPARENT);

    if (m_holdsLines) {
        const HGDIOBJ oldFont = ::SelectObject(dc, ui.fonts.axisNumber.font);
        // The doubled percent sign survives this first formatting: 2 decimals give %6.2f, which
        // DrawLabels applies to the prices.
        const std::wstring format = FormatText(L"%%6.%df", ClampPriceDecimals(m_info.decimals));
        const int count = static_cast<int>(m_lines.size());
        for (int i = 0; i < count; ++i) {
            const TickGridLine& line = m_lines[static_cast<std::size_t>(i)];
            if (i == count - 1) {
                // The bottom line closes the area across the whole width.
                ::SelectObject(dc, ui.pens.separator);
                ::MoveToEx(dc, 0, line.y1, nullptr);
                ::LineTo(dc, width, line.y1);
                ::SelectObject(dc, ui.pens.axisLine);
                continue;
            }
            ::SelectObject(dc, ui.pens.axisLine);
            ::MoveToEx(dc, line.x1, line.y1, nullptr);
            ::LineTo(dc, line.x2, line.y1);
            // A line of another kind keeps the text colour set before it.
            if (line.kind == 1)
                ::SetTextColor(dc, ui.colors.priceUp);
            else if (line.kind == 3)
                ::SetTextColor(dc, ui.colors.priceDown);
            if (line.showLabels) DrawLabels(dc, line, format);
        }
        ::SelectObject(dc, oldFont);
    }

    const HGDIOBJ oldPen = ::SelectObject(dc, ui.pens.separator);
    // LineTo leaves out its end point, so both sides stop one row above frameBottom.
    for (const int x : { m_info.frameLeft, m_info.frameRight }) {
        ::MoveToEx(dc, x, m_info.frameTop - 1, nullptr);
        ::LineTo(dc, x, m_info.frameBottom);
    }
    ::SelectObject(dc, ui.pens.axisLine);
    const TickSegment& reference = m_info.referenceLine;
    ::MoveToEx(dc, reference.x1, reference.y1, nullptr);
    ::LineTo(dc, reference.x2, reference.y2);
    ::SelectObject(dc, oldPen);
}

void TickBackCache::DrawLabels(HDC dc, const TickGridLine& line, const std::wstring& format)
{
    std::wstring value;
    // A scale of 0 drops the price label but not the percent label. A value of 1170 with
    // multiplier 1 and scale 100 reads 11.70 at two decimals.
    if (m_info.priceScale != 0) {
        const auto scaled = static_cast<float>(static_cast<double>(line.value) * m_info.labelMultiplier /
                                               static_cast<std::uint32_t>(m_info.priceScale));
        value = std::isfinite(scaled) ? FormatText(format.c_str(), static_cast<double>(scaled)) : L"---";
    }
    if (!value.empty()) {
        // The measured width right-aligns the price, ending it one pixel left of the line.
        SIZE size {};
        ::GetTextExtentPoint32W(dc, value.c_str(), static_cast<int>(value.size()), &size);
        ::TextOutW(dc, line.x1 - size.cx - 1, line.y1 - 5, value.c_str(), static_cast<int>(value.size()));
    }
    const std::wstring percent = std::isfinite(line.percent)
                                     ? FormatText(L"%+-.2f%%", static_cast<double>(line.percent))
                                     : std::wstring(L"---");
    ::TextOutW(dc, line.x2 + 2, line.y1 - 5, percent.c_str(), static_cast<int>(percent.size()));
}
