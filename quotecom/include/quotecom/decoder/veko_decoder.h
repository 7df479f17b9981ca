// VekoDecoder: the quote component's one decoder. It is the process's packet template store
// (`GetTemplateParser` returns it) and decodes the batch answers (packet types 183 and 184):
// small batches at once on the connection's worker, batches above 102400 bytes on a worker
// thread of their own, so the connection keeps reading meanwhile.
//
// Threads: Decode runs on each connection's worker. The workers lock guards the workers map
// only; workers read the templates without a lock (the store is filled once at start). One
// worker at a time runs per connection: a later large batch of the same connection waits in
// that worker's queue, so an older table never lands after a newer one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "quotecom/quote/quote_connect.h"
#include "quotecom/template_parser.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Thread.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

class VekoDecoder : public TemplateParser {
public:
    static constexpr std::size_t kInlineLimit = 102400;
    static constexpr std::size_t kLogAbove = 10000;

    class WorkerThread;
    using WorkerHandle = Veko::Utility::Handle<WorkerThread>;

    static VekoDecoder& GetInstance();

    // The configuration folder's "vktransclnt.xml", once per process.
    bool LoadTemplates();
    // Null for packets other than 183 and 184; true once a large batch is handed to a worker;
    // otherwise whether the last record parsed to a positive value.
    Json::Value Decode(const std::uint8_t* packet, std::size_t length,
                       const Veko::Utility::Handle<VekoConnect>& connection);
    // Clears every worker's run flag and waits for each (the calling thread excepted).
    void StopWorkers();

    // Workers not yet purged (finished ones go when the next worker starts).
    std::size_t WorkerCount();

    ~VekoDecoder() override;

private:
    VekoDecoder() = default;

    struct Worker {
        WorkerHandle thread;
        Veko::Utility::ThreadControl control;  // joined once, when the worker is purged or stopped
    };
    // Joins and forgets the workers that have ended.
    void PurgeFinished();

    Veko::Utility::RecMutex m_workersLock;
    std::map<std::uint64_t, Worker> m_workers;
    std::uint64_t m_nextWorker { 0 };
};

class VekoDecoder::WorkerThread : public Veko::Utility::Thread {
public:
    using Bytes = std::vector<std::uint8_t>;

    // `batch`: the packet's bytes after the 12-byte header.
    WorkerThread(Veko::Utility::Handle<QuoteConnect> connection, Bytes batch);
    ~WorkerThread() override;

    void run() override;
    // Queues a later batch of the same connection (taking it); false, leaving it, once the
    // worker has ended.
    bool Append(Bytes& batch);
    // The worker's own clone of the registered parser, made on first use of the id.
    DynPackageParser* GetParser(int templateId);
    void Stop() { m_running.store(false); }
    bool Finished() const { return m_finished.load(); }
    const QuoteConnect* Connection() const { return m_connection.get(); }

private:
    bool KeepGoing() const;
    void Walk(const Bytes& batch);

    Veko::Utility::Handle<QuoteConnect> m_connection;
    std::mutex m_batchLock;
    std::deque<Bytes> m_batches;
    std::map<int, std::unique_ptr<DynPackageParser>> m_parsers;
    std::atomic<bool> m_running { true };
    std::atomic<bool> m_finished { false };
};

}  // namespace Veko::QuoteCom
