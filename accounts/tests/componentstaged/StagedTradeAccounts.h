// What the staged trade tests set up alike in their own installation: the trade simulator's API
// library where an installation keeps it, and the account component loaded after the terminal's
// quote data, which the account files its position answers with (without it the refresh after a
// fill would empty the positions the push booked).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "StagedInstallation.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/VirtualAccountMgrI.h"

namespace stagedtrade {

inline void LinkSimulatorTradeApi(const std::filesystem::path& root)
{
    std::filesystem::create_symlink(std::filesystem::path(VEKO_STAGE_BIN_DIR) / "libVKTradeAPI_Sim.so",
                                    root / "bin" / "libVKTradeAPI_Sim.so");
}

// Loads ZRData and ZRAccount and finds the two account managers (a failed assertion when not).
inline void LoadTradingAccounts(frametest::StagedInstallation& installation,
                                Veko::Utility::Handle<Veko::Interface::EntityAccountMgrI>& entities,
                                Veko::Utility::Handle<Veko::Interface::VirtualAccountMgrI>& virtuals)
{
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRAccount"));
    entities = Veko::Utility::Handle<Veko::Interface::EntityAccountMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.EntityAccountMgr"));
    virtuals = Veko::Utility::Handle<Veko::Interface::VirtualAccountMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.VirtualAccountMgr"));
    ASSERT_TRUE(entities && virtuals);
}

// Starts the quote simulator with its trade simulator beside it (manual clock, the account
// tester:739204:8) in the installation, its requests logged as JSON lines to `log`; a failed
// assertion unless the trade port came up.
inline void StartQuoteTradeSimulator(const std::filesystem::path& root, const std::filesystem::path& log,
                                     std::unique_ptr<simtest::SpawnedVksim>& sim)
{
    sim = std::make_unique<simtest::SpawnedVksim>(std::vector<std::string> {
        "quote", "--clock", "manual", "--port", "0", "--push-port", "0", "--trade-port", "0", "--pump-ms", "0",
        "--install-root", root.string(), "--force", "--account", "tester:739204:8", "--log-json", log.string() });
    ASSERT_TRUE(sim->Started());
    bool trading = false;
    for (int i = 0; i < 4 && !trading; ++i) trading = sim->ReadLine(std::chrono::seconds(20)).rfind("READY trade ", 0) == 0;
    ASSERT_TRUE(trading);
}

// The trade requests of a function in the simulator's request log.
inline int LoggedTradeRequests(const std::filesystem::path& log, int function)
{
    std::ifstream in(log);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        const Json::Value entry = ParseJsonText(platform::Utf8ToWide(line).c_str());
        count += entry[L"server"] == Json::Value(L"trade") && entry[L"type"] == Json::Value(function);
    }
    return count;
}

}  // namespace stagedtrade
