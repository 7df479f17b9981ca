// LineKitSvc: "Veko.Platform.Service.LineKitSvr", version 1, the charts' way to the drawing tools.
// It holds no state of its own: each operation forwards to the drawing manager. Its start hook
// makes and starts the manager, its stop hook ends it; after the stop every operation that
// would reach the manager does nothing and answers empty or false, so a late caller cannot make
// a fresh, unstarted manager while the container shuts down.
//
// Threads: the user-interface thread.
#pragma once

#include <atomic>

#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/ServiceInterface.h"

namespace Veko::LineKit {

inline constexpr const wchar_t* LineKitServiceName = L"Veko.Platform.Service.LineKitSvr";

class LineKitSvc : public Kernel::ServiceInterface, public Interface::LineKitSvcI {
public:
    LineKitSvc();

    std::map<std::wstring, std::wstring> MakeProperties() override;
    void OnStart() override;
    void OnStop() override;

    std::wstring GetChartKey(std::wstring& key, const DataKey& data, const std::wstring& kind) override;
    Utility::Handle<Interface::ChartViewI> CreateChartView(Utility::Handle<Interface::ChartViewI>& view, void* context,
                                                           const std::wstring& chartKey) override;
    bool ReleaseChartView(Utility::Handle<Interface::ChartViewI> view) override;
    void SetCurrentChartView(Utility::Handle<Interface::ChartViewI> view) override;
    Utility::Handle<Interface::ChartViewI> GetCurrentChartView(Utility::Handle<Interface::ChartViewI>& view) override;
    std::wstring RunEntityScript(std::wstring& identity, const std::wstring& type, int anchorCount,
                                 const Interface::UsrPoint* anchors, int parameterCount,
                                 const Json::Value* parameters, bool locked) override;
    int RemoveEntity(const std::wstring& identity) override;
    bool SetOperator(const std::wstring& name) override;

private:
    std::atomic<bool> m_stopped { false };
};

// The chart key: market identifier, code, period and kind joined by commas; the period of the
// three "any" K-line kinds carries a blank and the request's parameter.
std::wstring MakeChartKey(const DataKey& data, const std::wstring& kind);

}  // namespace Veko::LineKit
