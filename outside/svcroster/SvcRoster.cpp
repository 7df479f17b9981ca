#include "SvcRoster.h"

#include <cstring>

#include "LinkProbe.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "servermgr/ServerListFiles.h"

namespace svcroster {

using Veko::Platform::CloudSvr;
using Veko::Platform::RTDataSvr;
using Veko::Platform::SvrGroup;

namespace {

std::wstring CfgFile(const wchar_t* name) { return platform::GetCfgFolder() + L"/" + name; }

}  // namespace

Roster& Roster::Instance()
{
    static Roster roster;
    return roster;
}

void Roster::Initialize(const std::wstring& userDataFolder)
{
    m_userDataFolder = userDataFolder;
    ReloadAll();
}

void Roster::Finalize()
{
    m_lists = std::make_shared<Veko::Platform::ServerLists>();
    current.clear();
    proxy.clear();
}

void Roster::ReloadAll()
{
    Veko::Platform::SvrGroupMap groups;
    Veko::Platform::MergeGroups(groups, Veko::Platform::ReadServerListFile(CfgFile(L"PublicCRTDS.xml")), {});
    Veko::Platform::MergeGroups(groups, Veko::Platform::ReadServerListFile(CfgFile(L"PrivateCRTDS.xml")), {});
    m_lists = std::make_shared<Veko::Platform::ServerLists>(std::move(groups));
    m_measured.clear();
    ReloadScores();
}

void Roster::ReloadScores()
{
    const auto scores = Veko::Platform::ReadScoresFile(CfgFile(L"SvrDynInfo.xml"));
    m_lists->ApplyScores(scores);
    for (const auto& record : scores) m_measured.insert(record->GetIdentity());
}

void Roster::ClearScores()
{
    for (const auto& [identity, server] : m_lists->Index()) server->Score = 0;
    m_measured.clear();
}

int Roster::SaveScores()
{
    return Veko::Platform::WriteScoresFile(CfgFile(L"SvrDynInfo.xml"), m_lists->ServersInGroupOrder());
}

int Roster::SpeedTest()
{
    const int written = linkprobe::ProbeServerLists(platform::GetCfgFolder());
    ReloadScores();
    return written;
}

std::vector<const SvrGroup*> Roster::Groups(int svcType) const
{
    std::vector<const SvrGroup*> groups;
    for (const SvrGroup* group : m_lists->GetGroupsOfKind(svcType))
        if (!group->servers.empty()) groups.push_back(group);
    return groups;
}

const SvrGroup* Roster::FindGroup(const std::wstring& key) const
{
    const auto& groups = m_lists->Groups();
    const auto found = groups.find(key);
    return found == groups.end() ? nullptr : found->second.get();
}

CloudSvr* Roster::FindServer(const std::wstring& identity) const { return m_lists->Find(identity); }

const RTDataSvr* Roster::BestServer(const std::wstring& other) const
{
    const RTDataSvr* best = nullptr;
    for (const auto& [identity, server] : m_lists->Index()) {
        const auto* quote = dynamic_cast<const RTDataSvr*>(server);
        if (!quote || identity == other) continue;
        if (!best || quote->Score.load() > best->Score.load()) best = quote;
    }
    return best;
}

void PutText(void* record, std::size_t offset, std::size_t size, const std::wstring& text)
{
    std::string bytes = platform::WideToGbk(text);
    if (bytes.size() >= size) bytes.resize(size - 1);
    auto* field = static_cast<char*>(record) + offset;
    std::memset(field, 0, size);
    std::memcpy(field, bytes.data(), bytes.size());
}

std::wstring GetText(const void* record, std::size_t offset, std::size_t size)
{
    const auto* field = static_cast<const char*>(record) + offset;
    return platform::GbkToWide(std::string(field, ::strnlen(field, size)));
}

void PutInt(void* record, std::size_t offset, std::int32_t value)
{
    auto* field = static_cast<unsigned char*>(record) + offset;
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) field[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t GetInt(const void* record, std::size_t offset)
{
    const auto* field = static_cast<const unsigned char*>(record) + offset;
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = bits << 8 | field[i];
    return static_cast<std::int32_t>(bits);
}

}  // namespace svcroster
