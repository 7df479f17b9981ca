// TaskQueue: the first-in-first-out queue from which worker threads take their tasks.
// Any thread may call any operation; m_lock guards m_tasks.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <queue>
#include <utility>

namespace Veko::Utility {

template <class Task, class Queue = std::queue<Task>>
class TaskQueue {
public:
    // Takers wait at most this long, so worker loops re-check their pool's state often.
    static constexpr std::chrono::milliseconds PopWait { 50 };

    TaskQueue() = default;
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;
    virtual ~TaskQueue() = default;

    void Push(Task task)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_tasks.push(std::move(task));
        }
        m_taskAdded.notify_one();
    }

    // False when no task came within PopWait.
    bool Pop(Task& task)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_taskAdded.wait_for(lock, PopWait, [this] { return !m_tasks.empty(); }))
            return false;
        task = std::move(m_tasks.front());
        m_tasks.pop();
        return true;
    }

    std::size_t Size()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_tasks.size();
    }
    bool Empty() { return Size() == 0; }

protected:
    // Drops every queued task without running it.
    void Clear()
    {
        Queue dropped;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            std::swap(dropped, m_tasks);
        }
    }

private:
    std::mutex m_lock;
    std::condition_variable m_taskAdded;
    Queue m_tasks;
};

}  // namespace Veko::Utility
