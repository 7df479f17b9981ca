// Quote answer intake: zlib-compressed data answers (real-time quote records, 8 KiB bodies,
// every fourth answer in three fragments) fed into a connection's receive buffer, framed,
// inflated and walked record by record with a parser that only counts fields; against zlib's
// uncompress alone of the same bodies into 8192-byte buffers. Both report MB/s of inflated
// bytes. Target: intake under 1.2x the inflate-only time (IntakeVsInflate prints the ratio).
// Both run on the CPU the benchmark thread started on.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "quotecom/quote/answer_records.h"
#include "quotecom/quote/quote_connect.h"
#include "quotecom/template_json.h"
#include "quotecom/template_parser.h"
#include "simcodec/template_body_writer.h"

using namespace Veko::QuoteCom;
using Veko::Utility::Handle;

namespace {

constexpr int kAnswers = 64;

const PacketTemplate& QuoteTemplate()
{
    static TemplateParser store;
    static const bool loaded = store.Load(std::wstring(L"" VEKO_SOURCE_DIR) + L"/quotecom/cfg/vktransclnt.xml");
    if (!loaded || !store.Find(10)) std::abort();
    return *store.Find(10);
}

// One framed record: uint32 length, then the record.
void AppendRecord(std::vector<std::uint8_t>& out, std::mt19937& random, int serial)
{
    Veko::Sim::TemplateBodyWriter writer(QuoteTemplate());
    const int price = 3500 + static_cast<int>(random() % 200);
    writer.Set(10, "rb" + std::to_string(2400 + serial % 300));
    writer.Set(11, std::int64_t { 2000 });
    writer.Set(21, std::int64_t { 20240329 });
    writer.Set(22, std::int64_t { 93000000 + static_cast<int>(random() % 60000) });
    for (int id : { 23, 26, 27, 28, 29, 32 }) writer.Set(id, std::int64_t { price + static_cast<int>(random() % 20) });
    for (int id : { 35, 36, 39 }) writer.Set(id, std::int64_t { static_cast<std::int64_t>(random() % 10000000) });
    writer.Set(47, std::int64_t { static_cast<std::int64_t>(random() % 500) });
    for (int level = 0; level < 5; ++level) {
        writer.AddRecord(L"OrderBook", { { 40, std::int64_t { price - level } },
                                         { 41, std::int64_t { static_cast<std::int64_t>(random() % 900) } },
                                         { 42, std::int64_t { price + level + 1 } },
                                         { 43, std::int64_t { static_cast<std::int64_t>(random() % 900) } } });
    }
    const std::vector<std::uint8_t> record = writer.Build();
    const auto length = static_cast<std::uint32_t>(record.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(&length);
    out.insert(out.end(), p, p + 4);
    out.insert(out.end(), record.begin(), record.end());
}

std::vector<std::uint8_t> Zlib(const std::uint8_t* data, std::size_t size)
{
    uLongf length = compressBound(static_cast<uLong>(size));
    std::vector<std::uint8_t> out(length);
    compress(out.data(), &length, data, static_cast<uLong>(size));
    out.resize(length);
    return out;
}

struct Recording {
    std::vector<std::uint8_t> wire;                 // every answer, headers and compressed bodies
    std::vector<std::vector<std::uint8_t>> bodies;  // the compressed bodies
    std::size_t inflated { 0 };
};

const Recording& Recorded()
{
    static const Recording recording = [] {
        Recording r;
        std::mt19937 random(28);
        int serial = 0;
        for (int answer = 0; answer < kAnswers; ++answer) {
            const int fragments = answer % 4 == 3 ? 3 : 1;
            // Records fill the answer; a fragment boundary may cut a record.
            std::vector<std::uint8_t> plain;
            while (plain.size() + 400 < static_cast<std::size_t>(fragments) * 8192) AppendRecord(plain, random, serial++);
            const std::size_t share = (plain.size() + fragments - 1) / fragments;
            for (int f = 0; f < fragments; ++f) {
                const std::size_t begin = f * share, end = std::min(plain.size(), begin + share);
                const auto body = Zlib(plain.data() + begin, end - begin);
                const std::uint8_t header[12] = { 0x40, 183, static_cast<std::uint8_t>(fragments), 0,
                                                  static_cast<std::uint8_t>(f), 0,
                                                  static_cast<std::uint8_t>(body.size()),
                                                  static_cast<std::uint8_t>(body.size() >> 8),
                                                  static_cast<std::uint8_t>(answer + 1), 0, 0x10, 0 };
                r.wire.insert(r.wire.end(), header, header + 12);
                r.wire.insert(r.wire.end(), body.begin(), body.end());
                r.bodies.push_back(body);
                r.inflated += end - begin;
            }
        }
        return r;
    }();
    return recording;
}

// The CPU the benchmark thread stays on; the connection's worker joins it, so that intake and
// inflate rounds run on the same core (cores of a loaded machine differ in speed, and the ratio
// is to compare the work, not the cores).
void StayOnOneCpu()
{
    static const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

class CountingParser : public DynPackageParser {
public:
    int GetTemplateID() const override { return 10; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<CountingParser>(); }
    void OnField(int, const void*, int) override { ++fields; }
    void OnRecordField(int, const std::wstring&, int, const void*, int) override { ++fields; }
    long fields { 0 };
};

// Runs the record loop on the connection's worker and wakes the benchmark when the expected
// number of answers arrived. Intake is timed by the worker's own CPU clock, so the hand-over
// between the threads (and other load on the machine) stays out of the figure.
class Intake : public ConnectionObserver {
public:
    void OnConnectionEvent(const Handle<VekoConnect>&, int, const Json::Value&) override { }
    void OnPacket(const Handle<VekoConnect>& connection, const std::uint8_t* bytes, std::size_t length) override
    {
        if (!clockKnown) {
            StayOnOneCpu();
            pthread_getcpuclockid(pthread_self(), &workerClock);
            clockKnown = true;
        }
        records += ParseAnswerRecords(static_cast<QuoteConnect&>(*connection), bytes, length).records;
        std::lock_guard<std::mutex> guard(lock);
        if (++packets >= target) arrived.notify_one();
    }
    void Await(long n)
    {
        std::unique_lock<std::mutex> guard(lock);
        target = n;
        arrived.wait(guard, [&] { return packets >= target; });
    }
    double WorkerSeconds() const
    {
        timespec now {};
        clock_gettime(workerClock, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    std::mutex lock;
    std::condition_variable arrived;
    long packets { 0 };
    long target { 0 };
    long records { 0 };
    std::atomic<bool> clockKnown { false };
    clockid_t workerClock {};
};

// A connection with its worker and the counting parser, warmed by one round.
class IntakeRig {
public:
    IntakeRig()
        : m_recording(Recorded())
        , m_templateJson(TemplateToJson(QuoteTemplate()))
    {
        std::vector<QuoteParserRow> rows { { 10, [] { return std::make_unique<CountingParser>(); } } };
        TemplateSource templates = [this](int id) -> std::optional<Json::Value> {
            if (id != 10) return std::nullopt;
            return m_templateJson;
        };
        m_connection = Handle<QuoteConnect> { new QuoteConnect(NetSettings(), rows, templates) };
        m_connection->SetOwner(m_intake);
        StayOnOneCpu();
        m_connection->StartWorker();
        // One round first, so the worker's clock is known and its buffers have grown.
        Round();
    }
    ~IntakeRig() { m_connection->Close(); }

    // One round of every answer; the worker's CPU seconds it took.
    double Round()
    {
        m_target += kAnswers;
        const double start = m_intake->clockKnown ? m_intake->WorkerSeconds() : 0.0;
        m_connection->RecvBuf().Append(m_recording.wire.data(), m_recording.wire.size());
        m_intake->Await(m_target);
        return m_intake->WorkerSeconds() - start;
    }
    double FieldsPerAnswer() const
    {
        return static_cast<double>(static_cast<CountingParser*>(m_connection->FindParser(10))->fields) /
            static_cast<double>(m_target);
    }

private:
    const Recording& m_recording;
    const Json::Value m_templateJson;
    Handle<QuoteConnect> m_connection;
    Handle<Intake> m_intake { new Intake };
    long m_target { 0 };
};

double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// zlib's uncompress of every body, as the intake's peer.
void InflateAll(std::vector<std::uint8_t>& out)
{
    for (const auto& body : Recorded().bodies) {
        uLongf length = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &length, body.data(), static_cast<uLong>(body.size())) != Z_OK) std::abort();
        benchmark::DoNotOptimize(out.data());
    }
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void BM_Intake(benchmark::State& state)
{
    IntakeRig rig;
    for (auto _ : state) state.SetIterationTime(rig.Round());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Recorded().inflated));
    state.counters["fields/answer"] = rig.FieldsPerAnswer();
}
BENCHMARK(BM_Intake)->UseManualTime();

void BM_InflateOnly(benchmark::State& state)
{
    std::vector<std::uint8_t> out(8192);
    for (auto _ : state) InflateAll(out);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Recorded().inflated));
}
// Timed (and rated) by this thread's CPU clock, like the intake by its worker's.
BENCHMARK(BM_InflateOnly);

// Rounds alternate between the intake and zlib alone, each timed by its thread's CPU clock, so
// that the machine's load moves both alike; "ratio" is the median intake time over the median
// inflate time (target under 1.2). The time reported is the intake's.
void BM_IntakeVsInflate(benchmark::State& state)
{
    IntakeRig rig;
    std::vector<std::uint8_t> out(8192);
    std::vector<double> intake, inflate;
    for (auto _ : state) {
        intake.push_back(rig.Round());
        const double start = ThreadSeconds();
        InflateAll(out);
        inflate.push_back(ThreadSeconds() - start);
        state.SetIterationTime(intake.back());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Recorded().inflated));
    state.counters["intake_ms"] = Median(intake) * 1e3;
    state.counters["inflate_ms"] = Median(inflate) * 1e3;
    state.counters["ratio"] = Median(intake) / Median(inflate);
}
BENCHMARK(BM_IntakeVsInflate)->Iterations(31)->UseManualTime();

}  // namespace
