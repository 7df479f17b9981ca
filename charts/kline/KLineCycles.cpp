// The K-line window's cycles: setting one, normalising a requested one, taking it from the
// page's data, stepping through the window's list, the cycle menus, the countdown box and the
// time axis.
#include "charts/kline/KLineCycles.h"

#include <algorithm>
#include <cwchar>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/ThisComponent.h"
#include "sdk/component/APIMgrI.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartTables.h"
#include "charts/kline/KLineMenuBuilders.h"
#include "charts/kline/KLineState.h"
#include "charts/layers/DataLib.h"
#include "platform/format.h"
#include "platform/winmenu.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonConvert.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

// Entries with a null name are passed over before the comparison, since a wstring can't be
// compared with a null pointer.
bool KLineCyclesHasShortName(const std::wstring& cycle)
{
    return std::any_of(std::begin(CycleShortNames), std::end(CycleShortNames),
                       [&cycle](const CycleNamePair& pair) { return pair.cycle && cycle == pair.cycle; });
}

// The text between the first "_" and the first `unit` ("KLine_7Min" and 'M' give "7").
std::wstring KLineCyclesCount(const std::wstring& cycle, wchar_t unit)
{
    const std::size_t start = cycle.find(L'_');
    const std::size_t end = cycle.find(unit);
    // Empty if a mark is missing or the unit comes before the underscore; ApplyCycle treats an
    // empty count as nothing to apply.
    if (start == std::wstring::npos || end == std::wstring::npos || end <= start) return std::wstring();
    return cycle.substr(start + 1, end - start - 1);
}

}  // namespace

// Switches the chart and its data key, then reloads. The key must be complete before
// ResubscribeData, or the old cycle's data would be requested again. An empty param keeps the last
// count in m_cycleParam.
int CKLineWindowSingleGraph::SetCycle(const std::wstring& cycle, const std::wstring& param)
{
    if (!param.empty()) m_cycleParam = param;
    m_cycle = cycle;
    m_dataKey.DataType = cycle;
    // A fixed cycle carries no Param: after KLine_AnyMin with 7, a change to KLine_Day empties
    // Param while m_cycleParam still holds 7.
    m_dataKey.Param = IsAnyKLineCycle(cycle) ? m_cycleParam : std::wstring();
    ResetView();
    ResubscribeData();
    UpdateIndexRequests();
    Render(0);
    return 1;
}

// Rewrites a request to its any-length form where needed, then applies, announces and saves it.
// KLine_7Min becomes KLine_AnyMin with 7. The texts are taken by value because they are changed in
// place.
void CKLineWindowSingleGraph::ApplyCycle(int mode, std::wstring cycle, std::wstring interval)
{
    if (cycle == m_cycle && interval == m_cycleParam) return;
    m_view.m_zoomStops.clear();
    if (cycle == L"KLine_3Hour") {
        cycle = L"KLine_AnyMin";
        interval = L"180";
        m_cycle = cycle;
    } else if (cycle == L"KLine_10Min" || cycle == L"KLine_20Min" || !KLineCyclesHasShortName(cycle)) {
        // KLine_10Min and KLine_20Min come here even if the table has a name for them, and become
        // KLine_AnyMin with 10 or 20.
        if (cycle.find(L'M') != std::wstring::npos) {
            interval = KLineCyclesCount(cycle, L'M');
            cycle = L"KLine_AnyMin";
            m_cycle = cycle;
        } else if (cycle.find(L'D') != std::wstring::npos) {
            interval = KLineCyclesCount(cycle, L'D');
            cycle = L"KLine_AnyDay";
            m_cycle = cycle;
        }
    } else if (cycle == L"KLine_15Second") {
        cycle = L"KLine_AnySecond";
        interval = L"15";
        m_cycle = cycle;
    }
    // A fixed cycle must bring an interval too, or it stops here; ApplyCycleFromData passes 1 for
    // that reason.
    if (interval.empty()) return;
    m_cycleParam = interval;
    // Mode 1 applies m_cycle, which has changed only if a branch above rewrote the request, so a
    // plain request in mode 1 changes the interval alone. The empty param makes SetCycle keep the
    // m_cycleParam just set.
    SetCycle(mode == 1 ? m_cycle : cycle, std::wstring());
    PostJsonMsg(10000867, Json::Value());
    SaveParam();
}

int CKLineWindowSingleGraph::ApplyCycleFromData(WPARAM mode, LPARAM)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(254);
    if (!m_persistentData && m_contentWindow) m_persistentData = m_contentWindow->GetPersistentDataUnit(0);
    std::wstring cycle;
    std::wstring interval = L"1";
    if (m_persistentData) {
        const Json::Value data = m_persistentData->GetData();
        cycle = JsonGetWString(data, L"CurrentCycle", std::wstring());
        if (IsAnyKLineCycle(cycle)) interval = JsonGetWString(data, L"Interval", std::wstring());
        // An any-cycle whose interval is no count is not applied, as one without an interval.
        if (IsAnyKLineCycle(cycle) && !KLineIsIntervalText(interval)) interval.clear();
    }
    ApplyCycle(static_cast<int>(mode), cycle, interval);
    m_showCountdown = IsCountdownShown();
    return 1;
}

// Direction 0 steps back and 1 forward, wrapping at both ends: from the first name, 0 goes to the
// last. Another direction applies the current cycle again. A cycle that isn't in m_cycleNames goes
// to KLine_Day whatever the direction.
int CKLineWindowSingleGraph::CirculateKLineCycle(WPARAM direction, LPARAM)
{
    const auto found = std::find(m_cycleNames.begin(), m_cycleNames.end(), m_cycle);
    if (found == m_cycleNames.end()) {
        m_cycle = L"KLine_Day";
    } else if (direction == 0) {
        m_cycle = found == m_cycleNames.begin() ? m_cycleNames.back() : *(found - 1);
    } else if (direction == 1) {
        m_cycle = found + 1 == m_cycleNames.end() ? m_cycleNames.front() : *(found + 1);
    }
    SetCycle(m_cycle, std::wstring());
    PostJsonMsg(10000867, Json::Value());
    SaveParam();
    return 1;
}

namespace {

// A menu command is 10000 plus the position here, so ShowCycleMenu finds the chosen cycle by this
// order.
const wchar_t* const KLineCyclesMenuList[] = { L"KLine_5Second", L"KLine_15Second", L"KLine_30Second", L"KLine_Min",
                                               L"KLine_3Min",    L"KLine_5Min",     L"KLine_15Min",    L"KLine_30Min",
                                               L"KLine_Hour",    L"KLine_2Hour",    L"KLine_4Hour",    L"KLine_Day",
                                               L"KLine_Week",    L"KLine_Month",    L"KLine_Season" };
constexpr int KLineCyclesMenuCount = static_cast<int>(std::size(KLineCyclesMenuList));

int KLineCyclesNumber(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    // Text without digits, zero, negatives and values from a million up give 0. The upper bound
    // keeps the minutes' product in KLineCycleSeconds inside an int: 999999 * 60 = 59999940.
    // Trailing text is ignored, so 7x gives 7.
    return end != text.c_str() && value > 0 && value < 1000000 ? static_cast<int>(value) : 0;
}

}  // namespace

// The bar's length in seconds, or 0 where there is none to count down, as for KLine_Day;
// DrawCountdown then writes no text. KLine_AnyMin with 7 gives 420.
int KLineCycleSeconds(const std::wstring& cycle, const std::wstring& interval)
{
    static const std::pair<const wchar_t*, int> fixed[] = {
        { L"KLine_5Second", 5 },  { L"KLine_10Second", 10 }, { L"KLine_15Second", 15 }, { L"KLine_30Second", 30 },
        { L"KLine_Min", 60 },     { L"KLine_3Min", 180 },    { L"KLine_5Min", 300 },     { L"KLine_10Min", 600 },
        { L"KLine_15Min", 900 },  { L"KLine_20Min", 1200 },  { L"KLine_30Min", 1800 },   { L"KLine_Hour", 3600 },
        { L"KLine_2Hour", 7200 }, { L"KLine_3Hour", 10800 }, { L"KLine_4Hour", 14400 },
    };
    for (const auto& [name, seconds] : fixed)
        if (cycle == name) return seconds;
    // An interval that is no count gives no length rather than a bar of 0 seconds.
    if (cycle == L"KLine_AnySecond") return KLineCyclesNumber(interval);
    if (cycle == L"KLine_AnyMin") return KLineCyclesNumber(interval) * 60;
    return 0;
}

// With less than a second left the full length is shown, as for a bar just starting. The limits
// are inclusive: 60 gives 60秒, 61 gives 01分01秒, 3600 gives 60分00秒 and 3601 gives 01时00分01秒.
std::wstring KLineCountdownText(int secondsLeft, int length)
{
    const int left = secondsLeft < 1 ? length : secondsLeft;
    if (left <= 60) return platform::FormatW(L"%02d秒", left % 60 == 0 ? 60 : left);
    if (left <= 3600) return platform::FormatW(L"%02d分%02d秒", left / 60, left % 60);
    return platform::FormatW(L"%02d时%02d分%02d秒", left / 3600, left % 3600 / 60, left % 60);
}

// A second cycle of length 15 at second 37 has 15 * 3 - 37 = 8 left. A minute cycle of length 300,
// with 12 minutes elapsed and second 20, ends at minute 15 and has 3 * 60 - 20 = 160 left.
int KLineCountdownSecondsLeft(int length, bool secondCycle, int second, int elapsedMinutes, int tradingMinutes)
{
    if (length <= 0) return 0;
    second = std::clamp(second, 0, 59);
    // The bar's end is the next multiple of its length within the minute (carried into the
    // next minute past 59); both ends share the date, so the night-trading date changes nothing.
    if (secondCycle) return length * (second / length + 1) - second;
    // At least one minute, so that a length under 60 can't cause a division by zero.
    const int m = std::max(length / 60, 1);
    // The session's end cuts the last bar short: an hour bar at minute 200 of 225 ends at 225, not
    // 240. From the session's end on, the result isn't positive, and KLineCountdownText shows the
    // full length.
    const int end = std::min((elapsedMinutes / m + 1) * m, tradingMinutes);
    return (end - elapsedMinutes) * 60 - second;
}

// Puts a label where the month changes on day cycles and longer, or where the day changes on
// shorter ones. The first bar just sets the starting key and gets no label. measure supplies the
// text widths, so no device context is needed here.
std::vector<KLineTimeLabel> KLineTimeAxisLabels(const std::vector<Veko::Utility::VirDate>& times, int first, int count,
                                                bool dayOrLonger, double barWidth, double barGap, int axisLeft,
                                                int axisRight, const std::function<int(const std::wstring&)>& measure)
{
    std::vector<KLineTimeLabel> labels;
    first = std::max(first, 0);
    const int last = static_cast<int>(std::min<long long>(static_cast<long long>(first) + std::max(count, 0),
                                                          static_cast<long long>(times.size())));
    if (first >= last) return labels;
    const auto keyOf = [dayOrLonger](const Veko::Utility::VirDate& d) {
        return dayOrLonger ? d.Year * 100 + d.Month : d.Month * 100 + d.Day;
    };
    int previousKey = keyOf(times[first]);
    Veko::Utility::VirDate previousLabel = times[first];
    int previousLeft = axisLeft;
    int previousWidth = 0;
    for (int i = first + 1; i < last; ++i) {
        const Veko::Utility::VirDate& d = times[i];
        const int key = keyOf(d);
        if (key == previousKey) continue;
        // Updated even if the label is then dropped for lack of room, so a later bar of the same
        // month or day can't take it over: a label stands at the first bar of its period or not at
        // all.
        previousKey = key;
        // The middle of the bar: ten bars after the first, with width 6, gap 2 and axisLeft 50, it
        // is 80 + 2 + 3 + 50 = 135. That is 85 from the axis, more than the 70 the first label
        // needs.
        const int x = static_cast<int>((i - first) * (barWidth + barGap) + barGap + barWidth * 0.5 + axisLeft);
        if (x - previousLeft <= std::max(70, previousWidth + 10)) continue;
        const unsigned year = static_cast<unsigned>(d.Year);
        const unsigned month = static_cast<unsigned>(d.Month);
        const unsigned day = static_cast<unsigned>(d.Day);
        std::wstring text;
        // Compared with the last label written, not the last change. If December found no room,
        // January 2024 after a November label still reads 202401, and a February label after it
        // 02.
        if (dayOrLonger)
            text = d.Year == previousLabel.Year ? platform::FormatW(L"%02u", month) : platform::FormatW(L"%u%02u", year, month);
        else
            text = d.Month == previousLabel.Month ? platform::FormatW(L"%02u", day) : platform::FormatW(L"%02u%02u", month, day);
        const int width = measure(text);
        const int left = std::max(x - width / 2, axisLeft + 2);
        // Later bars lie further right, so the first label to reach the edge ends the loop.
        if (left + width >= axisRight) break;
        labels.push_back({ left, text });
        previousLeft = left;
        previousWidth = width;
        previousLabel = d;
    }
    return labels;
}

// The choice isn't applied here. It is written to CurrentCycle, the field ApplyCycleFromData
// reads, and message 10020 is posted after the write, so that its receiver finds the new value.
int CKLineWindowSingleGraph::ShowCycleMenu()
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    int checked = -1;
    if (m_cycle == L"KLine_AnyMin" || m_cycle == L"KLine_AnySecond") {
        // Matched by displayed name, because ApplyCycle turns KLine_15Second into KLine_AnySecond
        // with 15, which isn't in the list. The text 15秒 then finds the entry with that short
        // name.
        const std::wstring shown = m_cycleParam + (m_cycle == L"KLine_AnyMin" ? L"分" : L"秒");
        for (int i = 0; i < KLineCyclesMenuCount && checked < 0; ++i)
            if (FindCycleShortName(KLineCyclesMenuList[i]) == shown) checked = i;
    } else {
        for (int i = 0; i < KLineCyclesMenuCount && checked < 0; ++i)
            if (m_cycle == KLineCyclesMenuList[i]) checked = i;
    }
    for (int i = 0; i < KLineCyclesMenuCount; ++i)
        AppendMenuW(menu, MF_STRING | (i == checked ? MF_CHECKED : MF_UNCHECKED), 10000 + i,
                    FindCycleShortName(KLineCyclesMenuList[i]).c_str());
    POINT cursor {};
    GetCursorPos(&cursor);
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, cursor.x, cursor.y,
                                                           m_host ? m_host->hwnd : HWND(), nullptr));
    DestroyMenu(menu);
    // A dismissed menu returns 0, which lies below the first command and leaves the cycle alone.
    if (chosen < 10000 || chosen >= 10000u + KLineCyclesMenuCount) return 1;
    if (!m_persistentData && m_contentWindow) m_persistentData = m_contentWindow->GetPersistentDataUnit(0);
    if (!m_persistentData) return 1;
    if (Json::Value* data = m_persistentData->Lock()) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"CurrentCycle"] = KLineCyclesMenuList[chosen - 10000];
    }
    m_persistentData->Unlock();
    PostMsg(10020, 0, 0);
    return 1;
}

// Adds a submenu with the custom cycles from the global options to parent. attr is reused: it is
// refilled for the entries in turn and describes the submenu's own item at the end.
void BuildCustomCycleMenu(MenuAttributes& attr, MENUITEMINFOW* item, int baseId, std::vector<MenuAttributes>& attrs,
                          HMENU parent)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const Json::Value tree = options->GetOptions();
    const Json::Value* list = tree.isObject() ? tree.find(L"Menu", L"Menu" + 4) : nullptr;
    HMENU cycles = CreatePopupMenu();
    if (!cycles) return;
    attr[L"Type"] = L"SelfCycleList";
    if (list && (list->isArray() || list->isObject()))
        for (const Json::Value& entry : *list) {
            const Json::Value* param = entry.isObject() ? entry.find(L"Param", L"Param" + 5) : nullptr;
            if (!param || !param->isObject()) continue;
            Json::Value data = *param;
            data[L"Interval"] = std::to_wstring(JsonGetInt(*param, L"num", 0));
            const std::wstring type = JsonGetWString(*param, L"cycleType", std::wstring());
            // An entry with num 7 and cycleType 143 gets the text 7 as Interval and KLine_AnyMin
            // as Cycle; a type other than 143 and 150 becomes KLine_AnyDay.
            data[L"Cycle"] = type == L"143" ? L"KLine_AnyMin" : type == L"150" ? L"KLine_AnySecond" : L"KLine_AnyDay";
            const std::wstring name = JsonGetWString(entry, L"Name", std::wstring());
            attr[L"Identity"] = name;
            attr[L"Data"] = JsonToFastText(data);
            AppendMenuAttributeItem(cycles, item, attrs, baseId, name, attr);
        }
    // Cleared so that the submenu's own item doesn't carry the Type and Data of the last entry.
    attr[L"Type"] = L"";
    attr[L"Data"] = L"";
    attr[L"Identity"] = L"自定义周期";
    AppendMenuAttributeItem(parent, item, attrs, baseId, L"自定义周期", attr, cycles);
}

// Returns true once the box has been redrawn, even if it was just emptied, so that
// RefreshCountdownBox copies it; false leaves the screen as it is.
bool CKLineWindowSingleGraph::DrawCountdown(HDC dc)
{
    if (!IsDrawn() || !dc) return false;
    if (const auto order = zrgraph::GetDrawOrder(); order && order->IsActive()) {
        POINT cursor {};
        GetCursorPos(&cursor);
        RECT box = m_countdownRect;
        RectToScreen(&box);
        const int reach = static_cast<int>(20 * GetDpiScaleY());
        // While an order is being drawn, the box is left alone if the cursor is level with it or
        // within 20 scaled pixels above or below. The cursor's x doesn't matter.
        if (cursor.y >= box.top - reach && cursor.y <= box.bottom + reach) return false;
    }
    const RECT& box = m_countdownRect;
    // Restoring the clean chart first erases the previous text, also when a return below writes no
    // new one, as outside a session.
    if (HDC back = CleanChartDC())
        BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, back, box.left, box.top, SRCCOPY);
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    const int length = KLineCycleSeconds(m_cycle, m_cycleParam);
    if (!time || length <= 0 || IsDayCycle()) return true;
    if (!Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) return true;
    const Veko::STKPTR& stock = m_dataKey.Stock;
    const Veko::Utility::VirDate now = time->GetMarketTime(stock);
    if (!time->IsInSession(stock, now, true)) return true;
    // KLine_AnySecond counts as a second cycle at any length. Second cycles need just the clock's
    // second; the others also need the session's minutes from the time service.
    const bool secondCycle = length < 60 || m_cycle == L"KLine_AnySecond";
    const int left = secondCycle ? KLineCountdownSecondsLeft(length, true, now.Second, 0, 0)
                                 : KLineCountdownSecondsLeft(length, false, now.Second, time->GetMinuteIndex(now, stock),
                                                             time->GetTradingMinutes(stock));
    const std::wstring text = KLineCountdownText(left, length);
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, properties->colors.countdownText);
    HGDIOBJ oldFont = SelectObject(dc, properties->fonts.axisNumber.font);
    RECT textBox = box;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    return true;
}

// Draws into the overlay first and then copies the finished box to the host, so the erasing isn't
// seen there. The box is relative to the chart, hence the added corner of m_rect.
void CKLineWindowSingleGraph::RefreshCountdownBox()
{
    HDC picture = m_overlayDC->GetDC();
    HDC hostDC = GetHostDC();
    if (!picture || !hostDC || !DrawCountdown(picture)) return;
    const RECT& box = m_countdownRect;
    BitBlt(hostDC, m_rect.left + box.left, m_rect.top + box.top, box.right - box.left, box.bottom - box.top, picture,
           box.left, box.top, SRCCOPY);
}

void CKLineWindowSingleGraph::DrawTimeAxis(HDC dc)
{
    if (!dc) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const RECT axis = m_timeAxisRect;
    FillRect(dc, &axis, m_view.m_viewMoved ? properties->brushes.historyBack : properties->brushes.background);
    HGDIOBJ oldFont = SelectObject(dc, properties->fonts.timeAxis.font);
    const COLORREF oldColour = SetTextColor(dc, properties->colors.timeAxisText);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldPen = SelectObject(dc, properties->pens.axisLine);
    MoveToEx(dc, axis.left, axis.top, nullptr);
    LineTo(dc, axis.right, axis.top);

    // The corner under the shown value axis.
    RECT corner {};
    bool hasCorner = false;
    int cornerWidth = 0;
    // With both axes shown, the right one gets the corner, and the zoom buttons with it.
    if (m_showRightAxis != 0) {
        corner = { axis.right, axis.top, m_rcClient.right, axis.bottom };
        cornerWidth = m_view.m_rightAxisWidth;
        hasCorner = true;
    } else if (m_showLeftAxis != 0) {
        corner = { m_rcClient.left, axis.top, axis.left, axis.bottom };
        cornerWidth = m_view.m_leftAxisWidth;
        hasCorner = true;
    }
    const std::wstring unit = FindCycleShortName(m_dataKey.DataType);
    const std::wstring label = IsAnyKLineCycle(m_dataKey.DataType) ? m_dataKey.Param + unit : unit;
    if (!FindCycleShortName(m_cycle).empty()) {
        if (hasCorner) FrameRect(dc, &corner, properties->brushes.separator);
        SIZE size {};
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
        RECT labelBox { axis.right - size.cx - 6, axis.top, axis.right, axis.bottom };
        FrameRect(dc, &labelBox, properties->brushes.separator);
        RECT textBox { labelBox.left, labelBox.top + 1, labelBox.right, labelBox.bottom };
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &textBox, DT_CENTER | DT_SINGLELINE);
    }
    if (m_showZoomButtons && hasCorner) {
        // A corner 60 wide is divided at 30, with the plus at 15 and the minus at 45. LineTo
        // leaves out its end point, so the plus's upright from -4 to +5 covers nine pixels, four
        // on either side of the middle.
        const int middleX = corner.left + cornerWidth / 2;
        const int middleY = (corner.top + corner.bottom) / 2;
        MoveToEx(dc, middleX, corner.top, nullptr);
        LineTo(dc, middleX, corner.bottom);
        const int plusX = corner.left + cornerWidth / 4;
        MoveToEx(dc, plusX - 5, middleY, nullptr);
        LineTo(dc, plusX + 5, middleY);
        MoveToEx(dc, plusX, middleY - 4, nullptr);
        LineTo(dc, plusX, middleY + 5);
        const int minusX = corner.left + cornerWidth * 3 / 4;
        MoveToEx(dc, minusX - 5, middleY, nullptr);
        LineTo(dc, minusX + 5, middleY);
    }

    if (!m_inactive) {
        std::vector<Veko::Utility::VirDate> times;
        m_dataLib->GetTimeAxis(times);
        // Measures with the time axis font selected above, the same one TextOutW draws with below;
        // another font selected in between would misplace the labels.
        const auto measure = [dc](const std::wstring& text) {
            SIZE size {};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            return static_cast<int>(size.cx);
        };
        for (const KLineTimeLabel& label : KLineTimeAxisLabels(times, m_view.m_firstBar, m_view.m_shownBarCount, IsDayCycle(),
                                                               m_view.m_barWidth, m_view.m_barGap, axis.left, axis.right,
                                                               measure))
            TextOutW(dc, label.left, axis.top + 2, label.text.c_str(), static_cast<int>(label.text.size()));
    }
    SelectObject(dc, oldPen);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);
}
