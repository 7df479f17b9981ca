#include "quotecom/qsession/file_download_queue.h"

#include "sdk/core/Lock.h"

namespace Veko::QuoteCom {

using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

void FileDownloadQueue::Push(TaskHandle task)
{
    if (!task) return;
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_queue.push_back(std::move(task));
}

FileDownloadQueue::TaskHandle FileDownloadQueue::Pop()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    if (m_queue.empty()) return nullptr;
    TaskHandle task = std::move(m_queue.front());
    m_queue.pop_front();
    return task;
}

void FileDownloadQueue::PutFinished(const TaskHandle& task)
{
    if (!task || task->key.empty()) return;
    LockT<RecMutex> guard(m_finishedLock);
    m_finished[task->key] = task;
}

FileDownloadQueue::TaskHandle FileDownloadQueue::FindFinished(const std::wstring& key)
{
    LockT<RecMutex> guard(m_finishedLock);
    const auto found = m_finished.find(key);
    return found == m_finished.end() ? nullptr : found->second;
}

void FileDownloadQueue::ClearFinished()
{
    LockT<RecMutex> guard(m_finishedLock);
    m_finished.clear();
}

}  // namespace Veko::QuoteCom
