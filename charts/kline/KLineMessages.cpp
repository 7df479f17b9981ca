// The K-line chart's element messages: the ones it answers itself, the ones it hands on to its
// operations, the crosshair linkage between charts and the start of placing an alarm line.
#include "charts/kline/KLineMessages.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/element/ImageGraph.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineSubscriberI.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "controls/ToolTip.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/json/value.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/quote/MarketData.h"
#include "sdk/util/ItemData.h"

namespace {

// Guards the set of addresses below. The query, the constructor and the destructor each lock it
// for one operation, so it is not held while SendMessageW runs. A receiver can therefore ask
// IsKLineCrosshairLinkInFlight from inside the send without locking a non-recursive mutex twice.
std::mutex g_klineLinkFlightLock;
// A multiset, so one address registered twice stays in flight until both of its flights have
// ended.
std::multiset<std::uintptr_t> g_klineLinksInFlight;

// The cloud check passes without the cloud service.
bool KLineMsgCloudAllows(HWND owner)
{
    if (!Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">()) return true;
    return zrgraph::EnsureCloudAccountLogin(owner, true);
}

// Indexed by weekday number with Sunday at 0; the caller clamps the number to 0..6 first.
const wchar_t* const KLineMsgWeekdays[] = { L"日", L"一", L"二", L"三", L"四", L"五", L"六" };

}  // namespace

// Tells whether a number received as a record's address belongs to a send still running. The
// number is compared and not dereferenced, so a stale or foreign value can be asked about. Zero
// answers false.
bool IsKLineCrosshairLinkInFlight(std::uintptr_t address)
{
    std::lock_guard guard(g_klineLinkFlightLock);
    return address != 0 && g_klineLinksInFlight.count(address) != 0;
}

// Registers the record's address for the lifetime of this object. Declare the flight after its
// record, as ReportCrosshair does: locals are destroyed in reverse order, so the address leaves
// the set before the record is gone.
KLineCrosshairLinkFlight::KLineCrosshairLinkFlight(const KLineCrosshairLink* record)
    : m_address(reinterpret_cast<std::uintptr_t>(record))
{
    std::lock_guard guard(g_klineLinkFlightLock);
    g_klineLinksInFlight.insert(m_address);
}

KLineCrosshairLinkFlight::~KLineCrosshairLinkFlight()
{
    std::lock_guard guard(g_klineLinkFlightLock);
    // Erased through the iterator, which takes out one entry. Erasing by value would drop all
    // entries equal to it and end another flight of the same address.
    if (const auto found = g_klineLinksInFlight.find(m_address); found != g_klineLinksInFlight.end())
        g_klineLinksInFlight.erase(found);
}

// Tells what kind of text a message's parameters own. ReleaseKLineMessagePayload frees by this
// answer alone, so a new message that carries text needs its number here as well as its case in
// OnMsg.
CallPayload KLineMessagePayload(UINT message)
{
    switch (message) {
    case 1025:
    case 1026:
    case 1036:
    case 10037:
    case 10038:
    case 10039: return CallPayload::StringTableText;
    // The main contract's answer carries its text in wParam.
    case 1029: return CallPayload::HeapTextInWParam;
    default: return CallPayload::None;
    }
}

// Frees the text that came with a message, by the kind KLineMessagePayload gives. Call it at most
// once per message and after the text was last used: for 1029 wParam must be a std::wstring made
// with new, and it is deleted here.
void ReleaseKLineMessagePayload(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (KLineMessagePayload(message)) {
    case CallPayload::StringTableText:
        // lParam is the text's number in the container's string table, and 0 means that no text
        // came along.
        if (lParam)
            if (const auto container = GetContainer()) container->RemoveString(static_cast<std::int32_t>(lParam));
        break;
    case CallPayload::HeapTextInWParam: delete reinterpret_cast<std::wstring*>(wParam); break;
    default: break;
    }
}

// Dispatches one chart message by its number. The result is 1 for handled and unknown numbers
// alike, so it does not show whether anything was done. Several cases take wParam or lParam as the
// address to write the answer to; those messages have to be sent, not posted, so that the target
// still exists.
int CKLineWindowSingleGraph::OnMsg(UINT command, void*, WPARAM wParam, LPARAM lParam)
{
    switch (command) {
    // Answered here.
    case 1031: StartAlarmLinePlacement(); break;
    case 1037:
        ToggleItemInfo(0, 0);
        // The tooltip object can exist before its window does, so both are checked.
        if (m_toolTip && m_toolTip->GetSafeHwnd()) ShowWindow(m_toolTip->GetSafeHwnd(), SW_HIDE);
        break;
    case 1038:
        m_showDrawingDetails = !m_showDrawingDetails;
        Invalidate();
        break;
    case 1039:
        if (wParam) *reinterpret_cast<bool*>(wParam) = m_showDrawingDetails;
        break;
    case 1040:
    case 31000:
        // Both commands tell the customer window about this chart's wrapper. 1040 goes out as
        // 31002 with its wParam moved to lParam, while 31000 keeps its number and sends 0 there.
        if (m_wrapper)
            if (WndMsgAgent* agent = GetWndMsgAgent())
                SendMessageW(agent->GetCustomerWnd(), command == 1040 ? 31002 : 31000,
                             reinterpret_cast<WPARAM>(m_wrapper), command == 1040 ? static_cast<LPARAM>(wParam) : 0);
        break;
    case 1041:
        m_hideDrawings = !m_hideDrawings;
        if (m_hideDrawings) zrgraph::ShowFlushMsgBox(L"手工画线已临时隐藏，再次按下该快捷键时恢复显示。");
        Invalidate();
        break;
    case 1042:
        m_hideMainIndexes = !m_hideMainIndexes;
        // The flag stays with the chart even when there is no main graph to pass it to.
        if (!m_graphs.empty() && m_graphs[0]) m_graphs[0]->SetHideMainIndexes(m_hideMainIndexes);
        if (m_hideMainIndexes) zrgraph::ShowFlushMsgBox(L"主图指标已临时隐藏，再次按下该快捷键时恢复显示。");
        Invalidate();
        break;
    case 1043:
    case 1044:
    case 1045:
    case 1046:
    case 1047: {
        const int slots = m_view.m_barSlots;
        // A positive delta moves towards later bars. 1043 asks for the distance from the first
        // shown bar to the end: 500 bars with the first at 380 give 120. 1044 and 1045 move a
        // page, 1046 and 1047 half a page; with 75 slots the half is 37 in both directions, since
        // it is rounded down before the sign is applied.
        const int delta = command == 1043 ? m_view.m_totalBars - m_view.m_firstBar
            : command == 1044             ? -slots
            : command == 1045             ? slots
            : command == 1046             ? -(slots / 2)
                                          : slots / 2;
        MoveBars(delta);
        Invalidate();
        break;
    }
    case 1124:
    case 10053:
        if (m_tradeLines && m_dataKey.Stock.MarketID >= 0) {
            m_tradeLines->RebuildLines(m_dataKey);
            Invalidate();
        }
        break;
    case 10051:
    case 10055:
    case 10056: RebuildTradeLines(); break;
    case 1528:
        // The same value makes RunDoubleClickAction open the full chart.
        if (m_dblClickOp == 2) OpenAsFullKLine();
        break;
    case 1525:
        if (wParam) *reinterpret_cast<bool*>(wParam) = m_itemInfoVisible;
        break;
    case KLineCrosshairLinkMsg:
        if (wParam) OnCrosshairLinkage(*reinterpret_cast<const KLineCrosshairLink*>(wParam));
        break;
    case 2524:
        if (wParam) (*reinterpret_cast<Json::Value*>(wParam))[L"Deci"] = m_priceDecimals;
        break;
    case 10052:
        m_drawPanelShown = wParam != 0;
        UpdateCursorShape();
        break;
    case 10057:
        if (wParam) GetStockText(*reinterpret_cast<std::wstring*>(wParam));
        break;
    case 10058:
        // Forced, so the report goes out with linkage switched off too; the record then carries no
        // position and is not marked as shown. Mode 1 is the one a click in this chart sets, so a
        // crosshair placed by linkage does not answer.
        if (m_crossCursor.m_shown && m_crossCursor.m_mode == 1) ReportCrosshair(true, m_mousePoint);
        break;
    case 10060:
        // While the subscriber is busy the request is dropped, not queued. The key is passed as a
        // temporary copy, so a change of m_dataKey during the load cannot alter it.
        if (!m_subscriber || !m_subscriber->IsBusy()) LoadKLineWindowSeries(*this, Veko::DataKey(m_dataKey));
        break;
    case 11061:
        if (wParam) *reinterpret_cast<Veko::STKPTR*>(wParam) = m_dataKey.Stock;
        break;
    case 12001:
        // For another wParam the caller's number is left untouched, so the caller has to preset
        // it.
        if (wParam == 1 && lParam) *reinterpret_cast<int*>(lParam) = IsDayCycle() ? 1 : 0;
        break;

    // Handed on.
    case 10022: SetViewCount(static_cast<int>(wParam), static_cast<int>(lParam)); break;
    case 1026: OnSeriesDataMsg(wParam, lParam); break;
    case 1029: OnMainContractAnswer(wParam, lParam); break;
    case 1036: OnSeriesRebuiltMsg(wParam, lParam); break;
    case 10000: Activate(wParam, lParam); break;
    case 30001: OnMarketReinit(wParam, lParam); break;
    case 10020: ApplyCycleFromData(wParam, lParam); break;
    case 10045: CirculateKLineCycle(wParam, lParam); break;
    case 78:
        // The indicator bar's notification record comes in lParam alone.
        if (lParam) OnIndexBarNotify(*reinterpret_cast<const IndexBarNotify*>(lParam));
        break;
    case 10024: ChangeTechIndex(wParam, lParam); break;
    case 10027: DeleteIndex(wParam, lParam); break;
    case 10028:
    case 20087: EditFormula(wParam, lParam); break;
    case 10029:
    case 20088: EditIndexParam(wParam, lParam); break;
    case 20086: ShowIndexHelp(wParam, lParam); break;
    case 20091: NextIndex(wParam, lParam); break;
    case 20092: PrevIndex(wParam, lParam); break;
    case 10042: ToggleItemInfo(wParam, lParam); break;
    case 10040: ShowMainOverlayMenu(wParam, lParam); break;
    case 10034: ShowIntervalStatistics(wParam, lParam); break;
    case 33000: SetMarkedInterval(wParam, lParam); break;
    case 10021: AddOverlayStocks(wParam, lParam); break;
    case 10032: SetRelativeCoord(wParam, lParam); break;
    case 10041: ShowQuickOverlayMenu(wParam, lParam); break;
    case 10046: DeleteOverlayStocks(wParam, lParam); break;
    case 10030: ChangeCoordSystem(wParam, lParam); break;
    case 10031: ReverseCoord(wParam, lParam); break;
    case 10037: OnStrategyUpdated(wParam, lParam); break;
    case 10038: OnStrategyStarted(wParam, lParam); break;
    case 10039: OnStrategyStopped(wParam, lParam); break;
    case 10035: ZoomBars(wParam, lParam); break;
    case 10086: StepCursorBar(wParam, lParam); break;
    case 1025: RefreshCountdown(wParam, lParam); break;
    case 10033: ToggleDragMode(wParam, lParam); break;
    case 10036: SetExcludeRight(static_cast<int>(wParam), lParam); break;
    case 10043: ToggleOverlayIndexes(wParam, lParam); break;
    case 10047: RepaintTop(wParam, lParam); break;
    case 10048: ClearAllOverlayIndexes(wParam, lParam); break;
    case 10099: ManageIndexes(wParam, lParam); break;
    case 20001: SetUnitConversion(wParam != 0, lParam); break;
    case 21000: ReloadUIProperties(wParam, lParam); break;
    case 30000: ReapplyAndReload(wParam, lParam); break;
    case 1027: NewParam(wParam, lParam); break;
    case 1028: SaveParam(wParam, lParam); break;
    case 10044: ReloadSettings(wParam, lParam); break;
    default: break;
    }
    return 1;
}

// Turns a bar's time into the time under which charts of the other kind find it: a bare date for
// day charts, the start of the first trading session for intraday charts. Without the time service
// or any session the bar's own time comes back unchanged.
Veko::Utility::VirDate CKLineWindowSingleGraph::LinkageTime(const Veko::Utility::VirDate& barTime, bool forDayCharts)
{
    using Veko::Utility::VirDate;
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const Veko::STKPTR& stock = m_dataKey.Stock;
    std::shared_ptr<Veko::BaseItemData> item = m_itemData;
    // If the item or the quote service is missing, the group stays empty, which leads to the early
    // return below.
    if (quotes && !item) item = quotes->GetItemData(stock);
    Veko::MarketGroup group;
    if (quotes && item) group = quotes->GetGroup(stock.MarketID, item->GroupID);
    // The shorter length is used, so one index is valid in both lists.
    const std::size_t sessions = std::min(group.TradeBegins.size(), group.TradeEnds.size());
    if (!time || sessions == 0) return barTime;

    VirDate moment = barTime;
    const bool crosses = time->CrossesMidnight(stock);
    if (forDayCharts) {
        // A day chart's bars stand at midnight: a moment later in the day would be found on the
        // next day's bar, so the day-chart time is a date alone.
        moment.ClearTime();
        if (crosses) {
            // The night session is the one that ends after midnight; its hours after midnight
            // keep their date, its evening part belongs to the next workday's bar, and the day
            // sessions keep their own date.
            int nightBegin = -1;
            // This start value has no effect unless a session past midnight is found, because
            // nightBegin then stays -1 and the evening test fails.
            int nightEnd = group.TradeEnds[sessions - 1];
            // Session times are minutes from midnight that run on past 1440: a session from 21:00
            // to 02:30 is 1260 to 1590.
            for (std::size_t i = 0; i < sessions; ++i)
                if (group.TradeEnds[i] > 1440) {
                    nightBegin = group.TradeBegins[i];
                    nightEnd = group.TradeEnds[i];
                    break;
                }
            // With an end of 1590 this is 26 - 24 = 2. A bar at 21:30 has hour 21 and minute 1290,
            // not below 1260, so it counts as evening and moves to the next workday. A bar at
            // 01:15 fails the hour test and keeps its date.
            const int afterMidnight = nightEnd / 60 - 24;
            const int minuteOfDay = barTime.Hour * 60 + barTime.Minute;
            const bool evening = nightBegin >= 0 && nightBegin < 1440 && barTime.Hour < 24 &&
                                 barTime.Hour > afterMidnight && minuteOfDay >= nightBegin;
            moment.ClearTime();
            if (evening) {
                moment = time->NextWorkday(stock, moment);
                moment.ClearTime();
            }
        }
    } else {
        // Where trading crosses midnight, a day's first session starts the evening before: a
        // Tuesday bar with a first session at 1260 becomes Monday 21:00. The previous workday is
        // taken, so a Monday bar goes back over the weekend.
        if (crosses) moment = time->PrevWorkday(stock, moment);
        const int start = group.TradeBegins[0];
        moment.Hour = start / 60;
        moment.Minute = start % 60;
        moment.Second = 0;
        moment.Millisecond = 0;
    }
    // The conversion comes last because the steps above compare the time with session minutes,
    // which fit only the unconverted time.
    if (GetUIPropertyMgr()->settings.timeZoneFlag && quotes)
        if (const auto market = quotes->GetMarketData(stock.MarketID))
            moment = time->ConvertMarketTime(stock, moment, market->TimeZone, 8, false);
    return moment;
}

// Sends the crosshair's position to the linked charts. With linkage off nothing goes out unless
// force is set. A hidden crosshair still sends a record, one not marked as shown, and that makes
// the receivers hide theirs.
void CKLineWindowSingleGraph::ReportCrosshair(bool force, POINT point)
{
    const bool linkage = GetUIPropertyMgr()->settings.crossLinkage;
    if (!linkage && !force) return;
    KLineCrosshairLink record;
    if (m_crossCursor.m_shown && linkage) {
        // The lambda runs at once, and only after the checks before it have proved that there is a
        // main graph to ask.
        const bool inMain = !m_graphs.empty() && m_graphs[0] && [&] {
            const RECT main = m_graphs[0]->GetRect();
            return PtInRect(&main, point) != 0;
        }();
        record.price = inMain ? m_cursorPrice : KLineOutsideMainPrice;
        if (const KLineBarAnchor* bar = m_view.GetCursorBar()) record.barTime = GetBarRecord(bar->index);
        // Just the field for the other kind of chart is filled. Receivers of the same kind find
        // their field empty and use barTime.
        if (IsDayCycle()) record.intradayTime = LinkageTime(record.barTime, false);
        else record.dayTime = LinkageTime(record.barTime, true);
        record.shown = 1;
    }
    // Set for unfilled records too, since a chart recognises and ignores its own record by it.
    record.sender = GetElementId();
    // The receivers use the record before the sends return.
    const KLineCrosshairLinkFlight flight(&record);
    // A member of a multi window reports through the agent's customer window and names its
    // wrapper. A standalone chart sends 30113 to its host, with the linkage message's number in
    // wParam.
    if (m_wndType != 0) {
        if (WndMsgAgent* agent = GetWndMsgAgent())
            SendMessageW(agent->GetCustomerWnd(), KLineCrosshairLinkMsg, reinterpret_cast<WPARAM>(m_wrapper),
                         reinterpret_cast<LPARAM>(&record));
    } else if (m_host && m_host->hwnd) {
        SendMessageW(m_host->hwnd, 30113, KLineCrosshairLinkMsg, reinterpret_cast<LPARAM>(&record));
    }
}

// Moves or hides this chart's crosshair to match another chart's record. Returns 1 if it did, 0 if
// the record was ignored: chart not visible or without bars, own record, no value range, or no bar
// at or after the time. The record is read during the call and no pointer to it is kept.
int CKLineWindowSingleGraph::OnCrosshairLinkage(const KLineCrosshairLink& record)
{
    if (!IsVisible() || m_view.m_totalBars <= 0 || record.sender == GetElementId() || m_graphs.empty() ||
        !m_graphs[0])
        return 0;
    KLineGraphLayerI* main = m_graphs[0];
    const HDC hostDC = GetHostDC();
    if (!record.shown) {
        // Drawn over on the host at once, as the chart's own hide does: a whole paint per
        // mouse move of the other chart would be too slow.
        m_crossCursor.Show(false);
        m_crossCursor.Refresh();
        if (hostDC) {
            m_valueAxis.Erase(hostDC);
            m_timeAxis.Erase(hostDC);
        }
        m_valueAxis.fixedPoint = { -1, -1 };
        m_timeAxis.fixedPoint = { -1, -1 };
        m_timeAxis.SetLabel(std::wstring());
        return 1;
    }
    const RECT area = main->GetDrawRect();
    double low = 0;
    double high = 0;
    if (!main->GetValueRange(low, high)) return 0;
    // The sender puts a marker in place of the price when its cursor is outside its main pane.
    // Anything below -9000 is read that way and becomes the lowest value of this chart's range.
    const double price = record.price < -9000.0 ? low : record.price;
    int y = KLineViewport::ValuePixel(price, low, high, area.top, area.bottom, m_coordSystem == 2,
                                      m_reverseCoord.load());
    // A price above the shown range stays on the pane's top edge.
    y = std::max(y, static_cast<int>(area.top));

    Veko::Utility::VirDate time = record.barTime;
    const bool dayChart = IsDayCycle();
    // Year 0 means that the sender did not fill the field, and the bar's own time is kept.
    if (dayChart && record.dayTime.Year != 0) time = record.dayTime;
    if (!dayChart && record.intradayTime.Year != 0) time = record.intradayTime;

    const std::vector<KLineBarAnchor>& anchors = m_view.Anchors();
    int x = -1;
    Veko::Utility::VirDate found;
    // Takes the first shown bar that is not earlier than the time; the anchors have to run from
    // old to new for this. With bars at 10:00, 10:05 and 10:10, a time of 10:03 lands on 10:05.
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const Veko::Utility::VirDate bar = GetBarRecord(anchors[i].index);
        if (bar.Year == 0) continue;
        if (bar < time) continue;
        // If the first shown bar is already later than the time, the moment lies left of the view.
        // The line then stands one pixel inside the left edge, while the label names that first
        // bar.
        x = i == 0 && bar != time ? static_cast<int>(area.left) + 1 : anchors[i].x;
        found = bar;
        break;
    }
    // The time is later than the last shown bar, and the crosshair stays as it was.
    if (x < 1) return 0;

    wchar_t text[64];
    if (dayChart) {
        std::swprintf(text, 64, L"%u-%02u-%02u(星期%ls)", found.Year, found.Month, found.Day,
                      KLineMsgWeekdays[std::clamp(found.GetWeekday(), 0, 6)]);
    } else if (m_dataKey.IsSecondKLine()) {
        std::swprintf(text, 64, L"%u-%02u %02u:%02u:%02u", found.Month, found.Day, found.Hour, found.Minute,
                      found.Second);
    } else {
        std::swprintf(text, 64, L"%u-%02u %02u:%02u", found.Month, found.Day, found.Hour, found.Minute);
    }
    // From here the chart acts as if the pointer stood at this spot, in local coordinates. The
    // crosshair and the axis labels need host coordinates, hence the converted copy.
    m_mousePoint = { x, y };
    SetCursorBarAtX(x);
    POINT onHost = m_mousePoint;
    PointToHost(&onHost);
    m_crossCursor.m_set = onHost;
    // A click in this chart sets mode 1. Mode 0 keeps a crosshair that came by linkage from being
    // reported again by message 10058.
    m_crossCursor.SetMode(0);
    m_crossCursor.Show(true);
    m_valueAxis.followMode = 0;
    m_valueAxis.fixedPoint = onHost;
    m_valueAxis.enabled = true;
    m_valueAxis.value = price;
    // m_priceDecimals can be -1 for not set, which the clamp turns into 0.
    m_valueAxis.decimals = std::clamp(m_priceDecimals, 0, 10);
    m_timeAxis.followMode = 0;
    m_timeAxis.fixedPoint = onHost;
    m_timeAxis.SetDateTime(found);
    m_timeAxis.SetLabel(text);
    Invalidate();
    return 1;
}

void CKLineWindowSingleGraph::StartAlarmLinePlacement()
{
    if (!KLineMsgCloudAllows(m_host ? m_host->hwnd : HWND())) return;
    // Without trade lines there is nothing to place.
    if (!m_tradeLines || !zrgraph::EnsureAlarmEnabled()) return;
    m_tradeLines->AddTempAlarmLine();
    // The cursor is held in the main pane while the line is being placed. The button-up handlers
    // let it go with ClipCursor(nullptr).
    if (!m_graphs.empty() && m_graphs[0]) ConfineCursorToLocal(m_graphs[0]->GetRect());
}

// Replaces the current window's content with a full K-line chart. It serves message 1528 and the
// double click, both for double-click setting 2.
void CKLineWindowSingleGraph::OpenAsFullKLine()
{
    Veko::Interface::InstructParams params { { L"NewType", L"VekoKLine" }, { L"DBOP", L"DBOP_ESC" } };
    // The wrapper answers its kind into the text.
    std::wstring kind;
    // The send returns after the wrapper has answered, so the address of a local string can be
    // handed over. Without an agent the kind stays empty and ShowQList is not added.
    if (WndMsgAgent* agent = GetWndMsgAgent())
        SendMessageW(agent->GetCustomerWnd(), 1527, reinterpret_cast<WPARAM>(m_wrapper), reinterpret_cast<LPARAM>(&kind));
    if (kind == L"MultiCycle") params[L"ShowQList"] = L"false";
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ChangeCurCW", params, Veko::Interface::InstructParams());
}
