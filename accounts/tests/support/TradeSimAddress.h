// The address of a trade simulator the test spawned, from its first line "READY trade PORT";
// its control lines and its record of an account.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "sdk/util/JsonConvert.h"

namespace accounttest {

// "127.0.0.1:PORT"; empty when the simulator said anything else (the line is in `ready`).
inline std::wstring ReadTradeAddress(simtest::SpawnedVksim& sim, std::string& ready)
{
    ready = sim.ReadLine(std::chrono::seconds(10));
    if (ready.rfind("READY trade ", 0) != 0) return {};
    const std::string address = "127.0.0.1:" + ready.substr(12);
    return std::wstring(address.begin(), address.end());
}

// Writes one control line and expects the simulator's "DONE" for it.
inline void ControlTradeSim(simtest::SpawnedVksim& sim, const std::string& line)
{
    sim.Write(line + "\n");
    ASSERT_EQ(sim.ReadLine(std::chrono::seconds(10)), "DONE " + line);
}

// The simulator's record of the user's account ("book USER").
inline Json::Value TradeSimBook(simtest::SpawnedVksim& sim, const std::string& user)
{
    sim.Write("book " + user + "\n");
    const std::string json = sim.ReadLine(std::chrono::seconds(10));
    EXPECT_EQ(sim.ReadLine(std::chrono::seconds(10)), "DONE book " + user);
    return ParseJsonText(std::wstring(json.begin(), json.end()).c_str());
}

}  // namespace accounttest
