/*
 * Publishes the chart instructs and carries them out on the active content window. Construction
 * starts the formula engine, whose indices GetInstructs lists together with a fixed table. Execute
 * handles the instructs that need dialogs, options or posted messages and then passes on to
 * RunSecondDispatch, which turns the rest into window messages or JSON commands sent through Do2I.
 * Services are looked up by name at the time of use and can be absent, so their handles are tested
 * first. State that outlives a call lies in the option tree, the UI property settings and the
 * reused draw order dialog.
 */
#include "charts/component/ZRGraphInstruct.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "charts/component/ChartHelpers.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/layers/EnginePeriods.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/dialogs/DlgAnyCycle.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/windlg.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/LoginUIInterface.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/Folders.h"
#include "sdk/util/TextFormat.h"

namespace zrgraph {

namespace {

namespace Interface = Veko::Interface;
using Interface::InstructParams;
using Interface::InstructRecord;
using Veko::Kernel::GetNamedService;
using Veko::Utility::Handle;

auto InstructWindows() { return GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">(); }
auto InstructService() { return GetNamedService<Interface::InstructSvcI, L"InstructSvc">(); }
auto InstructOptions() { return GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">(); }
auto InstructFrame() { return GetNamedService<Interface::UIFrameI, L"UIFrame">(); }

// None leaves the "Searchable" key out of the record, which is different from writing "false".
enum class InstructSearchable { None, True, False };

struct FixedInstructRow {
    const wchar_t* instruct;
    const wchar_t* name;
    InstructSearchable searchable;
    const wchar_t* description;  // null: the name
};

constexpr InstructSearchable SearchNo = InstructSearchable::False;
constexpr InstructSearchable SearchYes = InstructSearchable::True;
constexpr InstructSearchable SearchNone = InstructSearchable::None;

// GetInstructs emits one record for each row, in this order and without merging: ModifyIndexParam
// stands twice under different names and gives two records.
constexpr FixedInstructRow FixedInstructRows[] = {
    { L"IndexManage", L"指标管理", SearchNo, nullptr },
    { L"ModifyIndexParam", L"修改指标参数", SearchNo, nullptr },
    { L"ShowItemInfo", L"显示/隐藏信息窗口", SearchYes,
      L"使当前活动的走势/K线图中的信息窗口显示或隐藏。每调用一次就改变一次显示/隐藏的状态。也可通过\"Show\"参数来指定是否显示。" },
    { L"LinkPage", L"窗口联动", SearchNo, nullptr },
    { L"TickZoomIn", L"Tick图放大", SearchYes, L"如果当前内容窗口是K线图，增大Tick图。" },
    { L"TickZoomOut", L"Tick图缩小", SearchYes, L"如果当前内容窗口是分时图，减小Tick图。" },
    { L"ChangeViewCombo", L"改变视图组合", SearchNone, L"改变当前走势/K线图的视图组合数量。" },
    { L"AddCommodity", L"商品叠加", SearchNone, L"添加商品品种" },
    { L"DelCommodity", L"取消商品叠加", SearchNone, L"删除叠加品种" },
    { L"TrendZoomIn", L"分时放大图", SearchYes, L"如果当前内容窗口是分时图，增加历史分时图" },
    { L"TrendZoomOut", L"分时图缩小", SearchYes, L"如果当前内容窗口是分时图，减少历史分时图。" },
    { L"ShowHisTrendByDays", L"显示多日分时", SearchNo, nullptr },
    { L"CycleMultiKLineTrend", L"多股同列K线走势间切换", SearchNo, nullptr },
    { L"CirculateMultiKLineCycle", L"多股同列K线周期切换", SearchNo, nullptr },
    { L"KLineZoomIn", L"K线放大", SearchYes, L"如果当前内容窗口是K线图，放大K线图的比例。" },
    { L"KLineZoomOut", L"K线缩小", SearchYes, L"如果当前内容窗口是K线图，缩小K线图的比例。" },
    { L"ShowOlvpIndex", L"K线主图中切换叠加指标的显示和切换", SearchNo, nullptr },
    { L"CirculateKLineCycle", L"K线周期循环切换", SearchNo, nullptr },
    { L"ExcludeRight", L"除权除息", SearchNo, nullptr },
    { L"DeleteOlvpStocks", L"删除K线上叠加商品", SearchNo, nullptr },
    { L"AddOlvpStocks", L"K线上叠加商品", SearchNo, nullptr },
    { L"ReverseMainCoord", L"反转K线主图坐标", SearchNo, nullptr },
    { L"ReverseSubCoord", L"反转副图坐标", SearchNo, nullptr },
    { L"ReverseAllCoord", L"反转K线主副图坐标", SearchNo, nullptr },
    { L"ChangeViewCnt", L"改变视图组合个数", SearchNo, nullptr },
    { L"MouseDragKLine", L"鼠标拖拽K线", SearchNo, nullptr },
    { L"ChangeCoordSystem", L"改变K线、走势坐标系类型", SearchNo, nullptr },
    { L"IntervalStatistics", L"K线区间统计", SearchNo, nullptr },
    { L"KLineRepaint", L"通知K线进行重绘", SearchNo, L"凡是要求K线进行重绘的操作，可通过发送该指令进行刷新，" },
    { L"ClearOlvpIndex", L"清空叠加指标", SearchNo, nullptr },
    { L"HelpFunc", L"指标用法注释", SearchNo, nullptr },
    { L"ModifyFunc", L"修改当前指标公式", SearchNo, nullptr },
    { L"ModifyIndexParam", L"调整指标参数", SearchNo, nullptr },
    { L"UpChangeIndex", L"指标上翻", SearchNo, nullptr },
    { L"DownChangeIndex", L"指标下翻", SearchNo, nullptr },
    { L"SelfCycle", L"自定义", SearchNo, nullptr },
    { L"DrawOrder", L"画线下单", SearchNone, nullptr },
    { L"EnableCursorLink", L"十字光标联动", SearchNone, nullptr },
    { L"EnableDrawAlarm", L"画线预警", SearchNone, nullptr },
    { L"HideDrawLine", L"临时隐藏画线", SearchNone, nullptr },
    { L"HideTechIndex", L"临时隐藏指标", SearchNone, nullptr },
    { L"BackToNewKLine", L"回到最新K线", SearchNone, nullptr },
    { L"DrawLine", L"画线分析", SearchNone, nullptr },
    { L"MoveLeft", L"向左平移", SearchNone, nullptr },
    { L"MoveRight", L"向右平移", SearchNone, nullptr },
    { L"MoveLeftHalf", L"向左平移半屏", SearchNone, nullptr },
    { L"MoveRightHalf", L"向右平移半屏", SearchNone, nullptr },
    { L"PopIndexMngDlg", L"指标管理模块", SearchNone, nullptr },
    { L"TrendFirst", L"走势图优先", SearchNone, nullptr },
    { L"FlashFirst", L"闪电图优先", SearchNone, nullptr },
    { L"BigDeal", L"大单提取", SearchNone, nullptr },
};
// A row added or removed stops the build until this count is changed with it.
static_assert(std::size(FixedInstructRows) == 51);

// A text field of the engine's record, read within its bytes (the engine may fill it to the end).
template <std::size_t Size>
std::wstring EngineFieldText(const char (&field)[Size])
{
    return platform::GbkToWide(std::string_view(field, ::strnlen(field, Size)));
}

// A missing key and an empty value both read as empty text, so callers cannot tell them apart.
std::wstring InstructParam(const InstructParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

Handle<Interface::ContentWindowI> InstructActiveWindow()
{
    const auto windows = InstructWindows();
    return windows ? windows->GetActiveWindow() : Handle<Interface::ContentWindowI>();
}

// Empty when there is no active window. RunDrawLine lets that empty type pass, while RunDrawOrder
// refuses it.
std::wstring InstructTypeOf(const Handle<Interface::ContentWindowI>& window)
{
    return window ? window->GetType() : std::wstring();
}

bool InstructTypeIn(const std::wstring& type, std::initializer_list<const wchar_t*> types)
{
    for (const wchar_t* candidate : types)
        if (type == candidate) return true;
    return false;
}

// A window without the interface is left alone.
void SendToWindow(const Handle<Interface::ContentWindowI>& window, const Json::Value& command)
{
    if (auto* target = dynamic_cast<Interface::Do2I*>(window.get())) target->Do(command);
}

Json::Value FunctionCommand(const std::wstring& function)
{
    Json::Value command(Json::objectValue);
    command[L"Function"] = function;
    return command;
}

// Copies every parameter as text under its own key. Callers set "Function" afterwards, so a
// parameter of that name cannot take its place.
Json::Value ParamsCommand(const InstructParams& params)
{
    Json::Value command(Json::objectValue);
    for (const auto& [key, value] : params) command[key] = value;
    return command;
}

void InstructCount(int event)
{
    if (const auto behaviour = GetNamedService<Interface::UserBehaviorSvcI, L"UserBehavior">()) behaviour->CountEvent(event);
}

HWND InstructMainWnd()
{
    const auto frame = InstructFrame();
    return frame ? frame->GetMainWnd() : HWND();
}

// The window over which DrawOrder asks: "HwndDesktop", else the frame's current desktop,
// else (when that is no window) the main window.
HWND DrawOrderOwner(const InstructParams& params)
{
    HWND owner;
    if (const std::wstring text = InstructParam(params, L"HwndDesktop"); !text.empty())
        owner = HWND(static_cast<std::uint32_t>(_wtoi64(text.c_str())));
    else if (const auto frame = InstructFrame())
        owner = frame->GetCurrentDesktopWnd();
    if (!::IsWindow(owner)) owner = InstructMainWnd();
    return owner;
}

// Gives a copy, or an empty object when the tree or the section is not an object, so that keys can
// be read and set at once. Changes reach the options only after the section is put back into the
// tree and the tree is passed to SetOptions.
Json::Value QuoteSection(const Json::Value& tree)
{
    const Json::Value& section = tree.isObject() ? tree[L"行情配置"] : Json::Value::null;
    return section.isObject() ? section : Json::Value(Json::objectValue);
}

// Accepts only a JSON boolean; a missing key or a text such as "true" gives the fallback.
bool QuoteFlag(const Json::Value& section, const wchar_t* key, bool fallback)
{
    const Json::Value& value = section[key];
    return value.isBool() ? value.asBool() : fallback;
}

}  // namespace

ZRGraphInstruct::ZRGraphInstruct() { StartFormulaEngine(); }

ZRGraphInstruct::~ZRGraphInstruct() = default;

// Passes the record limit and the two index folders to the engine. Without a user service or a
// user data path, the user folder goes in as empty text. A user folder that is too long returns
// false before Init, so neither the engine nor the record limit is set.
bool ZRGraphInstruct::StartFormulaEngine()
{
    const int maxRecords = GetJPathInt(MaxDataRecordsAddress, ::DefaultMaxDataRecords);
    std::wstring userFolder;
    if (const auto users = GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">()) {
        const std::wstring path = users->GetUserDataPathFor(users->GetUserInfo());
        if (!path.empty()) userFolder = path + L"/Index";
    }
    if (!userFolder.empty()) {
        // The engine takes folders of at most 255 characters.
        if (userFolder.size() > 255) return false;
        // A path ending in "/Index" becomes one ending in "/Index/". The folder is created before
        // the engine is given its name.
        if (userFolder.back() != L'/' && userFolder.back() != L'\\') userFolder += L'/';
        CreateDirectoryPath(userFolder);
    }
    const std::wstring systemFolder = GetCfgFolder() + L"/Index";
    CalcInterface::Init(maxRecords, platform::WideToGbk(systemFolder).c_str(), platform::WideToGbk(userFolder).c_str(), 0, 4);
    ::SetMaxDataRecords(maxRecords);
    return true;
}

// Lists the engine's indices group by group, then one QueryIndex record that maps index names to
// descriptions, then the fixed rows. The engine's full index list is walked once per group, which
// is what orders the records by group. Group positions count from 0, index numbers from 1.
std::shared_ptr<Interface::InstructRecords> ZRGraphInstruct::GetInstructs(const InstructParams&)
{
    auto records = std::make_shared<Interface::InstructRecords>();
    InstructRecord query { { L"Instruct", L"QueryIndex" } };
    const int groups = CalcInterface::GetGroupNum(1);
    const int count = CalcInterface::GetIndexCount();
    for (int position = 0; position < groups; ++position) {
        const int group = CalcInterface::GetGroupID(1, position);
        for (int number = 1; number <= count; ++number) {
            const tag_INDEXINFO* info = CalcInterface::GetIndexInfo(number);
            // The mask 0x14 covers the bits 0x04 and 0x10, and either one hides the index: flags
            // 0x10 are skipped, flags 0x08 pass. The null test has to come first, as the others
            // read through the pointer.
            if (!info || info->group != group || info->listed != 1 || (info->flags & 0x14) != 0) continue;
            const std::wstring name = EngineFieldText(info->name);
            if (name == L"套利分析") continue;
            const std::wstring description = EngineFieldText(info->desc);
            records->push_back({ { L"Instruct", name }, { L"Identity", name }, { L"Name", description } });
            // Two indices of the same name get two records but share one entry here, which keeps
            // the later description.
            query[name] = description;
        }
    }
    records->push_back(std::move(query));
    for (const FixedInstructRow& row : FixedInstructRows) {
        InstructRecord record { { L"Instruct", row.instruct },
                                { L"Name", row.name },
                                { L"Description", row.description ? row.description : row.name } };
        if (row.searchable != InstructSearchable::None)
            record[L"Searchable"] = row.searchable == InstructSearchable::True ? L"true" : L"false";
        records->push_back(std::move(record));
    }
    return records;
}

void ZRGraphInstruct::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

// Runs the first part of the dispatch. A branch that does not return goes on to RunSecondDispatch;
// TrendFirst and FlashFirst end here, and so do DrawLine and DrawOrder when their method returns
// false. Instructs that suit only certain windows are checked against the type of the active
// window before they are sent.
Json::Value ZRGraphInstruct::Execute(const std::wstring& name, const InstructParams& params, const InstructParams&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto active = InstructActiveWindow();
    const std::wstring type = InstructTypeOf(active);
    if (name == L"TickZoomIn" || name == L"TickZoomOut") {
        if (type == L"VekoTick") SendToWindow(active, FunctionCommand(name));
    } else if (name == L"DrawLine") {
        if (!RunDrawLine(params)) return {};
    } else if (name == L"DrawOrder") {
        if (!RunDrawOrder(params)) return {};
    } else if (name == L"EnableCursorLink") {
        QuoteSettings& settings = GetUIPropertyMgr()->settings;
        // The shared setting flips even without the option service; the service only stores it.
        settings.crossLinkage = !settings.crossLinkage;
        if (const auto options = InstructOptions()) {
            // The whole tree is read, one key changed and the tree written back, so that the other
            // options survive.
            Json::Value tree = options->GetOptions();
            if (!tree.isObject()) tree = Json::Value(Json::objectValue);
            Json::Value section = QuoteSection(tree);
            section[L"内容窗口.十字光标联动"] = settings.crossLinkage;
            tree[L"行情配置"] = section;
            options->SetOptions(tree);
        }
        PostJsonMsg(10000863, Json::Value());
    } else if (name == L"ChangeViewCombo") {
        // Posted, so Execute goes on without waiting for the window. The view count travels as a
        // plain number, since a queued message could outlive the parameters.
        if (active) ::PostMessageW(active->GetHandle(), 10022, WStringToInt(InstructParam(params, L"ViewCount")), 0);
    } else if (name == L"TrendZoomIn" || name == L"TrendZoomOut") {
        if (type == L"VekoTrend") SendToWindow(active, FunctionCommand(name));
    } else if (name == L"ShowHisTrendByDays") {
        if (active) {
            // A window of another type is first changed to VekoTrend. The command with the day
            // count goes through the same handle afterwards; sent earlier, it would reach the
            // window in its old type.
            if (type != L"VekoTrend") {
                Interface::ContentWindowI::TextMap change { { L"NewType", L"VekoTrend" } };
                active->ChangeWindow(L"VekoTrend", &change);
            }
            Json::Value command = FunctionCommand(name);
            command[L"TrendDays"] = WStringToInt(InstructParam(params, L"TrendDays"));
            SendToWindow(active, command);
        }
    } else if (name == L"AddCommodity" || name == L"DelCommodity") {
        if (active) ::PostMessageW(active->GetHandle(), name == L"AddCommodity" ? 10021 : 10023, 0, 0);
    } else if (name == L"SelfCycle") {
        InstructCount(250);
        CDlgAnyCycle dialog;
        dialog.DoModal();
    } else if (name == L"PopIndexMngDlg") {
        CalcInterface::PopupManageDlg();
    } else if (name == L"BigDeal") {
        if (InstructTypeIn(type, { L"VekoTrend", L"VekoTick", L"VekoKLine", L"VekoTransactionDetail", L"VekoPriceVolumeDetail",
                                   L"VekoKLineF1", L"VekoItemInfo", L"ItemInfo", L"ItemTradeDetail" }))
            SendToWindow(active, FunctionCommand(L"BigDeal"));
    } else if (name == L"TrendFirst" || name == L"FlashFirst") {
        RunPreference(name, params);
        return {};
    }
    return RunSecondDispatch(name, params);
}

// Returns false when the window type is refused or the user does not confirm, and Execute then
// stops. Otherwise it posts the drawing panel message and hands the line type to the line service.
bool ZRGraphInstruct::RunDrawLine(const InstructParams& params)
{
    const std::wstring type = InstructTypeOf(InstructActiveWindow());
    if (!type.empty() && !InstructTypeIn(type, { L"VekoKLine", L"VekoTrend", L"MultiVekoTrend", L"MultiVekoKLine", L"MultiCycle" })) {
        ShowFlushMsgBox(L"画线工具仅在K线/分时图中有效！");
        return false;
    }
    const std::wstring lineType = InstructParam(params, L"LineType");
    const wchar_t* question = lineType == L"全部删除" ? L"确认是否要删除当前窗口全部画线？"
                              : lineType == L"全部隐藏" ? L"确认是否要隐藏当前窗口全部画线？"
                                                     : nullptr;
    // Only the two line types that affect all lines set a question; without one the box is not
    // shown. Anything but Yes cancels.
    if (question && MessageBoxW(InstructMainWnd(), question, L"警告", MB_YESNO | MB_ICONINFORMATION) != IDYES) return false;
    Json::Value body(Json::objectValue);
    // The panel is shown for line types outside this list: an empty LineType gives true, 删除 gives
    // false.
    body[L"PanelShow"] = !InstructTypeIn(lineType, { L"隐藏", L"全部隐藏", L"复制", L"全部删除", L"删除", L"画线管理" });
    body[L"LineType"] = lineType;
    PostJsonMsg(Interface::MsgDrawingPanel, body);
    if (const auto lines = GetNamedService<Interface::LineKitSvcI, L"LineKitSvr">()) lines->SetOperator(lineType);
    return true;
}

// Goes through fixed stages: window type, trade login, cloud binding, then the dialog. A missing
// login or a failed binding returns false, which ends Execute before the dialog is touched.
bool ZRGraphInstruct::RunDrawOrder(const InstructParams& params)
{
    const std::wstring type = InstructTypeOf(InstructActiveWindow());
    if (!InstructTypeIn(type, { L"VekoKLine", L"VekoTrend", L"VekoTick", L"MultiVekoTrend", L"MultiVekoKLine", L"MultiCycle" })) {
        MessageBoxW(DrawOrderOwner(params),
                    L"当前激活窗口不支持画线下单！\r\n请用鼠标点击激活K线图、分时图或闪电图后再执行画线下单操作！", L"提示",
                    MB_OK | MB_ICONINFORMATION);
        return true;
    }
    const HWND owner = DrawOrderOwner(params);
    const auto engine = GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    Json::Value account;
    std::wstring accountKind;
    // Only with both services is the login checked and the account read; otherwise account stays
    // null and accountKind empty.
    if (engine && GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">()) {
        Veko::STKPTR key;
        std::wstring block;
        GetActiveChartParams(key, block);
        if (!CheckTradeLogin(key)) {
            if (MessageBoxW(owner, L"您还没有登录交易账号。您是否现在登录交易账号？", L"提示", MB_YESNO | MB_ICONWARNING) == IDYES) {
                const auto registry = GetAPIMgr();
                const auto tool = registry ? Handle<Interface::VKTLoginToolI>::DynamicCast(
                                                 registry->GetAPI(L"Veko.TradeTool.LoginTool", 1))
                                           : Handle<Interface::VKTLoginToolI>();
                // The request does not resume the order: the method returns false after it just as
                // after No, so DrawOrder has to be issued again once the login is done.
                if (tool) tool->RequestLogin({ key }, 0);
            }
            return false;
        }
        account = engine->GetActiveAccount();
        const Json::Value id = account.isObject() ? account[L"EAccountID"] : Json::Value();
        if (id.isObject() && id[L"67"].isString()) accountKind = id[L"67"].asString();
    }
    const auto registry = GetAPIMgr();
    // The binding step applies only if the API registry offers the cloud service; the same flag
    // later helps to decide on the reverse button.
    const bool cloud = registry && registry->GetAPI(L"Veko.Platform.Service.ZRCloud", 1);
    if (cloud && !EnsureTradeAndCloudBinding(owner, account, true)) return false;

    const ChartPartMakers parts = GetChartPartMakers();
    // The dialog is kept between calls. It is dropped when it remembers an owner other than the
    // present one, so that a new dialog is made for that window; one without a remembered owner is
    // kept.
    if (m_drawOrderDlg && m_drawOrderDlg->RememberedOwner() && m_drawOrderDlg->RememberedOwner() != owner)
        m_drawOrderDlg.reset();
    if (!m_drawOrderDlg && parts.drawOrderDialog) {
        m_drawOrderDlg.reset(parts.drawOrderDialog());
        if (m_drawOrderDlg && ::IsWindow(owner)) m_drawOrderDlg->CentreOn(owner);
    }
    if (m_drawOrderDlg) {
        // Checked on each call, because the dialog may be reused after the active account has
        // changed.
        if (accountKind == L"9") {
            m_drawOrderDlg->ShowCloseButton(false);
        } else {
            m_drawOrderDlg->ShowCloseButton(true);
            m_drawOrderDlg->ShowReverseButton(!cloud);
        }
    }
    if (const auto instructs = InstructService())
        instructs->Execute(L"ShowUserGuid", { { L"Name", L"DrawOrder" }, { L"Type", L"NoAnchor" } }, {});
    if (m_drawOrderDlg) {
        // Each call starts the quantity at 1 again, also in a reused dialog.
        m_drawOrderDlg->SetQuantityText(L"1");
        m_drawOrderDlg->ShowOnTop();
    }
    return true;
}

// Flips the named preference and clears the other, so at most one is on. From the defaults, trend
// on and flash off, FlashFirst gives flash on and trend off; a second FlashFirst turns both off.
// The new values are stored before the messages go out, so a receiver that reads the options finds
// them.
void ZRGraphInstruct::RunPreference(const std::wstring& name, const InstructParams& params)
{
    const auto options = InstructOptions();
    if (!options) return;
    Json::Value tree = options->GetOptions();
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    Json::Value section = QuoteSection(tree);
    bool trendFirst = QuoteFlag(section, L"内容窗口.走势优先", true);
    bool flashFirst = QuoteFlag(section, L"内容窗口.闪电图优先", false);
    // Read as the dialogs pass it; either answer inverts the preference.
    (void)(InstructParam(params, L"ReverseOperation") == L"1");
    if (name == L"TrendFirst") {
        trendFirst = !trendFirst;
        flashFirst = false;
    } else {
        flashFirst = !flashFirst;
        trendFirst = false;
    }
    section[L"内容窗口.走势优先"] = trendFirst;
    section[L"内容窗口.闪电图优先"] = flashFirst;
    tree[L"行情配置"] = section;
    options->SetOptions(tree);
    PostJsonMsg(10000704, Json::Value());
    // With both preferences off the message body stays null and has no "State".
    Json::Value state;
    if (flashFirst) state[L"State"] = L"Flash";
    else if (trendFirst) state[L"State"] = L"Trend";
    PostJsonMsg(10000523, state);
}

// Acts on the active window, which is fetched again because a dialog or ChangeWindow in Execute
// may have altered it. The result is null except where the answer of ChangeCycle is returned.
Json::Value ZRGraphInstruct::RunSecondDispatch(const std::wstring& name, const InstructParams& params)
{
    if (!InstructWindows()) return {};
    const auto window = InstructActiveWindow();
    if (!window) return {};
    const std::wstring type = window->GetType();
    // OnMsg receives the address of the caller's map. It can be relied on only during this call,
    // so a receiver must not keep it.
    const LPARAM paramsAddress = reinterpret_cast<LPARAM>(const_cast<InstructParams*>(&params));
    if (name == L"IndexManage") {
        InstructCount(236);
        if (InstructService() && InstructTypeIn(type, { L"VekoKLine", L"VekoTrend", L"VekoReport", L"VekoOptionTReport", L"VekoTick" }))
            window->OnMsg(10099, 0, paramsAddress);
        else
            ShowFlushMsgBox(L"该界面不支持打开指标管理");
    } else if (name == L"ModifyIndexParam") {
        window->OnMsg(10029, 0, paramsAddress);
    } else if (name == L"ShowItemInfo") {
        Json::Value command = FunctionCommand(name);
        // Without "Show" no ForceState is sent, and the choice is left to the window. The
        // comparison ignores case: "TRUE" gives Show, while any other text, even "1", gives Hide.
        if (const std::wstring show = InstructParam(params, L"Show"); !show.empty())
            command[L"ForceState"] = _wcsicmp(show.c_str(), L"true") == 0 ? L"Show" : L"Hide";
        SendToWindow(window, command);
    } else if (name == L"LinkPage") {
        SendToWindow(window, FunctionCommand(name));
    } else if (name == L"CycleMultiKLineTrend") {
        // The multi-stock window switches between its two forms through its own type change.
        if (type == L"MultiVekoKLine" || type == L"MultiVekoTrend") {
            const std::wstring other = type == L"MultiVekoKLine" ? L"MultiVekoTrend" : L"MultiVekoKLine";
            Interface::ContentWindowI::TextMap change { { L"NewType", other } };
            window->ChangeWindow(other, &change);
        }
    } else if (name == L"CirculateMultiKLineCycle") {
        if (type == L"MultiVekoKLine") {
            // The multi-stock window gets the same function name as the single K-line window, not
            // the name of the instruct.
            Json::Value command = FunctionCommand(L"CirculateKLineCycle");
            command[L"Direction"] = InstructParam(params, L"Direction");
            SendToWindow(window, command);
        }
    } else if (name == L"KLineRepaint") {
        if (type == L"VekoKLine" || type == L"VekoTrend") {
            Json::Value command = FunctionCommand(name);
            command[L"PaintMode"] = InstructParam(params, L"PaintMode");
            SendToWindow(window, command);
        }
    } else if (name == L"CirculateKLineCycle") {
        if (type == L"VekoKLine") {
            Json::Value command = FunctionCommand(name);
            command[L"Direction"] = InstructParam(params, L"Direction");
            SendToWindow(window, command);
        } else if (type == L"VekoTrend") {
            // A trend window is not sent the cycle command. A separate ChangeCycle instruct with
            // KLine_Min is executed instead, and its answer is returned.
            const auto instructs = InstructService();
            return instructs ? instructs->Execute(L"ChangeCycle", { { L"Cycle", L"KLine_Min" } }, {}) : Json::Value();
        }
    } else if (InstructTypeIn(name, { L"ExcludeRight", L"ChangeViewCnt", L"ChangeCoordSystem" })) {
        if (type == L"VekoKLine") {
            // The parameters go along here, unlike in the next branch, whose commands carry the
            // function name alone.
            Json::Value command = ParamsCommand(params);
            command[L"Function"] = name;
            SendToWindow(window, command);
        }
    } else if (InstructTypeIn(name, { L"AddOlvpStocks", L"DeleteOlvpStocks", L"ReverseMainCoord", L"ReverseSubCoord",
                                      L"ReverseAllCoord", L"MouseDragKLine", L"ShowOlvpIndex", L"KLineZoomIn", L"KLineZoomOut",
                                      L"IntervalStatistics", L"HelpFunc", L"ModifyFunc", L"DownChangeIndex", L"UpChangeIndex",
                                      L"ClearOlvpIndex" })) {
        if (type == L"VekoKLine" || type == L"VekoTrend") SendToWindow(window, FunctionCommand(name));
    } else if (InstructTypeIn(name, { L"EnableDrawAlarm", L"HideDrawLine", L"HideTechIndex", L"BackToNewKLine", L"MoveLeft",
                                      L"MoveRight", L"MoveLeftHalf", L"MoveRightHalf" })) {
        // The names here must match the list in the condition above: at() throws for a name that
        // passes the condition but has no entry.
        static const std::map<std::wstring, UINT> messages { { L"EnableDrawAlarm", 1031 }, { L"HideDrawLine", 1041 },
                                                             { L"HideTechIndex", 1042 },  { L"BackToNewKLine", 1043 },
                                                             { L"MoveLeft", 1044 },       { L"MoveRight", 1045 },
                                                             { L"MoveLeftHalf", 1046 },   { L"MoveRightHalf", 1047 } };
        window->OnMsg(messages.at(name), 0, 0);
    } else {
        // Names that no branch above matches end here, such as the index names from GetInstructs.
        // The command carries the parameters but not the name itself, so the window learns of the
        // index through them alone.
        Json::Value command = ParamsCommand(params);
        command[L"Function"] = L"ChangeTechIndex";
        command[L"InstructFrom"] = L"ActiveWnd";
        SendToWindow(window, command);
    }
    return {};
}

// Both outputs are cleared first, so each early return leaves them empty. SaveParam is run before
// the data unit is read, as key and block are taken from that stored data and not from the window
// itself.
void ZRGraphInstruct::GetActiveChartParams(Veko::STKPTR& key, std::wstring& block)
{
    key = Veko::STKPTR();
    block.clear();
    const auto window = InstructActiveWindow();
    if (!window) return;
    window->DoCommand(L"SaveParam", {});
    const auto unit = window->GetPersistentDataUnit(0);
    if (!unit) return;
    const Json::Value data = unit->GetData();
    if (!data.isObject()) return;
    if (data[L"ActiveStock"].isString()) key.FromText(data[L"ActiveStock"].asString());
    if (data[L"ActiveBlock"].isString()) block = data[L"ActiveBlock"].asString();
}

// A virtual contract is replaced by its legs: one with two legs asks about those two keys and not
// about itself. Without the login service the answer is false, and RunDrawOrder then asks the user
// to log in.
bool ZRGraphInstruct::CheckTradeLogin(const Veko::STKPTR& key)
{
    std::vector<Veko::STKPTR> instruments { key };
    if (const auto virtuals = GetNamedService<Interface::VStockMgrSvc2I, L"VStockMgrSvc2">(); virtuals && virtuals->IsVirtualContract(key)) {
        instruments.clear();
        for (const auto& leg : virtuals->GetLegs(key)) instruments.push_back(leg.key);
    }
    const auto login = GetNamedService<Interface::LoginUIInterface, L"TradeLogin">();
    return login && login->IsTradeLoggedIn(instruments, 0, 0);
}

}  // namespace zrgraph
