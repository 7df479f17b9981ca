// The K-line window's cycles: setting one, normalising a requested one, taking it from the
// page's data, and stepping through the window's list.
#include <algorithm>

#include "charts/element/ChartTables.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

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
    if (start == std::wstring::npos || end == std::wstring::npos || end <= start) return std::wstring();
    return cycle.substr(start + 1, end - start - 1);
}

}  // namespace

int CKLineWindowSingleGraph::SetCycle(const std::wstring& cycle, const std::wstring& param)
{
    if (!param.empty()) m_cycleParam = param;
    m_cycle = cycle;
    m_dataKey.DataType = cycle;
    m_dataKey.Param = IsAnyKLineCycle(cycle) ? m_cycleParam : std::wstring();
    ResetView();
    ResubscribeData();
    UpdateIndexRequests();
    Render(0);
    return 1;
}

void CKLineWindowSingleGraph::ApplyCycle(int mode, std::wstring cycle, std::wstring interval)
{
    if (cycle == m_cycle && interval == m_cycleParam) return;
    m_view.m_zoomStops.clear();
    if (cycle == L"KLine_3Hour") {
        cycle = L"KLine_AnyMin";
        interval = L"180";
        m_cycle = cycle;
    } else if (cycle == L"KLine_10Min" || cycle == L"KLine_20Min" || !KLineCyclesHasShortName(cycle)) {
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
    if (interval.empty()) return;
    m_cycleParam = interval;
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
    }
    ApplyCycle(static_cast<int>(mode), cycle, interval);
    m_showCountdown = IsCountdownShown();
    return 1;
}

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
