// QueryTransparentInfo: the terminal's information for the brokers' look-through supervision,
// collected once through "VekoGetSystemInfo" and merged into the caller's record.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "entity/BaseEntityAccount.h"
#include "entity/cloud/SystemInfoLibrary.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonMerge.h"
#include "sysinfo/veko_system_info.h"

namespace Veko::Account {

namespace {

constexpr int SystemLogId = 15;
constexpr const wchar_t* SystemLogCategory = L"ZRAccount2";
constexpr int NoCounterType = -1;

// The five outputs: their members of terminalInfo and their buffer sizes, in the call's order.
struct InfoBuffer {
    const wchar_t* member;
    int size;
};
constexpr std::array<InfoBuffer, 5> InfoBuffers { { { L"2067", 3000 },
                                                    { L"7042", 1024 },
                                                    { L"7041", 2048 },
                                                    { L"7040", 10 },
                                                    { L"7054", 128 } } };

std::atomic<SystemInfoFunction>& BoundFunction()
{
    static std::atomic<SystemInfoFunction> function { &::VekoGetSystemInfo };
    return function;
}

void WriteSystemLine(const std::wstring& text, const std::wstring& detail)
{
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(SystemLogId, text, detail, SystemLogCategory);
}

int TextToInt(const Json::Value& value)
{
    return value.isString() ? _wtoi(value.asString().c_str()) : 0;
}

// "813" of element 1 of "PlatformInfo", the trading counter's type; -1 when there is none.
int CounterType(const Json::Value& platformInfo)
{
    if (!platformInfo.isArray() || platformInfo.size() < 2) return NoCounterType;
    const Json::Value& second = platformInfo[1u];
    if (!second.isObject() || !second.isMember(L"813")) return NoCounterType;
    return TextToInt(second[L"813"]);
}

// The five texts, or null when the library failed or is missing; `result` is its answer.
Json::Value Collect(int type, int& result)
{
    const SystemInfoFunction function = GetSystemInfoFunction();
    if (!function) {
        result = -1;
        return {};
    }
    std::array<std::vector<char>, InfoBuffers.size()> bytes;
    std::array<int, InfoBuffers.size()> lengths {};
    for (std::size_t i = 0; i < InfoBuffers.size(); ++i) {
        bytes[i].assign(std::size_t(InfoBuffers[i].size), '\0');
        lengths[i] = InfoBuffers[i].size;
    }
    result = function(type, bytes[0].data(), &lengths[0], bytes[1].data(), &lengths[1], bytes[2].data(), &lengths[2],
                      bytes[3].data(), &lengths[3], bytes[4].data(), &lengths[4]);
    if (result < 0) return {};
    // The lengths written back are not trusted: each text ends at its first zero byte, or at
    // the end of its buffer when the library left none.
    Json::Value info(Json::objectValue);
    for (std::size_t i = 0; i < InfoBuffers.size(); ++i) {
        const std::size_t length = ::strnlen(bytes[i].data(), bytes[i].size());
        info[InfoBuffers[i].member] = platform::GbkToWide(std::string_view(bytes[i].data(), length));
    }
    return info;
}

}  // namespace

SystemInfoFunction GetSystemInfoFunction()
{
    return BoundFunction().load();
}

SystemInfoFunction SetSystemInfoFunction(SystemInfoFunction function)
{
    return BoundFunction().exchange(function);
}

bool BaseEntityAccount::QueryTransparentInfo(Json::Value& info)
{
    {
        std::lock_guard guard(terminalInfoLock);
        if (!terminalInfo.isNull()) {
            info = MergeJsonValues(terminalInfo, info);
            WriteSystemLine(L"BaseEntityAccount::QueryTransparentInfo 0", terminalInfo.toFastString());
            return true;
        }
    }
    // Read before the collection's lock, which is never held while another lock of the account
    // is taken.
    const Json::Value platformInfo = GetOption(L"PlatformInfo");
    const Json::Value login = GetLoginInfo();

    std::lock_guard guard(terminalInfoLock);
    int result = 0;
    if (terminalInfo.isNull()) {
        const int counterType = CounterType(platformInfo);
        WriteSystemLine(L"BaseEntityAccount::QueryTransparentInfo STEP_JYGT " + std::to_wstring(counterType),
                        platformInfo.toFastString());
        const int type = counterType == NoCounterType ? TextToInt(login.get(L"795", Json::Value())) : counterType;
        WriteSystemLine(L"BaseEntityAccount::QueryTransparentInfo STEP_JYPT " + std::to_wstring(type),
                        login.toFastString());
        terminalInfo = Collect(type, result);
        if (!terminalInfo.isNull()) result = 0;
    }
    if (!terminalInfo.isNull()) info = MergeJsonValues(terminalInfo, info);
    WriteSystemLine(L"BaseEntityAccount::QueryTransparentInfo " + std::to_wstring(result), terminalInfo.toFastString());
    return result >= 0;
}

}  // namespace Veko::Account
