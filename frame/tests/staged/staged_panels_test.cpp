// The frame's panels where they meet the platform services and the staged installation: the
// shipped toolbar file read from the staged Cfg/ and the user's choice saved into the real
// user service's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "StagedInstallation.h"
#include "frame/pages/PageFiles.h"
#include "frame/panels/ToolbarCfg.h"
#include "sdk/files/JsonFile.h"

namespace {

namespace fs = std::filesystem;

// The suite shares one installation, made before the first test and deleted after the last, and
// the tests reach the ToolbarCfg singleton that reads from it.
class StagedPanels : public testing::Test {
protected:
    static void SetUpTestSuite() { s_installation = new frametest::StagedInstallation("frame_staged_panels"); }
    static void TearDownTestSuite()
    {
        // The singleton is released first, so that a configuration loaded from this installation
        // does not outlive it.
        ToolbarCfg::Release();
        delete s_installation;
        s_installation = nullptr;
    }

    static frametest::StagedInstallation* s_installation;
};

frametest::StagedInstallation* StagedPanels::s_installation = nullptr;

TEST_F(StagedPanels, TheShippedToolbarOffersFrameInstructionsAndSavesTheUsersChoice)
{
    ASSERT_TRUE(fs::is_regular_file(s_installation->Root() / "Cfg" / "UICfg" / "Toolbar.json"));
    // Drops whatever an earlier user of the singleton left, so that Instance() starts afresh on
    // this installation.
    ToolbarCfg::Release();
    auto& cfg = ToolbarCfg::Instance();
    const Json::Value commands = cfg.GetSysCommandBtn();
    ASSERT_GT(commands.size(), 3u);

    // Instructions the frame itself provides.
    const std::set<std::wstring> frameInstructions { L"UndoCW",     L"RedoCW",       L"HDivideWnd",    L"VDivideWnd",
                                                     L"MaximizeWnd", L"PopupWnd",    L"CloseWnd",      L"PrintActiveWnd",
                                                     L"SubPagesMgr", L"AddChildFrame", L"MngChildFrame", L"ShowToTop",
                                                     L"ShowChangePwd", L"About" };
    std::set<int> uids;
    // One counter runs through both lists without a gap: with 10 commands they hold 130 to 139,
    // and the first cycle entry must have 140.
    int ctrlId = 130;
    for (const auto& record : commands) {
        EXPECT_TRUE(uids.insert(record[L"UID"].asInt()).second) << "UIDs are unique";
        EXPECT_EQ(record[L"CtrlID"].asInt(), ctrlId++);
        EXPECT_EQ(frameInstructions.count(record[L"Call"].asString()), 1u);
        EXPECT_FALSE(record[L"Desc"].asString().empty());
        EXPECT_FALSE(record[L"image"].asString().empty());
    }
    for (const auto& record : cfg.GetSysCycleList()) EXPECT_EQ(record[L"CtrlID"].asInt(), ctrlId++);
    for (const auto& fixed : cfg.GetFixButton()) {
        // A fixed button must repeat the UID of a command record; cycle entries do not count, as
        // their UIDs are not collected.
        EXPECT_EQ(uids.count(fixed[L"UID"].asInt()), 1u);
        EXPECT_GE(fixed[L"CtrlID"].asInt(), 130);
    }

    // A copy taken before the toggle, so its size still tells how many tools were chosen then.
    const Json::Value mainTools = cfg.GetUserTools(0);
    ASSERT_FALSE(mainTools.empty());
    EXPECT_FALSE(cfg.GetUserTools(1).empty());
    const int first = mainTools[0][L"UID"].asInt();
    ASSERT_TRUE(cfg.IsUserTool(0, first));
    // Toggling a chosen tool removes it and writes the file at once: nothing else is called before
    // the file is read, where 8 chosen tools would leave 7.
    cfg.ToggleUserTool(0, first);
    EXPECT_FALSE(cfg.IsUserTool(0, first));

    ASSERT_FALSE(GetUserUICfgFolder().empty());
    const Json::Value saved = Veko::Utility::ReadJsonFile(GetUserUICfgFolder() + L"/Toolbar.json", {});
    EXPECT_EQ(saved[L"UserSelectedToolbarFuncs"][L"MainScreen"].size(), mainTools.size() - 1);

    // Without this release Instance() would return the object that already holds the toggle in
    // memory, and the check would say nothing about the file.
    ToolbarCfg::Release();
    EXPECT_FALSE(ToolbarCfg::Instance().IsUserTool(0, first)) << "read back from the user's file";
}

}  // namespace
