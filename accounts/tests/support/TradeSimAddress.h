// The address of a trade simulator the test spawned, from its first line "READY trade PORT".
#pragma once

#include <chrono>
#include <string>

#include "../../../simulators/tests/push/spawned_vksim.h"

namespace accounttest {

// "127.0.0.1:PORT"; empty when the simulator said anything else (the line is in `ready`).
inline std::wstring ReadTradeAddress(simtest::SpawnedVksim& sim, std::string& ready)
{
    ready = sim.ReadLine(std::chrono::seconds(10));
    if (ready.rfind("READY trade ", 0) != 0) return {};
    const std::string address = "127.0.0.1:" + ready.substr(12);
    return std::wstring(address.begin(), address.end());
}

}  // namespace accounttest
