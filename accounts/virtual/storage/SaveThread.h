// SaveThread: the writer of one persistent local store. The store wakes it after every change
// (or, where a HeldSaveWakes stands on the changing thread, when that ends); it saves once per
// wake-up (wakes that come while it saves, or before it wakes, leave the auto reset save event
// signalled once) and has no timer.
//
// Threads: Wake may be called from any thread (the store's changing threads, under the owner's
// data lock); Stop from the store's owner, who may hold that lock; Run on the thread itself.
// The flags are atomics; the events are the platform layer's. The last save is left to the
// stopping caller (see LocalAccountStorage::SetPersistent), so Stop never waits for a thread that
// waits for the caller's lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/core/Thread.h"
#include "sdk/matrix/CEventT.h"

namespace Veko::Account {

class LocalAccountStorage;

class SaveThread : public Utility::Thread {
public:
    explicit SaveThread(LocalAccountStorage* store) : m_store(store) {}
    ~SaveThread() override = default;

    // Marks a save pending and signals the save event.
    void Wake();
    // Marks a save pending only: the caller wakes the thread later (see HeldSaveWakes).
    void MarkPending() { m_pending.store(true); }
    // Signals the stop event, clears the running flag and waits for the thread to end.
    void Stop();

    bool IsPending() const { return m_pending.load(); }
    void ClearPending() { m_pending.store(false); }
    std::uint32_t GetLastSaveTime() const { return m_lastSaveTime.load(); }
    HANDLE StopEvent() const { return m_stopEvent.GetHandle(); }

    // The save thread the caller runs on, or null on any other thread.
    static SaveThread* Current();

    void run() override;

private:
    Matrix::CEventT<1> m_stopEvent;
    Matrix::CEventT<0> m_saveEvent;
    std::atomic<std::uint32_t> m_lastSaveTime { 0 };
    std::atomic<bool> m_pending { false };
    LocalAccountStorage* const m_store;
    // Utility::Thread's own running state cannot be cleared from outside, so the loop keeps its own.
    std::atomic<bool> m_running { true };
};

}  // namespace Veko::Account
