// The rankings page in the staged frame with the staged quote-function, chart and data components
// over `vksim quote --panels --clock manual` and its --install-root files: the shipped navigation
// entry "排名" opens it on the domestic main contracts (scope 810), whose nine panes fill after
// the first refresh; a contract put at its upper limit leads "今日涨幅" at a later refresh tick;
// once another page hides it the simulator's request log shows no more field queries; and the
// shipped "行情" item "热点排名" opens it from the quote report's page, where a double click on a
// row turns the page into the instrument's time-sharing chart.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameScript.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "rankings/DCHotSort.h"
#include "rankings/WHotSort.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "support/ReportPageStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_ranking_page_test {

using Veko::Utility::Handle;

// A field query in the log: the dynamic-data request (183) of kind 10, the fields after it.
constexpr int DynamicDataRequest = 183;
constexpr const wchar_t* FieldQueryKind = L"10";

// How many field queries the simulator logged; `kinds` gets every request's type.
int LoggedFieldQueries(const std::filesystem::path& log, std::string* kinds = nullptr)
{
    std::ifstream in(log);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        Json::Value entry;
        if (!Json::Reader().parseUtf8(line, entry)) continue;
        const Json::Value& first = entry[L"fields"][0u];
        count += entry[L"type"].asInt() == DynamicDataRequest && first[1u].asString() == FieldQueryKind ? 1 : 0;
        if (kinds) *kinds += std::to_string(entry[L"type"].asInt()) + " ";
    }
    return count;
}

using CHotSortListRef = zrfunc::CHotSortList&;

zrfunc::CDCHotSort* ShownRankings(HWND frame, std::string& seen)
{
    const auto cells = desktopcells::CellsOf<zrfunc::CWHotSort>(frame, L"HotSortWindow", seen);
    return cells.empty() ? nullptr : cells.front().first->Display();
}

std::wstring FirstRow(const zrfunc::HotSortPane& pane)
{
    return pane.list.GetItemCount() > 0 ? std::wstring(pane.list.GetItemText(0, 0).GetString()) : std::wstring();
}

TEST(StagedRankingPage, TheNavigationEntryOpensFilledPanesThatFollowTheQuotesWhileShown)
{
    std::filesystem::path log;
    reportpagestage::FuturesPageStage stage(
        "ranking_page_staged", reportpagestage::FuturesPageStage::SimulatorOptions([&log](const std::filesystem::path& root) {
            log = root / "requests.jsonl";
            return std::vector<std::string> { "--panels", "--log-json", log.string() };
        }));
    // A refresh each second, set before the library reads its options.
    ASSERT_NO_FATAL_FAILURE(stage.Open([] {
        const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
        ASSERT_TRUE(options);
        Json::Value tree = options->GetOptions(Json::Value(false));
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        tree[L"行情配置"][L"热点排名.刷新时间"] = 1;
        options->SetOptions(tree);
    }));
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto mains = quotes->FindBlock(L"Special_1000");
    ASSERT_TRUE(mains);
    ASSERT_GE(mains->GetStocks().size(), 3u);

    // The shipped entry, as the navigation bar runs it: its parameters with the template's text.
    const std::filesystem::path uiCfg = stage.installation.Root() / "Cfg" / "UICfg";
    const Json::Value navigation = Veko::Utility::ReadJsonFile((uiCfg / "NavigationBarCfg.json").wstring(), {});
    Veko::Interface::InstructParams entryParams;
    std::wstring entryCall;
    for (const auto& entry : navigation[L"功能列表"]) {
        if (entry[L"Name"].asString() != L"排名") continue;
        entryCall = entry[L"Call"].asString();
        for (const auto& key : entry[L"Param"].getMemberNames()) entryParams[key] = entry[L"Param"][key].asString();
    }
    ASSERT_EQ(entryCall, L"ShowNaviPage");
    ASSERT_EQ(entryParams[L"TemplateCfg"], L"排名模板");
    entryParams[L"TemplateCfg"] = Json::FastWriter().write(navigation[L"排名模板"]);
    // The shipped "行情" menu item, as the title bar runs it.
    std::wstring menuCall;
    Veko::Interface::InstructParams menuParams;
    for (const auto& menu : Veko::Utility::ReadJsonFile((uiCfg / "ToolMenu.json").wstring(), {})[L"Menus"]) {
        if (menu[L"Name"].asString() != L"行情") continue;
        for (const auto& item : menu[L"Menu"]) {
            if (item[L"Name"].asString() != L"热点排名") continue;
            menuCall = item[L"Call"].asString();
            for (const auto& key : item[L"Param"].getMemberNames()) menuParams[key] = item[L"Param"][key].asString();
        }
    }
    ASSERT_EQ(menuCall, L"ChangeCurCW");
    // The one-cell page template stands in for the "报价" page, which the installation lacks.
    std::filesystem::copy_file(uiCfg / "PageTemplate.json", uiCfg / "sub_2.json");
    const std::wstring quoteTemplate = Json::FastWriter().write(navigation[L"报价模板"]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    const auto until = [&](bool done) {
        if (!done && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    std::string seen, why;
    int scope = -1;
    std::size_t filledPanes = 0, paneCount = 0;
    std::wstring limitName, limitCode, leaderBefore, leaderAfter;
    int queriesWhenHidden = -1, queriesLater = -1;
    std::chrono::steady_clock::time_point hiddenAt;
    bool refreshTimerWhileShown = false;
    bool fromMenu = false;
    bool trendShown = false, rankingsLeft = false;
    std::wstring clickedName;
    std::vector<std::function<void()>> steps {
        [&] { instructions->Execute(entryCall, entryParams, {}); },
        // The first refresh fills the panes.
        [&] {
            stage.simulator.Tell("pump");
            const zrfunc::CDCHotSort* shown = ShownRankings(frame->GetMainWnd(), seen);
            if (!until(shown && shown->rankingArrived && !FirstRow(*shown->panes[0]).empty())) return;
            scope = shown->scope;
            paneCount = shown->panes.size();
            for (const auto& pane : shown->panes) filledPanes += pane->list.GetItemCount() > 0 ? 1 : 0;
            refreshTimerWhileShown = shown->refreshTimer.isString() && shown->active;
            leaderBefore = FirstRow(*shown->panes[0]);
            // A listed main contract that does not lead the day's rise goes to its upper limit.
            for (const zrfunc::HotRankEntry& entry : shown->panes[0]->list.shownEntries) {
                if (!entry.Item || entry.Item->Name == leaderBefore) continue;
                limitName = entry.Item->Name;
                limitCode = entry.Stock.VKCode;
            }
            if (!limitCode.empty()) stage.simulator.Tell("limit " + platform::WideToUtf8(limitCode) + " up");
        },
        [&] {
            stage.simulator.Tell("pump");
            const zrfunc::CDCHotSort* shown = ShownRankings(frame->GetMainWnd(), seen);
            leaderAfter = shown ? FirstRow(*shown->panes[0]) : std::wstring();
            until(!limitName.empty() && leaderAfter == limitName);
        },
        // Another page hides the rankings: no more field queries.
        [&] {
            instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"2" }, { L"Name", L"报价" }, { L"TemplateCfg", quoteTemplate } }, {});
        },
        [&] {
            std::string ignored;
            if (!until(reportpagestage::ShownCombo(frame->GetMainWnd(), L"VekoReport", ignored) != nullptr)) return;
            queriesWhenHidden = LoggedFieldQueries(log);
            hiddenAt = std::chrono::steady_clock::now();
        },
        // Three refresh periods of the hidden page.
        [&] {
            if (!until(std::chrono::steady_clock::now() - hiddenAt > std::chrono::milliseconds(3500))) return;
            queriesLater = LoggedFieldQueries(log);
        },
        // The shipped "行情" item "热点排名" turns the report's page into the rankings.
        [&] { instructions->Execute(menuCall, menuParams, {}); },
        [&] {
            stage.simulator.Tell("pump");
            const zrfunc::CDCHotSort* shown = ShownRankings(frame->GetMainWnd(), seen);
            fromMenu = until(shown && shown->rankingArrived && !FirstRow(*shown->panes[0]).empty());
        },
        // A double click on a row opens the instrument's time-sharing chart in place of the page.
        [&] {
            zrfunc::CDCHotSort* shown = ShownRankings(frame->GetMainWnd(), seen);
            if (!shown) return;
            CHotSortListRef list = shown->panes[0]->list;
            CRect cell;
            list.GetSubItemRect(0, 0, LVIR_LABEL, cell);
            const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
            clickedName = FirstRow(*shown->panes[0]);
            list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
            list.SendMessage(WM_LBUTTONUP, 0, at);
            list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            list.SendMessage(WM_LBUTTONUP, 0, at);
        },
        [&] {
            std::string ignored;
            trendShown = until(reportpagestage::ShownCombo(frame->GetMainWnd(), L"VekoTrend", ignored) != nullptr);
            rankingsLeft = ShownRankings(frame->GetMainWnd(), ignored) == nullptr;
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step: " << seen;
    stage.Close();

    std::string types;
    const int queries = LoggedFieldQueries(log, &types);
    EXPECT_EQ(scope, 810);
    EXPECT_EQ(paneCount, 9u);
    EXPECT_EQ(filledPanes, 9u) << seen;
    EXPECT_TRUE(refreshTimerWhileShown);
    EXPECT_FALSE(limitCode.empty());
    EXPECT_EQ(leaderAfter, limitName) << "before: " << platform::WideToUtf8(leaderBefore);
    // The activation's and at least one refresh tick's.
    EXPECT_GE(queriesWhenHidden, 2) << types;
    EXPECT_EQ(queriesLater, queriesWhenHidden) << "a hidden page asks for nothing; " << queries << " in all";
    EXPECT_TRUE(fromMenu) << "the menu item opens the rankings: " << seen;
    EXPECT_FALSE(clickedName.empty());
    EXPECT_TRUE(trendShown) << "a double click opens the trend: " << seen;
    EXPECT_TRUE(rankingsLeft);
}

}  // namespace staged_ranking_page_test
