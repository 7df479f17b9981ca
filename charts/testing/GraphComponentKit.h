// What the chart component's tests share: content windows made by the window makers that record
// how the provider treated them, a stage of fake services in a container that is this library's
// container while the stage lives (with the library's application object, as the loaded library
// has one), and a few recording services the component calls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "../../quotedata/tests/support/TreeContainer.h"
#include "RecordingServices.h"
#include "component/ComponentFakes.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/ZRGraphApp.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/window/ContentWindow.h"

namespace chartstest {

using Veko::Interface::ContentWindowParams;
using Veko::Utility::Handle;

// A window of one maker: the class it stands for, its constructor's map, and the calls of the
// provider on it. It also runs "Function" commands (recorded) and messages (recorded).
class MadeWindow : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    MadeWindow(std::wstring madeAs, ContentWindowParams made) : madeAs(std::move(madeAs)), params(std::move(made)) {}

    void SetType(std::wstring type) override
    {
        typeSets.push_back(type);
        ContentWindow::SetType(std::move(type));
    }
    void SetPersistentDataID(std::wstring id) override
    {
        persistentSets.push_back(id);
        ContentWindow::SetPersistentDataID(std::move(id));
    }
    void SetTransientDataID(std::wstring id) override
    {
        transientSets.push_back(id);
        ContentWindow::SetTransientDataID(std::move(id));
    }
    Json::Value Do(const Json::Value& input) override
    {
        commands.push_back(input);
        return {};
    }
    int OnMsg(UINT message, WPARAM, LPARAM lParam) override
    {
        messages.push_back({ message, lParam });
        if (message == 10029 || message == 10099) paramsSeen.push_back(*reinterpret_cast<const ContentWindowParams*>(lParam));
        return 1;
    }
    bool ChangeWindow(std::wstring type, TextMap* change) override
    {
        changes.push_back({ type, change ? *change : TextMap() });
        return true;
    }
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap&) override
    {
        doCommands.push_back(command);
        return std::make_shared<std::wstring>();
    }
    Handle<Veko::Utility::JsonDataUnit> GetPersistentDataUnit(std::int32_t) override { return persistent; }
    HWND GetHandle() const override { return handle; }

    std::wstring madeAs;
    ContentWindowParams params;
    std::vector<std::wstring> typeSets, persistentSets, transientSets, doCommands;
    std::vector<Json::Value> commands;
    std::vector<std::pair<UINT, LPARAM>> messages;
    std::vector<ContentWindowParams> paramsSeen;
    std::vector<std::pair<std::wstring, TextMap>> changes;
    Handle<Veko::Utility::JsonDataUnit> persistent;
    HWND handle;
};

// A window without the "Function" interface.
class PlainWindow : public Veko::Kernel::ContentWindow {};

template <const wchar_t* Name>
Veko::Kernel::ContentWindow* MakeRecorded(const ContentWindowParams& params)
{
    return new MadeWindow(Name, params);
}

inline constexpr wchar_t CWTickName[] = L"CWTick";
inline constexpr wchar_t CWTrendName[] = L"CWTrend";
inline constexpr wchar_t CWItemInfoName[] = L"CWItemInfo";
inline constexpr wchar_t CWItemPanKouInfoName[] = L"CWItemPanKouInfo";
inline constexpr wchar_t CWItemTradeDetailInfoName[] = L"CWItemTradeDetailInfo";
inline constexpr wchar_t CWMultiStockComboName[] = L"CWMultiStockCombo";
inline constexpr wchar_t CWWndComboName[] = L"CWWndCombo";

inline Veko::Kernel::ContentWindow* MakeRecordedKLine(const ContentWindowParams& params, const std::wstring& type)
{
    auto* window = new MadeWindow(L"CWKLineSingle", params);
    window->params[L"(type)"] = type;
    return window;
}

// Every window maker, recording.
inline zrgraph::ChartWindowMakers RecordingMakers()
{
    zrgraph::ChartWindowMakers makers;
    makers.tick = &MakeRecorded<CWTickName>;
    makers.trend = &MakeRecorded<CWTrendName>;
    makers.kline = &MakeRecordedKLine;
    makers.itemInfo = &MakeRecorded<CWItemInfoName>;
    makers.panKouInfo = &MakeRecorded<CWItemPanKouInfoName>;
    makers.tradeDetail = &MakeRecorded<CWItemTradeDetailInfoName>;
    makers.multiStock = &MakeRecorded<CWMultiStockComboName>;
    makers.pageCombo = &MakeRecorded<CWWndComboName>;
    return makers;
}

// The makers for the test's life; the previous ones come back after it.
class MakersScope {
public:
    explicit MakersScope(const zrgraph::ChartWindowMakers& makers, const zrgraph::ChartPartMakers& parts = {})
        : m_windows(zrgraph::GetChartWindowMakers()), m_parts(zrgraph::GetChartPartMakers())
    {
        zrgraph::SetChartWindowMakers(makers);
        zrgraph::SetChartPartMakers(parts);
    }
    ~MakersScope()
    {
        zrgraph::SetChartWindowMakers(m_windows);
        zrgraph::SetChartPartMakers(m_parts);
    }

private:
    zrgraph::ChartWindowMakers m_windows;
    zrgraph::ChartPartMakers m_parts;
};

class FakeUserMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserMgrSvcI {
public:
    FakeUserMgr() : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1) {}

    std::wstring userPath;

    std::wstring GetSysUserPath() override { return userPath; }
    std::wstring GetUserDataPathFor(const Json::Value&, const Json::Value&) override { return userPath; }
    std::wstring GetUserDataPath() override { return userPath; }
    std::wstring GetTradeUserPath(const Json::Value&) override { return {}; }
    bool IsUserSet(const Json::Value&) override { return true; }
    Json::Value GetUserInfo(const Json::Value&) override { return Json::Value(Json::objectValue); }
    void SetUserDataPath(const std::wstring& path) override { userPath = path; }
};

struct GraphStageBase {
    // The library's application object, as the loaded library has one.
    zrgraph::CZRGraphApp app;
    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
};

// A container with a shared data tree, recording centres and a counting API registry.
class GraphStage : public GraphStageBase {
public:
    GraphStage() : registry(new componenttest::CountingAPIMgr(*container))
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        container->RegisterService(NormalMsgCenterName, normal);
        container->RegisterService(HPMsgCenterName, highPerformance);
    }

    // The posts of an id on the normal centre, in order.
    std::vector<Json::Value> Posted(std::uint32_t msgId) const
    {
        std::vector<Json::Value> bodies;
        for (const componenttest::CentreCall& call : normal->calls)
            if (call.msgId == msgId && call.operation.starts_with("Post")) bodies.push_back(call.payload);
        return bodies;
    }
    // The ids registered for the handler, in order of the calls.
    std::vector<std::uint32_t> Registered(Veko::Interface::MsgHandlerI* handler, const char* operation) const
    {
        std::vector<std::uint32_t> ids;
        for (const componenttest::CentreCall& call : normal->calls)
            if (call.handler == handler && call.operation == operation) ids.push_back(call.msgId);
        return ids;
    }

    template <class T>
    Handle<T> Add()
    {
        Handle<T> service(new T);
        registry->RegisterAPI(service);
        return service;
    }
    template <class T>
    void Remove(const Handle<T>& service)
    {
        registry->UnregisterAPI(service);
    }

    Handle<componenttest::CountingAPIMgr> registry;
    Handle<componenttest::RecordingMsgCenter> normal { new componenttest::RecordingMsgCenter };
    Handle<componenttest::RecordingHPMsgCenter> highPerformance { new componenttest::RecordingHPMsgCenter };

private:
    componenttest::ContainerGlobalScope m_scope { container.get() };
};

}  // namespace chartstest
