// CZRGraphApp: the chart library's application object. It keeps what the whole library shares:
// the combined windows' relative-window settings ("/UICfg/RelativeWinCfg.json" of the
// configuration folder, read once at start) and the keys of the order cancellations that chart
// order lines sent and whose answers are still due.
//
// Threads: the application object is made and started on the loading thread. The pending set
// is filled on the user-interface thread and tested and pruned on the normal centre's workers,
// under its own lock.
//
// The answer to a cancel can come back before the line that sent it learnt the request number
// from the request's return: the worker handles it while the user-interface thread is still on
// its way out. While a cancel is being sent, answers to keys not filed are kept, and filing the
// key then hands back the answer that came first.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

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

    // Files the key as awaiting its answer. When the answer was kept while the cancel was sent,
    // files nothing and returns the answer's text instead.
    std::optional<std::wstring> AddPendingCancel(const std::wstring& key);
    bool IsPendingCancel(const std::wstring& key);
    void RemovePendingCancel(const std::wstring& key);
    // Removes the key and answers whether it was there, in one step, so that two answers
    // handled at once do not both find it. While a cancel is being sent, the answer to a key
    // not filed is kept with its text.
    bool TakePendingCancel(const std::wstring& key, const std::wstring& answer = {});

    // Around a cancel's request, from before it goes until its key is filed (or known to be
    // none); the answers kept go when the last cancel being sent ends.
    void BeginCancelRequest();
    void EndCancelRequest();

    // The most answers kept at once: other windows' cancels are answered through here too.
    static constexpr std::size_t EarlyAnswerLimit = 64;

private:
    Json::Value m_relativeWinCfg;
    std::mutex m_pendingLock;
    std::set<std::wstring> m_pendingCancels;
    int m_cancelsSending { 0 };
    // Key and text of the answers that came while a cancel was being sent, oldest first.
    std::deque<std::pair<std::wstring, std::wstring>> m_earlyAnswers;
};

// The application object's pending set; without an application object nothing is pending.
std::optional<std::wstring> AddPendingCancel(const std::wstring& key);
bool IsPendingCancel(const std::wstring& key);
void RemovePendingCancel(const std::wstring& key);
bool TakePendingCancel(const std::wstring& key, const std::wstring& answer = {});
void BeginCancelRequest();
void EndCancelRequest();

}  // namespace zrgraph
