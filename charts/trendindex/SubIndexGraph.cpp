#include "charts/trendindex/SubIndexGraph.h"

#include <algorithm>

#include "charts/layers/IndexInfo.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/IndexPaneCache.h"
#include "charts/trendindex/TrendBarLayout.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

CSubIndexGraph::CSubIndexGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate)
    : CBaseUI(host, parent), m_coordinate(coordinate), m_chart(dynamic_cast<TrendChartI*>(parent))
{
    m_lib.SetDataKind(1);
}

CSubIndexGraph::~CSubIndexGraph()
{
    m_paneCaches.clear();
}

int CSubIndexGraph::OnDestroyElement()
{
    m_paneCaches.clear();
    m_panes.clear();
    return 0;
}

void CSubIndexGraph::DropPaneCaches()
{
    for (auto& [pane, cache] : m_paneCaches) cache->Drop();
}

void CSubIndexGraph::SetPaneCount(int n)
{
    m_paneCaches.clear();
    if (n < 1) {
        m_panes.clear();
        return;
    }
    if (static_cast<std::size_t>(n) < m_panes.size()) {
        m_panes.resize(static_cast<std::size_t>(n));
        return;
    }
    while (m_panes.size() < static_cast<std::size_t>(n)) {
        auto pane = std::make_unique<CGraphIndex>();
        pane->m_paneIndex = static_cast<int>(m_panes.size());
        pane->GetContext()->chart = m_chart;
        pane->Init();
        if (m_coordinate) {
            pane->m_titleHeight = m_coordinate->m_titleHeight;
            pane->m_leftScaleWidth = m_coordinate->m_sideMargin;
        }
        pane->m_leftScale = 1;
        pane->m_rightScale = 0;
        pane->m_rightScaleWidth = 0;
        m_panes.push_back(std::move(pane));
    }
}

void CSubIndexGraph::AddPaneItems(SubStockItemSet& items)
{
    for (const auto& pane : m_panes) {
        SubStockItem item;
        item.key.Stock = m_chart ? m_chart->GetChartStock() : Veko::STKPTR();
        item.name = pane->m_indicatorName;
        item.resultName = pane->m_indicatorName;
        if (const IndexInfoRecord* info = QueryIndexInfo(pane->m_indicatorName)) item.indexId = info->id;
        items.push_back(item);
    }
    m_lib.SetItems(items);
}

bool CSubIndexGraph::PanesVisible() const
{
    return m_chart && m_coordinate && m_chart->GetSubPaneCount() > 1 && !m_coordinate->IsAutoHidden();
}

CGraphIndex* CSubIndexGraph::MaximisedPane() const
{
    const int index = m_chart ? m_chart->GetMaximisedPane() : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= m_panes.size()) return nullptr;
    return m_panes[static_cast<std::size_t>(index)].get();
}

void CSubIndexGraph::PaintPane(CGraphIndex& pane, HDC dc, const RECT& rect)
{
    pane.SetRect(rect.left, rect.top, rect.right, rect.bottom);
    std::vector<Veko::Utility::VirDate> axis;
    const int n = m_lib.GetTimeAxis(axis);
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    const int days = static_cast<int>(m_chart->GetShownDays().size());
    const int minutes = time ? time->GetTradingMinutes(m_chart->GetChartStock()) * days : 0;
    const TrendBarLayout bars = LayOutTrendBars(m_coordinate->m_volumeRect.right - m_coordinate->m_volumeRect.left, minutes);
    // Without trading minutes there is no bar to place.
    if (!bars.valid) return;
    pane.SetRange(0, n, n, bars.barWidth, bars.spacing);
    const CBaseUI* chartElement = GetParent();
    const RECT* at = chartElement ? const_cast<CBaseUI*>(chartElement)->GetRect() : nullptr;
    const SIZE size { at ? at->right - at->left : rect.right, at ? at->bottom - at->top : rect.bottom };
    if (size.cx < 1 || size.cy < 1) {
        pane.Draw(dc, nullptr, 0);
        return;
    }
    if (!m_scratch.GetDC() || m_scratch.Width() != size.cx || m_scratch.Height() != size.cy) {
        m_scratch.Resize(dc, size.cx, size.cy);
        SetBkMode(m_scratch.GetDC(), TRANSPARENT);
        m_paneCaches.clear();
    }
    std::unique_ptr<IndexPaneCache>& cache = m_paneCaches[&pane];
    if (!cache) cache = std::make_unique<IndexPaneCache>();
    cache->Paint(pane, dc, m_scratch.GetDC(), n, static_cast<std::size_t>(days), m_partialPaints);
}

RECT CSubIndexGraph::PanesArea() const
{
    if (m_panes.empty() || !PanesVisible()) return RECT {};
    const RECT& volume = m_coordinate->m_volumeRect;
    const CBaseUI* chartElement = GetParent();
    const int lastBottom = (chartElement ? const_cast<CBaseUI*>(chartElement)->GetRect()->bottom : volume.bottom) -
                           m_coordinate->m_bottomAxisHeight - 1;
    if (lastBottom <= volume.bottom) return RECT {};
    return RECT { volume.left - m_coordinate->m_sideMargin, volume.bottom, volume.right, lastBottom };
}

bool CSubIndexGraph::Paint(HDC dc, const RECT*)
{
    if (m_panes.empty() || !PanesVisible()) return false;
    const RECT& volume = m_coordinate->m_volumeRect;
    const int left = volume.left - m_coordinate->m_sideMargin;
    const int right = volume.right;
    const int height = volume.bottom - volume.top;
    const CBaseUI* chartElement = GetParent();
    const int lastBottom = (chartElement ? const_cast<CBaseUI*>(chartElement)->GetRect()->bottom : volume.bottom) -
                           m_coordinate->m_bottomAxisHeight - 1;
    if (CGraphIndex* maximised = MaximisedPane()) {
        PaintPane(*maximised, dc, RECT { left, volume.bottom, right, lastBottom });
        return true;
    }
    const int subPanes = m_chart->GetSubPaneCount();
    int top = volume.bottom;
    for (int i = 0; i < subPanes - 1 && static_cast<std::size_t>(i) < m_panes.size(); ++i) {
        const int bottom = i == subPanes - 2 ? lastBottom : top + height;
        PaintPane(*m_panes[static_cast<std::size_t>(i)], dc, RECT { left, top, right, bottom });
        top = bottom;
    }
    return true;
}

int CSubIndexGraph::OnLButtonDown(UINT, POINT point)
{
    m_clickRecord.Reset();
    // Hidden panes keep the rectangles of their last paint: they take no clicks.
    if (!PanesVisible()) return 0;
    CGraphIndex* taker = nullptr;
    if (CGraphIndex* maximised = MaximisedPane()) {
        if (maximised->Contains(0, point)) taker = maximised;
    } else {
        for (std::size_t i = 0; i < m_panes.size() && !taker; ++i)
            if (m_panes[i]->Contains(0, point)) {
                taker = m_panes[i].get();
                m_chart->SetSelectedPane(static_cast<int>(i));
            }
    }
    if (!taker) return 0;
    ChartSelection record;
    if (taker->HitTest(point, record) && record.Differs(m_clickRecord)) m_clickRecord = record;
    return 1;
}

int CSubIndexGraph::OnLButtonUp(UINT, POINT point)
{
    if (!PanesVisible()) return 0;
    if (CGraphIndex* maximised = MaximisedPane()) return maximised->OnClick(0, point);
    for (const auto& pane : m_panes)
        if (pane->OnClick(0, point) != 0) return 1;
    return 0;
}

int CSubIndexGraph::OnRButtonDown(UINT, POINT point)
{
    if (!m_chart) return 0;
    int selected = -1;
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i]->Contains(0, point)) selected = static_cast<int>(i);
    m_chart->SetSelectedPane(selected);
    return 0;
}
