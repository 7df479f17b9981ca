// The shipped navigation page "报价" in the staged frame with the staged chart component: the
// frame's page desktop makes its "VekoReport" cell through the platform's content-window
// service, the chart component answers with a combined window whose report comes from the test
// window kit, and the frame's "ChangeCurCW" and "UndoCW" move that same window to the K-line
// page and back.
#include <gtest/gtest.h>

#include <filesystem>

#include "FrameScript.h"
#include "StagedInstallation.h"
#include "TestWindowsLibrary.h"
#include "platform/headless.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/writer.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_frame_page_test {

using Veko::Utility::Handle;
using ContentWindowHandle = Handle<Veko::Interface::ContentWindowI>;

using framepagestaged::CountCalls;

TEST(StagedFramePage, TheReportNavigationPageIsACombinedWindowThatSwitchesInPlace)
{
    frametest::StagedInstallation installation("combo_frame_staged", { "ZRGraph" }, "FrameComponentList.xml");
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));
    frametest::TestWindowsLibrary library(installation.Container());
    frametest::WindowScript refused;
    refused.refuses = true;
    // The page types come from the chart component; the kit makes only the inner windows.
    for (const wchar_t* type : { L"VekoKLine", L"VekoTrend", L"VekoTick", L"VekoReport", L"VekoOptionTReport",
                                 L"VekoOptionStrategy", L"MiniQuotatioList" })
        library.Kit().SetScript(type, refused);
    // With windows of their own: the frame changes only a page that shows a live window.
    frametest::WindowScript inner;
    inner.ownWindow = true;
    for (const wchar_t* type : { L"ReportChart", L"KLineChart", L"ItemInfo" }) library.Kit().SetScript(type, inner);

    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    ASSERT_TRUE(frame);
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(windows && instructions);

    // The navigation tree hands the page its template, as the shipped navigation names it.
    const Json::Value navigation =
        Veko::Utility::ReadJsonFile((installation.Root() / "Cfg" / "UICfg" / "NavigationBarCfg.json").wstring(), {});
    ASSERT_TRUE(navigation[L"报价模板"].isObject());
    const std::wstring pageTemplate = Json::FastWriter().write(navigation[L"报价模板"]);

    // The installation ships no page for the navigation id of "报价": the one-cell page
    // template stands in, into which the navigation's template puts its window.
    const std::filesystem::path uiCfg = installation.Root() / "Cfg" / "UICfg";
    std::filesystem::copy_file(uiCfg / "PageTemplate.json", uiCfg / "sub_2.json");

    ContentWindowHandle cell;
    std::wstring cellType, changedType, backType;
    bool sameAfterChange = false, sameAfterUndo = false;
    const std::vector<std::function<void()>> steps = {
        [&] {
            instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"2" }, { L"Name", L"报价" }, { L"TemplateCfg", pageTemplate } },
                                  {});
        },
        [&] {
            cell = windows->GetActiveWindow();
            if (cell) cellType = cell->GetType();
        },
        [&] { instructions->Execute(L"ChangeCurCW", { { L"NewType", L"VekoKLine" } }, {}); },
        [&] {
            const ContentWindowHandle now = windows->GetActiveWindow();
            sameAfterChange = now && now.get() == cell.get();
            if (now) changedType = now->GetType();
        },
        [&] { instructions->Execute(L"UndoCW", {}, {}); },
        [&] {
            const ContentWindowHandle now = windows->GetActiveWindow();
            sameAfterUndo = now && now.get() == cell.get();
            if (now) backType = now->GetType();
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    const auto calls = library.Kit().GetCalls();
    ASSERT_TRUE(cell) << "the page's cell is the active window";
    EXPECT_EQ(cellType, L"VekoReport");
    EXPECT_TRUE(cell->IsType(L"VekoTrend")) << "a combined window answers for every page type";
    EXPECT_GE(CountCalls(calls, L"ReportChart", L"Create"), 2) << "the report made twice, at first and after the undo";
    EXPECT_TRUE(sameAfterChange) << "the holder kept its window";
    EXPECT_EQ(changedType, L"VekoKLine");
    EXPECT_TRUE(sameAfterUndo);
    EXPECT_EQ(backType, L"VekoReport");
    cell = {};
}

}  // namespace staged_frame_page_test
