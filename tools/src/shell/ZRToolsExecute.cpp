// The tools instruction dispatcher: the 28 instructions of ZRToolsInstruct, compared in this
// order, each a short piece of glue over the services and the dialogs' slots of ToolsMakers.
#include <climits>
#include <cstdlib>

#include "controls/VKUIFunctions.h"
#include "platform/crt.h"
#include "platform/afx/afxwin.h"
#include "platform/winuser.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/MapText.h"
#include "tools/dialogs/DlgCycleReportTimeSet.h"
#include "tools/dialogs/DlgDataDownload.h"
#include "tools/dialogs/DlgDisclaimer.h"
#include "tools/dialogs/DlgFlushMsgBox.h"
#include "tools/shell/QuoteOptions.h"
#include "tools/shell/ToolsMakers.h"
#include "tools/shell/UserGuideWindow.h"
#include "tools/shell/ZRToolsApp.h"
#include "tools/shell/ZRToolsInstruct.h"
#include "tools/tradelog/DlgShowAllLog.h"

namespace zrtools {

namespace {

using Veko::Interface::InstructParams;
using Veko::Utility::Handle;
namespace Interface = Veko::Interface;

// The usage events the instructions count.
enum UsageEvent : std::int32_t {
    CountedCycleReport = 223,
    CountedDataDownload = 219,
    CountedBlockManager = 215,
    CountedScreenCapture = 222,
    CountedSuggest = 260,
    CountedAllLog = 530,
    CountedAlarm = 217,
    CountedAddToBlock = 225,
    CountedNewFunction = 257,
};

void Count(UsageEvent event)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(event);
}

HWND MainWindow()
{
    const auto frame = Veko::Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    return frame ? frame->GetMainWnd() : HWND();
}

CWnd* WindowOf(HWND hwnd) { return ::IsWindow(hwnd) ? CWnd::FromHandle(hwnd) : nullptr; }

void Run(const std::wstring& name, const InstructParams& params)
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(name, params, {});
}

Handle<Interface::CloudServiceI> Cloud()
{
    return Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
}

// A parameter's JSON text; null when it is empty or no JSON.
Json::Value JsonParameter(const InstructParams& params, const wchar_t* key)
{
    const std::wstring& text = GetMapText(params, key);
    return text.empty() ? Json::Value() : ParseJsonText(text);
}

// "0x" and six hexadecimal digits of red, green and blue; anything else a decimal number.
COLORREF MapColor(const std::wstring& text)
{
    if (text.size() == 8 && (text.rfind(L"0x", 0) == 0 || text.rfind(L"0X", 0) == 0)) {
        wchar_t* end = nullptr;
        const unsigned long rgb = std::wcstoul(text.c_str() + 2, &end, 16);
        if (end == text.c_str() + text.size())
            return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
    }
    return static_cast<COLORREF>(_wtoi(text.c_str()));
}

bool IsVirtual(const Veko::STKPTR& stock)
{
    const auto manager = Veko::Kernel::GetNamedService<Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    return manager && manager->IsVirtualContract(stock);
}

// The condition-order address while the cloud account is logged in; empty otherwise.
std::wstring LoggedInConditionOrderUrl()
{
    const auto cloud = Cloud();
    if (!cloud || !cloud->IsLoggedIn()) return {};
    return JsonGetWString(cloud->GetCloudConfig(), L"ConditionOrderURL", L"");
}

void Submit(const Json::Value& condition, const Veko::STKPTR& stock, int mode)
{
    const std::wstring url = LoggedInConditionOrderUrl();
    const auto submit = GetToolsMakers().submitConditionOrder;
    if (url.empty() || !submit) return;
    submit(condition, stock, url, HWND(), mode);
}

// The alarms need a trade engine that lets the cloud be used, a logged-in cloud account and
// alarms switched on.
bool PassesAlarmGate()
{
    const HWND main = MainWindow();
    if (const auto engine = Veko::Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
        engine && !engine->IsCloudBound(static_cast<std::uint32_t>(main)))
        return false;
    if (const auto cloud = Cloud(); cloud && !cloud->IsLoggedIn()) {
        if (VKUI_MsgBox(WindowOf(main), L"您还没有登录云账号，无法使用该功能，是否现在登录？", L"提示", 0,
                        MB_OKCANCEL | MB_ICONINFORMATION | MB_TOPMOST) == IDOK)
            Run(L"PopZRCloudDlg", {});
        return false;
    }
    CZRToolsApp* app = CZRToolsApp::Instance();
    return app && app->EnsureAlarmEnabled(HWND());
}

// ConditionList[0] of an order, made an object (in an array) when it is none.
Json::Value& FirstCondition(Json::Value& order)
{
    Json::Value& list = order[L"ConditionList"];
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    if (list.size() == 0 || !list[0u].isObject()) {
        if (list.size() == 0) list.append(Json::Value(Json::objectValue));
        else list[0u] = Json::Value(Json::objectValue);
    }
    return list[0u];
}

// Sets one price limit ("LimitDirection" 1 up, 2 down); with `disableOther` the opposite limit is
// switched off.
void SetPriceLimit(Json::Value& condition, int direction, double price, bool disableOther)
{
    if (direction != 1 && direction != 2) return;
    const wchar_t* set = direction == 1 ? L"PriceUpLimit" : L"PriceDownLimit";
    const wchar_t* other = direction == 1 ? L"PriceDownLimit" : L"PriceUpLimit";
    Json::Value& limit = condition[set];
    if (!limit.isObject()) limit = Json::Value(Json::objectValue);
    limit[L"Value"] = price;
    limit[L"Enabled"] = true;
    if (!disableOther) return;
    Json::Value& opposite = condition[other];
    if (!opposite.isObject()) opposite = Json::Value(Json::objectValue);
    opposite[L"Enabled"] = false;
}

void OpenAlertEditor(const Json::Value& condition, const wchar_t* title, const Veko::STKPTR& stock, const Json::Value& alarm,
                     int mode)
{
    if (const auto editor = GetToolsMakers().alertEditor) editor(condition, title, stock, alarm, mode);
}

void OpenSpreadEditor(const Veko::STKPTR& stock)
{
    if (const auto editor = GetToolsMakers().spreadAlertEditor) editor(stock);
}

void AddAlert(const InstructParams& params)
{
    if (!PassesAlarmGate()) return;
    Count(CountedAlarm);
    const Json::Value data = JsonParameter(params, L"Data");
    if (!data.isObject()) return;
    Veko::STKPTR stock;
    stock.FromJson(JsonGetValue(data, L"Stock", Json::Value()));
    if (stock.MarketID < 0) return;
    Json::Value condition(Json::objectValue);
    const int direction = JsonGetInt(data, L"LimitDirection", 0);
    if (direction == 1 || direction == 2) {
        Json::Value order(Json::objectValue);
        SetPriceLimit(FirstCondition(order), direction, JsonGetDouble(data, L"Price", 0), false);
        condition = order;
    }
    condition[L"ConditionChoiced"] = 1;
    const bool virtualStock = IsVirtual(stock);
    if (JsonGetBool(data, L"NoConform", false)) {
        Submit(condition, stock, 0);
        return;
    }
    if (virtualStock) OpenSpreadEditor(stock);
    else OpenAlertEditor(condition, L"添加预警条件", stock, Json::Value(), 0);
}

void ModifyAlert(const InstructParams& params)
{
    Count(CountedAlarm);
    const Json::Value parsed = JsonParameter(params, L"Data");
    if (!parsed.isObject()) return;
    const Json::Value alarm = JsonGetValue(parsed, L"Data", Json::Value());
    Veko::STKPTR stock;
    stock.FromJson(JsonGetValue(JsonGetValue(alarm, L"Condition", Json::Value()), L"Stock", Json::Value()));
    if (IsVirtual(stock)) {
        OpenSpreadEditor(stock);
        return;
    }
    // A change, not a second alarm: the editor opens in its modifying mode.
    OpenAlertEditor(Json::Value(), L"修改预警条件", stock, alarm, 1);
}

void DragAndModifyAlarmOrder(const InstructParams& params)
{
    const auto alarms = Veko::Kernel::GetNamedService<Interface::AlarmSvcI, L"AlarmSvc">();
    if (!alarms) return;
    const Json::Value data = JsonParameter(params, L"Data");
    Json::Value filter(Json::objectValue);
    filter[L"ConditionID"] = JsonGetInt(data, L"ConditionID", -1);
    const Json::Value orders = alarms->GetConditionOrders(filter, false);
    if (!orders.isArray() || orders.size() == 0) return;
    Json::Value order = orders[0u];
    if (!order.isObject()) return;
    SetPriceLimit(FirstCondition(order), JsonGetInt(data, L"LimitDirection", 0), JsonGetDouble(data, L"Price", 0),
                  JsonGetBool(data, L"DisableOppositeDirecton", false));
    Veko::STKPTR stock;
    stock.FromJson(JsonGetValue(order, L"Stock", Json::Value()));
    if (JsonGetBool(data, L"NoConform", false)) {
        Submit(order, stock, 1);
        return;
    }
    OpenAlertEditor(order, L"修改预警条件", stock, Json::Value(), 1);
}

void AddActiveStockToAlert()
{
    const auto windows = Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto active = windows ? windows->GetActiveWindow() : Handle<Interface::ContentWindowI>();
    if (!active) return;
    const auto unit = active->GetPersistentDataUnit(0);
    if (!unit) return;
    const Json::Value data = unit->GetData();
    if (!data.isObject() || !data[L"ActiveStock"].isString()) return;
    const std::wstring text = data[L"ActiveStock"].asString();
    if (text.empty()) {
        VKUI_MsgBox(WindowOf(active->GetHandle()), L"没有找到要添加预警的合约", L"提示", 0, MB_OK);
        return;
    }
    Json::Value stock(Json::objectValue);
    stock[L"Stock"] = Veko::STKPTR::FromText(text.c_str()).ToJson();
    std::wstring compact = stock.toFastString();
    while (!compact.empty() && compact.back() == L'\n') compact.pop_back();
    Run(L"AddAlert", { { L"Data", compact } });
}

void AddToSelfBlock(const InstructParams& params)
{
    Count(CountedAddToBlock);
    Json::Value stocks(Json::arrayValue);
    if (!GetMapText(params, L"Stocks").empty()) {
        stocks = JsonParameter(params, L"Stocks");
    } else if (GetMapText(params, L"BlockID").empty()) {
        Veko::STKPTR stock(-1, L"", -1, -1);
        std::wstring block;
        if (CZRToolsApp* app = CZRToolsApp::Instance()) app->GetActiveStockAndBlock(stock, block);
        stocks.append(stock.ToJson());
    }
    if (const auto add = GetToolsMakers().addToBlock) add(stocks);
}

void FlushMessageBox(const InstructParams& params)
{
    const auto windows = Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto active = windows ? windows->GetActiveWindow() : Handle<Interface::ContentWindowI>();
    const COLORREF colour = MapColor(GetMapText(params, L"颜色"));
    // A handle that is no window (another process's, or past 32 bits) makes no box.
    const long long number = std::wcstoll(GetMapText(params, L"窗口句柄").c_str(), nullptr, 10);
    const HWND owner = number > 0 && number <= UINT_MAX ? HWND(static_cast<std::uint32_t>(number)) : HWND();
    if (number != 0 && !::IsWindow(owner)) return;
    auto box = std::make_unique<CDlgFlushMsgBox>(WindowOf(owner), GetMapText(params, L"内容"), GetMapText(params, L"标题"),
                                                 colour);
    if (!box->CreateBox()) return;
    CDlgFlushMsgBox* shown = box.get();
    AddFlushBox(std::move(box));
    shown->CenterWindow(WindowOf(owner));
    shown->ShowWindow(SW_SHOWNOACTIVATE);
    if (active && windows) {
        windows->SetActiveWindow(active, {});
        ::SetFocus(active->GetHandle());
    }
}

void BatchOperation(const InstructParams& params)
{
    const Json::Value screen = JsonParameter(params, L"NowScreenStocks");
    const Json::Value report = JsonParameter(params, L"NowReportAllStocks");
    const std::wstring screenCaption =
        screen.isNull() ? std::wstring() : L"批量操作本屏品种【" + std::to_wstring(screen.size()) + L"】只";
    const std::wstring reportCaption =
        report.isNull() ? std::wstring() : L"批量操作本报表的所有品种【" + std::to_wstring(report.size()) + L"】只";
    // Cancel is the default: a run nobody answers opens nothing.
    const int answer = VKUI_MsgBox(nullptr, L"批量操作方式：\r\n选择【是】操作当前报表的所有品种，选【否】操作本屏的品种.",
                                   L"提示", 0, MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST | MB_DEFBUTTON3);
    if (answer != IDYES && answer != IDNO) return;
    const auto batch = GetToolsMakers().batchOperation;
    if (!batch) return;
    const std::optional<Json::Value> chosen = answer == IDYES ? batch(report, GetMapText(params, L"BlockID"), reportCaption)
                                                              : batch(screen, GetMapText(params, L"BlockID"), screenCaption);
    if (!chosen) return;
    if (const auto add = GetToolsMakers().addToBlock) add(*chosen);
}

void TipDialog(const InstructParams& params)
{
    bool agreed = true;
    if (const auto options = GlobalOptions()) {
        const Handle<Veko::CGlobalOptionDataRef> reference = options->GetOptionDataRef(Json::Value(false));
        const Json::Value* tree = reference ? reference->GetValue() : nullptr;
        agreed = tree && JsonGetBool(JsonGetValue(*tree, QuoteSectionName, Json::Value()), DisclaimerAgreedKey, false);
    }
    const auto opt = params.find(L"Opt");
    if (agreed && opt == params.end()) return;
    CDlgDisclaimer dialog(WindowOf(MainWindow()));
    if (opt != params.end()) dialog.SetOpt(opt->second);
    const auto title = params.find(L"Title");
    dialog.SetTitle(title == params.end() ? L"免责条款" : title->second);
    const auto path = params.find(L"Path");
    dialog.SetPath(path == params.end() ? DefaultNoticePath : path->second);
    dialog.DoModal();
}

void Suggest(const InstructParams& params)
{
    Count(CountedSuggest);
    const std::wstring& url = GetMapText(params, L"URL");
    if (GetMapText(params, L"WebCore") == L"Chrome") {
        const std::wstring& width = GetMapText(params, L"Width");
        const std::wstring& height = GetMapText(params, L"Height");
        const bool sized = !width.empty() && !height.empty();
        if (const auto popup = GetToolsMakers().browserPopup)
            popup(url, sized ? _wtoi(width.c_str()) : 0, sized ? _wtoi(height.c_str()) : 0);
        return;
    }
    if (const auto popup = GetToolsMakers().webPopup) popup(url);
}

void PopAllLog()
{
    Count(CountedAllLog);
    CZRToolsApp* app = CZRToolsApp::Instance();
    CDlgShowAllLog* allLog = app ? app->EnsureAllLog(MainWindow()) : nullptr;
    if (!allLog) return;
    ::SetWindowPos(allLog->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    allLog->ShowWindow(SW_SHOW);
}

void SystemInfo(const InstructParams& params)
{
    InstructParams copy = params;
    copy.try_emplace(L"URL", L"");
    if (const auto info = GetToolsMakers().systemInfo) info(GetMapText(params, L"Caption"), copy);
}

void ChangeCurrentWindow(const InstructParams& params, const wchar_t* type)
{
    if (!Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">()) return;
    InstructParams copy = params;
    copy[L"NewType"] = type;
    Run(L"ChangeCurCW", copy);
}

void SelectContract()
{
    const auto select = GetToolsMakers().selectContract;
    const std::optional<Veko::STKPTR> chosen = select ? select() : std::nullopt;
    if (chosen) Run(L"ChangeStock", { { L"Stock", chosen->ToText() } });
}

Json::Value AddOverlayStocks()
{
    const auto overlay = GetToolsMakers().overlayStocks;
    const std::optional<OverlayChoice> chosen = overlay ? overlay() : std::nullopt;
    if (!chosen) return {};
    Json::Value result(Json::objectValue);
    result[L"RelativeCord"] = chosen->relative;
    result[L"SelStks"] = Json::Value(Json::arrayValue);
    for (const Veko::STKPTR& stock : chosen->stocks) result[L"SelStks"].append(stock.ToText());
    return result;
}

Json::Value AddBlock()
{
    const auto add = GetToolsMakers().addBlock;
    const std::optional<NewBlock> made = add ? add() : std::nullopt;
    if (!made) return {};
    Json::Value result(Json::objectValue);
    result[L"BlockID"] = made->id;
    result[L"BlockName"] = made->name;
    return result;
}

template <class Slot, class... Arguments>
void Open(Slot slot, Arguments&&... arguments)
{
    if (slot) slot(std::forward<Arguments>(arguments)...);
}

}  // namespace

void ZRToolsInstruct::ShowDiagnose(const InstructParams& params)
{
    if (!m_diagnose) {
        const auto maker = GetToolsMakers().diagnose;
        std::unique_ptr<DiagnoseWindow> made(maker ? maker() : nullptr);
        if (!made || !made->Create(MainWindow()) || !made->Window()) return;
        m_diagnose = std::move(made);
    }
    const std::wstring& url = GetMapText(params, L"URL");
    m_diagnose->SetUrlTemplate(url);
    Veko::STKPTR stock;
    std::wstring block;
    CZRToolsApp* app = CZRToolsApp::Instance();
    if (app) app->GetActiveStockAndBlock(stock, block);
    m_diagnose->Navigate(app ? app->ReplaceVarietyInUrl(stock, url) : url);
    m_diagnose->Window()->ShowWindow(SW_SHOW);
}

void ZRToolsInstruct::NewFunction(const InstructParams& params)
{
    const auto show = GetToolsMakers().newFunction;
    if (params.find(L"first") == params.end()) {
        Count(CountedNewFunction);
        Open(show);
        return;
    }
    if (!m_introductionPending) return;
    Open(show);
    m_introductionPending = false;
    m_guide[L"ShowFunctionIntroduce"] = false;
    Veko::Utility::WriteJsonFile(GuideConfigPath(), m_guide, {});
}

Json::Value ZRToolsInstruct::Dispatch(const std::wstring& name, const InstructParams& params)
{
    const ToolsMakers makers = GetToolsMakers();
    if (name == L"VStockMgrUISet") {
        Open(makers.virtualStockList);
    } else if (name == L"ShowDiagnose") {
        ShowDiagnose(params);
    } else if (name == L"SelectContract") {
        SelectContract();
    } else if (name == L"Suggest") {
        Suggest(params);
    } else if (name == L"PopDlgShowAllLog") {
        PopAllLog();
    } else if (name == L"ScreenCapture") {
        Count(CountedScreenCapture);
        Open(makers.captureScreen, MainWindow());
    } else if (name == L"PopSysInfoDlg") {
        SystemInfo(params);
    } else if (name == L"CycleReport") {
        Count(CountedCycleReport);
        CDlgCycleReportTimeSet dialog;
        dialog.DoModal();
    } else if (name == L"TipDlg") {
        TipDialog(params);
    } else if (name == L"ChangeCurCWtoWeb") {
        ChangeCurrentWindow(params, L"VekoWeb");
    } else if (name == L"ChangeCurCWtoNews") {
        ChangeCurrentWindow(params, L"VekoWebNews");
    } else if (name == L"NewFunction") {
        NewFunction(params);
    } else if (name == L"DataDownload") {
        Count(CountedDataDownload);
        CDlgDataDownload dialog;
        dialog.DoModal();
    } else if (name == L"AlertSwitch") {
        if (const auto alarms = Veko::Kernel::GetNamedService<Interface::AlarmMgrI, L"AlarmMgr">())
            alarms->SetAlarmSwitch(!alarms->IsAlarmOn());
    } else if (name == L"ShowAlertSet") {
        if (PassesAlarmGate())
            if (CZRToolsApp* app = CZRToolsApp::Instance()) app->ShowAlertSet();
    } else if (name == L"AddActiveStockToAlert") {
        AddActiveStockToAlert();
    } else if (name == L"ShowAlertList") {
        if (PassesAlarmGate())
            if (CZRToolsApp* app = CZRToolsApp::Instance()) app->ShowAlertList();
    } else if (name == L"AddAlert") {
        AddAlert(params);
    } else if (name == L"ModifyAlert") {
        ModifyAlert(params);
    } else if (name == L"AddToSelfBlock") {
        AddToSelfBlock(params);
    } else if (name == L"FlushMSGBox") {
        FlushMessageBox(params);
    } else if (name == L"BatchOperation") {
        BatchOperation(params);
    } else if (name == L"SelfBlockMgr") {
        Count(CountedBlockManager);
        Open(makers.blockManager);
    } else if (name == L"ShowToolTips") {
        ShowBalloonTip(params);
    } else if (name == L"ShowUserGuid") {
        const auto type = params.find(L"Type");
        if (type != params.end() && type->second == L"NoAnchor") ShowGuideTipNoAnchor(params);
        else ShowGuideTip(params);
    } else if (name == L"AddOvlpStk") {
        return AddOverlayStocks();
    } else if (name == L"AddBlock") {
        return AddBlock();
    } else if (name == L"DragAndModifyAlarmOrder") {
        DragAndModifyAlarmOrder(params);
    }
    return {};
}

}  // namespace zrtools
