// Every control test program runs on the layer's virtual clock from its start: hover times,
// timers and carets move only when a test advances the clock, never with the real time a
// loaded machine takes between two steps. Left to the first AdvanceClock, the switch would
// come in the middle of a test, after steps that ran on the real clock.
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

class VirtualClockFromTheStart : public testing::Environment {
public:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, platform::NowMs());
    }
};

const auto* const g_virtualClock = testing::AddGlobalTestEnvironment(new VirtualClockFromTheStart);

}  // namespace
