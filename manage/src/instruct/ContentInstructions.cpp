#include "ContentInstructions.h"

#include <algorithm>
#include <initializer_list>

#include "manage/instruct/QuoteConfig.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/MapText.h"
#include "sdk/window/ContentWindowI.h"

namespace zrmanage {

namespace {

using Veko::Interface::InstructParams;
using Window = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
using Types = std::initializer_list<const wchar_t*>;

// Charts that keep their place when the search box changes their instrument.
constexpr Types ChartTypes = { L"MultiVekoTrend", L"MultiVekoKLine", L"MultiCycle", L"VekoTrend", L"VekoTick", L"VekoKLine" };
// Panels that show one instrument's details, which a change of instrument turns into a chart.
constexpr Types DetailTypes = { L"VekoTransactionDetail", L"VekoItemInfo", L"VekoKLineF1" };
constexpr Types PagingTypes = { L"VekoReport", L"VekoOptionTReport", L"VekoTrend", L"VekoKLine", L"VekoTick",
                                L"MiniQuotatioList", L"MultiVekoKLine", L"MultiVekoTrend", L"MultiCycle" };
constexpr Types KLineTypes = { L"VekoKLine", L"KLineChart", L"VekoArbitrageKLine" };
constexpr Types ReportTypes = { L"VekoReport", L"VekoOptionTReport" };

bool IsOneOf(const std::wstring& type, Types types)
{
    return std::any_of(types.begin(), types.end(), [&](const wchar_t* name) { return type == name; });
}

Veko::Utility::Handle<Veko::Interface::ContentWindowSvcI> ContentWindows()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
}

Veko::Utility::Handle<Veko::Interface::InstructSvcI> Instructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

std::wstring TypeOf(const Window& window) { return window ? window->GetType() : std::wstring(); }

void Send(const Window& window, Json::Value command)
{
    if (const auto commands = Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(window)) commands->Do(command);
}

Json::Value Command(const wchar_t* function)
{
    Json::Value command(Json::objectValue);
    command[L"Function"] = function;
    return command;
}

// The window type a change of instrument prefers: the time-sharing chart unless the user
// switched that off, the tick chart when the user chose it (it wins over the other).
struct Preferences {
    bool trendFirst { true };
    bool tickFirst { false };
};

Preferences ReadPreferences()
{
    Preferences preferences;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return preferences;
    const Json::Value quote = ReadQuoteConfig(*options);
    preferences.trendFirst = JsonGetBool(quote, L"内容窗口.走势优先", true);
    preferences.tickFirst = JsonGetBool(quote, L"内容窗口.闪电图优先", false);
    return preferences;
}

// The type the active window should become before it takes the new instrument; empty to keep it.
std::wstring TargetType(const InstructParams& params, const std::wstring& current)
{
    std::wstring target = GetMapText(params, L"ForceCW");
    const auto applyPreferences = [&] {
        const Preferences preferences = ReadPreferences();
        if (preferences.trendFirst) target = L"VekoTrend";
        if (preferences.tickFirst) target = L"VekoTick";
    };
    if (IsOneOf(current, ChartTypes)) {
        const auto source = params.find(L"Source");
        if (source != params.end() && source->second == L"SearchUI") target.clear();
        else if (target == L"Default") applyPreferences();
    } else if (IsOneOf(current, DetailTypes)) {
        if (target.empty() || target == L"Default") applyPreferences();
    } else if (target == L"Default") {
        applyPreferences();
    }
    return target;
}

}  // namespace

void ChangeActiveStock(const InstructParams& params)
{
    const auto windows = ContentWindows();
    if (!windows) return;
    Window window = windows->GetActiveWindow();
    const std::wstring current = TypeOf(window);
    std::wstring target = TargetType(params, current);
    if (!target.empty() && target != current) {
        if (const auto instructions = Instructions()) {
            // Both preferences off: the K-line chart.
            if (target == L"Default") target = L"VekoKLine";
            instructions->Execute(L"ChangeCurCW", { { L"NewType", target } }, {});
            window = windows->GetActiveWindow();
            if (!window) return;
        }
    }
    Json::Value command = Command(L"ChangeStock");
    command[L"Stock"] = GetMapText(params, L"Stock");
    Send(window, std::move(command));
}

void PageActiveStock(const std::wstring& name)
{
    const auto windows = ContentWindows();
    if (!windows) return;
    const Window window = windows->GetActiveWindow();
    if (IsOneOf(TypeOf(window), PagingTypes)) Send(window, Command(name.c_str()));
}

void ZoomActiveWindow(bool in)
{
    const auto windows = ContentWindows();
    const Window window = windows ? windows->GetActiveWindow() : Window();
    const auto instructions = window ? Instructions() : Veko::Utility::Handle<Veko::Interface::InstructSvcI>();
    if (!instructions) return;
    const std::wstring type = window->GetType();
    if (IsOneOf(type, KLineTypes)) instructions->Execute(in ? L"KLineZoomIn" : L"KLineZoomOut", {}, {});
    else if (type == L"VekoTrend") instructions->Execute(in ? L"TrendZoomIn" : L"TrendZoomOut", {}, {});
    else if (type == L"VekoTick") instructions->Execute(in ? L"TickZoomIn" : L"TickZoomOut", {}, {});
    else if (IsOneOf(type, ReportTypes))
        instructions->Execute(L"ReportFontExpand", { { L"Expand", in ? L"true" : L"false" } }, {});
}

void RefreshActiveWindow()
{
    CountUserEvent(218);
    const auto windows = ContentWindows();
    const Window window = windows ? windows->GetActiveWindow() : Window();
    if (window) Send(window, Command(L"RefreshData"));
}

void CountUserEvent(std::int32_t id)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(id);
}

}  // namespace zrmanage
