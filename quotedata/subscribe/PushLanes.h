// PushLanes: keeps each instrument's quote pushes in the order they were made.
//
// The high-performance centre hands every message to whichever worker is free, so two pushes of
// one instrument may be delivered at once or the later one first; an agent that adds each
// push's trade to a running total then counts one trade twice and loses another. The
// instruments are spread by their hash over a fixed number of lanes. A lane has at most one push
// out at the centre; the next push of the lane goes out once that one was delivered and
// recycled. Instruments of other lanes are delivered meanwhile, so only the pushes of one lane
// wait for each other, and a lane that waits for nothing takes no allocation.
//
// A push that the centre drops without recycling it (posted while the centre is stopped) keeps
// its lane busy until the lanes end; the container never stops the centre while components
// run.
//
// Threads: any thread may call any operation. Each lane's lock guards its flag and its queue and
// is held for a few reads and writes only, never while a push is posted or freed.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/core/SpinLock.h"

namespace Veko {

class PushLanes {
public:
    static constexpr std::size_t LaneCount = 64;

    // The lane of an instrument.
    static std::size_t LaneOf(const STKPTR& stock);

    // True when the lane was idle: it is now busy and the push goes out. Else the push waits in
    // the lane behind those before it.
    bool Enter(std::size_t lane, QuotePush* push);
    // Called once the lane's push that was out has been delivered: the lane's next push, which
    // is out now, or null when none waits and the lane is idle again.
    QuotePush* Next(std::size_t lane);
    // Every push still waiting, taken out of the lanes, which become idle.
    std::vector<QuotePush*> TakeWaiting();

private:
    struct alignas(64) Lane {
        Utility::SpinLock lock;
        bool out { false };
        // A queue that keeps its room: `head` is the first waiting push.
        std::vector<QuotePush*> waiting;
        std::size_t head { 0 };
    };

    std::array<Lane, LaneCount> m_lanes;
};

}  // namespace Veko
