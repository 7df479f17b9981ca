// What the server choice dialog knows of the server-manager library: its server groups and
// their real-time data servers in load order, each server's last status, which groups and
// servers a search leaves visible, and the texts a speed score shows. The dialog copies the
// library's records into it once; searches and clicks only walk these tables. UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Veko::Login {

// The number of groups, or of servers in a group, the dialog takes at most from the library.
inline constexpr int MaxRosterRecords = 4096;

struct RosterGroup {
    std::wstring key;
    std::wstring name;
};

struct RosterServer {
    std::wstring name;
    std::wstring identity;
};

// Level1Content .. Level4Content of [SpeedTest] in "SvcRoster.ini".
struct SpeedTexts {
    std::wstring level1 { L"快" };
    std::wstring level2 { L"一般" };
    std::wstring level3 { L"慢" };
    std::wstring level4 { L"很慢" };
};

// The texts of "SvcRoster.ini" beside the configuration folder, each at most 15 bytes in the
// system code page; missing keys keep the built-in texts.
SpeedTexts ReadSpeedTexts();
std::wstring SpeedText(std::int32_t score, const SpeedTexts& texts);

// A zero-terminated text of a record field in the system code page, read at most `limit`
// bytes: a field without its terminator ends at the limit.
std::wstring RecordText(const void* record, std::size_t offset, std::size_t limit);
std::int32_t RecordInt(const void* record, std::size_t offset);
// A count from the library: negative as 0, at most MaxRosterRecords.
int CappedCount(int count);

class ServerCatalogue {
public:
    void AddGroup(RosterGroup group, std::vector<RosterServer> servers);
    void SetStatus(const std::wstring& identity, std::int32_t score) { m_scores[identity] = score; }
    void ClearStatuses() { m_scores.clear(); }
    std::optional<std::int32_t> Score(const std::wstring& identity) const;

    // Every group visible with all its servers.
    void ShowAll();
    // Groups whose name holds the text show all their servers; else only their servers whose
    // name holds it, and the group when one does (case-sensitive).
    void Search(const std::wstring& text);

    const std::vector<RosterGroup>& Groups() const { return m_groups; }
    // Indexes into Groups(), in load order.
    const std::vector<std::size_t>& VisibleGroups() const { return m_visibleGroups; }
    // The visible servers of a group key; empty for a key not visible.
    std::vector<RosterServer> VisibleServers(const std::wstring& key) const;
    std::vector<RosterServer> AllServers() const;
    // The key of the group holding the server, empty when unknown.
    std::wstring GroupOf(const std::wstring& identity) const;

private:
    std::vector<RosterGroup> m_groups;
    std::map<std::wstring, std::vector<RosterServer>> m_servers;
    std::map<std::wstring, std::wstring> m_groupOfServer;
    std::vector<std::size_t> m_visibleGroups;
    std::map<std::wstring, std::vector<RosterServer>> m_visibleServers;
    std::map<std::wstring, std::int32_t> m_scores;
};

}  // namespace Veko::Login
