// The cloud thread's transfers in parallel: the cloud simulator in-process (the server of
// `vksim cloud`) answering every request 500 ms late (`cloud delay 500`), the cloud service's
// thread over libcurl, its answers heard on the kernel's normal centre.
// - single_ms: one request from AddRequest until its answer reached the centre;
// - batch_ms: 200 requests queued at once until the last answer, in the same iteration;
// - ratio: batch_ms / single_ms. Target: ratio <= 1.5 (all of them on one multi handle at once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "ComponentFakes.h"
#include "cloud/cloud_files.h"
#include "cloud/cloud_server.h"
#include "kernel/MsgCenter.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/component/MsgCenterAccess.h"
#include "service/CloudService.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Veko::Utility::Handle;

class Answers : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override
    {
        {
            std::lock_guard guard(m_lock);
            ++m_count;
        }
        m_changed.notify_all();
    }
    bool WaitFor(std::size_t count)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(60), [&] { return m_count >= count; });
    }
    void Reset()
    {
        std::lock_guard guard(m_lock);
        m_count = 0;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::size_t m_count { 0 };
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_CloudThreadParallel(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("cloud-thread-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Cfg");
    platform::SetProgramFolderForTesting(platform::Utf8ToWide((root / "bin").string()));
    sim::cloud::CloudServer server;
    std::string error;
    if (!server.Start(0, 0, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ofstream(root / "Cfg" / "CloudCA.pem") << server.CaPem();
    std::string output;
    server.Control("cloud delay 500", output);

    componenttest::ServiceRegistryStage stage;
    const Handle<Veko::Kernel::MsgCenter> centre { new Veko::Kernel::MsgCenter };
    const Handle<Answers> answers { new Answers };
    stage.container->RegisterService(NormalMsgCenterName, centre);
    centre->Start();
    centre->Register(Veko::Interface::CloudHttpResultMsg, answers);
    const Handle<Veko::Service::CloudService> service { new Veko::Service::CloudService };
    service->OnStart();

    Veko::Interface::CloudRequest request;
    request.method = 1;
    request.url = sim::cloud::CloudBaseAddress(server.Port()) + "/cert//getCode";
    request.msgId = 3;
    auto run = [&](std::size_t count) {
        answers->Reset();
        const auto start = Clock::now();
        for (std::size_t i = 0; i < count; ++i) service->AddRequest(request);
        if (!answers->WaitFor(count)) state.SkipWithError("answers missing");
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> single, batch;
    for (auto _ : state) {
        single.push_back(run(1));
        batch.push_back(run(200));
    }
    state.counters["single_ms"] = Median(single);
    state.counters["batch_ms"] = Median(batch);
    state.counters["ratio"] = Median(single) > 0 ? Median(batch) / Median(single) : 0;

    service->OnStop();
    centre->Stop();
    server.Stop();
    platform::SetProgramFolderForTesting(L"");
    fs::remove_all(root);
}

BENCHMARK(BM_CloudThreadParallel)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
