// Re-initialises a set of markets on its own thread: downloads the configuration and
// special-block files when a client restart is to be suggested, fetches each market's name
// table again, clears its quotes, cached series and data agents, fetches its base data, renews
// its subscriptions, then rebuilds blocks and data centres and tells the rest of the system:
//
//   30006  high-performance, a copy of the market set, at the start
//   30007  high-performance, a copy of the market set, when every step has completed
//   30011  high-performance, no payload, after 30007 when a restart is suggested
//   10000104  normal centre, {"Step": "DownloadMkInfosOK"}, when a restart is suggested
//
// Threads: the task manager constructs and starts the thread and may call Stop from its own
// thread; everything else runs on this thread. Stop only clears the keep-running flag, which
// the run tests between its steps. Recycle runs on the delivering centre's thread and touches
// only the payload it is given.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "reinit/ReinitEnv.h"
#include "sdk/core/Thread.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace Veko {

inline constexpr std::uint32_t MsgMarketReinitStarted = 30006;
inline constexpr std::uint32_t MsgMarketReinitFinished = 30007;
inline constexpr std::uint32_t MsgSuggestClientRestart = 30011;
// The login-progress step message of the normal centre.
inline constexpr std::uint32_t MsgLoginStep = 10000104;

class MarketReinitThread : public Utility::Thread, public Interface::MsgRecycleI {
public:
    using MarketSet = std::set<int>;

    // Without an environment the run uses the real services and stores.
    explicit MarketReinitThread(MarketSet markets, std::shared_ptr<ReinitEnv> env = nullptr);

    void run() override { Run(); }
    void Run();
    // Asks the run to end before its next step.
    void Stop() { m_keepRunning = false; }
    bool KeepRunning() const { return m_keepRunning; }
    const MarketSet& Markets() const { return m_markets; }

    // Frees the market-set copy of 30006 and 30007.
    void Recycle(std::uint32_t msgId, void* data) override;

private:
    struct RunState {
        bool restart { false };
        bool downloaded { false };
        bool rebuildBonds { false };
        bool rebuildOptions { false };
        MarketSet done;
    };

    bool RestartSuggested();
    // False when the run is to end.
    bool ReinitMarket(int marketId, RunState& state);
    bool DownloadFiles(const SessionHandle& session);
    bool RequestBaseData(Interface::SessionI& session, const wchar_t* function, int marketId);
    bool Finish(const RunState& state);
    bool RebuildDataCentre(bool rebuild, int type, const wchar_t* rebuilt, int tracePoint, const wchar_t* logLine);
    void Trace(int point);
    void PostMarketSet(std::uint32_t msgId);

    MarketSet m_markets;
    std::shared_ptr<ReinitEnv> m_env;
    std::atomic<bool> m_keepRunning { true };
};

}  // namespace Veko
