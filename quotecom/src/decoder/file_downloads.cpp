#include "quotecom/decoder/file_downloads.h"

#include <sys/stat.h>

#include <optional>

#include "platform/codec.h"
#include "quotecom/decoder/file_answer.h"
#include "quotecom/qsession/quote_packet_types.h"
#include "quotecom/request_bodies.h"
#include "sdk/core/Lock.h"

namespace Veko::QuoteCom {

using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

namespace {

// The session state that alone allows data requests.
constexpr int kSessionActive = 5;

bool Exists(const std::wstring& path)
{
    struct stat info {};
    return ::stat(platform::WideToUtf8(path).c_str(), &info) == 0;
}

// The request for the task's next answer; none when the task cannot ask for anything.
std::optional<std::string> RequestBody(const FileDownloadTask& task)
{
    if (task.list) return BuildFileListBody(task.fileName, task.number);
    const std::optional<std::wstring> local = LocalFilePath(task.folder, task.fileName);
    if (!local) return std::nullopt;
    if (task.received > 0) return BuildFileChunkBody(task.fileName, task.number, task.received);
    if (!Exists(*local)) return BuildFileChunkBody(task.fileName, task.number, 0);
    return BuildFileResumeBody(task.fileName, task.number, *local, task.received);
}

}  // namespace

bool FileDownloadQueue::SendFileRequest(const std::shared_ptr<RequestEvent>& event, std::uint16_t requestId,
                                        const std::string& body, AnswerHolder& holder, FileRequestLink& link)
{
    if (!link.Active()) return false;
    return link.Register(requestId, body, event, &holder);
}

void FileDownloadQueue::RunDownloads(FileRequestLink& link)
{
    LockT<RecMutex> guard(m_finishedLock);
    while (const TaskHandle task = Pop()) {
        task->done = false;
        task->failed = false;
        task->list = task->fileName.find_first_of(L"*?") != std::wstring::npos;
        const std::optional<std::string> body = RequestBody(*task);
        if (!body) {
            // A name that could write outside the folder or forge request fields.
            task->failed = true;
            PutFinished(task);
            continue;
        }

        const auto event = std::make_shared<RequestEvent>();
        const std::uint16_t requestId = link.NextRequestId();
        AnswerHolder holder;
        holder.downloadTask = task.get();
        if (!SendFileRequest(event, requestId, *body, holder, link)) {
            // The tasks still queued wait for the next run.
            task->failed = true;
            PutFinished(task);
            return;
        }

        for (bool waiting = true; waiting;) {
            waiting = false;
            const RequestEvent::WaitResult result = event->Wait(link.AnswerWaitMs());
            event->Reset();
            if (result != RequestEvent::WaitResult::Signalled) {
                task->failed = true;
                PutFinished(task);
                link.Finish(requestId, false, task->errorCode);
            } else if (task->failed) {
                PutFinished(task);
                link.Finish(requestId, false, task->errorCode);
            } else if (task->done) {
                PutFinished(task);
                link.Finish(requestId, true, 0);
            } else if (task->list) {
                // The list's next answers may have come, and ended it, while this one was looked at.
                waiting = link.Waiting(requestId) || event->IsSet();
            } else {
                // A chunk arrived: the task asks for the next one when its turn comes again.
                Push(task);
                link.Finish(requestId, true, 0);
            }
        }
        link.Remove(requestId);
    }
}

SessionFileLink::SessionFileLink(QuoteSession& session) : m_session(session), m_main(session.MainConnection()) { }

bool SessionFileLink::Active()
{
    return m_main && m_session.GetStatus() == kSessionActive && m_main->State() == StateReady;
}

std::uint16_t SessionFileLink::NextRequestId()
{
    return m_main ? m_main->NextRequestId() : 1;
}

bool SessionFileLink::Register(std::uint16_t requestId, const std::string& body, std::shared_ptr<RequestEvent> event,
                               AnswerHolder* holder)
{
    if (!m_main) return false;
    RequestTable& table = m_main->Requests();
    if (table.Add(requestId, PacketFile, 0, std::vector<std::uint8_t>(body.begin(), body.end()), true, std::move(event),
                  holder))
        return true;
    table.Remove(requestId);
    return false;
}

bool SessionFileLink::Waiting(std::uint16_t requestId)
{
    return m_main && !m_main->Requests().IsDone(requestId);
}

void SessionFileLink::Finish(std::uint16_t requestId, bool ok, int error)
{
    if (Waiting(requestId)) m_main->Requests().Complete(requestId, ok, error);
}

void SessionFileLink::Remove(std::uint16_t requestId)
{
    if (m_main) m_main->Requests().Remove(requestId);
}

}  // namespace Veko::QuoteCom
