// NoticePushSocket: the notice session's client. One worker thread connects to one of the
// configured notice servers, logs in, asks for the notices after the last one seen, keeps the
// connection alive with heartbeats and posts every notice to the notify window as
// NoticeArrivedMsg. MThread runs the worker.
//
// Threads: the worker does all socket work, parsing and posting. Callers set the command, the
// current server, the notify window and the login text and append servers; those fields are
// atomic or guarded by m_lock. Stop joins the worker before the last notice id is read, and
// the file is written on the caller's thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/wintypes.h"
#include "quotecom/notice/notice_frames.h"
#include "quotecom/notice/vk_socket.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

// What the worker reads from its surroundings; tests put recorders and a hand-moved clock here.
struct NoticeHooks {
    // Seconds; the wall clock when empty.
    std::function<std::int64_t()> clock;
    // The window post; the platform's PostMessageW when empty.
    std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> post;
};

struct NoticeServerEntry {
    std::string host;  // ANSI code page
    std::uint16_t port { 0 };
    std::uint16_t connectTimeout { 0 };  // seconds
    // Also the mark of a server that has not failed in the current connect round.
    bool valid { false };
};

// A thread that runs one procedure, named for the system's tools; the destructor waits for it.
class MThread {
public:
    MThread() = default;
    MThread(const MThread&) = delete;
    MThread& operator=(const MThread&) = delete;
    virtual ~MThread();

    // 1 when started, else the system's error code. A thread that ended is joined first.
    int Start(std::function<void()> procedure);
    void Join();
    bool Started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

// The thread's name as the system shows it (15 characters at most).
inline constexpr char kNoticeThreadName[] = "NoticePushThr";
// Last notice ids are texts; a longer one is not kept.
inline constexpr std::size_t kNoticeIdLimit = 1024;

class NoticePushSocket : public CVKSocket {
public:
    explicit NoticePushSocket(NoticeHooks hooks = {});
    ~NoticePushSocket() override;

    void AddServer(NoticeServerEntry entry);
    void SetCurrentServer(int index) { m_currentServer = index; }
    void SetCommand(int command) { m_command = command; }
    void SetNotifyWindow(HWND window) { m_notifyWindow = static_cast<std::uint32_t>(window); }
    // The login frame's body (ANSI code page, without its NUL).
    void SetLoginText(std::string text);

    // Sets running and starts the worker unless it runs.
    void StartWorker();
    // Command 0, running cleared, the worker waited for; then the last notice id is written to
    // the notice file when it was read from there or came from a server since the last write.
    void StopWorker();

    // The worker's state, for tests.
    std::string LastNoticeId() const;
    int Method() const;
    bool LoggedIn() const { return m_loggedIn; }
    bool Answered() const { return m_answered; }
    std::vector<NoticeServerEntry> Servers() const;
    // Bytes as if received, parsed at once; only while the worker does not run.
    void FeedForTesting(std::string_view bytes);
    // Bytes queued to be sent.
    std::string PendingForTesting() const;

protected:
    bool KeepWaiting() const override { return m_running; }

private:
    void Run();
    void RunConnected();
    enum class TryResult { Connected, Failed, NoSocket };
    int ConnectAny();
    TryResult TryServer(int index);
    void Reset();
    void Sleep50();

    void QueueLogin();
    void QueueQuery();
    void Parse();
    // False when the frame reset the connection, which ends this buffer's parse.
    bool Handle(const NoticeFrame& frame);
    void OnLoginAnswer(const std::string& body);
    void OnQueryAnswer(const std::string& body);
    void OnNotice(const std::string& body);
    void OnList(const std::string& body);
    void SetLastNoticeId(const std::string& id);
    void Post(Json::Value value);

    std::int64_t Now() const;
    std::wstring NoticeFile() const;
    void LoadLastNoticeId();

    NoticeHooks m_hooks;
    MThread m_worker;
    std::atomic<bool> m_running { false };
    std::atomic<int> m_command { 0 };
    std::atomic<int> m_currentServer { -1 };
    std::atomic<std::uint32_t> m_notifyWindow { 0 };
    static constexpr int kSendTimeoutSeconds = 20;

    mutable std::mutex m_lock;  // guards the fields up to m_idKnown, and wakes Sleep50
    std::condition_variable m_wake;
    std::vector<NoticeServerEntry> m_servers;
    std::string m_loginText;
    int m_method { 2 };
    std::string m_lastNoticeId;
    bool m_idKnown { false };

    // The worker's own.
    std::string m_sendBuffer;
    std::string m_receiveBuffer;
    std::atomic<bool> m_loggedIn { false };
    std::atomic<bool> m_answered { false };
    std::int64_t m_lastAttempt { 0 };
    std::int64_t m_lastHeartbeat { 0 };
    std::int64_t m_lastReceive { 0 };
    // When an unanswered login gives up; heartbeats from the server do not move it.
    std::int64_t m_loginDeadline { 0 };
    std::minstd_rand m_random;
};

}  // namespace Veko::QuoteCom
