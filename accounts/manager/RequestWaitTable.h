// RequestWaitTable: lets a thread that sent a trade-API request wait until its answer arrives
// on another thread. One manual-reset event per outstanding request, keyed by the request
// number (the answer's "5").
//
// Each event is counted: Get hands out a reference that keeps it open, and removing or
// replacing an entry only drops the table's own reference, so a waiter never waits on a closed
// event. The event closes with its last reference.
//
// Threads: any thread; m_lock (recursive) guards the map for each whole operation. A waiter
// never holds it while it waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Account {

// A manual-reset event of the platform layer, created not signalled.
class WaitEvent : public virtual Utility::Shared {
public:
    WaitEvent();
    ~WaitEvent() override;
    WaitEvent(const WaitEvent&) = delete;
    WaitEvent& operator=(const WaitEvent&) = delete;

    void Signal();
    // Ends the wait without an answer: the waiter sees no answer came.
    void Release();
    bool Released() const { return m_released; }
    // True when signalled within `milliseconds` after `sinceMs`, or after the call; the wait
    // follows the platform's clock (platform::NowMs).
    bool Wait(DWORD milliseconds, std::uint64_t sinceMs);
    bool Wait(DWORD milliseconds);

private:
    HANDLE m_event;
    std::atomic<bool> m_released { false };
};

class RequestWaitTable {
public:
    // How long a sender waits for its answer.
    static constexpr DWORD AnswerWaitMs = 5000;

    // Files a new event under the key, replacing the one there.
    void Create(const Json::Value& key);
    void Remove(const Json::Value& key);
    bool Has(const Json::Value& key);
    // The requests that wait.
    std::size_t Size();
    // The key's event, or an empty handle.
    Utility::Handle<WaitEvent> Get(const Json::Value& key);

    // The synchronous request: under the lock, sends and files an event under the answer's
    // request number ("5" of what `send` returns), so no answer can come before it; then waits
    // for that event outside the lock and removes it, signalled or not. `answered` tells which.
    // The time counts from the filing: whoever sees the entry sees the wait's start.
    Json::Value SendAndWait(const std::function<Json::Value()>& send, bool& answered,
                            DWORD milliseconds = AnswerWaitMs);
    // The answer's side: signals the request number's event; false when none waits.
    bool Signal(const Json::Value& key);
    // Ends every wait as unanswered: a logout does not sit out the answers of a dead link.
    void ReleaseAll();

private:
    Utility::RecMutex m_lock;
    std::map<Json::Value, Utility::Handle<WaitEvent>> m_events;
};

}  // namespace Veko::Account
