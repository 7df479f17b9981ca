#include "speedtest/ServerCatalogue.h"

#include <cstring>
#include <vector>

#include "platform/codec.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace Veko::Login {

namespace {

constexpr std::size_t SpeedTextBytes = 15;

// At most 15 bytes of GBK, never half a character.
std::wstring ShortText(const std::wstring& text)
{
    std::wstring kept;
    for (const wchar_t c : text) {
        if (platform::WideToGbk(kept + c).size() > SpeedTextBytes) break;
        kept += c;
    }
    return kept;
}

std::wstring ReadLevel(const std::wstring& file, const wchar_t* key, const std::wstring& builtIn)
{
    std::vector<wchar_t> buffer(256, L'\0');
    GetPrivateProfileStringW(L"SpeedTest", key, builtIn.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                             file.c_str());
    return ShortText(buffer.data());
}

}  // namespace

SpeedTexts ReadSpeedTexts()
{
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"../cfg/SvcRoster.ini");
    SpeedTexts texts;
    texts.level1 = ReadLevel(file, L"Level1Content", texts.level1);
    texts.level2 = ReadLevel(file, L"Level2Content", texts.level2);
    texts.level3 = ReadLevel(file, L"Level3Content", texts.level3);
    texts.level4 = ReadLevel(file, L"Level4Content", texts.level4);
    return texts;
}

std::wstring SpeedText(std::int32_t score, const SpeedTexts& texts)
{
    if (score < 0) return L"——";
    if (score >= 90) return texts.level1;
    if (score >= 70) return texts.level2;
    if (score >= 50) return texts.level3;
    if (score >= 10) return texts.level4;
    return L"无法连接";
}

std::wstring RecordText(const void* record, std::size_t offset, std::size_t limit)
{
    const auto* field = static_cast<const char*>(record) + offset;
    return platform::GbkToWide(std::string(field, ::strnlen(field, limit)));
}

std::int32_t RecordInt(const void* record, std::size_t offset)
{
    const auto* field = static_cast<const unsigned char*>(record) + offset;
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = bits << 8 | field[i];
    return static_cast<std::int32_t>(bits);
}

int CappedCount(int count) { return count < 0 ? 0 : count > MaxRosterRecords ? MaxRosterRecords : count; }

void ServerCatalogue::AddGroup(RosterGroup group, std::vector<RosterServer> servers)
{
    for (const RosterServer& server : servers) m_groupOfServer[server.identity] = group.key;
    std::vector<RosterServer>& kept = m_servers[group.key];
    kept.insert(kept.end(), servers.begin(), servers.end());
    m_groups.push_back(std::move(group));
}

std::optional<std::int32_t> ServerCatalogue::Score(const std::wstring& identity) const
{
    const auto found = m_scores.find(identity);
    if (found == m_scores.end()) return std::nullopt;
    return found->second;
}

void ServerCatalogue::ShowAll()
{
    m_visibleGroups.clear();
    m_visibleServers.clear();
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        m_visibleGroups.push_back(i);
        m_visibleServers[m_groups[i].key] = m_servers[m_groups[i].key];
    }
}

void ServerCatalogue::Search(const std::wstring& text)
{
    m_visibleGroups.clear();
    m_visibleServers.clear();
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const RosterGroup& group = m_groups[i];
        const std::vector<RosterServer>& servers = m_servers[group.key];
        std::vector<RosterServer> shown;
        if (group.name.find(text) != std::wstring::npos) {
            shown = servers;
        } else {
            for (const RosterServer& server : servers)
                if (server.name.find(text) != std::wstring::npos) shown.push_back(server);
            if (shown.empty()) continue;
        }
        m_visibleGroups.push_back(i);
        m_visibleServers[group.key] = std::move(shown);
    }
}

std::vector<RosterServer> ServerCatalogue::VisibleServers(const std::wstring& key) const
{
    const auto found = m_visibleServers.find(key);
    return found == m_visibleServers.end() ? std::vector<RosterServer>() : found->second;
}

std::vector<RosterServer> ServerCatalogue::AllServers() const
{
    std::vector<RosterServer> all;
    for (const RosterGroup& group : m_groups) {
        const auto found = m_servers.find(group.key);
        if (found != m_servers.end()) all.insert(all.end(), found->second.begin(), found->second.end());
    }
    return all;
}

std::wstring ServerCatalogue::GroupOf(const std::wstring& identity) const
{
    const auto found = m_groupOfServer.find(identity);
    return found == m_groupOfServer.end() ? std::wstring() : found->second;
}

}  // namespace Veko::Login
