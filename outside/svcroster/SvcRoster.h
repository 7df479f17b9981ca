// The stand-in server-manager library's state: the plain server lists and the scores file of
// the configuration folder (the files LinkProbe reads and writes), the quote server in use and
// the proxy record. Groups are the quote clusters of the lists.
//
// Threads: the exported functions take the roster's lock for each call.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "servermgr/ServerRegistry.h"

namespace svcroster {

class Roster {
public:
    static Roster& Instance();

    std::mutex& Lock() { return m_lock; }

    void Initialize(const std::wstring& userDataFolder);
    void Finalize();
    void ReloadAll();
    void ReloadScores();
    void ClearScores();
    int SaveScores();
    int SpeedTest();

    std::vector<const Veko::Platform::SvrGroup*> Groups(int svcType) const;
    const Veko::Platform::SvrGroup* FindGroup(const std::wstring& key) const;
    Veko::Platform::CloudSvr* FindServer(const std::wstring& identity) const;
    // The best-scored quote server other than `other`; null when there is none.
    const Veko::Platform::RTDataSvr* BestServer(const std::wstring& other) const;
    // Whether the server has a score of a test, a report or the scores file: one without is
    // not known to be unreachable, and has no status.
    bool Measured(const std::wstring& identity) const { return m_measured.count(identity) != 0; }
    void SetMeasured(const std::wstring& identity) { m_measured.insert(identity); }

    std::wstring current;
    std::vector<std::uint8_t> proxy;

private:
    std::mutex m_lock;
    std::shared_ptr<const Veko::Platform::ServerLists> m_lists { std::make_shared<Veko::Platform::ServerLists>() };
    std::wstring m_userDataFolder;
    std::set<std::wstring> m_measured;
};

// Field helpers over raw records: texts are GBK, zero-terminated within their field; integers
// little-endian.
void PutText(void* record, std::size_t offset, std::size_t size, const std::wstring& text);
std::wstring GetText(const void* record, std::size_t offset, std::size_t size);
void PutInt(void* record, std::size_t offset, std::int32_t value);
std::int32_t GetInt(const void* record, std::size_t offset);

}  // namespace svcroster
