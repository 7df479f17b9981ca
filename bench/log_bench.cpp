// The logger against spdlog, both writing 100-character lines into one folder: (a) written in
// the caller's thread and flushed per line; (b) queued to a writer thread, timed until the
// logger is closed, with the callers' latency per call.
#include <benchmark/benchmark.h>

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "log/LoggerMgr.h"
#include "platform/codec.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::wstring g_line(100, L'x');
const std::string g_narrowLine(100, 'x');
constexpr int QueuedLines = 200000;

// The folder of this run, removed when the program ends however the benchmarks went; folders
// that runs killed before their end left behind go when the next run starts.
class BenchFolder {
public:
    BenchFolder() : m_path(fs::temp_directory_path() / ("veko_log_bench_" + std::to_string(::getpid())))
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("veko_log_bench_", 0) != 0) continue;
            const long pid = std::atol(name.c_str() + 15);
            if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), error);
        }
        fs::remove_all(m_path, error);
        fs::create_directories(m_path);
    }
    ~BenchFolder()
    {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

const fs::path& Folder()
{
    static const BenchFolder folder;
    return folder.Path();
}

void ClearFolder()
{
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
}

Json::Value VekoConfig(int id, bool sync)
{
    Json::Value configuration(Json::objectValue);
    configuration[L"Id"] = id;
    configuration[L"Path"] = platform::Utf8ToWide(Folder().string());
    configuration[L"Name"] = L"Bench";
    configuration[L"Level"] = 255;
    configuration[L"Sync"] = sync;
    configuration[L"MaxaSize"] = 1000;
    return configuration;
}

// The same fields as a text line of the logger.
constexpr const char* SpdlogPattern = "%D %H:%M:%S.%e %P.%t %n L%l T1 [ %v";

// ---- (a) in the caller's thread, flushed per line

Veko::Log::LoggerMgr* g_syncManager = nullptr;

void VekoSync(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        ClearFolder();
        g_syncManager = new Veko::Log::LoggerMgr;
        g_syncManager->CreateLogger(VekoConfig(1, true));
    }
    for (auto _ : state) g_syncManager->Write(1, 10, 1, L"Bench", g_line, L"");
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        delete g_syncManager;
        g_syncManager = nullptr;
    }
}
BENCHMARK(VekoSync)->Threads(1)->Threads(8)->UseRealTime();

std::shared_ptr<spdlog::logger> g_spdSync;

void SpdlogSync(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        ClearFolder();
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>((Folder() / "spd_sync.log").string());
        g_spdSync = std::make_shared<spdlog::logger>("Bench", sink);
        g_spdSync->set_pattern(SpdlogPattern);
        g_spdSync->flush_on(spdlog::level::trace);
    }
    for (auto _ : state) g_spdSync->info(g_narrowLine);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) g_spdSync.reset();
}
BENCHMARK(SpdlogSync)->Threads(1)->Threads(8)->UseRealTime();

// ---- (b) queued: lines per second until the logger is closed, and the callers' latency

struct Latencies {
    std::vector<std::int64_t> samples;

    void Report(benchmark::State& state)
    {
        std::sort(samples.begin(), samples.end());
        state.counters["p50_ns"] = static_cast<double>(samples[samples.size() / 2]);
        state.counters["p99_ns"] = static_cast<double>(samples[samples.size() * 99 / 100]);
    }
};

template <class WriteLine, class CloseLogger>
void RunQueued(benchmark::State& state, Latencies& latencies, WriteLine&& write, CloseLogger&& close)
{
    const auto start = Clock::now();
    for (int i = 0; i < QueuedLines; ++i) {
        const auto before = Clock::now();
        write();
        latencies.samples.push_back((Clock::now() - before).count());
    }
    close();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

void VekoQueued(benchmark::State& state)
{
    Latencies latencies;
    for (auto _ : state) {
        state.PauseTiming();
        ClearFolder();
        Veko::Log::LoggerMgr manager;
        manager.CreateLogger(VekoConfig(1, false));
        state.ResumeTiming();
        RunQueued(state, latencies, [&] { manager.Write(1, 10, 1, L"Bench", g_line, L""); },
                  [&] { manager.CloseLogger(1); });
    }
    state.SetItemsProcessed(state.iterations() * QueuedLines);
    latencies.Report(state);
}
BENCHMARK(VekoQueued)->UseManualTime()->Unit(benchmark::kMillisecond);

void SpdlogQueued(benchmark::State& state)
{
    Latencies latencies;
    for (auto _ : state) {
        state.PauseTiming();
        ClearFolder();
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>((Folder() / "spd_async.log").string());
        auto pool = std::make_shared<spdlog::details::thread_pool>(40960, 1);
        auto logger = std::make_shared<spdlog::async_logger>("Bench", sink, pool, spdlog::async_overflow_policy::block);
        logger->set_pattern(SpdlogPattern);
        logger->flush_on(spdlog::level::trace);
        state.ResumeTiming();
        RunQueued(state, latencies, [&] { logger->info(g_narrowLine); }, [&] {
            // The pool's destructor writes what is queued and joins its thread.
            logger.reset();
            pool.reset();
        });
    }
    state.SetItemsProcessed(state.iterations() * QueuedLines);
    latencies.Report(state);
}
BENCHMARK(SpdlogQueued)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
