#include "servermgr/CloudSvr.h"

#include "platform/format.h"

namespace Veko::Platform {

namespace {

constexpr std::size_t MaxIdentityLength = 1023;

}  // namespace

std::wstring MakeServerIdentity(const std::wstring& address, int port)
{
    if (address.empty() || port <= 0) return {};
    std::wstring identity = platform::FormatW(L"%s:%d", address.c_str(), port);
    if (identity.size() > MaxIdentityLength) identity.resize(MaxIdentityLength);
    return identity;
}

Json::Value CloudSvr::ToJson() const
{
    Json::Value value(Json::objectValue);
    value[L"Name"] = Name;
    value[L"Identity"] = m_identity;
    value[L"Score"] = Score.load();
    return value;
}

void CloudSvr::SetAddress(const std::wstring& address)
{
    m_address = address;
    if (m_port > 0) m_identity = MakeServerIdentity(m_address, m_port);
}

void CloudSvr::SetPort(int port)
{
    m_port = port;
    if (!m_address.empty()) m_identity = MakeServerIdentity(m_address, m_port);
}

Json::Value RTDataSvr::ToJson() const
{
    Json::Value value = CloudSvr::ToJson();
    value[L"Address"] = GetAddress();
    value[L"Port"] = GetPort();
    value[L"PushPort"] = PushPort;
    return value;
}

Json::Value SvrGroup::ToJson() const
{
    Json::Value value(Json::objectValue);
    value[L"Identity"] = Identity;
    value[L"Name"] = Name;
    value[L"ISP"] = ISP;
    value[L"SvcType"] = SvcType;
    value[L"Category"] = Category;
    Json::Value& list = value[L"Servers"] = Json::Value(Json::arrayValue);
    for (const auto& server : servers) list.append(server->ToJson());
    return value;
}

const CloudSvr* SvrGroup::FindServer(const std::wstring& identity) const
{
    for (const auto& server : servers)
        if (server->GetIdentity() == identity) return server.get();
    return nullptr;
}

}  // namespace Veko::Platform
