// What the navigation bar and function tree tests share: the panels' stage with an
// installation folder of the test's own, recording instruction and user-behaviour services, a
// frame application, the frame theme, a host window, and NavigationBarCfg.json written into
// the installation's configuration folder before the dialog is made.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "controls/ZRCtrlsApp.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/PageFiles.h"
#include "frame/theme/FrameTheme.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/reader.h"
#include "support/PanelStage.h"
#include "support/RecordingServices.h"

namespace navbartest {

namespace hl = platform::headless;
using frametest::Handle;

inline Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

inline std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

class NavBarTest : public testing::Test {
protected:
    NavBarTest()
    {
        FrameOptions::ResetForTesting();
        ResetFrameThemeForTesting();
        LoadFrameTheme();
        GetSharedPageList() = Json::Value();
        // The control library keeps the first container it is started with: each test's goes in
        // by hand, so a later test never reaches an earlier one's.
        SetControlsContainer(panel.stage.kit.container);
        platform::RecordDocumentOpens(true);
        platform::TakeRecordedOpens();
        host = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600, HWND(), HMENU(),
                                 HINSTANCE(), nullptr);
    }
    ~NavBarTest() override
    {
        ::DestroyWindow(host);
        SetControlsContainer({});
        platform::RecordDocumentOpens(false);
        GetSharedPageList() = Json::Value();
        FrameOptions::ResetForTesting();
        ResetFrameThemeForTesting();
    }

    // Plain UTF-8, as the file ships.
    void WriteCfg(const std::string& name, const std::wstring& text)
    {
        const auto path = panel.root.Root() / "Cfg" / "UICfg" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << Utf8(text);
    }
    // Messages posted on the normal centre since the last call, with the number given.
    std::vector<Json::Value> Posted(std::uint32_t msgId)
    {
        std::vector<Json::Value> found;
        for (const auto& message : panel.stage.kit.normal->log)
            if (message.operation == "Post" && message.msgId == msgId) found.push_back(message.payload);
        return found;
    }
    // A centre message as a worker delivers it, then the window's turn.
    void Deliver(std::uint32_t msgId, const Json::Value& payload)
    {
        panel.stage.kit.normal->Post(msgId, payload, nullptr);
        panel.stage.kit.normal->Deliver();
        hl::PumpUntilIdle();
    }

    frametest::PanelStage panel { "navbar" };
    Handle<frametest::RecordingInstructSvc> instructions { panel.stage.Add<frametest::RecordingInstructSvc>() };
    Handle<frametest::RecordingUserBehavior> behaviour { panel.stage.Add<frametest::RecordingUserBehavior>() };
    CZRFrameApp app;
    HWND host {};
};

}  // namespace navbartest
