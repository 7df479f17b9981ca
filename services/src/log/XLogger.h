// XLogger: the local file logger. Turns log calls into records and writes them to daily files
// "<Path>/<Name>_<yyyymmdd>[_<n>].log" (".vkl" when enciphered), as GBK text lines or binary
// records, in the caller's thread (Sync) or through a bounded queue and a writer thread.
//
// Threads: Write may be called from any thread. m_fileLock guards the file, its date and byte
// counter, and is held through each record's rotation and write, so one logger's writes never
// interleave; the queue has its own lock and the two are never held together. Open runs once,
// before any Write; Close may run on any thread except the writer thread, more than once.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "log/LogRecord.h"
#include "log/RecordQueue.h"
#include "sdk/component/LogLineParts.h"
#include "sdk/json/value.h"

namespace Veko::Log {

struct LogFileEntry {
    std::uint32_t date {};  // yyyymmdd
    std::int32_t index {};  // 0 when the name has no index part
    std::uint64_t size {};
};

class XLogger {
public:
    explicit XLogger(const Json::Value& configuration);
    virtual ~XLogger();
    XLogger(const XLogger&) = delete;
    XLogger& operator=(const XLogger&) = delete;

    // Makes the folder, opens today's file and starts the writer thread unless Sync. Always 0:
    // a folder or file that cannot be made leaves the logger retrying at each record.
    virtual int Open();
    virtual void Stop();
    // Records above the configured level are dropped, as is everything after Close.
    virtual void Write(unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                       const std::wstring& extra);
    // Write of the line that `make` fills: on the writer thread when queued, on the caller's when
    // Sync; never for a record Write would drop.
    virtual void WriteMade(unsigned char level, int tag, const std::wstring& module,
                           std::function<void(std::wstring& text, std::wstring& extra)> make);
    // WriteMade of the line that `parts` join; the parts are kept (their references copied)
    // only for a record Write would take.
    virtual void WriteParts(unsigned char level, int tag, const std::wstring& module, Interface::LogLineParts&& parts);
    // Writes out every queued record, stops the writer and closes the file.
    virtual void Close();

    unsigned char GetLevel() const { return m_level; }
    std::uint8_t GetFlags() const { return m_flags; }

    // "%x %H:%M:%S" of the record's local time (MM/DD/YY, as the "C" locale writes %x), the
    // milliseconds, process and thread ids in hexadecimal, module, level, tag and text; with
    // Verify led by the MD5 of the rest's UTF-16LE bytes.
    std::wstring FormatLine(const LogRecord& record) const;
    // The full path of the file of that date and index.
    std::wstring MakeFileName(std::uint32_t date, std::int32_t index) const;
    // This logger's files in its folder, oldest first (by date, then index).
    std::vector<LogFileEntry> ListLogFiles() const;

protected:
    // The maker that joins what the parts keep.
    static std::function<void(std::wstring& text, std::wstring& extra)> JoinerOf(Interface::LogLineParts&& parts);
    // Body of the writer thread: takes every queued record, writes them, pauses 5 ms.
    virtual void WriterLoop();
    // Milliseconds since 1970 UTC; tests replace the clock.
    virtual std::int64_t Now() const;

    RecordQueue& Queue() { return m_queue; }
    // A record of this logger: the next sequence number (unless the writer numbers it), the
    // process, the calling thread, now.
    LogRecord MakeRecord(unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                         const std::wstring& extra, bool numbered = true);
    std::uint32_t Id() const { return m_id; }
    const LogCipherKey& CipherKey() const { return m_cipherKey; }
    // Set by Open, before any record is written.
    void SetCipherKey(const LogCipherKey& key) { m_cipherKey = key; }

private:
    void WriteRecord(const LogRecord& record, bool flush);
    void WriteOrQueue(LogRecord&& record);
    // Before each record: keeps the open file, or closes it and opens the right one, deleting
    // old files over the total budget. Called with m_fileLock held.
    void RotateFiles(std::uint32_t date, std::uint64_t bytes);
    void DeleteOldFiles(const std::vector<LogFileEntry>& candidates);
    void OpenFile(const std::wstring& fileName);
    void CloseFile();

    // Configuration.
    const std::uint32_t m_id;
    const std::wstring m_path;
    const std::wstring m_name;
    const std::uint32_t m_processId;
    const unsigned char m_level;
    const std::uint8_t m_flags;
    const std::int32_t m_maxaSize;
    const std::int32_t m_totalSize;
    LogCipherKey m_cipherKey;

    std::atomic<std::uint32_t> m_sequence { 0 };
    // Numbers and writes a synchronous record as one step.
    std::mutex m_syncOrder;
    RecordQueue m_queue;
    std::thread m_writer;
    std::atomic<bool> m_closed { false };

    // Guarded by m_fileLock.
    std::mutex m_fileLock;
    std::FILE* m_file { nullptr };
    bool m_fileOpen { false };
    bool m_finished { false };  // the final close happened: later records are dropped
    std::uint32_t m_fileDate { 0 };
    std::uint32_t m_bytesWritten { 0 };
};

// The configuration's "Id"; 0 when it is missing or not an unsigned 32-bit integer.
std::uint32_t ReadLoggerId(const Json::Value& configuration);

// The sequence number of the last binary record in the file; 0 when it cannot be read or does
// not begin with a record (a text file).
std::uint32_t LastSequenceInFile(const std::wstring& fileName);

}  // namespace Veko::Log
