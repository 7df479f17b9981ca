// The records of the server lists: a cluster of servers (SvrGroup) and its servers (CloudSvr,
// and RTDataSvr for quote servers, which also have a push port).
//
// A group owns its servers; a server points back at its group (none for a record of the
// scores file). Once the lists are read only a server's Score changes, atomically, so any
// thread may read a record while others report scores.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Platform {

inline constexpr int CategoryPublic = 1;
inline constexpr int CategoryPrivate = 2;
inline constexpr int CategoryCustom = 3;

// Address, ":" and the port; empty until the address is set and the port is above 0. At most
// 1023 characters.
std::wstring MakeServerIdentity(const std::wstring& address, int port);

struct SvrGroup;

class CloudSvr {
public:
    explicit CloudSvr(SvrGroup* group = nullptr) : m_group(group) {}
    CloudSvr(const CloudSvr&) = delete;
    CloudSvr& operator=(const CloudSvr&) = delete;
    virtual ~CloudSvr() = default;

    // {"Name", "Identity", "Score"}.
    virtual Json::Value ToJson() const;

    // Both recompute the identity from whichever of address and port is set last.
    void SetAddress(const std::wstring& address);
    void SetPort(int port);

    const std::wstring& GetAddress() const { return m_address; }
    int GetPort() const { return m_port; }
    const std::wstring& GetIdentity() const { return m_identity; }
    SvrGroup* GetGroup() const { return m_group; }

    std::wstring Name;
    std::atomic<int> Score { 0 };

private:
    std::wstring m_address;
    int m_port { 0 };
    SvrGroup* m_group { nullptr };
    std::wstring m_identity;
};

class RTDataSvr : public CloudSvr {
public:
    using CloudSvr::CloudSvr;

    // The server's JSON with "Address", "Port" and "PushPort".
    Json::Value ToJson() const override;

    int PushPort { 0 };
};

struct SvrGroup {
    // {"Identity", "Name", "ISP", "SvcType", "Category", "Servers"}.
    Json::Value ToJson() const;
    const CloudSvr* FindServer(const std::wstring& identity) const;

    std::wstring Identity;
    std::wstring Name;
    std::wstring ISP;
    int Category { 0 };
    int SvcType { 0 };
    std::vector<std::unique_ptr<CloudSvr>> servers;
};

// Groups by identity.
using SvrGroupMap = std::map<std::wstring, std::unique_ptr<SvrGroup>>;

}  // namespace Veko::Platform
