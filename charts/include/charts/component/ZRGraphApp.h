// CZRGraphApp: the chart library's application object. It keeps what the whole library shares:
// the combined windows' relative-window settings ("/UICfg/RelativeWinCfg.json" of the
// configuration folder, read once at start) and the keys of the order cancellations that chart
// order lines sent and whose answers are still due.
//
// Threads: the application object is made and started on the loading thread. The pending set
// is filled on the user-interface thread and tested and pruned on the normal centre's workers,
// under its own lock.
#pragma once

#include <mutex>
#include <set>
#include <string>

#include "platform/afx/afxwin.h"
#include "sdk/json/value.h"

namespace zrgraph {

class CZRGraphApp : public CWinApp {
public:
    CZRGraphApp();
    ~CZRGraphApp() override;

    // The application object of the library that compiles the call (the program's in a test
    // program), or null when there is none.
    static CZRGraphApp* Instance();

    BOOL InitInstance() override;

    // Null until InitInstance read it (and when the file is missing).
    const Json::Value& RelativeWinCfg() const { return m_relativeWinCfg; }

    void AddPendingCancel(const std::wstring& key);
    bool IsPendingCancel(const std::wstring& key);
    void RemovePendingCancel(const std::wstring& key);
    // Removes the key and answers whether it was there, in one step, so that two answers
    // handled at once do not both find it.
    bool TakePendingCancel(const std::wstring& key);

private:
    Json::Value m_relativeWinCfg;
    std::mutex m_pendingLock;
    std::set<std::wstring> m_pendingCancels;
};

// The application object's pending set; without an application object nothing is pending.
void AddPendingCancel(const std::wstring& key);
bool IsPendingCancel(const std::wstring& key);
void RemovePendingCancel(const std::wstring& key);
bool TakePendingCancel(const std::wstring& key);

}  // namespace zrgraph
