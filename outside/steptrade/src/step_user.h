// One user of the trade-API stand-in: its link to the trade simulator (or its script), and the
// library thread that connects, reads the answers and pushes and hands each to the callback.
//
// Threads: SetAddress, Send, Deliver, Sent and Stop come from any thread; the user's own thread
// connects, reads and delivers. m_lock guards the queue, the pending address and the script's
// record; m_sendLock the socket, the frames waiting for it and whether it is being made. The thread
// holds the user alive until it ends.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "record_set.h"

namespace steptrade {

// A STEP body holds 1 byte to 1 MiB.
constexpr std::size_t kBodyMax = std::size_t(1) << 20;
// The push that reports a refused or lost link.
constexpr int kLinkErrorFunction = 57003;

class StepUser : public std::enable_shared_from_this<StepUser> {
public:
    // Hands one answer to the callback on the user's thread; the set lives through the call.
    using Deliverer = std::function<void(int user, RecordSet& answer)>;

    StepUser(int id, Deliverer deliver);
    ~StepUser();
    StepUser(const StepUser&) = delete;
    StepUser& operator=(const StepUser&) = delete;

    void StartThread();
    int Id() const { return m_id; }

    // "host:port", or "script:". The link is made on the user's thread.
    void SetAddress(const std::string& address);
    // The next request number (from 1).
    int NextRequest();
    // Sends a request body (or keeps it, scripted); while the link is being made the body waits
    // for it. False without a link.
    bool Send(const std::string& body);
    // Scripted only: false for a user that is not scripted.
    bool Deliver(std::unique_ptr<RecordSet> answer);
    // Scripted only: the answer the next Send queues and waits for the callback to have handled
    // (unless it is sent from the user's own thread). False once stopped.
    bool AnswerNextSend(std::unique_ptr<RecordSet> answer);
    // A set to read an answer into: the one the last delivery gave back, whose room is kept
    // (a large answer then costs no fresh memory), or a new one.
    std::unique_ptr<RecordSet> EmptySet();
    std::optional<std::string> Sent() const;

    // Drops the queued answers and ends the thread: waits for it unless called on it.
    void Stop();
    bool OnOwnThread() const { return std::this_thread::get_id() == m_threadId; }

private:
    void Run();
    void Connect(const std::string& address);
    void ReadLink();
    // Closes the socket; the frames waiting for a link stay when `keepWaiting`.
    void CloseLink(bool keepWaiting);
    bool SendLocked(std::string_view frame);
    // Closes the link (if any) and reports it once: the one 57003 of that link.
    void LinkFailed(const std::string& why);
    void Queue(std::unique_ptr<RecordSet> answer);
    void Wake();

    const int m_id;
    Deliverer m_deliver;
    int m_wake { -1 };

    mutable std::mutex m_lock;
    std::deque<std::unique_ptr<RecordSet>> m_queue;
    std::unique_ptr<RecordSet> m_spare;
    std::optional<std::string> m_pendingAddress;
    bool m_stop { false };
    bool m_scripted { false };
    std::string m_sent;          // the script's requests, each [base, record...], comma-separated
    std::unique_ptr<RecordSet> m_answerOnSend;  // the script's answer to its next request
    std::uint64_t m_handed { 0 };               // answers the callback has handled
    std::condition_variable m_handedChanged;
    int m_requests { 0 };

    std::mutex m_sendLock;
    int m_fd { -1 };
    bool m_connecting { false };
    std::vector<std::string> m_outbox;  // frames sent while the link was being made
    bool m_reported { true };    // the link's failure was told (no link yet: nothing to tell)
    std::string m_buffer;        // bytes read, not yet a whole frame (the thread's own)
    std::chrono::steady_clock::time_point m_partialSince;  // when m_buffer's frame began
    const std::chrono::milliseconds m_stallLimit;

    std::thread m_thread;
    std::thread::id m_threadId;
};

}  // namespace steptrade
