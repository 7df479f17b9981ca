// The shipped futures page with the real report: a click on the third row and, on its right
// click, the page menu's 变换画面 ▸ 图表 ▸ 分时走势, K线图 or 闪电图 turns the cell into that chart
// of the third row's instrument, as the shipped view menu hands every change its re-init keys;
// 后退 brings the report back for the next.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameScript.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/winmenu.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "support/ReportPageStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_report_change_view_test {

using Veko::Utility::Handle;
namespace hl = platform::headless;

// The item of `path` in a shown menu, a sub-menu's text for each step but the last; none
// when the menu has no such item.
const platform::ShownMenuItem* Find(const std::vector<platform::ShownMenuItem>& items, std::vector<std::wstring> path)
{
    for (const auto& item : items) {
        if (item.text != path.front()) continue;
        if (path.size() == 1) return &item;
        path.erase(path.begin());
        return Find(item.children, path);
    }
    return nullptr;
}

struct ViewRound {
    std::wstring view, pageType;
    std::wstring clicked, shown;
    UINT item { 0 };
    bool reported { false }, opened { false }, back { false };
};

TEST(StagedReportChangeView, TheViewMenusChartsShowTheRowClickedAndRightClicked)
{
    reportpagestage::FuturesPageStage stage("report_change_view_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const auto until = [&](bool done) {
        if (!done && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    std::string seen;
    std::vector<ViewRound> rounds { { L"分时走势", L"VekoTrend", L"", L"" }, { L"K线图", L"VekoKLine", L"", L"" }, { L"闪电图", L"VekoTick", L"", L"" } };
    auto row = std::make_shared<POINT>();
    std::vector<std::function<void()>> steps {
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"3" }, { L"Name", L"期货" } }, {}); },
    };
    for (ViewRound& round : rounds) {
        const auto report = [&] { return reportpagestage::ShownReport(frame->GetMainWnd(), seen); };
        steps.push_back([&, report, row] {
            zrfunc::CDCReport* shown = report();
            round.reported = until(shown && shown->grid && shown->rows.size() >= 4);
            if (!round.reported) return;
            *row = reportpagestage::CellOnScreen(*shown, shown->grid->GetFixedRows() + 2, 1);
            hl::Click(row->x, row->y);
        });
        steps.push_back([&, report, row] {
            if (!round.reported) return;
            zrfunc::CDCReport* shown = report();
            round.clicked = shown ? reportpagestage::ActiveStock(*shown) : L"";
            // The third row's instrument, not the first's the page opened with.
            if (!until(shown && round.clicked == reportpagestage::ShownOrder(*shown)[2])) return;
            platform::ClearMenuChoices();
            platform::ScriptMenuChoices({ platform::MenuDismissed });
            hl::Click(row->x, row->y, 1);
        });
        steps.push_back([&, row] {
            if (!round.reported) return;
            const auto menus = platform::ShownMenus();
            if (!until(!menus.empty())) return;
            const platform::ShownMenuItem* item = Find(menus.back().items, { L"变换画面", L"图表", round.view });
            round.item = item ? item->id : 0;
            if (!round.item) return;
            platform::ScriptMenuChoices({ round.item });
            hl::Click(row->x, row->y, 1);
        });
        steps.push_back([&] {
            if (!round.item) return;
            CWWndCombo* chart = reportpagestage::ShownCombo(frame->GetMainWnd(), round.pageType, seen);
            round.opened = until(chart && chart->m_leftTopWindow && chart->m_activeStock.MarketID >= 0);
            if (chart) round.shown = chart->m_activeStock.ToText();
            // Back as the chart's 后退 goes.
            if (round.opened) instructions->Execute(L"UndoCW", {}, {});
        });
        steps.push_back([&, report] {
            if (!round.opened) return;
            zrfunc::CDCReport* shown = report();
            round.back = until(shown && shown->grid && !shown->rows.empty());
        });
    }
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();

    for (const ViewRound& round : rounds) {
        SCOPED_TRACE(platform::WideToUtf8(round.view));
        ASSERT_TRUE(round.reported) << seen;
        ASSERT_NE(round.item, 0u) << "the menu offers 变换画面 ▸ 图表 ▸ " << platform::WideToUtf8(round.view);
        ASSERT_TRUE(round.opened) << seen;
        EXPECT_EQ(platform::WideToUtf8(round.shown), platform::WideToUtf8(round.clicked));
        EXPECT_TRUE(round.back) << "后退 brings the report back: " << seen;
    }
}

}  // namespace staged_report_change_view_test
