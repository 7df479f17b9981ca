// The shipped theme against what the staged windows ask of it: a recording theme service in
// front of the staged one sees every name the quote-function library and the chart component
// look up while the futures report, the charts of a row (time-sharing, K-line, tick), the mini
// quote list and the multi-stock pages paint; the shipped theme answers each of them. A name it
// lacks leaves a colour black, a font unset or a picture out.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FrameScript.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "support/RecordingThemeSvc.h"
#include "support/ReportPageStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_shipped_theme_test {

using Veko::Utility::Handle;
namespace hl = platform::headless;
using Clock = std::chrono::steady_clock;

// Whether the theme has the item: a non-empty value, or for a skin picture a file it reads.
bool Answers(Veko::Interface::ThemeSvcI& theme, const std::wstring& category, const std::wstring& item)
{
    if (category != L"Skin") {
        const auto values = theme.GetThemeItem(category, item, {});
        return values && !values->empty();
    }
    const std::size_t slash = item.find(L'/');
    const auto path = theme.GetThemeItemPath(category, item.substr(0, slash), item.substr(slash + 1));
    return path && theme.LoadBitmap(*path);
}

TEST(StagedShippedTheme, AnswersEveryNameTheQuoteWindowsAndChartsAskWhilePainting)
{
    reportpagestage::FuturesPageStage stage("shipped_theme_staged");
    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    const auto shipped = Handle<Veko::Interface::ThemeSvcI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.ThemeSvc", 1));
    ASSERT_TRUE(shipped);
    const Handle<zrfunctest::RecordingThemeSvc> recorder(new zrfunctest::RecordingThemeSvc(shipped));
    // In place before the two components look their theme service up.
    ASSERT_NO_FATAL_FAILURE(stage.Open([&] { registry->RegisterAPI(recorder); }));
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);

    auto deadline = Clock::now() + std::chrono::seconds(60);
    const auto until = [&](bool done) {
        if (!done && Clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    // A page's windows paint for a second of the frame's loop.
    Clock::time_point shownAt;
    const auto paintAWhile = [&] { until(Clock::now() - shownAt >= std::chrono::seconds(1)); };
    std::vector<std::wstring> shown;
    const auto show = [&](const wchar_t* type) {
        return [&, type] {
            for (const auto& cell : reportpagestage::ShownCells(frame->GetMainWnd()))
                shown.push_back(cell.window ? cell.window->GetType() : L"empty");
            // As the page's "变换画面" menu asks.
            instructions->Execute(L"ChangeCurCW", { { L"NewType", type }, { L"Source", L"Menu" } }, {});
            shownAt = Clock::now();
        };
    };
    std::string seen;
    std::vector<std::wstring> pages;
    bool rows = false;
    const std::vector<std::function<void()>> steps = {
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"3" }, { L"Name", L"期货" } }, {}); },
        [&] {
            zrfunc::CDCReport* report = reportpagestage::ShownReport(frame->GetMainWnd(), seen);
            rows = until(report && report->grid && report->rows.size() >= 6);
            if (!rows) return;
            const POINT row = reportpagestage::CellOnScreen(*report, report->grid->GetFixedRows(), 1);
            hl::Click(row.x, row.y);
            hl::DoubleClick(row.x, row.y);
            shownAt = Clock::now();
        },
        paintAWhile,
        show(L"VekoKLine"),
        paintAWhile,
        show(L"VekoTick"),
        paintAWhile,
        show(L"MiniQuotatioList"),
        paintAWhile,
        show(L"MultiVekoTrend"),
        paintAWhile,
        show(L"MultiCycle"),
        paintAWhile,
        [&] {
            for (const auto& cell : reportpagestage::ShownCells(frame->GetMainWnd()))
                pages.push_back(cell.window ? cell.window->GetType() : L"empty");
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();
    registry->RegisterAPI(shipped);
    ASSERT_TRUE(rows) << seen;
    ASSERT_EQ(pages.size(), 1u);
    std::string trail;
    for (const auto& type : shown) trail += platform::WideToUtf8(type) + " ";
    EXPECT_EQ(pages[0], L"MultiCycle") << trail;

    const auto asked = recorder->GetAsked();
    for (const char* library : { "libZRFunc.so", "libZRGraph.so" }) {
        SCOPED_TRACE(library);
        const auto found = asked.find(library);
        ASSERT_NE(found, asked.end()) << "the library asked the recording service";
        std::set<std::wstring> categories;
        std::string missing;
        for (const auto& [category, item] : found->second) {
            categories.insert(category);
            if (!Answers(*shipped, category, item))
                missing += "\n  " + platform::WideToUtf8(category) + " \"" + platform::WideToUtf8(item) + "\"";
        }
        EXPECT_GE(found->second.size(), 50u) << "the windows asked for their names";
        for (const wchar_t* category : { L"Color", L"Font" }) EXPECT_TRUE(categories.count(category)) << platform::WideToUtf8(category);
        EXPECT_TRUE(missing.empty()) << "the shipped theme lacks" << missing;
    }
}

}  // namespace staged_shipped_theme_test
