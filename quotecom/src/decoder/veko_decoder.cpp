#include "quotecom/decoder/veko_decoder.h"

#include <cstring>

#include "quotecom/qsession/quote_packet_types.h"
#include "quotecom/quote/answer_records.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Exception.h"
#include "sdk/core/Lock.h"

namespace Veko::QuoteCom {

using Veko::Utility::Handle;
using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

namespace {

void Log(const std::wstring& text)
{
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    if (log) log->WriteToSystemLog(1, text, L"", L"VekoDecoder");
}

}  // namespace

TemplateParser& GetTemplateParser()
{
    return VekoDecoder::GetInstance();
}

VekoDecoder& VekoDecoder::GetInstance()
{
    static VekoDecoder decoder;
    return decoder;
}

VekoDecoder::~VekoDecoder()
{
    try {
        StopWorkers();
    } catch (const Veko::Utility::Exception&) {
        // The process is ending; a worker that cannot be joined is left to it.
    }
}

bool VekoDecoder::LoadTemplates()
{
    return LoadOnce(DefaultTemplateFilePath());
}

Json::Value VekoDecoder::Decode(const std::uint8_t* packet, std::size_t length, const Handle<VekoConnect>& connection)
{
    if (length > kLogAbove) Log(std::to_wstring(length) + L"字节数据需要处理");
    if (!packet || length < QuoteConnect::kHeaderSize) return Json::Value();
    if (packet[1] != PacketData && packet[1] != PacketSubscribe) return Json::Value();
    const auto quote = Handle<QuoteConnect>::DynamicCast(connection);
    if (!quote) return Json::Value();

    if (length > kInlineLimit && quote->WorkerDecoding()) {
        WorkerThread::Bytes batch(packet + QuoteConnect::kHeaderSize, packet + length);
        LockT<RecMutex> guard(m_workersLock);
        for (auto& [number, worker] : m_workers)
            if (worker.thread->Connection() == quote.get() && worker.thread->Append(batch)) return Json::Value(true);
        WorkerHandle thread(new WorkerThread(quote, std::move(batch)));
        try {
            Veko::Utility::ThreadControl control = thread->Start();
            m_workers[m_nextWorker++] = Worker { thread, control };
            PurgeFinished();
            return Json::Value(true);
        } catch (const Veko::Utility::Exception&) {
            // Without a thread the batch is decoded here after all.
        }
    }
    const AnswerRecordsResult result =
        ParseAnswerRecords(*quote, packet, length, [&] { return quote->State() == StateReady; });
    return Json::Value(result.lastPositive);
}

void VekoDecoder::PurgeFinished()
{
    LockT<RecMutex> guard(m_workersLock);
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (!it->second.thread->Finished()) {
            ++it;
            continue;
        }
        it->second.control.Join();
        it = m_workers.erase(it);
    }
}

void VekoDecoder::StopWorkers()
{
    LockT<RecMutex> guard(m_workersLock);
    for (auto& [number, worker] : m_workers) worker.thread->Stop();
    while (!m_workers.empty()) {
        Worker worker = m_workers.begin()->second;
        m_workers.erase(m_workers.begin());
        worker.control.Join();
    }
}

std::size_t VekoDecoder::WorkerCount()
{
    LockT<RecMutex> guard(m_workersLock);
    return m_workers.size();
}

VekoDecoder::WorkerThread::WorkerThread(Handle<QuoteConnect> connection, Bytes batch)
    : m_connection(std::move(connection))
{
    m_batches.push_back(std::move(batch));
}

VekoDecoder::WorkerThread::~WorkerThread() = default;

bool VekoDecoder::WorkerThread::Append(Bytes& batch)
{
    std::lock_guard<std::mutex> guard(m_batchLock);
    if (m_finished.load()) return false;
    m_batches.push_back(std::move(batch));
    return true;
}

bool VekoDecoder::WorkerThread::KeepGoing() const
{
    return m_running.load() && m_connection && m_connection->State() == StateReady;
}

void VekoDecoder::WorkerThread::run()
{
    for (;;) {
        Bytes batch;
        {
            std::lock_guard<std::mutex> guard(m_batchLock);
            // A stopped worker or a dropped connection leaves the queued batches undecoded.
            if (m_batches.empty() || !KeepGoing()) {
                m_batches.clear();
                m_finished.store(true);
                return;
            }
            batch = std::move(m_batches.front());
            m_batches.pop_front();
        }
        WalkAnswerRecords(
            batch.data(), 0, batch.size(), [this](int templateId) { return GetParser(templateId); },
            [this] { return KeepGoing(); });
    }
}

DynPackageParser* VekoDecoder::WorkerThread::GetParser(int templateId)
{
    if (const auto found = m_parsers.find(templateId); found != m_parsers.end()) return found->second.get();
    if (!m_connection) return nullptr;
    // A clone of its own, so no parser state is shared with another thread.
    std::unique_ptr<DynPackageParser> clone = m_connection->CloneParser(templateId);
    if (!clone) return nullptr;
    // The registry gives a parser the template of its class's id, which a key such as 205 shares.
    if (const PacketTemplate* found = VekoDecoder::GetInstance().Find(clone->GetTemplateID())) {
        clone->SetTemplate(*found);
        clone->BuildTables();
    }
    DynPackageParser* parser = clone.get();
    m_parsers[templateId] = std::move(clone);
    return parser;
}

}  // namespace Veko::QuoteCom
