#include "manage/instruct/CommonInstructProvider.h"

#include <algorithm>
#include <string>

#include "ContentInstructions.h"
#include "manage/instruct/LaunchCommand.h"
#include "manage/instruct/InstructRecordTable.h"
#include "manage/instruct/QuoteConfig.h"
#include "platform/crt.h"
#include "platform/sound.h"
#include "platform/windlg.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/core/Exception.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/MapText.h"

namespace zrmanage {

namespace {

using Veko::Interface::InstructParams;

constexpr InstructRecordText CommonRecords[] = {
    { L"Beep", L"蜂鸣", true, L"发出一声蜂鸣声。频率和时间可以用参数指定。" },
    { L"CallEXE", L"启动外部程序", true, L"调用外部可执行程序。" },
    { L"CallSystemCalculator", L"启动计算器", true, L"调用操作系统提供的通用计算器。" },
    { L"ChangeStock", L"变更当前品种", false, L"将当前活动界面的当前活动品种予以变更。" },
    { L"NextStock", L"下翻品种", false, L"下翻品种" },
    { L"PrevStock", L"上翻品种", false, L"上翻品种" },
    { L"ChangeTimeZone", L"改变当前时区", false, L"改变当前时区" },
    { L"ZoomIn", L"放大", true, L"视当前内容窗口，执行对应的放大操作。" },
    { L"ZoomOut", L"缩小", true, L"视当前内容窗口，执行对应的缩小操作。" },
    { L"RefreshData", L"刷新数据", true, L"视当前内容窗口，执行对应的刷新数据操作。旧数据会被丢弃，然后从服务器上重新请求数据。" },
    { L"ClearData", L"清除数据", true, L"清除数据" },
    { L"MakeCrash", L"制造崩溃", false, L"人为制造一次崩溃，仅用于测试目的。" },
    { L"BeginTimeRecord", L"开始计时", false, L"跟汀澜6性能对比开始计时。" },
    { L"EndTimeRecord", L"结束计时", false, L"跟汀澜6性能对比结束计时。" },
    { L"SaveTimeRecord", L"保存结果", false, L"跟汀澜6性能对比保存结果。" },
};

constexpr const wchar_t* TimeZoneKey = L"系统.系统时区";
constexpr int DefaultTimeZone = 8;

// The beep blocks the instruction's thread, the user-interface thread, for as long as it
// sounds: a caller's duration is bounded so that no parameter can hang the program.
constexpr int LowestBeepHz = 37;
constexpr int HighestBeepHz = 32767;
constexpr int LongestBeepMs = 5000;

Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI> CommonOptionService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
}

Veko::Utility::Handle<Veko::Interface::LogServiceI> LogService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
}

void SoundBeep(const InstructParams& params)
{
    int frequency = GetMapInt(params, L"Fequency");
    int duration = GetMapInt(params, L"Duration");
    if (frequency == 0) frequency = 2000;
    if (duration == 0) duration = 1000;
    ::Beep(static_cast<DWORD>(std::clamp(frequency, LowestBeepHz, HighestBeepHz)),
           static_cast<DWORD>(std::clamp(duration, 0, LongestBeepMs)));
}

Json::Value ClearCachedData()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND owner = frame ? frame->GetMainWnd() : HWND();
    // No is the default: a stray Enter, or a run nobody watches, keeps the cache.
    if (::MessageBoxW(owner, L"您确认要删除缓存行情数据？", L"提示", MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDYES)
        return Json::Value(0);
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return {};
    const std::vector<std::int32_t> markets = quotes->GetMarketIDs();
    for (const std::int32_t market : markets) quotes->ClearSeriesCacheOf(market);
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (markets.empty() || !instructions) return {};
    instructions->Execute(L"FlushMSGBox",
                          { { L"颜色", std::to_wstring(0xFFFFFF) },
                            { L"内容", L"已删除缓存行情数据！" },
                            { L"标题", L"提示" },
                            { L"窗口句柄", std::to_wstring(owner.value) } },
                          {});
    return {};
}

void ChangeTimeZone(const InstructParams& params)
{
    CountUserEvent(220);
    const auto options = CommonOptionService();
    const std::wstring& text = GetMapText(params, L"TimeZone");
    if (!options || text.empty()) return;
    // A text that is no number stores zone 0, and is still announced as it stands.
    if (!StoreQuoteOption(*options, TimeZoneKey, Json::Value(_wtoi(text.c_str())), false)) return;
    Json::Value state(Json::objectValue);
    state[L"State"] = text;
    PostJsonMsgMove(Veko::Interface::MsgTimeZoneChanged, std::move(state));
    PostJsonMsg(Veko::Interface::MsgGlobalOptionChanged, Json::Value());
}

void SaveTimeRecord(Veko::Interface::LogServiceI& log)
{
    const std::wstring folder = GetModuleDirectory() + L"/TimeRecorder";
    log.SaveOrderTrace(folder.c_str());
}

}  // namespace

CommonInstructProvider::CommonInstructProvider() { m_msgHandler->AddMsg(Veko::Interface::MsgTimeZoneRequest); }

CommonInstructProvider::~CommonInstructProvider() { DetachHandler(); }

std::shared_ptr<Veko::Interface::InstructRecords> CommonInstructProvider::GetInstructs(const InstructParams&)
{
    return MakeInstructRecords(CommonRecords);
}

void CommonInstructProvider::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

Json::Value CommonInstructProvider::Execute(const std::wstring& name, const InstructParams& params, const InstructParams&)
{
    if (name == L"Beep") {
        SoundBeep(params);
    } else if (name == L"CallEXE") {
        if (const std::wstring& command = GetMapText(params, L"Command"); !command.empty()) LaunchCommand(command);
    } else if (name == L"CallSystemCalculator") {
        LaunchCommand(L"calc.exe");
    } else if (name == L"ChangeStock") {
        ChangeActiveStock(params);
    } else if (name == L"NextStock" || name == L"PrevStock") {
        PageActiveStock(name);
    } else if (name == L"ChangeTimeZone") {
        ChangeTimeZone(params);
    } else if (name == L"ZoomIn" || name == L"ZoomOut") {
        ZoomActiveWindow(name == L"ZoomIn");
    } else if (name == L"RefreshData") {
        RefreshActiveWindow();
    } else if (name == L"ClearData") {
        return ClearCachedData();
    } else if (name == L"MakeCrash") {
        // Left to escape on purpose: it exercises the host's crash handling.
        throw Veko::Utility::NullHandleException(VEKO_WFILE, __LINE__);
    } else if (name == L"BeginTimeRecord" || name == L"EndTimeRecord" || name == L"SaveTimeRecord") {
        const auto log = LogService();
        if (!log) return {};
        if (name == L"BeginTimeRecord") log->StartOrderTrace();
        else if (name == L"EndTimeRecord") log->StopOrderTrace();
        else SaveTimeRecord(*log);
    }
    return {};
}

void CommonInstructProvider::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId != Veko::Interface::MsgTimeZoneRequest) return;
    const auto options = CommonOptionService();
    if (!options) return;
    Json::Value state(Json::objectValue);
    state[L"State"] = std::to_wstring(JsonGetInt(ReadQuoteConfig(*options), TimeZoneKey, DefaultTimeZone));
    PostJsonMsgMove(Veko::Interface::MsgTimeZoneChanged, std::move(state));
}

}  // namespace zrmanage
