// The main-chart overlay indicator of the time-sharing chart: one formula indicator drawn over
// the price area in the chart's own price scale, with its name and value labels in a rectangle
// the main graph gives it. A drawn element; the chart's price range widens by its values and
// the chart's context menu hands it the overlay commands. User-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "charts/element/BaseUI.h"
#include "charts/layers/FormulaOutputRenderer.h"
#include "charts/layers/SubStockItem.h"

class CGraphContext;
class TrendChartI;

class CGraphIndex2 : public CBaseUI {
public:
    CGraphIndex2(ElementHost* host, CBaseUI* parent);
    ~CGraphIndex2() override;
    int OnDestroyElement() override;
    // Selects on the labels or a line (1), else clears the selection (0).
    int OnLButtonDown(UINT flags, POINT point) override;
    int OnRButtonDown(UINT flags, POINT point) override;
    // False without a name or an item record.
    bool Paint(HDC dc, const RECT* clip) override;

    void SetIndicator(const std::wstring& name);
    // The name and value labels inside `rect`; `width` gets the width used.
    void DrawLabels(HDC dc, const RECT& rect, int& width);
    bool HitTest(POINT point);
    // The values' range over the visible span; false, with DBL_MAX and -DBL_MAX, without one.
    bool GetValueRange(double& minimum, double& maximum);
    bool OnMenuCommand(const std::wstring& text);

    // The context's chart; the context is made with the element and freed on destruction.
    void SetChart(TrendChartI* chart);
    CGraphContext* GetContext() const { return m_context.get(); }
    const SubStockItem& GetItem() const { return m_item; }

    std::unique_ptr<CGraphContext> m_context;
    std::wstring m_indicatorName;
    int m_firstIndex { -1 };
    int m_positionCount { 0 };
    int m_visibleCount { 0 };
    double m_barWidth { 1.0 };
    double m_barGap { 1.0 };
    int m_scaleKind { 1 };
    int m_secondValue { 1 };
    bool m_selected { false };
    SubStockItem m_item;
    FormulaDrawContext m_renderContext;
    RECT m_labelRect {};
    bool m_ownScale { false };

private:
    void DrawLines(HDC dc);
    // The main chart's price range in display units; 0 and 0 without a chart or record.
    void PriceRange(double& minimum, double& maximum) const;
    RECT MainPlot() const;
    void AfterDialog();
};
