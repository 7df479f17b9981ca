/*
 * Offers the drawing tools as a service and forwards its calls to the single manager. OnStart
 * prepares the manager and OnStop releases it; from then on m_stopped makes each forwarding call
 * answer with an empty handle, an empty string, zero or false instead of reaching for a released
 * manager. Calls with an out parameter write it and return the same value.
 */
#include "drawing/component/LineKitSvc.h"

#include "drawing/manager/LineKitMgr.h"
#include "platform/format.h"
#include "sdk/quote/DataKey.h"

namespace Veko::LineKit {

using Utility::Handle;

std::wstring MakeChartKey(const DataKey& data, const std::wstring& kind)
{
    // For these three types the length is in Param, so without it charts of 5 and 7 days would
    // share a key. Market 1, code 600000, KLine_AnyDay with Param 5 and kind K give
    // "1,600000,KLine_AnyDay 5,K".
    std::wstring period = data.DataType;
    if (period == L"KLine_AnyDay" || period == L"KLine_AnyMin" || period == L"KLine_AnySecond")
        period += L" " + data.Param;
    return platform::FormatW(L"%d,%s,%s,%s", static_cast<int>(data.Stock.MarketID), data.Stock.VKCode.c_str(),
                             period.c_str(), kind.c_str());
}

LineKitSvc::LineKitSvc() : ServiceInterface(LineKitServiceName, 1) {}

std::map<std::wstring, std::wstring> LineKitSvc::MakeProperties()
{
    return { { L"Text", L"画图工具" } };
}

void LineKitSvc::OnStart()
{
    // A stopped service stays stopped: nothing here clears the flag again.
    if (m_stopped) return;
    LineKitMgr::GetInstance()->OnInit();
}

void LineKitSvc::OnStop()
{
    // Set before the release, so that a call arriving while the manager is going away is already
    // turned down.
    m_stopped = true;
    LineKitMgr::ReleaseInstance();
}

std::wstring LineKitSvc::GetChartKey(std::wstring& key, const DataKey& data, const std::wstring& kind)
{
    // Needs no manager, so it also works after OnStop.
    key = MakeChartKey(data, kind);
    return key;
}

Handle<Interface::ChartViewI> LineKitSvc::CreateChartView(Handle<Interface::ChartViewI>& view, void* context,
                                                          const std::wstring& chartKey)
{
    // The out parameter is written in the stopped case too, so the caller does not keep an older
    // view in it.
    view = m_stopped ? Handle<Interface::ChartViewI>() : LineKitMgr::GetInstance()->CreateChartView(context, chartKey);
    return view;
}

bool LineKitSvc::ReleaseChartView(Handle<Interface::ChartViewI> view)
{
    return !m_stopped && LineKitMgr::GetInstance()->ReleaseChartView(view);
}

void LineKitSvc::SetCurrentChartView(Handle<Interface::ChartViewI> view)
{
    if (m_stopped) return;
    LineKitMgr::GetInstance()->SetCurrentChartView(std::move(view));
}

Handle<Interface::ChartViewI> LineKitSvc::GetCurrentChartView(Handle<Interface::ChartViewI>& view)
{
    view = m_stopped ? Handle<Interface::ChartViewI>() : LineKitMgr::GetInstance()->GetCurrentChartView();
    return view;
}

std::wstring LineKitSvc::RunEntityScript(std::wstring& identity, const std::wstring& type, int anchorCount,
                                         const Interface::UsrPoint* anchors, int parameterCount,
                                         const Json::Value* parameters, bool locked)
{
    identity = m_stopped ? std::wstring()
                         : LineKitMgr::GetInstance()->RunEntityScript(type, anchorCount, anchors, parameterCount,
                                                                      parameters, locked);
    return identity;
}

int LineKitSvc::RemoveEntity(const std::wstring& identity)
{
    return m_stopped ? 0 : LineKitMgr::GetInstance()->RemoveEntityById(identity);
}

bool LineKitSvc::SetOperator(const std::wstring& name)
{
    return !m_stopped && LineKitMgr::GetInstance()->SetOperator(name);
}

}  // namespace Veko::LineKit
