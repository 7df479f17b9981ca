// The frame of the time-sharing chart: it owns the chart's model of the shown days, divides the
// chart into the title strip, the price, volume and indicator panes and the time axis, paints
// the frame, both grids and their labels into a cached surface that is redrawn only when the
// layout or the chart's redraw flags change, paints the time axis and the two buttons that add
// or remove indicator panes, and publishes the price range of the price-volume statistics.
// It finds its chart by its parent (a TrendChartI); without one it lays out nothing.
// User-interface thread.
#pragma once

#include <cstdint>

#include "charts/element/BaseUI.h"
#include "charts/trend/TrendChartModel.h"

class TrendChartI;

inline constexpr UINT NewViewCountMsg = 10022;
inline constexpr std::uint32_t MsgChartParamChanged = 10000882;
inline constexpr std::int32_t ViewCountProperty = 230;
inline constexpr const wchar_t* ViewCountUpperLimitText = L"组图个数已达到上限，不能再增加！";
inline constexpr const wchar_t* ViewCountLowerLimitText = L"组图个数已达到下限，不能再减少！";

class CoordinateGraph : public CBaseUI {
public:
    CoordinateGraph(ElementHost* host, CBaseUI* parent);
    ~CoordinateGraph() override;

    int OnLButtonUp(UINT flags, POINT point) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;

    // With recompute the price and volume scales first; then the statistics range.
    void UpdateScales(bool recompute);
    // The element's rectangle less the title, both side margins and the bottom axis but one
    // pixel, in host coordinates.
    RECT GetPlotRect() const;
    // The volume and indicator panes are hidden: the option is on and the plot is lower than
    // its height.
    bool IsAutoHidden() const;
    TrendChartI* GetChart() const { return m_chart; }
    // The boxes of the labels right of the plot (percentages, open interest) as last painted,
    // in host coordinates.
    const std::vector<RECT>& RightLabelBoxes() const { return m_rightLabelBoxes; }

    // Members, in this order.
    TrendChartModel m_model;
    int m_sideMargin;
    // Host coordinates; the price rectangle includes the title strip.
    RECT m_priceRect {};
    RECT m_volumeRect {};
    int m_bottomAxisHeight;
    std::uint8_t m_reversed { 0 };
    int m_titleHeight;
    double m_unitFactor { 1.0 };
    double m_secondFactor { 1.0 };
    // 1 price only, 2 price and volume, 3 to 6 with one to four indicator panes.
    int m_viewCount { 2 };
    HDC m_cacheDC {};
    HBITMAP m_cacheBitmap {};
    SIZE m_cacheSize {};
    // Host coordinates.
    int m_timeAxisTop { 0 };
    // The chart's value-axis-on-the-right setting; null reads as off.
    const bool* m_valueAxisRight { nullptr };
    // Element coordinates, set while painting.
    RECT m_addButton {};
    RECT m_removeButton {};

private:
    void EnsureCache();
    void DrawFrame(HDC dc);
    void DrawTimeGrid(HDC dc);
    // False when there are no price lines.
    bool DrawPriceGrid(HDC dc);
    void DrawVolumeGrid(HDC dc);
    void DrawTimeAxis(HDC dc);
    void DrawButtons(HDC dc);
    void CopyCache(HDC target);

    // Keeps the box of a label drawn right of the plot at `left` in the cache.
    void KeepRightLabel(HDC dc, const std::wstring& text, int left, int top, int height);

    TrendChartI* m_chart { nullptr };
    HGDIOBJ m_cacheOldBitmap {};
    std::vector<RECT> m_rightLabelBoxes;
};
