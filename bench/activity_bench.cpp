// The activity manager with 20 pages × 5 groups × 10 receivers that do nothing: a group-0
// linkage against calling the same receivers' Do directly from a prepared vector (with p99 of
// single calls), the follow delivery across every visible page, and add/remove cycles.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "frame/activity/ActivityMgr.h"
#include "platform/winuser.h"
#include "sdk/component/Do2I.h"
#include "sdk/json/value.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/window/ContentWindow.h"

namespace {

using Veko::Service::ActivityMgr;
using Window = ActivityMgr::Window;

constexpr int kPages = 20;
constexpr int kGroups = 5;
// With 20 pages of 5 groups this makes 1,000 receivers, and the one source window added to the
// last page brings the manager to 1,001 acceptors.
constexpr int kReceivers = 10;

// Do ignores its argument and returns a null value, so what is timed is finding and calling
// receivers, not work done in them.
class IdleReceiver : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    IdleReceiver() { Show(true); }
    Json::Value Do(const Json::Value&) override { return {}; }
};

// The vector sourceGroup holds raw pointers, which stay valid because keep holds a handle to each
// receiver for as long as the board lives.
struct Board {
    std::shared_ptr<ActivityMgr> manager;
    Window source;
    std::vector<Veko::Interface::Do2I*> sourceGroup;  // the receivers a group-0 linkage reaches
    std::vector<Window> keep;
};

std::uint32_t VisiblePage()
{
    // Function statics are initialised in the order control reaches them, so the variable is set
    // before the first window call. Both run once, while every call of the function creates
    // another window.
    static const bool headless = [] { return setenv("VEKO_HEADLESS", "1", 1) == 0; }();
    (void)headless;
    static const bool registered = [] {
        WNDCLASSEXW wc {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"ActivityBenchPage";
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    const HWND page = CreateWindowExW(0, L"ActivityBenchPage", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, HWND(),
                                      HMENU(), HINSTANCE(), nullptr);
    return static_cast<std::uint32_t>(page);
}

// The source is in group 0 of the last page, so the search walks every page before it.
Board& TheBoard()
{
    // Built on the first call and then shared by the benchmarks, which fetch it before their timed
    // loops. Settings made on its manager, such as the activity flag, therefore carry over from
    // one benchmark to the next.
    static Board board = [] {
        Board made;
        ActivityMgr::Destroy();
        made.manager = ActivityMgr::Instance();
        for (int p = 0; p < kPages; ++p) {
            const std::uint32_t page = VisiblePage();
            for (int g = 0; g < kGroups; ++g) {
                for (int r = 0; r < kReceivers; ++r) {
                    Veko::Utility::Handle<IdleReceiver> receiver(new IdleReceiver);
                    made.manager->AddAcceptor(receiver, g, page);
                    made.keep.push_back(receiver);
                    // True only for p = 19 and g = 0, which collects ten pointers.
                    if (p == kPages - 1 && g == 0) made.sourceGroup.push_back(receiver.get());
                }
            }
            if (p == kPages - 1) {
                // The source joins group 0 after that group's ten receivers and is left out of
                // sourceGroup, so the direct baseline makes ten Do calls per iteration.
                made.source = Window(new IdleReceiver);
                made.manager->AddAcceptor(made.source, 0, page);
            }
        }
        return made;
    }();
    return board;
}

const Json::Value& Linkage()
{
    // Parsed once and returned by reference, so repeated calls don't pay for parsing again.
    static const Json::Value activity =
        ParseJsonText(L"{\"Function\":\"Linkage\",\"Type\":\"Stock\",\"ActivityParam\":{\"Stock\":\"(1,600000)\"}}");
    return activity;
}

void BM_DoActivityGroupZero(benchmark::State& state)
{
    Board& board = TheBoard();
    board.manager->SetActivityFlag(false);
    std::vector<double> micros;
    // Room for 1,048,576 samples. A reallocation would not enter a sample, since the end time is
    // read before push_back stores it, but it would enter the benchmark's own mean.
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(board.manager->DoActivity(Linkage(), board.source));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(micros.begin(), micros.end());
    // The samples must be sorted first. With 1,000 of them the index is 990; with a single one it
    // is 0, so the index stays below the size whenever the loop has run.
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_DoActivityGroupZero);

void BM_DirectDoSameReceivers(benchmark::State& state)
{
    Board& board = TheBoard();
    const Json::Value record = ParseJsonText(
        L"{\"Function\":\"Linkage\",\"Type\":\"Stock\",\"ActivityParam\":{\"Stock\":\"(1,600000)\"}}");
    for (auto _ : state) {
        // Virtual calls through the prepared pointers, with no search for page or group, give the
        // floor against which the linkage is read.
        for (Veko::Interface::Do2I* receiver : board.sourceGroup) benchmark::DoNotOptimize(receiver->Do(record));
    }
}
BENCHMARK(BM_DirectDoSameReceivers);

void BM_FollowDeliveryAcrossPages(benchmark::State& state)
{
    Board& board = TheBoard();
    board.manager->SetActivityFlag(true);
    const Json::Value activity = ParseJsonText(
        L"{\"Function\":\"Linkage\",\"Type\":\"Stock\",\"ActivityParam\":{\"Stock\":\"(1,600000)\","
        L"\"FollowStocks\":[\"(1,600001)\",\"(1,600002)\",\"(1,600003)\",\"(1,600004)\",\"(1,600005)\"]}}");
    std::vector<double> micros;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(board.manager->DoActivity(activity, board.source));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    // The flag lives in the shared manager, so it is put back for whatever runs next.
    board.manager->SetActivityFlag(false);
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_FollowDeliveryAcrossPages);

// range(0) cycles, each adding a new window to a busy page and removing it again.
void BM_AddRemoveCycles(benchmark::State& state)
{
    Board& board = TheBoard();
    const std::uint32_t page = VisiblePage();
    // The remainder r % 5 spreads the 50 windows evenly, ten to a group. The page is new for each
    // call of this function, so windows from an earlier run don't add to it.
    for (int r = 0; r < kGroups * kReceivers; ++r) board.manager->AddAcceptor(Window(new IdleReceiver), r % kGroups, page);
    const Window window(new IdleReceiver);
    for (auto _ : state) {
        for (std::int64_t cycle = 0; cycle < state.range(0); ++cycle) {
            // The same window goes through groups 0 to 4 in turn, and is removed before it is
            // added again, so the page is back at its 50 windows at the start of each cycle.
            board.manager->AddAcceptor(window, static_cast<std::int32_t>(cycle % kGroups), page);
            board.manager->RemoveAcceptor(window, page);
        }
    }
    state.SetComplexityN(state.range(0));
}
// Runs with 100, 1,000 and 10,000 cycles. A good linear fit means that the cost of one cycle
// doesn't grow with the number of cycles.
BENCHMARK(BM_AddRemoveCycles)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
