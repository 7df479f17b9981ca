// Every control test program starts on the headless backend and the layer's virtual clock:
// hover times, timers and carets move only when a test advances the clock, never with the real
// time a loaded machine takes between two steps. Left to the first AdvanceClock, the switch would
// come in the middle of a test, after steps that ran on the real clock. One start for every
// folder, so that folders whose tests need nothing else of the process can share a program; a
// folder on another screen (DPI) sets that screen up in a program of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/clock.h"

namespace {

class ControlTestStart : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, platform::NowMs());
    }
};

const auto* const g_start = testing::AddGlobalTestEnvironment(new ControlTestStart);

}  // namespace
