// "Veko.Platform.Service.ServerManageSvc": the servers the terminal may connect to (quote,
// news, F10 and update servers in clusters), their scores, the choice of a quote server, the
// speed-test schedule, the proxy settings and the count of server changes still allowed.
//
// Results: 0 for success, -1 when the server is not found, -2 for a wrong kind or argument.
// "out" arguments are replaced by the server's or group's JSON form. Servers are named by
// their identity, the address, ":" and the port ("127.0.0.1:7709").
//
// The slot order is shared by every library: never reorder. Callers in other components know
// some operations under other names; they are the same slots:
//   GetServerInfo          -> GetRTDataServer
//   GetServerAddressList   -> GetNextRTDataServer
//   UpdateServerScore      -> ReportServerFailure
//   GetPendingCount        -> GetBackupServerCount
//   DecreasePendingCount   -> DecreaseBackupServerCount
//
// Any thread may call any operation.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// Service kinds of the server lists.
inline constexpr std::int32_t SvcTypeRTData = 1;
inline constexpr std::int32_t SvcTypeNews = 2;
inline constexpr std::int32_t SvcTypeF10 = 3;
inline constexpr std::int32_t SvcTypeUpdate = 4;

class ServerManageSvcI : public virtual ServiceInterfaceI {
public:
    // Reads both server lists and the scores again; the number of groups.
    virtual std::int32_t LoadServerLists() = 0;
    // Every group of the kind that holds servers, once each, as
    // {"Identity", "Name", "ISP", "SvcType", "Category", "Servers"}.
    virtual Json::Value GetServerList(std::int32_t svcType) = 0;
    // The first group holding the server; -1 when none does.
    virtual std::int32_t GetServerGroup(const std::wstring& identity, Json::Value& out) = 0;
    // Takes up the scores of the scores file; 0.
    virtual std::int32_t LoadServerScores() = 0;
    // Sets the score and saves every score: the save's result; -1 for an unknown server.
    virtual std::int32_t SetServerScore(const std::wstring& identity, std::int32_t score) = 0;
    // The number of servers written, or -1 when the scores file cannot be written.
    virtual std::int32_t SaveServerScores() = 0;
    // The named quote server, or the best one when the identity is empty or unknown.
    virtual std::int32_t GetRTDataServer(const std::wstring& identity, Json::Value& out) = 0;
    // The best quote server other than the named one; -1 when there is none.
    virtual std::int32_t GetNextRTDataServer(const std::wstring& identity, Json::Value& out) = 0;
    // Appends every server to the array; -1 when there is none.
    virtual std::int32_t GetServers(Json::Value& out) = 0;
    // Every score to 0, then saved: the save's result.
    virtual std::int32_t ResetServerScores() = 0;
    // The server of any kind; -1 when the identity is empty or unknown.
    virtual std::int32_t GetCloudServer(const std::wstring& identity, Json::Value& out) = 0;
    // Starts the speed-test program when its schedule says so; true when it was started.
    virtual bool RunSpeedTest() = 0;
    // The quote server connected last; -1 when none is recorded or it is not known.
    virtual std::int32_t GetCurrentRTDataServer(Json::Value& out) = 0;
    // Kinds 1 to 3 drop the server's score to 0 and save; 0 for an empty identity, -1 for an
    // unknown server, -2 for another kind.
    virtual std::int32_t ReportServerFailure(const std::wstring& identity, std::int32_t kind) = 0;
    // Records the quote server connected; -2 for an empty identity, -1 when it names no quote server.
    virtual std::int32_t SelectServer(const std::wstring& identity) = 0;
    // {"ProxyType"} and, for a proxy, "Address", "Port", "CertUser", and with "CertUser"
    // also "Username" and "Password".
    virtual Json::Value GetProxySettings() = 0;
    virtual void SetProxySettings(const Json::Value& settings) = 0;
    // A value of 0 or more sets the configured count of changes allowed; a negative value is
    // taken as it is.
    virtual void SetBackupServerCount(std::int32_t count) = 0;
    virtual std::int32_t GetBackupServerCount() = 0;
    // Subtracts a positive n; the count may go below 0.
    virtual void DecreaseBackupServerCount(std::int32_t n) = 0;
};

}  // namespace Veko::Interface
