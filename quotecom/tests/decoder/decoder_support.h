// Fixtures of the decoder tests: batch packets built from the shipped templates, and a data
// service that records the extended data stored into it, with the thread that stored it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "../connect/connect_support.h"
#include "../support/base_data_service.h"
#include "../support/service_stage.h"
#include "../support/shipped_templates.h"
#include "quotecom/decoder/veko_decoder.h"
#include "simcodec/template_body_writer.h"

namespace decodertest {

using Bytes = std::vector<std::uint8_t>;
using Veko::Sim::FieldValues;
using Veko::Utility::Handle;

// The process's store holds the shipped templates.
inline Veko::QuoteCom::TemplateParser& Store()
{
    static const bool loaded = Veko::QuoteCom::GetTemplateParser().LoadOnce(quotetest::ShippedTemplateFile());
    EXPECT_TRUE(loaded);
    return Veko::QuoteCom::GetTemplateParser();
}

inline std::int64_t I(long long v) { return v; }

inline Bytes Record(int templateId, const FieldValues& scalars)
{
    Veko::Sim::TemplateBodyWriter writer(*Store().Find(templateId));
    for (const auto& [id, value] : scalars) writer.Set(id, value);
    return writer.Build();
}

inline Bytes BaseRecord(int templateId, const std::string& code, int market, const FieldValues& more = {})
{
    FieldValues fields = more;
    fields[10] = code;
    fields[11] = I(market);
    return Record(templateId, fields);
}

// A record of a template without a parser, `length` bytes long.
inline Bytes Filler(std::size_t length)
{
    Bytes record(length, 0x5A);
    record[0] = 0xEE;
    record[1] = 0xEE;
    return record;
}

inline void AppendFramed(Bytes& batch, const Bytes& record)
{
    const auto length = static_cast<std::uint32_t>(record.size());
    const std::size_t at = batch.size();
    batch.resize(at + 4);
    std::memcpy(batch.data() + at, &length, 4);
    batch.insert(batch.end(), record.begin(), record.end());
}

// A packet of the records, filled up to `total` bytes with one filler record when asked.
inline Bytes Packet(std::uint8_t type, const std::vector<Bytes>& records, std::size_t total = 0)
{
    Bytes packet { 0x40, type, 1, 0, 0, 0, 0, 0, 7, 0, 0, 0 };
    for (const Bytes& r : records) AppendFramed(packet, r);
    if (total > packet.size()) AppendFramed(packet, Filler(total - packet.size() - 4));
    return packet;
}

class ExtDataRecorder : public quotetest::DataServiceFake {
public:
    struct Stored {
        Veko::DataKey key;
        Json::Value data;
        std::thread::id thread;
    };

    void SetExtDataRecord(const Veko::DataKey& key, Json::Value data, bool) override
    {
        if (onStore) onStore();
        std::lock_guard<std::mutex> guard(m_storedLock);
        m_stored.push_back({ key, std::move(data), std::this_thread::get_id() });
    }
    std::vector<Stored> Records()
    {
        std::lock_guard<std::mutex> guard(m_storedLock);
        return m_stored;
    }
    std::size_t Count() { return Records().size(); }

    // Called before each record is kept (set it before the first decode).
    std::function<void()> onStore;

private:
    std::mutex m_storedLock;
    std::vector<Stored> m_stored;
};

// Holds the threads that pass it until it is opened.
class Gate {
public:
    void Pass()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(guard, [this] { return m_open; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    bool AwaitWaiter()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(5), [this] { return m_waiting > 0; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_waiting { 0 };
    bool m_open { false };
};

// Tells when the thread that armed it has ended: the thread's own watch goes as the thread
// exits, before a join of it returns.
class ThreadEnd {
public:
    void ArmOnThisThread() { Watch().target = this; }
    bool Ended()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_ended;
    }
    bool Await()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(5), [this] { return m_ended; });
    }

private:
    struct Watcher {
        ThreadEnd* target { nullptr };
        ~Watcher()
        {
            if (target) target->MarkEnded();
        }
    };
    static Watcher& Watch()
    {
        thread_local Watcher watcher;
        return watcher;
    }
    void MarkEnded()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_ended = true;
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_ended { false };
};

using quotetest::Eventually;

}  // namespace decodertest
