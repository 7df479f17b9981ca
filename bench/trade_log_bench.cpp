// The trade log: reading a heavy day (50,000 records) back against parsing the same payload
// texts with ParseJsonText alone (target: at most 2x); appending 500 lines to today's file
// against 500 plain writes of the same bytes; 500 lines into the short log against 500 pushes
// onto a deque of the same entries.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ExistingAccounts.h"
#include "component/ComponentFakes.h"
#include "platform/paths.h"
#include "sdk/util/JsonConvert.h"
#include "tools/tradelog/LogUISvc.h"
#include "tools/tradelog/TradeLogStore.h"
#include "tools/tradelog/TradeLogTime.h"

namespace {

using Veko::Utility::Handle;
using zrtools::TradeLogStore;

// Used to write the day file, to check what comes back and to work out the item rate, so the three
// stay in step when it changes.
constexpr int DayRecords = 50000;
constexpr int Lines = 500;
// Must name the same day as the file and the record times that Installation writes, or ReadDay
// would not return the expected records.
const wchar_t* const Day = L"2024-03-06";

// The same id goes into the accounts service and into every record, so the lines belong to an
// account that the service holds.
Json::Value Account()
{
    Json::Value id(Json::objectValue);
    id[L"249"] = L"8001";
    id[L"67"] = L"1";
    return id;
}

// Lots run from 1 to 10 and prices from 3600 to 3696, so neighbouring lines differ. For i = 123: 4
// lots, 123 % 97 = 26 and so price 3626, order number 100123.
std::wstring Line(int i)
{
    return L"成交回报：rb2705 买入开仓 " + std::to_wstring(i % 10 + 1) + L"手 价格 3" + std::to_wstring(600 + i % 97) +
           L" 委托号 " + std::to_wstring(100000 + i);
}

// An installation of its own with one heavy day file, and the account that owns its lines.
struct Installation {
    Installation()
    {
        // Made first, the store outlives this installation at the program's exit.
        TradeLogStore::Instance();
        // Both folders must exist before the day file is opened, as an ofstream creates no
        // directories.
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "log" / "uilog");
        platform::SetProgramFolderForTesting((root / "bin").wstring());
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        const Handle<tradelogtest::Accounts> accounts(new tradelogtest::Accounts);
        accounts->ids.insert(Account());
        registry->RegisterAPI(accounts);
        std::ofstream file(root / "log" / "uilog" / "2024-03-06.dat", std::ios::binary);
        for (int i = 0; i < DayRecords; ++i) {
            // The minute stays within 10 to 59 and so always has two digits; i = 0 and i = 50 both
            // give 09:10.
            const std::wstring time = L"2024-03-06 09:" + std::to_wstring(10 + i % 50) + L":00.000";
            const std::string record = TradeLogStore::EncodeRecord(Account(), 1 + i % 3, time, Line(i));
            file.write(record.data(), static_cast<std::streamsize>(record.size()));
            // The payload starts after the first four bytes and its length is passed in two-byte
            // units: a record of 204 bytes gives 100. Keeping the decoded texts here leaves file
            // reading and decoding out of BM_ParsePayloadsAlone's timing.
            payloads.push_back(TradeLogStore::DecodePayload(record.data() + 4,
                                                            static_cast<std::uint32_t>((record.size() - 4) / 2)));
        }
    }
    ~Installation()
    {
        // The store lives on after this object, so it is reset before its folder goes. remove_all
        // takes an error code so that a failed removal does not throw out of the destructor.
        TradeLogStore::Instance().Reset();
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The process id keeps two runs at the same time out of each other's folder.
    std::filesystem::path root { std::filesystem::temp_directory_path() / ("trade_log_bench_" + std::to_string(::getpid())) };
    // Members are built in the order declared: the container must stay ahead of the registry and
    // the scope, which both take it.
    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    std::vector<std::wstring> payloads;
};

// Built on the first call and then shared, so each benchmark that needs it calls this ahead of its
// timed loop to keep the 50,000 writes out of the figures.
Installation& Stage()
{
    static Installation installation;
    return installation;
}

void BM_ReadDay(benchmark::State& state)
{
    Stage();
    for (auto _ : state) {
        std::vector<Json::Value> records;
        TradeLogStore::Instance().ReadDay(records, Day);
        // Anything that adds readable records to this day's file beforehand also trips this check.
        if (records.size() != static_cast<std::size_t>(DayRecords)) state.SkipWithError("records lost");
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * DayRecords);
}
BENCHMARK(BM_ReadDay)->Unit(benchmark::kMillisecond);

void BM_ParsePayloadsAlone(benchmark::State& state)
{
    const std::vector<std::wstring>& payloads = Stage().payloads;
    for (auto _ : state) {
        std::vector<Json::Value> records;
        records.reserve(payloads.size());
        for (const std::wstring& payload : payloads) records.push_back(ParseJsonText(payload));
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * DayRecords);
}
BENCHMARK(BM_ParsePayloadsAlone)->Unit(benchmark::kMillisecond);

// The timing includes building the account and the line, not only the append.
void BM_Append(benchmark::State& state)
{
    Stage();
    for (auto _ : state)
        for (int i = 0; i < Lines; ++i)
            TradeLogStore::Instance().Append(Account(), 1, L"2024-03-06 09:30:00.000", Line(i));
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_Append);

void BM_PlainWrite(benchmark::State& state)
{
    const auto path = Stage().root / "plain.dat";
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    std::vector<std::string> records;
    // Encoded ahead of the loop, so that only the write calls are timed.
    for (int i = 0; i < Lines; ++i)
        records.push_back(TradeLogStore::EncodeRecord(Account(), 1, L"2024-03-06 09:30:00.000", Line(i)));
    for (auto _ : state)
        for (const std::string& record : records) benchmark::DoNotOptimize(::write(fd, record.data(), record.size()));
    ::close(fd);
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_PlainWrite);

void BM_AddLog(benchmark::State& state)
{
    Stage();
    // One service serves all iterations, so its log carries over from one to the next.
    const Handle<Veko::Service::CLogUISvc> service(new Veko::Service::CLogUISvc());
    for (auto _ : state)
        for (int i = 0; i < Lines; ++i) service->AddLog(0, Line(i), L"2024-03-06 09:30:00.000");
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_AddLog);

void BM_DequePush(benchmark::State& state)
{
    struct Entry {
        std::wstring time;
        std::wstring text;
    };
    std::deque<Entry> lines;
    for (auto _ : state)
        for (int i = 0; i < Lines; ++i) {
            // The first iteration fills the deque from 0 to 500 without a pop; from the second on,
            // every push first drops the oldest entry.
            if (lines.size() >= 500) lines.pop_front();
            lines.push_back({ L"2024-03-06 09:30:00.000", Line(i) });
        }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_DequePush);

}  // namespace
