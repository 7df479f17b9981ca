// XLoggerRemote: the logger of a configuration with "Local" false. It keeps no file: each
// record is serialised as a binary log record, enciphered when Encrypt is on with a key made
// for this logger, and sent one at a time to the quote server through the default quote
// session's "UploadRemoteLog" function. The key travels with every record, wrapped with the
// RSA public key of the key file. After a failed send the logger pauses until a quote session
// reports the active state (message 40001 with state 5), then sends the same record first.
//
// Threads: writers on any thread only queue; one upload thread sends (none with Sync); the
// high-performance centre's worker clears the pause. The paused flag is atomic; the pause
// wait has its own small lock. The key texts are set by Open before the thread starts.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "log/XLogger.h"
#include "sdk/core/Handle.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Log {

// Posted on the high-performance centre with the logger's id when a record could not be delivered.
inline constexpr std::uint32_t MsgRemoteLogUploadFailed = 60001;

class XLoggerRemote : public XLogger, public Veko::Kernel::MsgReceiver {
public:
    explicit XLoggerRemote(const Json::Value& configuration);
    ~XLoggerRemote() override;

    // 0; -1 when the key file is missing or empty; -2 when it holds no usable RSA public key.
    int Open() override;
    // Queues every record, without level filter; a full queue drops the record.
    void Write(unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
               const std::wstring& extra) override;
    void WriteMade(unsigned char level, int tag, const std::wstring& module,
                   std::function<void(std::wstring& text, std::wstring& extra)> make) override;
    void WriteParts(unsigned char level, int tag, const std::wstring& module, Interface::LogLineParts&& parts) override;
    // Gives the queue a moment to empty, then stops the upload thread; what is left is lost.
    void Close() override;

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;

    const std::wstring& KeyVersion() const { return m_keyVersion; }
    const std::wstring& EncryptedKey() const { return m_encryptedKey; }
    bool IsPaused() const { return m_paused.load() != 0; }
    // Records dropped because the queue was full.
    std::size_t Dropped() const { return m_dropped.load(); }

protected:
    virtual void UploadLoop();
    // True once the session took the record; a failure after the last attempt posts 60001.
    bool SendRecord(const LogRecord& record);

private:
    // Queues the record for the upload thread, or counts it dropped when the queue is full.
    void Enqueue(LogRecord&& record);
    void Report(const std::wstring& text);
    void WaitWhilePaused();

    std::atomic<int> m_paused { 0 };
    std::wstring m_keyFile;
    std::wstring m_keyVersion;
    std::wstring m_encryptedKey;
    int m_sendRetry { 3 };
    Veko::Utility::Handle<Veko::Kernel::MsgReceiver::Sweeper> m_sweeper;

    std::thread m_uploader;
    std::atomic<bool> m_remoteClosed { false };
    std::atomic<std::size_t> m_dropped { 0 };
    std::mutex m_pauseLock;
    std::condition_variable m_pauseWake;
};

// The key file's text with every CR LF read as LF; empty when it cannot be read.
std::string ReadKeyFileText(const std::wstring& path);

}  // namespace Veko::Log
