// Strategies of the strategy platform running on a K-line window: the strategy commands of
// the context menu, each issued as one of the platform's instructions, and the platform's three
// notifications. The window keeps no strategy state; the strategy of a pane is the instance
// name of its first indicator entry.
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "platform/afx/afxdlgs.h"
#include "platform/winuser.h"
#include "sdk/component/GuiStrategyProxyI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

// The strategy identifier a notification carries; the text leaves the string table.
void KLineStrategiesTakeText(LPARAM id)
{
    if (id == 0) return;
    if (const auto container = GetContainer()) {
        container->GetString(static_cast<std::int32_t>(id));
        container->RemoveString(static_cast<std::int32_t>(id));
    }
}

}  // namespace

void CKLineWindowSingleGraph::GetStrategyIdAtCursor(std::wstring& out)
{
    out.clear();
    for (std::size_t i = 0; i < m_graphs.size() && i < m_panes.size(); ++i) {
        if (!m_graphs[i]) continue;
        const RECT rect = m_graphs[i]->GetRect();
        if (PtInRect(&rect, m_mousePoint) && !m_panes[i].entries.empty()) {
            out = m_panes[i].entries.front().resultName;
            return;
        }
    }
}

void CKLineWindowSingleGraph::GetStrategyMenuPoint(POINT& out)
{
    out = { 0, 0 };
    if (m_hotGraph < 0 || m_hotGraph >= static_cast<int>(m_graphs.size()) || !m_graphs[m_hotGraph]) return;
    const RECT title = m_graphs[m_hotGraph]->GetTitleRect();
    POINT point { title.right - 30, title.top };
    PointToHost(&point);
    if (m_host && m_host->hwnd) ClientToScreen(m_host->hwnd, &point);
    out = point;
}

bool CKLineWindowSingleGraph::IsStrategyRunning(const std::wstring& id)
{
    const auto strategies = Veko::Kernel::GetNamedService<Veko::Interface::StrategyMgrSvcI, L"StrategyMgrSvr">();
    if (!strategies) return false;
    auto* instance = strategies->GetInstance(id);
    return instance && instance->IsRunning();
}

bool CKLineWindowSingleGraph::ExecuteStrategyCommand(const Json::Value& attributes)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return false;
    std::wstring id;
    GetStrategyIdAtCursor(id);
    POINT point {};
    GetStrategyMenuPoint(point);
    const std::wstring command =
        attributes.isObject() && attributes[L"Identity"].isString() ? attributes[L"Identity"].asString() : std::wstring();
    const auto run = [&](const wchar_t* name, Veko::Interface::InstructParams params) {
        instructions->Execute(name, params, Veko::Interface::InstructParams());
        return true;
    };
    if (command == L"启动") {
        if (IsStrategyRunning(id)) {
            AfxMessageBox(L"策略已运行！", MB_OK);
            return false;
        }
        return run(L"StartStrategy", { { L"StgyId", id } });
    }
    if (command == L"停止") {
        if (IsStrategyRunning(id)) return run(L"StopStrategy", { { L"StgyId", id } });
        AfxMessageBox(L"策略已停止运行！", MB_OK);
        return false;
    }
    if (command == L"删除") {
        if (IsStrategyRunning(id)) {
            AfxMessageBox(L"策略正在运行,不能删除！", MB_OK);
            return false;
        }
        if (DeleteIndex(0, 0) == 0) return false;
        return run(L"RemoveStrategy", { { L"StgyId", id } });
    }
    if (command == L"修改参数") {
        if (!IsStrategyRunning(id)) return run(L"StrategyParam", { { L"StgyId", id } });
        AfxMessageBox(L"策略正在运行,不能修改参数！", MB_OK);
        return false;
    }
    if (command == L"运行详情")
        return run(L"StrategyDetail",
                   { { L"StgyId", id }, { L"PointX", std::to_wstring(point.x) }, { L"PointY", std::to_wstring(point.y) } });
    if (command == L"策略管理平台") return run(L"StrategyMgr", {});
    return false;
}

int CKLineWindowSingleGraph::OnStrategyUpdated(WPARAM, LPARAM text)
{
    if (text == 0) return 1;
    KLineStrategiesTakeText(text);
    if (m_dataLib) m_dataLib->RefreshCalcParams();
    RecalcIndexes();
    Render(0);
    return 1;
}

int CKLineWindowSingleGraph::OnStrategyStopped(WPARAM, LPARAM text)
{
    KLineStrategiesTakeText(text);
    return 1;
}

int CKLineWindowSingleGraph::OnStrategyStarted(WPARAM, LPARAM text)
{
    KLineStrategiesTakeText(text);
    return 1;
}
