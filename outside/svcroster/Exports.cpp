// The library's C functions over the roster, each under its lock.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "SvcRoster.h"
#include "platform/codec.h"
#include "svcroster/SvcRosterInterface.h"

using namespace svcroster;
using Veko::Platform::CloudSvr;
using Veko::Platform::RTDataSvr;
using Veko::Platform::SvrGroup;

namespace {

using Guard = std::lock_guard<std::mutex>;

void* NewRecords(int count, std::size_t size)
{
    if (count <= 0) return nullptr;
    return std::calloc(static_cast<std::size_t>(count), size);
}

std::wstring Narrow(const char* text) { return text ? platform::GbkToWide(text) : std::wstring(); }

void PutGroup(void* record, const SvrGroup& group)
{
    PutText(record, GroupKeyOffset, GroupKeySize, group.Identity);
    PutText(record, GroupNameOffset, GroupNameSize, group.Name);
    PutInt(record, GroupKindOffset, group.SvcType);
    PutInt(record, GroupServersOffset, static_cast<std::int32_t>(group.servers.size()));
}

void PutServer(void* record, const CloudSvr& server)
{
    PutText(record, ServerNameOffset, ServerNameSize, server.Name);
    PutText(record, ServerIdentityOffset, ServerIdentitySize, server.GetIdentity());
    PutText(record, ServerAddressOffset, ServerAddressSize, server.GetAddress());
    PutInt(record, ServerPortOffset, server.GetPort());
    const auto* quote = dynamic_cast<const RTDataSvr*>(&server);
    PutInt(record, ServerPushPortOffset, quote ? quote->PushPort : 0);
}

const SvrGroup* GroupOf(const void* record)
{
    return record ? Roster::Instance().FindGroup(GetText(record, GroupKeyOffset, GroupKeySize)) : nullptr;
}

int AnswerServer(const CloudSvr* server, void* record)
{
    if (!server || !record) return -1;
    PutServer(record, *server);
    return 0;
}

// The hardware address of the first interface (by name) that has one, loopback left out.
std::string FirstHardwareAddress()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error))
        if (entry.path().filename() != "lo") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string address;
        std::ifstream("/sys/class/net/" + name + "/address") >> address;
        if (address.size() != 17 || address == "00:00:00:00:00:00") continue;
        for (char& c : address) c = c == ':' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return address;
    }
    return {};
}

}  // namespace

SRI_API int SRI_GetInterfaceVersion() { return InterfaceVersion; }

SRI_API int SRI_Initialize(const char* userDataFolder)
{
    Guard guard(Roster::Instance().Lock());
    Roster::Instance().Initialize(Narrow(userDataFolder));
    return 0;
}

SRI_API void SRI_Finalize()
{
    Guard guard(Roster::Instance().Lock());
    Roster::Instance().Finalize();
}

SRI_API void SRI_ReloadAllData()
{
    Guard guard(Roster::Instance().Lock());
    Roster::Instance().ReloadAll();
}

SRI_API int SRI_GetSvrGroupsCount(int svcType)
{
    Guard guard(Roster::Instance().Lock());
    return static_cast<int>(Roster::Instance().Groups(svcType).size());
}

SRI_API void* SRI_CreateSvrGroupArray(int count) { return NewRecords(count, GroupRecordSize); }

SRI_API int SRI_GetSvrGroups(int svcType, void* groups, int count)
{
    if (!groups || count <= 0) return 0;
    Guard guard(Roster::Instance().Lock());
    int filled = 0;
    for (const SvrGroup* group : Roster::Instance().Groups(svcType)) {
        if (filled == count) break;
        PutGroup(static_cast<char*>(groups) + GroupRecordSize * static_cast<std::size_t>(filled++), *group);
    }
    return filled;
}

SRI_API void SRI_FreeSvrGroupArray(void* groups) { std::free(groups); }

SRI_API void* SRI_CreateSvrGroup() { return NewRecords(1, GroupRecordSize); }

SRI_API void SRI_FreeSvrGroup(void* group) { std::free(group); }

SRI_API int SRI_GetRTDataSvrCount(const void* group)
{
    Guard guard(Roster::Instance().Lock());
    const SvrGroup* found = GroupOf(group);
    return found ? static_cast<int>(found->servers.size()) : 0;
}

SRI_API void* SRI_CreateRTDataSvrObjArray(int count) { return NewRecords(count, ServerRecordSize); }

SRI_API int SRI_GetRTDataSvrs(const void* group, void* servers, int count)
{
    if (!servers || count <= 0) return 0;
    Guard guard(Roster::Instance().Lock());
    const SvrGroup* found = GroupOf(group);
    if (!found) return 0;
    int filled = 0;
    for (const auto& server : found->servers) {
        if (filled == count) break;
        PutServer(static_cast<char*>(servers) + ServerRecordSize * static_cast<std::size_t>(filled++), *server);
    }
    return filled;
}

SRI_API void SRI_FreeRTDataSvrObjArray(void* servers) { std::free(servers); }

SRI_API void* SRI_CreateRTDataSvrObj() { return NewRecords(1, ServerRecordSize); }

SRI_API void SRI_FreeRTDataSvrObj(void* server) { std::free(server); }

SRI_API void SRI_ReloadDynData()
{
    Guard guard(Roster::Instance().Lock());
    Roster::Instance().ReloadScores();
}

SRI_API void* SRI_CreateSvrStatusObj() { return NewRecords(1, StatusRecordSize); }

SRI_API int SRI_GetSvrStatus(const char* identity, void* status)
{
    if (!status) return -1;
    Guard guard(Roster::Instance().Lock());
    const CloudSvr* server = Roster::Instance().FindServer(Narrow(identity));
    // A server never measured has no speed yet: it is not shown as unreachable.
    if (!server || !Roster::Instance().Measured(server->GetIdentity())) return -1;
    std::memset(status, 0, StatusRecordSize);
    PutText(status, StatusIdentityOffset, StatusIdentitySize, server->GetIdentity());
    PutInt(status, StatusUsableOffset, server->Score.load() > 0 ? 1 : 0);
    PutInt(status, StatusScoreOffset, server->Score.load());
    return 0;
}

SRI_API void SRI_FreeSvrStatusObj(void* status) { std::free(status); }

SRI_API void SRI_ClearSpeedReport(int)
{
    Guard guard(Roster::Instance().Lock());
    Roster::Instance().ClearScores();
}

SRI_API void SRI_BreakSpeedTest() {}

SRI_API void* SRI_CreateProxyInfo() { return NewRecords(1, ProxyRecordSize); }

SRI_API void SRI_FreeProxyInfo(void* proxy) { std::free(proxy); }

SRI_API int SRI_GetSvrGroupByServerID(const char* identity, void* group)
{
    if (!group) return -1;
    Guard guard(Roster::Instance().Lock());
    const CloudSvr* server = Roster::Instance().FindServer(Narrow(identity));
    if (!server || !server->GetGroup()) return -1;
    PutGroup(group, *server->GetGroup());
    return 0;
}

SRI_API int SRI_UpdateSvrDynData(const char* identity, int score)
{
    Guard guard(Roster::Instance().Lock());
    CloudSvr* server = Roster::Instance().FindServer(Narrow(identity));
    if (!server) return -1;
    server->Score = score;
    Roster::Instance().SetMeasured(server->GetIdentity());
    return 0;
}

SRI_API int SRI_SaveDynData()
{
    Guard guard(Roster::Instance().Lock());
    return Roster::Instance().SaveScores();
}

SRI_API int SRI_ReqRTDataSvr(void* server)
{
    Guard guard(Roster::Instance().Lock());
    return AnswerServer(Roster::Instance().BestServer(L""), server);
}

SRI_API int SRI_ChangeRTDataSvr(const char* identity, void* server)
{
    Guard guard(Roster::Instance().Lock());
    return AnswerServer(Roster::Instance().BestServer(Narrow(identity)), server);
}

SRI_API int SRI_CheckIntoRTDataSvr(const char* identity)
{
    Guard guard(Roster::Instance().Lock());
    const std::wstring wanted = Narrow(identity);
    if (!dynamic_cast<const RTDataSvr*>(Roster::Instance().FindServer(wanted))) return -1;
    Roster::Instance().current = wanted;
    return 0;
}

SRI_API int SRI_QueryCurrentRTDataSvr(void* server)
{
    Guard guard(Roster::Instance().Lock());
    return AnswerServer(Roster::Instance().FindServer(Roster::Instance().current), server);
}

SRI_API int SRI_ReportSvrNotUsable(const char* identity)
{
    Guard guard(Roster::Instance().Lock());
    CloudSvr* server = Roster::Instance().FindServer(Narrow(identity));
    if (!server) return -1;
    server->Score = 0;
    Roster::Instance().SetMeasured(server->GetIdentity());
    return 0;
}

SRI_API int SRI_SvrSpeedTest()
{
    Guard guard(Roster::Instance().Lock());
    return Roster::Instance().SpeedTest();
}

SRI_API int SRI_GetMacAddress(char* buffer, int size)
{
    const std::string address = FirstHardwareAddress();
    if (!buffer || address.empty() || size <= static_cast<int>(address.size())) return -1;
    std::memcpy(buffer, address.c_str(), address.size() + 1);
    return 0;
}

SRI_API int SRI_GetProxyInfo(void* proxy)
{
    if (!proxy) return -1;
    Guard guard(Roster::Instance().Lock());
    const auto& kept = Roster::Instance().proxy;
    std::memset(proxy, 0, ProxyRecordSize);
    if (!kept.empty()) std::memcpy(proxy, kept.data(), ProxyRecordSize);
    return 0;
}

SRI_API int SRI_UpdateProxyInfo(const void* proxy)
{
    if (!proxy) return -1;
    Guard guard(Roster::Instance().Lock());
    const auto* bytes = static_cast<const std::uint8_t*>(proxy);
    Roster::Instance().proxy.assign(bytes, bytes + ProxyRecordSize);
    return 0;
}

SRI_API int SRI_CheckIfGreenWayServerExist() { return 0; }
