#include "charts/trend/TrendPanes.h"

#include <algorithm>

#include "charts/common/InstrumentTests.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/StockCategory.h"
#include "charts/trend/AxisValueLabel.h"
#include "charts/trend/TrendDay.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/DrawLine.h"
#include "charts/layers/DataLib.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/trendindex/TrendBarLayout.h"
#include "platform/format.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/ItemData.h"

namespace {

constexpr COLORREF TrendPanesOnePointColour = RGB(255, 20, 120);

// The day the panes draw: the chosen history day, else the latest; its column among the
// shown days (the last when it is not among them).
const TrendDay* TrendPanesDay(const CTrendGraph& chart, int& column, int& columns)
{
    const TrendChartModel& model = chart.m_coordinate->m_model;
    const bool chosen = chart.m_chosenDate.IsValid(true) && chart.m_chosenDate.Year > 0;
    const Veko::Utility::VirDate date = chosen ? chart.m_chosenDate : chart.m_latestDate;
    columns = std::max<int>(static_cast<int>(model.displayedDates.size()), 1);
    const auto found = std::find(model.displayedDates.begin(), model.displayedDates.end(), date);
    column = found == model.displayedDates.end() ? columns - 1 : static_cast<int>(found - model.displayedDates.begin());
    return model.FindDay(date);
}

void TrendPanesPolyline(HDC dc, const TrendScreenPoint* points, int count, int x0, int y0, int mirror)
{
    for (int i = 0; i < count; ++i) {
        const int y = mirror ? mirror - points[i].y : points[i].y;
        if (i == 0) MoveToEx(dc, x0 + points[i].x, y0 + y, nullptr);
        else LineTo(dc, x0 + points[i].x, y0 + y);
    }
}

// Draws `text` at x in the band, up to the limit; the x after it, or -1 when it did not fit.
int TrendPanesText(HDC dc, const std::wstring& text, int x, const RECT& band, int limit, COLORREF colour)
{
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (text.empty() || x + size.cx > limit) return -1;
    RECT box { x, band.top, x + size.cx, band.bottom };
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return x + size.cx;
}

// Looked up on each use: the service may come and go with its component.
Veko::Utility::Handle<Veko::Interface::DrawOrderI> TrendPanesDrawOrder()
{
    const auto registry = GetAPIMgr();
    if (!registry) return {};
    return Veko::Kernel::LookUpService<Veko::Interface::DrawOrderI>(*registry, zrgraph::DrawOrderServiceName);
}

}  // namespace

CTrendMainGraph::CTrendMainGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate)
    : CBaseUI(host, parent), m_coordinate(coordinate)
{
}

CTrendMainGraph::~CTrendMainGraph() = default;

void CTrendMainGraph::Prepare(TrendChartI* chart)
{
    if (!m_indicator) m_indicator = std::make_unique<CGraphIndex2>(m_host, this);
    m_indicator->SetChart(chart);
    if (!m_drawLine) m_drawLine = std::make_unique<CDrawLine>(m_host, this);
    m_drawLine->SetChart(chart);
}

int CTrendMainGraph::OnDestroyElement()
{
    if (m_drawLine) m_drawLine->OnDestroyElement();
    if (m_indicator) m_indicator->OnDestroyElement();
    m_drawLine.reset();
    m_indicator.reset();
    return 0;
}

int CTrendMainGraph::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Delete reaches the drawings; no key counts as handled.
    if (key == 46 && m_drawLine) m_drawLine->OnKeyDown(key, repeat, flags);
    return 0;
}

int CTrendMainGraph::OnLButtonDblClk(UINT, POINT) { return 0; }

bool CTrendMainGraph::PriceAt(int y, double& price) const
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!chart || !chart->m_itemData || !m_coordinate) return false;
    const TrendChartModel& model = m_coordinate->m_model;
    if (model.scaleMin == INT_MAX || model.scaleMax == INT_MIN || chart->m_itemData->PriceRate <= 0) return false;
    const int top = m_coordinate->m_priceRect.top + m_coordinate->m_titleHeight;
    if (y < top || y >= top + model.pricePane.bottom) return false;
    price = static_cast<double>(model.PriceAtY(y - top, m_coordinate->m_reversed != 0)) / chart->m_itemData->PriceRate;
    // A tick of nothing leaves the price as it is.
    const double tick = zrgraph::GetContractPriceTick(chart->m_stock);
    if (tick > 1e-8) zrgraph::RoundToTick(price, tick);
    return true;
}

int CTrendMainGraph::OnMouseMove(UINT flags, POINT point)
{
    const auto order = TrendPanesDrawOrder();
    if (order && order->IsActive() && !m_magnifier) {
        double price = 0;
        if (PriceAt(point.y, price)) {
            Json::Value condition(Json::objectValue);
            condition[L"ConditionPrice"] = price;
            condition[L"ShowPrice"] = price;
            order->SetParam(0, condition);
        }
    }
    return m_drawLine ? m_drawLine->OnMouseMove(flags, point) : 0;
}

void CTrendMainGraph::DrawOrderLabel(HDC dc)
{
    const auto order = TrendPanesDrawOrder();
    if (!order || !dc || !m_coordinate) return;
    const RECT area = m_coordinate->m_priceRect;
    RECT screen = area;
    if (m_host && m_host->hwnd) {
        POINT corner { screen.left, screen.top };
        ClientToScreen(m_host->hwnd, &corner);
        OffsetRect(&screen, corner.x - screen.left, corner.y - screen.top);
    }
    order->DrawLabel(m_host ? m_host->hwnd : HWND(), GetElementId(), dc, &area, &screen);
}

bool CTrendMainGraph::Paint(HDC dc, const RECT*)
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!dc || !chart || !m_coordinate || !chart->m_itemData) return true;
    m_headerRect = RECT {};
    PaintHeader(dc, *chart);
    PaintPriceLines(dc, *chart);
    PaintLayers(dc, *chart);
    return true;
}

void CTrendMainGraph::PaintLayers(HDC dc, CTrendGraph& chart)
{
    if (m_indicator && !m_indicator->m_indicatorName.empty()) {
        const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
        const int days = std::max<int>(static_cast<int>(chart.m_shownDays.size()), 1);
        const int minutes = time ? time->GetTradingMinutes(chart.m_stock) * days : 0;
        const RECT plot = m_coordinate->GetPlotRect();
        const TrendBarLayout bars = LayOutTrendBars(plot.right - plot.left, minutes);
        // An unknown contract answers no minutes (0 or -1): there is no step to paint with.
        if (bars.valid) {
            m_indicator->m_barWidth = bars.barWidth;
            m_indicator->m_barGap = bars.spacing;
            m_indicator->m_firstIndex = 0;
            std::vector<Veko::Utility::VirDate> axis;
            CDataLib* lib = chart.GetSubIndexDataLib();
            m_indicator->m_visibleCount = lib ? lib->GetTimeAxis(axis) : 0;
            m_indicator->Paint(dc, nullptr);
        }
    }
    if (m_drawLine) {
        m_drawLine->UpdateRange();
        m_drawLine->Paint(dc, nullptr);
    }
}

void CTrendMainGraph::PaintHeader(HDC dc, CTrendGraph& chart)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const RECT origin = *chart.GetRect();
    const RECT& price = m_coordinate->m_priceRect;
    const RECT band { price.left - origin.left, price.top - origin.top, m_rect.right - origin.left,
                      price.top - origin.top + m_coordinate->m_titleHeight };
    const int limit = m_rect.right - origin.left - m_coordinate->m_sideMargin - 5;
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.graphTitle.font);
    SetBkMode(dc, TRANSPARENT);
    const Veko::BaseItemData& item = *chart.m_itemData;
    const std::wstring name = item.Name.empty() ? chart.m_stock.VKCode : item.Name;
    const std::wstring tag = name + L"(" + chart.m_stock.VKCode + L")";
    int x = band.left + 2;
    SIZE size {};
    GetTextExtentPoint32W(dc, tag.c_str(), static_cast<int>(tag.size()), &size);
    RECT tagBox { x, band.top, std::min<LONG>(x + size.cx, limit - 2), band.bottom };
    if (m_windowActive) {
        const HBRUSH fill = CreateSolidBrush(ui->colors.titleBack);
        FillRect(dc, &tagBox, fill);
        DeleteObject(fill);
    }
    SetTextColor(dc, m_windowActive ? ui->colors.titleText : ui->colors.text);
    DrawTextW(dc, tag.c_str(), static_cast<int>(tag.size()), &tagBox, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x = tagBox.right + 4;
    const COLORREF trendColour = ui->colors.trendLine != UnsetColor ? ui->colors.trendLine : ui->themePens.trendLine.color;
    int next = TrendPanesText(dc, L"分时走势", x, band, limit, trendColour);
    if (next >= 0 && HasAveragePriceLine(chart.m_stock)) {
        const COLORREF averageColour =
            ui->colors.averageLine != UnsetColor ? ui->colors.averageLine : ui->themePens.averageLine.color;
        const int after = TrendPanesText(dc, L"均线", next + 10, band, limit, averageColour);
        next = after >= 0 ? after : -1;
    }
    if (next >= 0) {
        const std::wstring caption = DayCaption(chart);
        const int after = caption.empty() ? next : TrendPanesText(dc, caption, next + 4, band, limit, ui->colors.text);
        if (after >= 0) next = after;
    }
    if (next >= 0) next = PaintOverlayLabels(dc, chart, next + 8, band, limit);
    m_headerRect = RECT { band.left, band.top, std::max(next, static_cast<int>(tagBox.right)), band.bottom };
    SelectObject(dc, oldFont);
}

std::wstring CTrendMainGraph::OverlayPriceText(double price, int decimals, int rate)
{
    // Without a divisor there is no price to show.
    if (rate <= 0) return L"---";
    if (decimals < 0) return platform::FormatW(L"%d", static_cast<int>(price / rate));
    const std::wstring format = platform::FormatW(L"%%.%df", std::min(decimals, 10));
    return platform::FormatW(format.c_str(), price / rate);
}

int CTrendMainGraph::PaintOverlayLabels(HDC dc, CTrendGraph& chart, int x, const RECT& band, int limit)
{
    const TrendChartModel& model = m_coordinate->m_model;
    int column = 0, columns = 1;
    const TrendDay* day = TrendPanesDay(chart, column, columns);
    if (!day || model.overlays.empty()) return x;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    int end = x;
    for (std::size_t i = 0; i < model.overlays.size(); ++i) {
        const Veko::STKPTR& stock = model.overlays[i];
        const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
        const auto found = day->overlays.find(stock);
        const TrendOverlaySeries* series = found == day->overlays.end() ? nullptr : found->second.get();
        const double latest = series && !series->points.empty() ? series->points.back().Close : 0;
        const COLORREF own = LineColorOfIndex(static_cast<int>(i) + 3);
        const std::wstring name = item ? item->Name : stock.VKCode;
        const int afterName = TrendPanesText(dc, L"[ " + name + L" 价格: ", end, band, limit, own);
        if (afterName < 0) break;
        const std::wstring price = OverlayPriceText(latest, item ? item->Deci : 0, item ? item->PriceRate : 0);
        const int afterPrice = TrendPanesText(dc, price, afterName, band, limit,
                                              PriceColor(static_cast<int>(latest), series ? series->refPrice : 0));
        if (afterPrice < 0) break;
        const int afterClose = TrendPanesText(dc, L" ]", afterPrice, band, limit, own);
        if (afterClose < 0) break;
        end = afterClose + 4;
    }
    return end;
}

std::wstring CTrendMainGraph::DayCaption(const CTrendGraph& chart) const
{
    const int days = static_cast<int>(chart.m_shownDays.size());
    if (days >= 2) return platform::FormatW(L"最近%d日", days);
    const Veko::Utility::VirDate& day = chart.m_chosenDate;
    if (day.IsValid(true) && day.Year > 0 && !(day == chart.m_latestDate))
        return platform::FormatW(L"%u年%02u月%02u日", static_cast<unsigned>(day.Year), static_cast<unsigned>(day.Month),
                                 static_cast<unsigned>(day.Day));
    return {};
}

void CTrendMainGraph::PaintPriceLines(HDC dc, CTrendGraph& chart)
{
    int column = 0, columns = 1;
    const TrendDay* day = TrendPanesDay(chart, column, columns);
    if (!day) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const TrendChartModel& model = m_coordinate->m_model;
    const RECT& price = m_coordinate->m_priceRect;
    const int width = (model.pricePane.right - model.pricePane.left) / columns;
    const int x0 = price.left - chart.GetRect()->left + column * width;
    const int y0 = price.top - chart.GetRect()->top + m_coordinate->m_titleHeight;
    const int mirror = m_coordinate->m_reversed ? model.pricePane.bottom - model.pricePane.top : 0;
    const HGDIOBJ oldPen = SelectObject(dc, ui->pens.axisLine);

    if (day->deliveryLine && ui->themePens.settlement.pen) {
        SelectObject(dc, ui->themePens.settlement.pen);
        MoveToEx(dc, x0 + day->deliveryLine->x1, y0 + day->deliveryLine->y1, nullptr);
        LineTo(dc, x0 + day->deliveryLine->x2, y0 + day->deliveryLine->y2);
    }

    const auto& sticks = day->leadingPoints;
    const int stickCount = std::min<int>(static_cast<int>(sticks.size()), day->count);
    if (stickCount == 1) {
        SetPixel(dc, x0 + sticks[0].x, y0 + sticks[0].y, TrendPanesOnePointColour);
    } else if (stickCount > 1) {
        const int level = sticks.front().y;
        for (int i = 0; i < stickCount; ++i) {
            SelectObject(dc, sticks[i].y < level ? ui->pens.priceUp : ui->pens.priceDown);
            MoveToEx(dc, x0 + sticks[i].x, y0 + level, nullptr);
            LineTo(dc, x0 + sticks[i].x, y0 + sticks[i].y);
        }
    }

    // A line whose points are all 0 is drawn only for contracts that have a category.
    const int category = GetStockCategory(chart.m_stock);
    bool hasValue = category == 9 || category == 10 || category == 11 || category == 16;
    const std::vector<Veko::STKPTR> stocks = [&] {
        std::vector<Veko::STKPTR> all { chart.m_stock };
        all.insert(all.end(), model.overlays.begin(), model.overlays.end());
        return all;
    }();
    for (std::size_t j = 0; j < stocks.size(); ++j) {
        int count = 0;
        const TrendScreenPoint* points = day->GetSeriesPoints(stocks[j], count);
        if (!points || count < 1) continue;
        for (int i = 0; i < count && !hasValue; ++i) hasValue = points[i].value > 0;
        if (!hasValue && category == 0) continue;
        HPEN own {};
        if (j == 0) {
            // A theme without the pen draws no main line rather than one in a stray pen.
            const HPEN pen = chart.m_boldTrendLine && ui->themePens.trendLineBold.pen ? ui->themePens.trendLineBold.pen
                                                                                    : ui->themePens.trendLine.pen;
            if (!pen) continue;
            SelectObject(dc, pen);
        } else {
            own = CreatePen(PS_SOLID, 1, LineColorOfIndex(static_cast<int>(j) + 2));
            SelectObject(dc, own);
        }
        TrendPanesPolyline(dc, points, count, x0, y0, mirror);
        if (own) {
            SelectObject(dc, ui->pens.axisLine);
            DeleteObject(own);
        }
    }

    const int averages = std::min<int>(static_cast<int>(day->averagePoints.size()), day->count);
    if (hasValue && averages >= 2 && HasAveragePriceLine(chart.m_stock) && ui->themePens.averageLine.pen) {
        SelectObject(dc, ui->themePens.averageLine.pen);
        TrendPanesPolyline(dc, day->averagePoints.data(), averages, x0, y0, mirror);
    }
    SelectObject(dc, oldPen);
}

CVolumeGraph::CVolumeGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate)
    : CBaseUI(host, parent), m_coordinate(coordinate)
{
}

bool CVolumeGraph::Paint(HDC dc, const RECT*)
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!dc || !chart || !m_coordinate) return true;
    const RECT origin = *chart->GetRect();
    RECT view = m_coordinate->m_volumeRect;
    OffsetRect(&view, -origin.left, -origin.top);
    const int height = view.bottom - view.top;
    if (height <= 0) return true;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldPen = SelectObject(dc, ui->pens.axisLine);
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.graphTitle.font);
    SetBkMode(dc, TRANSPARENT);
    const bool openInterest = HasOpenInterest(chart->m_stock);
    if (!chart->m_simpleMode) {
        const std::wstring title = L"成交量";
        SIZE size {};
        GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
        RECT box { view.left + 2, view.top + 2, std::min<LONG>(view.left + 2 + size.cx, view.right - 2),
                   view.top + chart->m_coordinate->m_model.titleHeight + 2 };
        if (box.bottom <= box.top) box.bottom = box.top + size.cy;
        SetTextColor(dc, ui->themePens.volume.color);
        DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (openInterest) {
            const std::wstring second = L"持仓量";
            GetTextExtentPoint32W(dc, second.c_str(), static_cast<int>(second.size()), &size);
            RECT next { box.right + 10, box.top, std::min<LONG>(box.right + 10 + size.cx + 6, view.right - 2), box.bottom };
            SetTextColor(dc, ui->themePens.openInterest.color);
            DrawTextW(dc, second.c_str(), static_cast<int>(second.size()), &next, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    SelectObject(dc, oldFont);

    int column = 0, columns = 1;
    const TrendDay* day = chart->m_itemData ? TrendPanesDay(*chart, column, columns) : nullptr;
    if (day) {
        const TrendChartModel& model = m_coordinate->m_model;
        const int width = (model.volumePane.right - model.volumePane.left) / columns;
        const int x0 = view.left + column * width;
        const auto& volumes = day->volumePoints;
        const auto& prices = day->pricePoints;
        const int n = std::min<int>(static_cast<int>(volumes.size()), day->count);
        const double rate = chart->m_itemData->PriceRate != 0 ? chart->m_itemData->PriceRate : 1.0;
        for (int i = 0; i < n; ++i) {
            const int y = volumes[i].y;
            const int top = view.top + y;
            HPEN pen = ui->themePens.volume.pen ? ui->themePens.volume.pen : ui->pens.axisLine;
            bool draw = top < view.bottom - 2 && y != height;
            if (m_redGreenBars) {
                const double before = i == 0 ? chart->m_refPrice / rate : prices[static_cast<std::size_t>(i - 1)].close;
                const double now = i < static_cast<int>(prices.size()) ? prices[static_cast<std::size_t>(i)].close : before;
                pen = now > before ? ui->pens.priceUp : ui->pens.priceDown;
            } else {
                draw = draw && y != 0;
            }
            if (!draw) continue;
            SelectObject(dc, pen);
            MoveToEx(dc, x0 + volumes[i].x, view.bottom - 2, nullptr);
            LineTo(dc, x0 + volumes[i].x, top);
        }
        const auto& interest = day->openInterestPoints;
        const int m = std::min<int>(static_cast<int>(interest.size()), day->count);
        if (openInterest && m > 0 && ui->themePens.trendLine.pen) {
            SelectObject(dc, ui->themePens.trendLine.pen);
            for (int i = 0; i < m; ++i) {
                if (i == 0) MoveToEx(dc, x0 + interest[i].x, view.top + interest[i].y, nullptr);
                else LineTo(dc, x0 + interest[i].x, view.top + interest[i].y);
            }
        }
    }
    SelectObject(dc, oldPen);
    return true;
}
