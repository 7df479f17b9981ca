// The chart's element messages: from its content window, its quote subscriber, the combined
// window that may hold it and the other charts of its page. Every message answers 1; pointer
// messages without a pointer do nothing.
#include <cmath>
#include <cstdint>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/ContentWindowI.h"
#include "charts/component/ThisComponent.h"
#include "TrendSettings.h"
#include "sdk/util/JsonGetters.h"

namespace trend_message_rows_detail {

// The service is looked up again on each call and nothing is cached, so both callers test the
// handle before they use it.
Veko::Utility::Handle<Veko::Interface::InstructSvcI> RowsInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

}  // namespace trend_message_rows_detail

// Many messages use wParam as the address of a variable the sender owns, which is read or filled
// before this returns. The agent can be null, so each use of it is tested first.
int CTrendGraph::OnMsg(UINT command, void*, WPARAM wParam, LPARAM lParam)
{
    WndMsgAgent* agent = GetWndMsgAgent();
    switch (command) {
    case 1026: RefreshReference(); break;
    case 1027: RestoreParams(); break;
    case 1028: SaveParams(); break;
    // A nonzero wParam subscribes and repaints; zero only unsubscribes and leaves the picture as
    // it stands.
    case 1032:
        if (!m_subscriber) break;
        if (wParam) {
            m_subscriber->Subscribe();
            Invalidate();
        } else {
            m_subscriber->Unsubscribe();
        }
        break;
    case 1037:
        m_itemInfoVisible = !m_itemInfoVisible;
        StoreItemInfoVisible();
        // Inside a container the change is also posted to the customer window under the
        // container's id, with this element's id to tell which chart changed.
        if (m_containerId != 0 && agent)
            PostMessageW(agent->GetCustomerWnd(), 1524, static_cast<WPARAM>(m_containerId),
                         static_cast<LPARAM>(GetElementId()));
        break;
    case 1038:
        m_drawLineDetails = !m_drawLineDetails;
        Invalidate();
        break;
    case 1039:
        if (wParam) *reinterpret_cast<bool*>(wParam) = m_drawLineDetails;
        break;
    case 1040:
        // wParam is a pointer from the sender, so it has to be sent and not posted: SendMessageW
        // returns only after the receiver has finished with it.
        if (wParam && m_containerId != 0 && agent)
            SendMessageW(agent->GetCustomerWnd(), 31002, static_cast<WPARAM>(m_containerId), static_cast<LPARAM>(wParam));
        break;
    case 1124:
        RebuildTradeLines();
        Invalidate();
        break;
    case 1525:
        if (wParam) *reinterpret_cast<bool*>(wParam) = m_itemInfoVisible;
        break;
    case CursorLinkageMsg:
        if (wParam) OnCursorLinkage(*reinterpret_cast<const CursorLinkageRecord*>(wParam));
        break;
    case 1528:
        if (m_doubleClickAction == 2) {
            RequestNewWindow();
        } else {
            RebuildTradeLines();
            Invalidate();
        }
        break;
    case 2522:
        if (wParam) (*reinterpret_cast<Json::Value*>(wParam))[L"Deci"] = m_priceDecimals;
        break;
    case 10000:
        // A pane of a multi window follows its window, not its page record.
        if (wParam && m_multiKind == 0) RestoreParams();
        break;
    // The index is reset before the message goes on, so OnFollowingMsg already sees -1.
    case 10022:
        m_subViewIndex = -1;
        OnFollowingMsg(command, wParam, lParam);
        break;
    case 10025:
    case 10044: RefreshSettings(); break;
    case 10035: StepDayCount(wParam != 0); break;
    // A null pointer is not ignored here: it toggles the flag, while a given bool sets it. The
    // result is stored either way.
    case 10042: {
        const bool* given = reinterpret_cast<const bool*>(wParam);
        m_itemInfoVisible = given ? *given : !m_itemInfoVisible;
        StoreItemInfoVisible();
        Invalidate();
        break;
    }
    // The overlays go before the scales are worked out again, so the new scales no longer take
    // them into account.
    case 10046:
        if (m_coordinate) {
            m_coordinate->m_model.ClearOverlays();
            m_coordinate->UpdateScales(true);
        }
        Invalidate();
        break;
    // A repaint is asked for only when the rebuild answers true; without a trade-line manager
    // nothing happens.
    case 10053:
    case 10056:
    case 20003:
        if (RebuildTradeLines()) Invalidate();
        break;
    case 10057:
        if (wParam) *reinterpret_cast<std::wstring*>(wParam) = m_stock.ToText();
        break;
    case 10058:
        if (m_crossCursor.m_shown && m_crossCursor.m_mode == 1) SendCursorRecord(false, m_lastPoint.x, m_lastPoint.y);
        break;
    // Asks the instruction service to turn the current window into a VekoKLine one; without the
    // service the message has no effect.
    case 10099: {
        Json::Value params(Json::objectValue);
        params[L"NewType"] = L"VekoKLine";
        Json::Value out;
        if (const auto instructions = trend_message_rows_detail::RowsInstructions())
            instructions->ExecuteJson(L"ChangeCurCW", params, out);
        break;
    }
    case 20001: OnUnitConversion(wParam != 0); break;
    // Reads back the flag that StoreItemInfoVisible wrote. A missing record, a missing entry or a
    // value that is not a bool counts as visible.
    case 20004: {
        const Json::Value params = GetPersistentData();
        const Json::Value flag = params.isObject() ? params.get(L"ItemInfoVisible", Json::Value()) : Json::Value();
        m_itemInfoVisible = flag.isBool() ? flag.asBool() : true;
        Invalidate();
        break;
    }
    case 21000: OnThemeChanged(); break;
    case 30000:
        RestoreParams();
        RefreshReference();
        break;
    case 31000:
        if (m_containerId != 0 && agent)
            SendMessageW(agent->GetCustomerWnd(), 31000, static_cast<WPARAM>(m_containerId),
                         static_cast<LPARAM>(GetElementId()));
        break;
    case 1029:
    case 1030:
    case 1031:
    case 9999:
    case 10021:
    case 10060:
    case 10061: OnFollowingMsg(command, wParam, lParam); break;
    default: break;
    }
    return 1;
}

// False means either that there is no trade-line manager or that the manager's own rebuild
// answered false. Callers that must repaint in any case, such as messages 1124 and 1528, ignore
// the answer.
bool CTrendGraph::RebuildTradeLines()
{
    TradeLineMgrI* lines = m_mainGraph ? m_mainGraph->m_tradeLines : nullptr;
    if (!lines) return false;
    Veko::DataKey key;
    key.Stock = m_stock;
    return lines->RebuildLines(key);
}

// The customer window writes the window type into the local string, which works because
// SendMessageW waits for it. Without an agent the type stays empty and ShowQList is left out, as
// for any type other than MultiCycle.
void CTrendGraph::RequestNewWindow()
{
    Veko::Interface::InstructParams params { { L"NewType", L"VekoTrend" }, { L"DBOP", L"DBOP_ESC" } };
    std::wstring type;
    if (WndMsgAgent* agent = GetWndMsgAgent())
        SendMessageW(agent->GetCustomerWnd(), 1527, static_cast<WPARAM>(m_containerId), reinterpret_cast<LPARAM>(&type));
    if (type == L"MultiCycle") params[L"ShowQList"] = L"false";
    if (const auto instructions = trend_message_rows_detail::RowsInstructions())
        instructions->Execute(L"ChangeCurCW", params, {});
}

// Maps a stored price to a y in the chart. The halves above and below the centre are scaled
// separately, so the centre price sits in the middle even when the range is lopsided. With a pane
// of 0 to 200, centre 1000, maximum 1200 and minimum 900, price 1100 gives 100 - 100 * 100 / 200 =
// 50 and price 950 gives 100 + 50 * 100 / 100 = 150. The coordinate graph must exist.
int CTrendGraph::YOfPrice(int price)
{
    const TrendChartModel& model = m_coordinate->m_model;
    const RECT& pane = model.pricePane;
    const int middle = pane.top + (pane.bottom - pane.top) / 2;
    const double half = (pane.bottom - pane.top) * 0.5;
    double y = middle;
    // INT_MIN and INT_MAX mark a scale that is not set yet; the price then stays in the middle, as
    // it does when its half has no height.
    if (model.scaleMax != INT_MIN && model.scaleMin != INT_MAX) {
        const double up = static_cast<double>(model.scaleMax) - model.scaleCentre;
        const double down = static_cast<double>(model.scaleCentre) - model.scaleMin;
        if (price >= model.scaleCentre && up > 0)
            y = middle - (price - static_cast<double>(model.scaleCentre)) * half / up;
        else if (price < model.scaleCentre && down > 0)
            y = middle + (model.scaleCentre - static_cast<double>(price)) * half / down;
    }
    // Reversing mirrors about the middle: with a middle of 100, a y of 50 becomes 150.
    if (IsCoordinateReversed()) y = 2.0 * middle - y;
    // The finite test comes before the clamp because a NaN would pass through it, and the clamp
    // comes before the cast because converting a double beyond the int range is undefined. Prices
    // outside the scale still give a y outside the pane.
    if (!std::isfinite(y)) y = middle;
    y = std::clamp(y, -1e6, 1e6);
    return static_cast<int>(y) + m_coordinate->m_titleHeight + m_coordinate->m_priceRect.top;
}

// Takes over the cursor of another chart: the record's price becomes a y, its day and time become
// an x, and the cross and both axis labels are placed there. A record this chart sent itself is
// dropped, or it would answer its own movement.
void CTrendGraph::OnCursorLinkage(const CursorLinkageRecord& record)
{
    if (!m_itemData || !m_coordinate || !IsVisible() || IsRectEmpty(&m_rect) || record.sender == GetElementId()) return;
    HDC host = m_host ? m_host->dc : HDC();
    // An unset record hides the cursor and erases it straight from the host, without a repaint.
    // The cross is not erased while a trade line is current or a draw order is active; the two
    // axis labels are.
    if (!record.set) {
        m_crossCursor.Show(false);
        m_valueAxis.enabled = false;
        m_timeAxis.enabled = false;
        TradeLineMgrI* lines = m_mainGraph->m_tradeLines;
        const auto order = zrgraph::GetDrawOrder();
        if (host && !(lines && lines->GetCurrentLineEntry()) && !(order && order->IsActive()))
            m_crossCursor.Erase(host);
        if (host) {
            m_valueAxis.Erase(host);
            m_timeAxis.Erase(host);
        }
        return;
    }

    // Records carry prices in display units while the scale holds stored integers, so a rate of
    // 100 turns 35.2 into 3520. A rate that is not positive counts as 1.
    const double rate = m_itemData->PriceRate > 0 ? m_itemData->PriceRate : 1;
    // Written as a negated comparison so that NaN counts as no price too. The reference price then
    // stands in; it is already in stored units and is divided by the rate for the label.
    const bool noPrice = !(record.price >= -9000.0) || !std::isfinite(record.price);
    const double stored = noPrice ? m_refPrice : record.price * rate;
    const int y = YOfPrice(static_cast<int>(std::clamp(std::round(stored), -2.0e9, 2.0e9)));

    // The minute: the record's day among the shown ones, its time searched by halves.
    const RECT main = m_coordinate->m_priceRect;
    // Stays at the left edge when no minute is found, so the price line can still follow the
    // record.
    int x = main.left;
    const TrendScreenPoint* found = nullptr;
    const VirDate& time = record.spare.IsValid() ? record.spare : record.cursorTime;
    const int days = static_cast<int>(m_shownDays.size());
    for (int i = 0; i < days; ++i) {
        if (!m_shownDays[static_cast<std::size_t>(i)].IsSameDay(record.tradingDate)) continue;
        const TrendDay* day = m_coordinate->m_model.FindDay(m_shownDays[static_cast<std::size_t>(i)]);
        if (!day) break;
        const int count = std::min(day->count, static_cast<int>(day->pricePoints.size()));
        if (count < 2) break;
        // An exact match ends the search at once; a time between two minutes ends on one of its
        // neighbours. With points at 9:30, 9:31, 9:32 and 9:33, a time of 9:31:30 gives 9:31 and
        // 9:32:30 gives 9:33. For a time before the first point hi can drop to -1, which the test
        // after the loop catches.
        int lo = 0, hi = count - 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const VirDate& at = day->pricePoints[static_cast<std::size_t>(mid)].time;
            if (at == time) {
                hi = mid;
                break;
            }
            if (time < at)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
        if (hi >= 0) {
            found = &day->pricePoints[static_cast<std::size_t>(hi)];
            // A point's x counts from the start of its own day, so the widths of the days before
            // it are added. With the pane from 60 to 660, three days, and x 40 in the second, the
            // result is 60 + 200 + 40 = 300.
            const double width = static_cast<double>(main.right - main.left) / days;
            x = static_cast<int>(main.left + width * i + found->x);
        }
        break;
    }
    if (x <= 0) return;

    const RECT area = MainArea();
    m_lastPoint = POINT { x, std::max(y, static_cast<int>(area.top)) };
    // Message 10058 sends a record only in mode 1, so a cursor placed by another chart is not sent
    // on from there.
    m_crossCursor.SetMode(0);
    m_crossCursor.m_set = m_lastPoint;
    m_crossPoint = m_lastPoint;
    m_crossCursor.Show(true);
    const double price = noPrice ? m_refPrice / rate : record.price;
    m_valueAxis.enabled = true;
    m_valueAxis.fixedPoint = m_lastPoint;
    m_valueAxis.decimals = m_priceDecimals;
    m_valueAxis.value = price;
    m_priceLabelText = platform::FormatW(L"%g", price);
    m_timeAxis.enabled = true;
    m_timeAxis.fixedPoint = m_lastPoint;
    // The hovered minute, the cursor time and the time label change together and only from a real
    // point, so they agree with each other.
    if (found) {
        const VirDate& at = found->time;
        m_timeAxis.SetLabel(platform::FormatW(L"%02d-%02d %02d:%02d", at.Month, at.Day, at.Hour, at.Minute));
        m_timeAxis.SetDateTime(at);
        m_hoveredMinute = *found;
        m_cursorTime = at;
    }
    QueryWindowFollow(m_timeAxis.fixedPoint.x);
    Invalidate();
}

// Takes the options into the chart and its model. Changes that affect the scales are collected in
// one flag, so the scales are worked out once at the end. Without the option service the former
// values stay, but the cross pen, the trade lines and the reference are still refreshed.
void CTrendGraph::RefreshSettings()
{
    if (!m_coordinate) return;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    bool rescale = false;
    if (options) {
        const Json::Value q = TrendQuoteSettings();
        const bool centred = JsonGetBool(q, L"内容窗口.走势.以昨收/昨结作为中线", true);
        rescale = rescale || centred != m_centreOnRef;
        m_centreOnRef = centred;
        m_volumeGraph->m_redGreenBars = JsonGetBool(q, L"内容窗口.走势.成交量线以红绿柱显示", false);
        const int raised = JsonGetBool(q, L"内容窗口.走势.持仓量线抬高显示", false) ? 1 : 0;
        rescale = rescale || raised != m_raisedOpenInterest;
        m_raisedOpenInterest = raised;
        m_showPositionLines = JsonGetBool(q, L"内容窗口.公共参数.显示持仓线", true);
        m_showOrderLines = JsonGetBool(q, L"内容窗口.公共参数.显示委托线", true);
        m_drawLineDetails = JsonGetBool(q, L"内容窗口.公共参数.画线详情", true);
        m_showPositionProfit = JsonGetBool(q, L"内容窗口.公共参数.显示持仓线的盈亏", true);
        // The trade-line manager applies the condition-order and stop switches itself: the
        // chart lets every line through.
        const bool right = JsonGetBool(q, L"内容窗口.K线.纵坐标右侧显示", true);
        // The panes are laid out again only when the axis really changes sides.
        if (right != m_valueAxisRight) {
            m_valueAxisRight = right;
            m_redrawFlags = 2;
            LayoutPanes();
        }
        m_boldTrendLine = JsonGetBool(q, L"内容窗口.走势.走势线加粗", false);
        // Only zero against nonzero counts here: going from 8 to 9 changes nothing, while going
        // from 8 to 0 flips the flag, posts the zone and rescales.
        const int zone = JsonGetInt(q, L"系统.系统时区", 8);
        if ((zone != 0) != m_timeZoneFlag) {
            m_timeZoneFlag = zone != 0;
            m_coordinate->m_model.timeZoneFlag = m_timeZoneFlag ? 1 : 0;
            PostTimeZoneState(zone);
            rescale = true;
        }
        // The model needs these values before UpdateScales runs below, or the scales would be
        // built from the former settings.
        TrendChartModel& model = m_coordinate->m_model;
        model.centredScale = m_centreOnRef ? 1 : 0;
        model.raisedOpenInterest = m_raisedOpenInterest;
    }
    m_showConditionLines = true;
    m_showStopLines = true;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    m_dashedCross = ui->settings.dashedCross;
    m_crossCursor.m_pen = m_dashedCross ? &ui->pens.crossDashed : &ui->pens.cross;
    if (rescale) m_coordinate->UpdateScales(true);
    RebuildTradeLines();
    RefreshReference();
}

// Switches decimals and factor together, so that labels and scale speak the same unit, and only
// then updates the scales. The 0b10 flag is one that PaintLiveStrip refuses to work with, so the
// strip repaint cannot leave old labels standing.
void CTrendGraph::OnUnitConversion(bool on)
{
    if (!m_itemData || !m_coordinate) return;
    m_unitConversion = on;
    if (on) {
        m_priceDecimals = m_convertedDecimals;
        m_coordinate->m_unitFactor = m_conversionFactor;
    } else {
        m_priceDecimals = m_itemData->Deci;
        m_coordinate->m_unitFactor = 1.0;
    }
    m_coordinate->UpdateScales(true);
    m_redrawFlags |= 0b10;
    Invalidate();
}

void CTrendGraph::OnThemeChanged()
{
    if (!m_coordinate) return;
    m_redrawFlags |= 0b11;
    // Laying out again makes the older days' caches and the panes' title pictures anew.
    LayoutPanes();
    // Cleared after the layout, so whatever the layout does to the flag, the older days count as
    // outdated. PaintLiveStrip also declines while it is false and several days are shown.
    m_historyCachesValid = false;
    RebuildQueryWindow();
    Invalidate();
}

// Changes one entry and keeps the others in the record. Data that is not an object is first
// replaced by an empty one, so that the entry can be added by name.
void CTrendGraph::StoreItemInfoVisible()
{
    const auto unit = PersistentUnit();
    if (!unit) return;
    if (Json::Value* data = unit->Lock()) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"ItemInfoVisible"] = m_itemInfoVisible;
    }
    unit->Unlock();
}
