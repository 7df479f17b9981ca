// The indicator panes of the time-sharing chart below its volume pane: one CGraphIndex per pane,
// top to bottom, over a series library of its own (time-sharing data). It lays them out under
// the coordinate graph's volume rectangle with one bar per trading minute, paints them (only the
// maximised one when the chart has one) and routes left and right clicks to them. It finds its
// chart by its parent (a TrendChartI). User-interface thread.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "charts/common/ChartRecords.h"
#include "charts/common/MemDC.h"
#include "charts/element/BaseUI.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/SubStockItem.h"

class CGraphIndex;
class CoordinateGraph;
class IndexPaneCache;
class TrendChartI;

class CSubIndexGraph : public CBaseUI {
public:
    CSubIndexGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate);
    ~CSubIndexGraph() override;

    int OnDestroyElement() override;
    int OnLButtonDown(UINT flags, POINT point) override;
    int OnLButtonUp(UINT flags, POINT point) override;
    int OnRButtonDown(UINT flags, POINT point) override;
    bool Paint(HDC dc, const RECT* clip) override;

    // Below 1 no panes; fewer than now drops the panes from index n on; more makes new ones.
    void SetPaneCount(int n);
    // Adds one item per pane on the chart's instrument to the set being built, then gives the
    // library that set.
    void AddPaneItems(SubStockItemSet& items);
    // The panes are shown: more than one sub-pane and not hidden by the auto-hide rule.
    bool PanesVisible() const;
    // What the panes cover in the chart's coordinates; empty when none is painted.
    RECT PanesArea() const;
    TrendChartI* GetChart() const { return m_chart; }

    // Members, in this order.
    CoordinateGraph* m_coordinate;
    std::vector<std::unique_ptr<CGraphIndex>> m_panes;
    CDataLib m_lib;
    // What the pane that took the last left press reported; cleared at every press.
    ChartSelection m_clickRecord;
    // The panes' kept pictures: dropped when the chart redraws its frame; with `m_partialPaints`
    // off every paint draws the panes in full.
    void DropPaneCaches();
    std::map<const CGraphIndex*, std::unique_ptr<IndexPaneCache>> m_paneCaches;
    bool m_partialPaints { true };

private:
    // The pane of that index while the chart maximises one that exists; null otherwise.
    CGraphIndex* MaximisedPane() const;
    void PaintPane(CGraphIndex& pane, HDC dc, const RECT& rect);

    TrendChartI* m_chart { nullptr };
    // Laid like the chart's surface: where a pane is drawn before it is copied.
    MemDC m_scratch;
};
