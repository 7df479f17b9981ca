// SvcRosterInterface: the server-manager library's C interface. It knows the quote server
// groups (clusters), their real-time data servers and their measured speeds.
//
// Records are fixed-size blocks the library allocates and frees; every text in them is narrow,
// in the system code page (GBK), zero-terminated within its field. Results: 0 for success and
// -1 for "not found" unless a function says otherwise. Any thread may call any function; the
// library serialises them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace svcroster {

inline constexpr int InterfaceVersion = 1;

// Server group record.
inline constexpr std::size_t GroupRecordSize = 1309;
inline constexpr std::size_t GroupKeyOffset = 0;        // the cluster's id, 1024 bytes
inline constexpr std::size_t GroupKeySize = 1024;
inline constexpr std::size_t GroupNameOffset = 1024;    // its display name, 256 bytes
inline constexpr std::size_t GroupNameSize = 256;
inline constexpr std::size_t GroupKindOffset = 1280;    // service kind, int32 (1 quote)
inline constexpr std::size_t GroupServersOffset = 1284; // number of servers, int32

// Real-time data server record.
inline constexpr std::size_t ServerRecordSize = 2312;
inline constexpr std::size_t ServerNameOffset = 0;       // 256 bytes
inline constexpr std::size_t ServerNameSize = 256;
inline constexpr std::size_t ServerIdentityOffset = 256; // "address:port", 1024 bytes
inline constexpr std::size_t ServerIdentitySize = 1024;
inline constexpr std::size_t ServerAddressOffset = 1280; // 1024 bytes
inline constexpr std::size_t ServerAddressSize = 1024;
inline constexpr std::size_t ServerPortOffset = 2304;    // int32
inline constexpr std::size_t ServerPushPortOffset = 2308;// int32

// Server status record.
inline constexpr std::size_t StatusRecordSize = 1040;
inline constexpr std::size_t StatusIdentityOffset = 0;   // 1024 bytes
inline constexpr std::size_t StatusIdentitySize = 1024;
inline constexpr std::size_t StatusUsableOffset = 1024;  // int32, 1 while the server is usable
inline constexpr std::size_t StatusScoreOffset = 1036;   // speed score, int32

// Proxy record: kind (0 none, 1 SOCKS5, 2 SOCKS4, 3 HTTP), port, then address and user.
inline constexpr std::size_t ProxyRecordSize = 520;
inline constexpr std::size_t ProxyKindOffset = 0;
inline constexpr std::size_t ProxyPortOffset = 4;
inline constexpr std::size_t ProxyAddressOffset = 8;     // 256 bytes
inline constexpr std::size_t ProxyAddressSize = 256;
inline constexpr std::size_t ProxyUserOffset = 264;      // 256 bytes
inline constexpr std::size_t ProxyUserSize = 256;

static_assert(GroupNameOffset + GroupNameSize <= GroupServersOffset && GroupServersOffset + 4 <= GroupRecordSize);
static_assert(ServerIdentityOffset + ServerIdentitySize <= ServerAddressOffset &&
              ServerAddressOffset + ServerAddressSize <= ServerPortOffset && ServerPushPortOffset + 4 == ServerRecordSize);
static_assert(StatusIdentitySize <= StatusUsableOffset && StatusScoreOffset + 4 == StatusRecordSize);
static_assert(ProxyUserOffset + ProxyUserSize <= ProxyRecordSize);

}  // namespace svcroster

#define SRI_API extern "C" __attribute__((visibility("default")))

SRI_API int SRI_GetInterfaceVersion();
// Reads the server lists and the scores of the configuration folder; the folder given is the
// user's data folder, kept for the speed report.
SRI_API int SRI_Initialize(const char* userDataFolder);
SRI_API void SRI_Finalize();
SRI_API void SRI_ReloadAllData();
SRI_API int SRI_GetSvrGroupsCount(int svcType);
SRI_API void* SRI_CreateSvrGroupArray(int count);
// The number of records filled, at most `count`.
SRI_API int SRI_GetSvrGroups(int svcType, void* groups, int count);
SRI_API void SRI_FreeSvrGroupArray(void* groups);
SRI_API void* SRI_CreateSvrGroup();
SRI_API void SRI_FreeSvrGroup(void* group);
// The servers of the group a record names; 0 for an unknown group.
SRI_API int SRI_GetRTDataSvrCount(const void* group);
SRI_API void* SRI_CreateRTDataSvrObjArray(int count);
SRI_API int SRI_GetRTDataSvrs(const void* group, void* servers, int count);
SRI_API void SRI_FreeRTDataSvrObjArray(void* servers);
SRI_API void* SRI_CreateRTDataSvrObj();
SRI_API void SRI_FreeRTDataSvrObj(void* server);
// Takes up the scores file again.
SRI_API void SRI_ReloadDynData();
SRI_API void* SRI_CreateSvrStatusObj();
SRI_API int SRI_GetSvrStatus(const char* identity, void* status);
SRI_API void SRI_FreeSvrStatusObj(void* status);
// Forgets the measured scores (not the file).
SRI_API void SRI_ClearSpeedReport(int flags);
// The speed test runs within SRI_SvrSpeedTest, so there is never one to break.
SRI_API void SRI_BreakSpeedTest();
SRI_API void* SRI_CreateProxyInfo();
SRI_API void SRI_FreeProxyInfo(void* proxy);
SRI_API int SRI_GetSvrGroupByServerID(const char* identity, void* group);
SRI_API int SRI_UpdateSvrDynData(const char* identity, int score);
// Writes the scores file: the number of servers written, -1 when it cannot be written.
SRI_API int SRI_SaveDynData();
// The best quote server.
SRI_API int SRI_ReqRTDataSvr(void* server);
// The best quote server other than the one named.
SRI_API int SRI_ChangeRTDataSvr(const char* identity, void* server);
// Records the quote server in use.
SRI_API int SRI_CheckIntoRTDataSvr(const char* identity);
SRI_API int SRI_QueryCurrentRTDataSvr(void* server);
// The server's score drops to 0.
SRI_API int SRI_ReportSvrNotUsable(const char* identity);
// Connects to every server once, scores it and writes the scores file: the number of servers
// written, -1 when the file cannot be written.
SRI_API int SRI_SvrSpeedTest();
// The first network interface's hardware address as "XX-XX-XX-XX-XX-XX"; -1 when there is
// none or the buffer is too short.
SRI_API int SRI_GetMacAddress(char* buffer, int size);
SRI_API int SRI_GetProxyInfo(void* proxy);
SRI_API int SRI_UpdateProxyInfo(const void* proxy);
// 1 when a server of the green-way kind exists; the lists know no such kind, so 0.
SRI_API int SRI_CheckIfGreenWayServerExist();
