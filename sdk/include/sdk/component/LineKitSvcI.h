// The drawing tools' service, "Veko.Platform.Service.LineKitSvr": chart keys, one chart view per
// chart pane, the view the mouse works in, and the drawing operator. The chart context is an
// opaque pointer the service only stores and compares. The slot order is shared by every
// library: extend only at the end, never reorder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/component/ChartViewI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko {
class DataKey;
}

namespace Veko::Interface {

// Posted on the normal centre when the drawing panel is hidden ({"PanelShow": false}) or shown
// (an empty payload); the charts also post it with "PanelShow" and "LineType" for a tool picked
// from their own menus.
inline constexpr std::uint32_t MsgDrawingPanel = 10000859;

class LineKitSvcI : public virtual ServiceInterfaceI {
public:
    // Fills `key` with the chart key of what the pane shows and answers it.
    virtual std::wstring GetChartKey(std::wstring& key, const DataKey& data, const std::wstring& kind) = 0;
    virtual Utility::Handle<ChartViewI> CreateChartView(Utility::Handle<ChartViewI>& view, void* context,
                                                        const std::wstring& chartKey) = 0;
    // True when a view was given.
    virtual bool ReleaseChartView(Utility::Handle<ChartViewI> view) = 0;
    // An empty handle clears the current view.
    virtual void SetCurrentChartView(Utility::Handle<ChartViewI> view) = 0;
    virtual Utility::Handle<ChartViewI> GetCurrentChartView(Utility::Handle<ChartViewI>& view) = 0;
    // The new drawing's identity, or an empty text.
    virtual std::wstring RunEntityScript(std::wstring& identity, const std::wstring& type, int anchorCount,
                                         const UsrPoint* anchors, int parameterCount, const Json::Value* parameters,
                                         bool locked) = 0;
    virtual int RemoveEntity(const std::wstring& identity) = 0;
    virtual bool SetOperator(const std::wstring& name) = 0;
};

}  // namespace Veko::Interface
