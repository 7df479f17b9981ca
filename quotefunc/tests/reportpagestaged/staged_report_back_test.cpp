// The shipped futures page with the real report in the real combined window: the user sorts
// the report by "幅度%" with a click on its header, double-clicks a row, which turns the cell
// into the chart of that instrument, and goes back with Escape. The report made anew shows the
// same sort, in the same order, with the same row selected.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameScript.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "charts/combo/ComboUI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/writer.h"
#include "support/ReportPageStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_report_back_test {

using Veko::Utility::Handle;
namespace hl = platform::headless;

constexpr int ChangePercentColumn = 22;  // "幅度%"

std::string Text(const std::vector<std::wstring>& order)
{
    std::string text;
    for (const auto& stock : order) text += platform::WideToUtf8(stock) + " ";
    return text;
}

// The order that the quote data's values of the column give the report's rows, in its
// direction; empty while a row's quote has not come yet. Before the server's answer the report
// may show an order ranked on the values its rows held so far, which this is not.
std::vector<std::wstring> OrderTheValuesGive(const zrfunc::CDCReport& report, int columnId)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return {};
    std::vector<zrfunc::QuoteItem> rows = report.rows;
    for (auto& row : rows) {
        if (quotes->CopyQuote(row.key, &row.quote, sizeof(row.quote)) <= 0 || row.quote.LastClose == 0) return {};
    }
    zrfunc::UserReportColInfo layout = report.columnLayout;
    std::vector<int> order = report.rowOrder;
    layout.SortRowsAtPosition(layout.FindColumn(columnId), rows, order, report.sortUp != 0);
    std::vector<std::wstring> stocks;
    for (const int index : order)
        stocks.push_back(index >= 0 && index < static_cast<int>(rows.size()) ? rows[index].key.ToText() : L"?");
    return stocks;
}

// The template the shipped navigation bar hands its "报价" page.
std::wstring QuotePageTemplate(reportpagestage::FuturesPageStage& stage)
{
    const Json::Value navigation =
        Veko::Utility::ReadJsonFile((stage.installation.Root() / "Cfg" / "UICfg" / "NavigationBarCfg.json").wstring(), {});
    return Json::FastWriter().write(navigation[L"报价模板"]);
}

// One page's round: the report sorted by a header click, a row double-clicked, the chart's
// "后退"; what the report showed before and after.
struct BackRound {
    std::vector<std::wstring> blockOrder, sorted, valuesOrder, back;
    std::wstring chosen, backActive;
    int sortUp { -1 }, backSortColumn { -1 }, backSortUp { -1 };
    bool ready { false }, sortedOk { false }, charted { false }, returned { false };
    std::string seen;

    void Expect(const char* page) const
    {
        SCOPED_TRACE(page);
        ASSERT_TRUE(ready) << "the page shows the report's rows: " << seen;
        ASSERT_TRUE(sortedOk) << "the header click sorted the rows: " << Text(blockOrder) << "shown "
                                 << Text(sorted) << "the values give " << Text(valuesOrder);
        ASSERT_FALSE(chosen.empty());
        ASSERT_TRUE(charted) << "the double click opened the chart: " << seen;
        EXPECT_TRUE(returned) << "back to the report: " << seen;
        EXPECT_EQ(backSortColumn, ChangePercentColumn);
        EXPECT_EQ(backSortUp, sortUp);
        EXPECT_EQ(Text(back), Text(sorted));
        EXPECT_EQ(platform::WideToUtf8(backActive), platform::WideToUtf8(chosen));
    }
};

// The steps of a round on the page that `open` shows; `until` asks a step again while its
// condition does not hold.
std::vector<std::function<void()>> RoundSteps(BackRound& round, std::function<void()> open,
                                              Handle<Veko::Interface::UIFrameI> ui, std::function<bool(bool)> until)
{
    const auto frame = [ui] { return ui->GetMainWnd(); };
    auto first = std::make_shared<zrfunc::CDCReport*>(nullptr);
    auto rowPoint = std::make_shared<POINT>();
    return {
        open,
        [&round, first, frame, until] {
            *first = reportpagestage::ShownReport(frame(), round.seen);
            zrfunc::CDCReport* report = *first;
            round.ready = until(report && report->grid && report->rows.size() >= 6 &&
                                report->columnLayout.FindColumn(ChangePercentColumn) >= 0);
            if (!round.ready) return;
            round.blockOrder = reportpagestage::ShownOrder(*report);
            const POINT header = reportpagestage::CellOnScreen(*report, 0, report->columnLayout.FindColumn(ChangePercentColumn));
            hl::Click(header.x, header.y);
        },
        [&round, first, rowPoint, until] {
            if (!round.ready) return;
            zrfunc::CDCReport* report = *first;
            // The server's ranking comes back as the rows' new order: the one the column's
            // values give.
            round.sorted = reportpagestage::ShownOrder(*report);
            round.valuesOrder = OrderTheValuesGive(*report, ChangePercentColumn);
            round.sortedOk = until(report->sortColumnId == ChangePercentColumn && round.sorted != round.blockOrder &&
                                   round.sorted == round.valuesOrder);
            if (!round.sortedOk) return;
            round.sortUp = report->sortUp;
            // The fourth row, then a double click on it.
            *rowPoint = reportpagestage::CellOnScreen(*report, report->grid->GetFixedRows() + 3, 1);
            hl::Click(rowPoint->x, rowPoint->y);
        },
        [&round, first, rowPoint] {
            if (!round.sortedOk) return;
            round.chosen = reportpagestage::ActiveStock(**first);
            hl::DoubleClick(rowPoint->x, rowPoint->y);
        },
        [&round, frame, until] {
            if (!round.sortedOk) return;
            CWWndCombo* chart = reportpagestage::ShownCombo(frame(), L"VekoTrend", round.seen);
            if (!chart) chart = reportpagestage::ShownCombo(frame(), L"VekoKLine", round.seen);
            round.charted = until(chart && chart->m_leftTopWindow && chart->m_pUI);
            if (!round.charted) return;
            // "后退", the first item of the chart's context menu, chosen with the keys inside the
            // menu's loop; the click goes where the session's minutes have not reached yet, with
            // no line or bar under the mouse.
            RECT area {};
            ::GetWindowRect(chart->m_pUI->m_hwnd, &area);
            const POINT empty { area.left + (area.right - area.left) * 3 / 4, area.top + (area.bottom - area.top) / 6 };
            hl::Click(empty.x, empty.y, 1);
            hl::PressKey(VK_DOWN);
            hl::PressKey(VK_RETURN);
        },
        [&round, frame, until] {
            if (!round.charted) return;
            zrfunc::CDCReport* again = reportpagestage::ShownReport(frame(), round.seen);
            round.returned = until(again && again->grid && reportpagestage::ShownOrder(*again) == round.sorted &&
                                   reportpagestage::ActiveStock(*again) == round.chosen);
            if (!again) return;
            round.back = reportpagestage::ShownOrder(*again);
            round.backActive = reportpagestage::ActiveStock(*again);
            round.backSortColumn = again->sortColumnId;
            round.backSortUp = again->sortUp;
        },
    };
}

// On "报价" the report is the report page of a combined window, which turns to the chart in
// place and back; on "期货" it is a cell of its own, which the chart's combined window replaces
// and the cell's own history brings back.
TEST(StagedReportBack, TheReportShowsItsSortAndSelectedRowAgainAfterTheChartGoesBack)
{
    reportpagestage::FuturesPageStage stage("report_back_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    // The installation ships no page for the navigation id of "报价": the one-cell page
    // template stands in, into which the navigation's template puts its window.
    const std::filesystem::path uiCfg = stage.installation.Root() / "Cfg" / "UICfg";
    std::filesystem::copy_file(uiCfg / "PageTemplate.json", uiCfg / "sub_2.json");
    const std::wstring quoteTemplate = QuotePageTemplate(stage);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    const auto until = [&deadline](bool done) {
        if (!done && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    BackRound quotePage, futuresPage;
    auto steps = RoundSteps(quotePage, [&] {
        instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"2" }, { L"Name", L"报价" }, { L"TemplateCfg", quoteTemplate } }, {});
    }, frame, until);
    const auto futures = RoundSteps(futuresPage, [&] {
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"3" }, { L"Name", L"期货" } }, {});
    }, frame, until);
    steps.insert(steps.end(), futures.begin(), futures.end());
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();
    quotePage.Expect("报价");
    futuresPage.Expect("期货");
}

}  // namespace staged_report_back_test
