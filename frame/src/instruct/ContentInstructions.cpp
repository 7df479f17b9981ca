// The frame's content-window, trade and web instructions: chart and report commands handed to
// the current page desktop or the active content window, the window lock, sequence refresh and
// linkage group, the trade login check, the account top-up link and the forum links.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <random>

#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameLog.h"
#include "frame/app/FrameRoutines.h"
#include "frame/app/InstallSettings.h"
#include "frame/app/UsageEvents.h"
#include "frame/content/WindowLock.h"
#include "frame/instruct/TradeLinks.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/panels/StatebarCfg.h"
#include "frame/util/FrameUtility.h"
#include "frame/web/SignedWebLink.h"
#include "platform/crt.h"
#include "platform/process.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/json/writer.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

using Veko::Interface::InstructParams;
using Window = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

constexpr std::initializer_list<const wchar_t*> TrendFromQuoteTypes = {
    L"VekoItemInfo", L"VekoTransactionDetail", L"VekoPriceVolumeDetail", L"VekoReport", L"VekoOptionTReport",
    L"VekoBasicInfo", L"VekoTick",
};
constexpr std::initializer_list<const wchar_t*> BlockTypes = {
    L"VekoReport", L"VekoKLine", L"VekoTrend", L"VekoTick", L"MultiVekoKLine", L"MultiVekoTrend", L"MultiCycle",
};
constexpr std::initializer_list<const wchar_t*> CycleTypes = {
    L"VekoKLine", L"VekoArbitrageKLine", L"VekoKLineF1", L"MultiVekoKLine", L"MultiVekoTrend", L"MultiCycle",
};
constexpr std::initializer_list<const wchar_t*> KLineFirstTypes = {
    L"VekoItemInfo", L"VekoKLine", L"VekoTransactionDetail", L"VekoPriceVolumeDetail", L"VekoReport",
    L"VekoOptionTReport", L"VekoBasicInfo", L"VekoTick",
};

constexpr int CycleFeature = 2;
constexpr int TechIndexFeature = 4;

bool IsOneOf(const std::wstring& type, std::initializer_list<const wchar_t*> types)
{
    return std::any_of(types.begin(), types.end(), [&](const wchar_t* name) { return type == name; });
}

Veko::Utility::Handle<Veko::Interface::InstructSvcI> ContentInstructionsInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

Veko::Utility::Handle<Veko::Interface::ContentWindowSvcI> ContentWindows()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
}

Window ActiveWindow()
{
    const auto windows = ContentWindows();
    return windows ? windows->GetActiveWindow() : Window();
}

std::wstring TypeOf(const Window& window) { return window ? window->GetType() : std::wstring(); }

HWND DesktopWindow() { return GetWindowRegistry().FindNamedWindow(L"CD"); }

CDlgDesktop* CurrentDesktop()
{
    const HWND window = DesktopWindow();
    return ::IsWindow(window) ? CDlgDesktop::FromWindow(window) : nullptr;
}

void SendCommand(const Window& window, const InstructParams& params, const wchar_t* function)
{
    const auto commands = Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(window);
    if (!commands) return;
    Json::Value input(Json::objectValue);
    for (const auto& [key, value] : params) input[key] = value;
    input[L"Function"] = function;
    commands->Do(input);
}

void SetAssigned(const Window& window)
{
    const auto unit = window ? window->GetTransientDataUnit(0) : Veko::Utility::Handle<Veko::Utility::JsonDataUnit>();
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (data) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"Assigned"] = true;
    }
    unit->Unlock();
}

void CycleKLineTrend(const InstructParams& params)
{
    const Window window = ActiveWindow();
    if (!window) return;
    std::wstring newType = InstructParam(params, L"ForceCW");
    if (IsOneOf(window->GetType(), TrendFromQuoteTypes)) newType = L"VekoTrend";
    if (!newType.empty()) {
        Veko::Interface::ContentWindowI::TextMap change { { L"NewType", newType } };
        window->ChangeWindow(newType, &change);
        return;
    }
    SendCommand(window, {}, L"CycleKLineTrend");
}

// A second cycle on one of the virtual-contract service's contracts, which has none.
bool IsSecondCycleOnVirtualContract(const Window& window, const InstructParams& params)
{
    const auto unit = window->GetPersistentDataUnit(0);
    if (!unit) return false;
    const std::wstring stockText = JsonGetWString(unit->GetData(), L"ActiveStock", L"");
    if (stockText.empty()) return false;
    Veko::STKPTR stock;
    stock.FromText(stockText);
    if (stock.MarketID < 0 || InstructParam(params, L"Cycle").find(L"Second") == std::wstring::npos) return false;
    const auto contracts = Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    return contracts && contracts->IsVirtualContract(stock);
}

void ChangeCycle(const InstructParams& params)
{
    const std::wstring source = InstructParam(params, L"Source");
    if (source == L"Keyboard") CountUsageEvent(251);
    else if (source == L"Menu") CountUsageEvent(253);
    else if (source == L"Toolbar") CountUsageEvent(252);
    const Window window = ActiveWindow();
    if (!window) return;
    if (IsOneOf(window->GetType(), CycleTypes) && Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(window)) {
        SendCommand(window, params, L"ChangeCycle");
        return;
    }
    if (IsSecondCycleOnVirtualContract(window, params)) {
        ShowFlushMsgBox(DesktopWindow(), L"当前品种不支持秒周期！");
        return;
    }
    if (const auto instructions = ContentInstructionsInstructions()) {
        InstructParams change = params;
        change[L"NewType"] = L"VekoKLine";
        instructions->Execute(L"ChangeCurCW", change, {});
    }
}

void ChangeTechIndex(const InstructParams& params)
{
    if (!ContentWindows()) return;
    Window window = ActiveWindow();
    const std::wstring type = TypeOf(window);
    std::wstring target;
    if (IsOneOf(type, KLineFirstTypes)) {
        target = L"VekoKLine";
        if (type == L"VekoKLine") SetAssigned(window);
    } else if (type == L"MultiVekoKLine" || type == L"MultiCycle") {
        SetAssigned(window);
    } else if (type != L"VekoTrend") {
        return;
    }
    if (!target.empty()) {
        if (const auto instructions = ContentInstructionsInstructions()) {
            instructions->Execute(L"ChangeCurCW", { { L"NewType", target } }, {});
            window = ActiveWindow();
            if (!window) return;
        }
    }
    SendCommand(window, params, L"ChangeTechIndex");
}

void ChangeBlock(const InstructParams& params)
{
    const HWND desktop = DesktopWindow();
    if (!::IsWindow(desktop)) return;
    const Window window = ActiveWindow();
    if (!window || !Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(window)) return;
    if (!IsOneOf(window->GetType(), BlockTypes)) {
        ShowFlushMsgBox(desktop, L"当前窗口不支持此操作！");
        return;
    }
    SendCommand(window, params, L"ChangeBlock");
}

Veko::Utility::Handle<Veko::Interface::VKTEngineI> TradeEngine()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
}

void CheckTradeLogin()
{
    const auto engine = TradeEngine();
    const auto instructions = ContentInstructionsInstructions();
    if (!engine || !instructions) return;
    if (engine->GetLoggedInAccounts().empty()) {
        instructions->Execute(L"VKTIShowLogin", { { L"MainLogin", L"1" }, { L"InvokeType", L"4" } }, {});
        return;
    }
    int state = 0;
    engine->GetProperty(L"TradeMainState", &state);
    if (state != 2) instructions->Execute(L"HideFrameCW", { { L"FrameCW", L"CWVKTFrame" } }, {});
}

void TransferMoney(const InstructParams& params)
{
    const auto engine = TradeEngine();
    if (!engine) return;
    const Json::Value account = engine->GetActiveAccount(nullptr);
    if (account.isNull()) {
        ::MessageBoxW(HWND(), L"请登录交易账号后再操作！", L"提示", MB_ICONINFORMATION);
        return;
    }
    std::wstring base = InstructParam(params, L"URL");
    std::wstring configured;
    if (CZRFrameApp* app = GetFrameApp(); app && app->GetToolMenuURL(L"模拟交易账号充值", configured)) base = configured;
    const Json::Value ids = JsonGetValue(account, L"EAccountID", Json::Value());
    const std::wstring mobile = ids.isObject() ? JsonGetWString(ids, L"249", L"") : std::wstring();
    OpenWebAddress(TransferMoneyLink(base, mobile, TransferRandomNumber(), GetTransferChecksumSalt()), SW_SHOW);
}

void GoToForum()
{
    Json::Value item;
    for (const Json::Value& element : StatebarCfg::Instance().GetLayoutCfg()) {
        if (element.isObject() && JsonGetWString(element, L"Item", L"") == L"论坛") {
            item = element;
            break;
        }
    }
    if (item.isNull()) return;
    std::wstring address = JsonGetWString(item, L"WebSite", L"");
    if (JsonGetBool(item, L"Params", false)) {
        address += WebLinkAccessQuery(WebLinkNow());
        if (const auto system = Veko::Kernel::GetNamedService<Veko::Interface::SysMgrServiceI, L"SysMgrSvc">()) {
            const Json::Value product = system->GetProductInfo();
            std::wstring identity = JsonGetWString(product, L"Identity", GetEditionIdentity());
            if (_wcsicmp(identity.c_str(), L"VEKO") == 0) identity = GetProductFullName();
            address += L"&ver_str=" + EncodeVersionText(identity, JsonGetWString(product, L"Version", L"2.1.7"));
        }
    }
    OpenWebAddress(address, SW_SHOWNORMAL);
}

void GotoForum(const InstructParams& params)
{
    std::wstring address = InstructParam(params, L"URL");
    std::wstring configured;
    if (CZRFrameApp* app = GetFrameApp(); app && app->GetToolMenuURL(L"论坛", configured)) address = configured;
    OpenSignedWebLink(address);
}

void OpenCEFUrl(const InstructParams& params)
{
    const auto instructions = ContentInstructionsInstructions();
    if (!instructions) return;
    Json::Value page(Json::objectValue);
    page[L"data"][L"URL"] = InstructParam(params, L"URL");
    page[L"moduleName"] = L"CEFWeb";
    std::wstring text = Json::FastWriter().write(page);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    instructions->Execute(L"ShowNaviPage", { { L"TemplateCfg", text }, { L"NaviPageID", L"0" } }, {});
}

// The desktop handles the command itself when its current page says so.
bool DesktopTakes(const std::wstring& name, const InstructParams& params)
{
    CDlgDesktop* desktop = CurrentDesktop();
    if (!desktop) return false;
    if (name == L"CycleKLineTrend" && desktop->TestLinkageState(CycleFeature)) {
        desktop->ApplyFunctionToCharts(desktop->GetLayoutRoot(), name);
        return true;
    }
    if (name == L"ChangeCycle" && desktop->TestLinkageState(CycleFeature)) {
        desktop->ChangeCycle(params);
        return true;
    }
    if (name == L"ChangeTechIndex" && desktop->TestLinkageState(TechIndexFeature)) {
        desktop->ChangeTechIndex(params);
        return true;
    }
    return false;
}

}  // namespace

void ZRFrameInstruct::ContentCommand(const std::wstring& name, const InstructParams& params)
{
    if (DesktopTakes(name, params)) return;
    if (name == L"CycleKLineTrend") CycleKLineTrend(params);
    else if (name == L"ChangeCycle") ChangeCycle(params);
    else if (name == L"ChangeTechIndex") ChangeTechIndex(params);
    else if (name == L"ChangeBlock") ChangeBlock(params);
    else if (name == L"LockCW") {
        if (ContentWindows()) ToggleContentWindowLock(ActiveWindow());
    } else if (name == L"SequenceTimeFresh") {
        if (CDlgDesktop* desktop = CurrentDesktop(); desktop && desktop->naviPageId >= 0)
            desktop->sequenceLinkageFlags[desktop->naviPageId] = !desktop->sequenceLinkageFlags[desktop->naviPageId];
    } else if (name == L"SetLinkGroup") {
        if (ContentWindowHolder* focused = GetWindowRegistry().FindFocusWindow(L"CFC"))
            focused->SetLinkGroup({ { L"Identity", InstructParam(params, L"Identity") } });
    } else if (name == L"CheckTradeLogin") CheckTradeLogin();
    else if (name == L"TransferMoney") TransferMoney(params);
    else if (name == L"GoToForum") GoToForum();
    else if (name == L"GotoForum") GotoForum(params);
    else if (name == L"OpenCEFUrl") OpenCEFUrl(params);
}
