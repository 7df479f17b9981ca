// The files a quote session fetches from its server: the queue of wanted files and the map of
// the tasks that finished, by key.
//
// Threads: the download function runs on its caller's thread and holds the finished lock for
// the whole run, so the runs of one session never overlap; the file answers push tasks from
// the connection's thread. The queue lock and the finished lock are never taken together.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/RecMutex.h"

namespace Veko::QuoteCom {

class FileRequestLink;
class RequestEvent;
struct AnswerHolder;

struct FileDownloadTask {
    std::wstring key;         // UUID text; empty for the files a listing queued
    std::int32_t number { -1 };  // broker id, -1 for a public file
    std::int32_t received { 0 };
    std::wstring fileName;
    std::wstring folder;
    std::vector<std::uint8_t> data;
    std::int32_t charset { 5 };
    bool list { false };
    bool done { false };
    bool failed { false };
    std::int32_t errorCode { 0 };
};

class FileDownloadQueue {
public:
    using TaskHandle = std::shared_ptr<FileDownloadTask>;

    void Push(TaskHandle task);
    TaskHandle Pop();
    // Ignores a task without key.
    void PutFinished(const TaskHandle& task);
    TaskHandle FindFinished(const std::wstring& key);
    void ClearFinished();
    // Held by the download function for its whole run.
    Veko::Utility::RecMutex& FinishedLock() { return m_finishedLock; }

    // Fetches the queued files one by one over `link` (decoder/file_downloads.cpp); returns
    // when the queue is empty or a request cannot be sent.
    void RunDownloads(FileRequestLink& link);
    // Registers the request with its event and its task (in `holder`) and sends it; false when
    // the session is not active.
    static bool SendFileRequest(const std::shared_ptr<RequestEvent>& event, std::uint16_t requestId,
                                const std::string& body, AnswerHolder& holder, FileRequestLink& link);

private:
    std::mutex m_queueLock;
    std::deque<TaskHandle> m_queue;
    Veko::Utility::RecMutex m_finishedLock;
    std::map<std::wstring, TaskHandle> m_finished;
};

}  // namespace Veko::QuoteCom
