// RefreshThread: one full refresh of a broker account away from the caller's thread. It runs
// the account's RefreshAll once, posts 58007119 {"AccountID"} and lets go of the account; it is
// never restarted. Its owner may ask it to stop, which ends the refresh before its next query.
//
// Threads: run() on its own thread; SetAccount, GetAccount and RequestStop from any thread.
// m_lock guards m_account; run() does not hold it while the account refreshes.
#pragma once

#include <atomic>

#include "manager/FiledEntityAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Thread.h"

namespace Veko::Account {

class RefreshThread : public Utility::Thread {
public:
    // An empty handle clears the account.
    void SetAccount(Utility::Handle<FiledEntityAccountI> account);
    Utility::Handle<FiledEntityAccountI> GetAccount();
    void RequestStop() { m_stopRequested = true; }
    // What RefreshAll reads before each query.
    bool StopRequested() const { return m_stopRequested; }

    // Without an account it ends at once and posts nothing.
    void run() override;

private:
    Utility::RecMutex m_lock;
    Utility::Handle<FiledEntityAccountI> m_account;
    std::atomic<bool> m_stopRequested { false };
};

}  // namespace Veko::Account
