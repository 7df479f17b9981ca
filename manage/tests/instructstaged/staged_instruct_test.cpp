// The staged management component beside the staged chart and quote-function components, loaded
// by the kernel's container with the staged platform services: the common instructions reach
// the charts' and the report's own instructions by their names and parameters, and those reach
// the active content window, here a window that records the commands it is given.
#include <gtest/gtest.h>

#include "InstructRecording.h"
#include "ManageInstallation.h"
#include "platform/codec.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace staged_instruct_test {

using namespace managetest;
using Veko::Utility::Handle;

const testing::Environment* const installation =
    ManageInstallation::Register("manage_instructstaged", { "ZRManage", "ZRGraph", "ZRFunc" });

std::string Command(const wchar_t* function, const wchar_t* expand = nullptr)
{
    Json::Value command(Json::objectValue);
    command[L"Function"] = function;
    if (expand) command[L"Expand"] = expand;
    return platform::WideToUtf8(command.toFastString());
}

// The chart component's instructions go on to its indicator dispatch, which hands a time-sharing
// or tick chart an indicator change with no indicator after its zoom: that one is the charts'
// own and left out here.
std::vector<std::string> Texts(const std::vector<Json::Value>& commands)
{
    std::vector<std::string> texts;
    for (const Json::Value& command : commands)
        if (command.get(L"Function", Json::Value()) != Json::Value(L"ChangeTechIndex"))
            texts.push_back(platform::WideToUtf8(command.toFastString()));
    return texts;
}

TEST(StagedInstructions, ZoomAndRefreshReachTheActiveWindowThroughTheChartsAndTheReport)
{
    auto& container = ManageInstallation::Get().Container();
    // The chart and quote-function components once per program (gtest's repeats keep them).
    static const bool loaded = container.LoadComponent(L"ZRGraph") && container.LoadComponent(L"ZRFunc");
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(container.LoadComponent(L"ZRManage"));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(instructions && windows);
    instructions->ReloadInstructs({});

    const struct {
        const wchar_t* type;
        std::vector<std::string> zoomed;  // what "ZoomIn" then "ZoomOut" leave with the window
    } cases[] = {
        { L"VekoKLine", { Command(L"KLineZoomIn"), Command(L"KLineZoomOut") } },
        { L"VekoTrend", { Command(L"TrendZoomIn"), Command(L"TrendZoomOut") } },
        { L"VekoTick", { Command(L"TickZoomIn"), Command(L"TickZoomOut") } },
        { L"VekoReport", { Command(L"ReportFontExpand", L"true"), Command(L"ReportFontExpand", L"false") } },
        { L"VekoOptionTReport", { Command(L"ReportFontExpand", L"true"), Command(L"ReportFontExpand", L"false") } },
        { L"VekoBasicInfo", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.type));
        const Handle<RecordingWindow> window(new RecordingWindow(c.type));
        windows->SetActiveWindow(Handle<Veko::Interface::ContentWindowI>(window), {});
        instructions->Execute(L"ZoomIn", {}, {});
        instructions->Execute(L"ZoomOut", {}, {});
        EXPECT_EQ(Texts(window->commands), c.zoomed);
        window->commands.clear();
        instructions->Execute(L"RefreshData", {}, {});
        EXPECT_EQ(Texts(window->commands), (std::vector<std::string> { Command(L"RefreshData") }));
    }
    windows->SetActiveWindow({}, {});
    ASSERT_TRUE(container.UnloadComponent(L"ZRManage"));
}

}  // namespace staged_instruct_test
