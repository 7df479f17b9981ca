#include "manage/instruct/UpdateMgrInstruct.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "manage/instruct/InstructRecordTable.h"
#include "manage/instruct/QuoteConfig.h"
#include "platform/codec.h"
#include "platform/process.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/MapText.h"

namespace zrmanage {

namespace {

using Veko::Interface::InstructParams;

constexpr bool DefaultEnabled = true;
constexpr int DefaultInterval = 15;
constexpr std::int64_t MillisecondsPerMinute = 60000;

constexpr InstructRecordText UpdateRecords[] = {
    { L"CheckUpdate", L"检查更新", true, L"检查升级服务器上是否有可用的更新包。" },
    { L"EnableAutoCheckUpdate", L"启用自动更新更新功能", true, L"启用自动到升级服务器上检测是否有可用的更新包的功能。" },
    { L"DisableAutoCheckUpdate", L"停用自动更新检测功能", true, L"停用自动到升级服务器上检测是否有可用的更新包的功能。" },
    { L"SetAutoCheckUpdateTask", L"设置自动更新检测功能的计划", false,
      L"设置自动到升级服务器上检测是否有可用的更新包的功能的计划。" },
};

Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI> UpdateOptionService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
}

// Asked of the registry at every use rather than through a kept getter: the provider waits for
// the time service's registration, and must not go on using one that was withdrawn.
Veko::Utility::Handle<Veko::Interface::TimeServiceI> TimeService()
{
    const auto registry = GetAPIMgr();
    if (!registry) return {};
    return Veko::Kernel::LookUpService<Veko::Interface::TimeServiceI>(*registry, L"Veko.Platform.Service.TimeSvc");
}

struct UpdateOptions {
    bool enabled { DefaultEnabled };
    int interval { DefaultInterval };
};

std::optional<UpdateOptions> ReadUpdateOptions()
{
    const auto options = UpdateOptionService();
    if (!options) return std::nullopt;
    const Json::Value quote = ReadQuoteConfig(*options);
    return UpdateOptions { JsonGetBool(quote, AutoUpdateKey, DefaultEnabled),
                           JsonGetInt(quote, AutoUpdateIntervalKey, DefaultInterval) };
}

// Minutes in milliseconds, kept within what the time service's 32-bit due time can hold.
int PeriodOf(int minutes)
{
    const std::int64_t period = static_cast<std::int64_t>(minutes) * MillisecondsPerMinute;
    return static_cast<int>(std::clamp<std::int64_t>(period, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

void StoreAndAnnounce(const wchar_t* key, const Json::Value& value)
{
    const auto options = UpdateOptionService();
    if (!options || !StoreQuoteOption(*options, key, value, true)) return;
    PostJsonMsg(Veko::Interface::MsgGlobalOptionChanged, Json::Value());
}

}  // namespace

UpdateMgrInstruct::UpdateMgrInstruct()
{
    const std::optional<UpdateOptions> options = ReadUpdateOptions();
    if (!options) return;
    std::lock_guard lock(m_lock);
    m_enabled = options->enabled;
    m_interval = options->interval;
    if (m_enabled) ArmLocked();
}

std::shared_ptr<Veko::Interface::InstructRecords> UpdateMgrInstruct::GetInstructs(const InstructParams&)
{
    return MakeInstructRecords(UpdateRecords);
}

void UpdateMgrInstruct::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

Json::Value UpdateMgrInstruct::Execute(const std::wstring& name, const InstructParams& params, const InstructParams&)
{
    if (name == L"CheckUpdate") {
        const std::wstring& mode = GetMapText(params, L"Mode");
        if (mode == L"Timing" && IsAutoCheckEnabled()) StartUpdater(L"-TimingStartup");
        else if (mode == L"Startup" && IsAutoCheckEnabled()) StartUpdater(L"-AutoStartup");
        else StartUpdater(L"-ManualStartup");
    } else if (name == L"EnableAutoCheckUpdate" || name == L"DisableAutoCheckUpdate") {
        StoreAndAnnounce(AutoUpdateKey, Json::Value(name == L"EnableAutoCheckUpdate"));
    } else if (name == L"SetAutoCheckUpdateTask") {
        StoreAndAnnounce(AutoUpdateIntervalKey, Json::Value(GetMapInt(params, L"Interval")));
    }
    return {};
}

bool UpdateMgrInstruct::ArmCheckTimer()
{
    std::lock_guard lock(m_lock);
    return ArmLocked();
}

bool UpdateMgrInstruct::ArmLocked()
{
    const auto time = TimeService();
    if (!time) return false;
    if (!m_timerId.isNull()) time->DeleteTimer(m_timerId);
    const int period = PeriodOf(m_interval);
    Json::Value options(Json::objectValue);
    options[L"DueTime"] = period;
    options[L"Period"] = period;
    m_timerId = time->CreateTimer(options);
    time->StartTimer(m_timerId);
    return true;
}

void UpdateMgrInstruct::DisarmCheckTimer()
{
    std::lock_guard lock(m_lock);
    DisarmLocked();
}

void UpdateMgrInstruct::DisarmLocked()
{
    const auto time = TimeService();
    if (!time || m_timerId.isNull()) return;
    time->DeleteTimer(m_timerId);
    // A tick of the deleted timer that was already on its way starts nothing.
    m_timerId = Json::Value();
}

void UpdateMgrInstruct::OnTimer(const Json::Value& timerId)
{
    {
        std::lock_guard lock(m_lock);
        if (m_timerId.isNull() || timerId != m_timerId) return;
    }
    if (IsAutoCheckEnabled()) StartUpdater(L"-TimingStartup");
}

bool UpdateMgrInstruct::IsAutoCheckEnabled() const
{
    const auto options = UpdateOptionService();
    return options ? JsonGetBool(ReadQuoteConfig(*options), AutoUpdateKey, DefaultEnabled) : true;
}

void UpdateMgrInstruct::ReloadOptions()
{
    const std::optional<UpdateOptions> options = ReadUpdateOptions();
    if (!options) return;
    std::lock_guard lock(m_lock);
    if (options->interval != m_interval) {
        m_interval = options->interval;
        if (m_enabled) ArmLocked();
    }
    if (options->enabled != m_enabled) {
        if (options->enabled) ArmLocked();
        else DisarmLocked();
        m_enabled = options->enabled;
    }
}

void UpdateMgrInstruct::StartUpdater(const std::wstring& argument)
{
    const std::string program = platform::WideToUtf8(GetModuleDirectory() + L"/UpdRunner");
    std::vector<std::string> argv { program };
    if (!argument.empty()) argv.push_back(platform::WideToUtf8(argument));
    platform::StartDetachedProcess(program, argv);
}

Json::Value UpdateMgrInstruct::HeldTimerId() const
{
    std::lock_guard lock(m_lock);
    return m_timerId;
}

int UpdateMgrInstruct::Interval() const
{
    std::lock_guard lock(m_lock);
    return m_interval;
}

bool UpdateMgrInstruct::Enabled() const
{
    std::lock_guard lock(m_lock);
    return m_enabled;
}

}  // namespace zrmanage
