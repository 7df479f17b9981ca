// What the staged trade tests set up alike in their own installation: the trade simulator's API
// library where an installation keeps it, and the account component loaded after the terminal's
// quote data, which the account files its position answers with (without it the refresh after a
// fill would empty the positions the push booked).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "StagedInstallation.h"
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

}  // namespace stagedtrade
