// A user page whose one cell is the combined time-sharing page with its information panel, in
// the staged frame with the staged chart and data components, on the shipped options: 周期同列
// turns the cell into the multi-cycle window, and 返回 brings the page back as it was, its panel
// included, in a cell no longer maximised, one step back and no further.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "FrameScript.h"
#include "MultiStockPageStage.h"
#include "StagedInstallation.h"
#include "TestWindowsLibrary.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/data/JsonDataUnit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_multi_cycle_return_test {

using multistockpagestage::OneCellPage;
using Veko::Utility::Handle;
using ContentWindowHandle = Handle<Veko::Interface::ContentWindowI>;

constexpr int PageId = 1002;
constexpr UINT AskMaximised = 30112;
constexpr UINT MaxOrRestore = 30111;

// Per kit window of `type`, in the order made: whether it was last shown.
std::vector<bool> Shown(const std::vector<frametest::WindowCall>& calls, const std::wstring& type)
{
    std::vector<std::wstring> order;
    std::map<std::wstring, bool> shown;
    for (const auto& call : calls) {
        if (call.window.rfind(type + L"#", 0) != 0) continue;
        if (call.operation == L"Create") order.push_back(call.window);
        if (call.operation == L"Show" && !call.numbers.empty()) shown[call.window] = call.numbers[0] != 0;
    }
    std::vector<bool> result;
    for (const auto& window : order) result.push_back(shown.contains(window) && shown[window]);
    return result;
}

// How the user opened the multi-cycle window: the chart's 窗口 ▸ 周期同列 maximises the cell first;
// the page's 变换画面 ▸ 图表 ▸ 周期同列 changes the cell as it stands.
struct Opening {
    const char* name;
    bool fromChart;
};

void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }

class StagedMultiCycleReturn : public testing::TestWithParam<Opening> {};

TEST_P(StagedMultiCycleReturn, ReturnBringsBackThePageWithItsPanelInACellNoLongerMaximised)
{
    const bool fromChart = GetParam().fromChart;
    multistockpagestage::TenFuturesStage stage(std::string("combo_multi_cycle_return_") + GetParam().name);
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    frametest::StagedInstallation& installation = stage.installation;

    frametest::TestWindowsLibrary library(installation.Container());
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));
    frametest::WindowScript refused;
    refused.refuses = true;
    // The pages are the chart component's; the kit makes their charts and panels.
    for (const wchar_t* type : { L"VekoTrend", L"MultiCycle", L"VekoKLine" }) library.Kit().SetScript(type, refused);
    frametest::WindowScript inner;
    inner.ownWindow = true;
    inner.rectFromMove = true;
    for (const wchar_t* type : { L"TrendChart", L"TrendChart_Simple", L"KLineChart_Simple", L"ItemInfo", L"ItemInfo_Simple" })
        library.Kit().SetScript(type, inner);
    // The multi-cycle window's K-line cells share the page cell's persistent unit and keep their
    // state in it from the start, their panels hidden among it, as the chart component's do.
    frametest::WindowScript cycleCell = inner;
    cycleCell.persistentOnCreate[L"ItemInfoVisible"] = false;
    cycleCell.persistentOnCreate[L"CurrentCycle"] = L"KLine_1Min";
    library.Kit().SetScript(L"KLineChart", cycleCell);

    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    ASSERT_TRUE(frame);
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(windows && instructions);

    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = stage.stocks[0].ToText();
    ASSERT_TRUE(multistockpagestage::WriteUserPage(PageId, OneCellPage(L"VekoTrend", data)));

    ContentWindowHandle cell;
    HWND page {};
    std::wstring firstType, cycleType, backType;
    Json::Value before, after;
    int maximisedInCycles = 0, maximisedAfter = 1;
    std::vector<bool> panelsBefore, panelsAfter;
    const auto persistent = [](const ContentWindowHandle& window) {
        const auto unit = window ? window->GetPersistentDataUnit(0) : Handle<Veko::Utility::JsonDataUnit>();
        return unit ? unit->GetData() : Json::Value();
    };
    const std::vector<std::function<void()>> steps = {
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"3" }, { L"Name", L"期货" } }, {}); },
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", std::to_wstring(PageId) }, { L"Name", L"分时" } }, {}); },
        [&] {
            cell = windows->GetActiveWindow();
            if (!cell) return;
            firstType = cell->GetType();
            before = persistent(cell);
            panelsBefore = Shown(library.Kit().GetCalls(), L"ItemInfo");
            page = ::GetParent(cell->GetHandle());
            if (!fromChart) {
                instructions->Execute(L"ChangeCurCW", { { L"NewType", L"MultiCycle" } }, {});
                return;
            }
            // As the chart's function bar runs it.
            ::SendMessageW(page, MaxOrRestore, reinterpret_cast<WPARAM>(L"MAX"), 0);
            instructions->Execute(L"ChangeCurCW", { { L"NewType", L"MultiCycle" }, { L"SpecialMax", L"true" } }, {});
        },
        [&] {
            if (const auto now = windows->GetActiveWindow()) cycleType = now->GetType();
            unsigned char flag = 0;
            ::SendMessageW(page, AskMaximised, reinterpret_cast<WPARAM>(L"MAX"), reinterpret_cast<LPARAM>(&flag));
            maximisedInCycles = flag;
            library.Kit().ClearCalls();
            // 返回 on the window's button bar.
            instructions->Execute(L"UndoCW", {}, {});
        },
        [&] {
            const auto now = windows->GetActiveWindow();
            if (now) backType = now->GetType();
            after = persistent(now);
            panelsAfter = Shown(library.Kit().GetCalls(), L"ItemInfo");
            unsigned char flag = 0;
            ::SendMessageW(page, AskMaximised, reinterpret_cast<WPARAM>(L"MAX"), reinterpret_cast<LPARAM>(&flag));
            maximisedAfter = flag;
            cell = {};
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();

    EXPECT_EQ(firstType, L"VekoTrend");
    EXPECT_EQ(panelsBefore, std::vector<bool> { true }) << "the page shows its panel at first";
    EXPECT_EQ(cycleType, L"MultiCycle");
    EXPECT_EQ(maximisedInCycles, fromChart ? 1 : 0) << "the multi-cycle window fills the page when the chart opened it";
    EXPECT_EQ(backType, L"VekoTrend");
    EXPECT_EQ(maximisedAfter, 0) << "返回 restores the cell";
    EXPECT_NE(after[L"ItemInfoVisible"], Json::Value(false)) << after.toStyledString() << "\nbefore:\n" << before.toStyledString();
    EXPECT_FALSE(after.isMember(L"CurrentCycle")) << "the multi-cycle window's state came back with the page";
    EXPECT_EQ(panelsAfter, std::vector<bool> { true }) << "the page comes back with its panel";
}

INSTANTIATE_TEST_SUITE_P(Openings, StagedMultiCycleReturn,
                         testing::Values(Opening { "FromTheChart", true }, Opening { "FromThePageMenu", false }),
                         [](const testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

}  // namespace staged_multi_cycle_return_test
