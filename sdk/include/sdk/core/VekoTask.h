// CVekoTask<T>: one worker thread that takes items from its own queue, one at a time and in
// the order they came, and hands each to ProcessTask. CMessageQueue<T> is that queue.
//
// Threads: the owner (the user-interface thread) calls Start, Enqueue and Stop; the worker
// runs ProcessTask. The queue's mutex guards its items; the stop flag is atomic. Stop must
// not be called from the worker.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "sdk/json/value.h"

namespace Veko::Utility {

template <class T>
class CMessageQueue {
public:
    void Push(const T& item)
    {
        std::lock_guard lock(m_lock);
        m_items.push_back(item);
        m_ready.notify_one();
    }
    // The front item, waiting while there is none.
    T Pop()
    {
        std::unique_lock lock(m_lock);
        m_ready.wait(lock, [this] { return !m_items.empty(); });
        T item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }
    std::size_t Size() const
    {
        std::lock_guard lock(m_lock);
        return m_items.size();
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<T> m_items;
};

template <class T>
class CVekoTask {
public:
    CVekoTask() = default;
    CVekoTask(const CVekoTask&) = delete;
    CVekoTask& operator=(const CVekoTask&) = delete;
    // Stops the worker (the base Stop) before the queue and its items go. A derived task
    // whose ProcessTask uses its own members stops the worker in its own destructor.
    virtual ~CVekoTask() { CVekoTask::Stop(); }

    // Ends the worker: sets the stop flag, wakes the worker with T(0) and waits for it to
    // return (its last call is OnStopAsked). Nothing when no worker runs.
    virtual void Stop()
    {
        if (m_stop.load() || !m_worker.joinable()) return;
        m_stop.store(true);
        m_queue.Push(T(0));
        // The worker reads this task, so it is waited for whatever it takes: a worker left
        // running on a destroyed task would crash the program. A task whose ProcessTask can
        // block keeps the wait short (CURLTask aborts its transfers first).
        m_worker.join();
    }
    virtual void ProcessTask(T item) { (void)item; }
    // The worker's last call once it has taken the stop (after the item in hand): what the
    // worker keeps for later items can go here, on the thread that uses it. Nothing by default.
    virtual void OnStopAsked() {}

    // Clears the stop flag and starts the worker; false when one runs already or no thread
    // could be made.
    bool Start()
    {
        if (m_worker.joinable()) return false;
        m_stop.store(false);
        try {
            m_worker = std::thread(&CVekoTask::WorkerRoutine, this);
        } catch (const std::system_error&) {
            m_stop.store(true);
            return false;
        }
        return true;
    }
    void Enqueue(const T& item) { m_queue.Push(item); }

    bool IsStopped() const { return m_stop.load(); }
    std::size_t QueuedCount() const { return m_queue.Size(); }

protected:
    static int WorkerRoutine(CVekoTask* task)
    {
        if (!task) return 0;
        for (;;) {
            T item = task->m_queue.Pop();
            if (task->m_stop.load()) {
                task->OnStopAsked();
                break;
            }
            task->ProcessTask(std::move(item));
        }
        return 0;
    }

private:
    CMessageQueue<T> m_queue;
    std::thread m_worker;
    std::atomic<bool> m_stop { true };
};

extern template class CMessageQueue<Json::Value>;
extern template class CVekoTask<Json::Value>;

}  // namespace Veko::Utility
