// The K-line data list in the staged frame with the staged quote-function, chart and data
// components over `vksim quote`: from a K-line page the shipped "行情" item "成交报表" and the
// tick detail both turn the page into the list over the page's instrument, which lists its
// bars; from the quote report the same item opens the K-line chart instead.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "FrameScript.h"
#include "klinelist/DCKLineF1.h"
#include "klinelist/WKLineF1.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/writer.h"
#include "support/ReportPageStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_kline_list_page_test {

using Veko::Utility::Handle;

// The list inside a combined window; null while it holds none.
zrfunc::CDCKLineF1* ListOf(CWWndCombo* combo)
{
    if (!combo || !combo->m_leftTopWindow) return nullptr;
    Veko::Interface::ContentWindowI* inner = combo->m_leftTopWindow.get();
    if (std::string(typeid(*inner).name()) != typeid(zrfunc::CWKLineF1).name()) return nullptr;
    return static_cast<zrfunc::CWKLineF1*>(dynamic_cast<void*>(inner))->Display();
}

// The parameters of the shipped menu item `name` under "行情".
Veko::Interface::InstructParams MenuItemParams(const std::filesystem::path& file, const std::wstring& name, std::wstring& call)
{
    const Json::Value menus = Veko::Utility::ReadJsonFile(file.wstring(), {})[L"Menus"];
    Veko::Interface::InstructParams params;
    for (const auto& menu : menus) {
        if (menu[L"Name"].asString() != L"行情") continue;
        for (const auto& item : menu[L"Menu"]) {
            if (item[L"Name"].asString() != name) continue;
            call = item[L"Call"].asString();
            for (const auto& key : item[L"Param"].getMemberNames()) params[key] = item[L"Param"][key].asString();
        }
    }
    return params;
}

TEST(StagedKLineListPage, TheMenuAndTheTickDetailOpenTheListFromAKLinePageOnly)
{
    reportpagestage::FuturesPageStage stage("kline_list_page_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    std::wstring call;
    const auto menuParams = MenuItemParams(stage.installation.Root() / "Cfg" / "UICfg" / "ToolMenu.json", L"成交报表", call);
    ASSERT_EQ(call, L"ChangeCurCW");
    ASSERT_EQ(menuParams, (Veko::Interface::InstructParams { { L"NewType", L"VekoKLineF1" } }));
    // As the title bar runs it: the item's parameters alone.
    const auto fromMenu = menuParams;
    // The one-cell page template stands in for the "报价" page, which the installation lacks.
    const std::filesystem::path uiCfg = stage.installation.Root() / "Cfg" / "UICfg";
    std::filesystem::copy_file(uiCfg / "PageTemplate.json", uiCfg / "sub_2.json");
    const Json::Value navigation = Veko::Utility::ReadJsonFile((uiCfg / "NavigationBarCfg.json").wstring(), {});
    const std::wstring quoteTemplate = Json::FastWriter().write(navigation[L"报价模板"]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    const auto until = [&](bool done) {
        if (!done && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    std::string seen, why;
    CWWndCombo* combo = nullptr;
    const auto shown = [&](const wchar_t* type) {
        combo = reportpagestage::ShownCombo(frame->GetMainWnd(), type, seen);
        return combo != nullptr;
    };
    // Waits for the list with bars and notes what it shows.
    const auto listed = [&](std::size_t& bars, std::wstring& stock) {
        stage.simulator.Tell("pump");
        const zrfunc::CDCKLineF1* list = shown(L"VekoKLineF1") ? ListOf(combo) : nullptr;
        why = seen + (list ? ", key " + platform::WideToUtf8(list->key.ToText()) + " bars " + std::to_string(list->bars.size()) : "");
        if (!until(list && !list->bars.empty())) return;
        bars = list->bars.size();
        stock = list->key.Stock.ToText();
    };
    std::size_t menuBars = 0, detailBars = 0;
    std::wstring menuStock, detailStock, typeFromReport;
    bool fromReportIsChart = false;
    std::vector<std::function<void()>> steps {
        [&] {
            instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"2" }, { L"Name", L"报价" }, { L"TemplateCfg", quoteTemplate } }, {});
        },
        [&] { until(shown(L"VekoReport")); },
        // From the report the item opens the K-line chart, not the list.
        [&] { instructions->Execute(call, fromMenu, {}); },
        [&] {
            if (!until(shown(L"VekoKLine"))) return;
            typeFromReport = combo->GetType();
            fromReportIsChart = combo->m_leftTopWindow && !ListOf(combo);
        },
        // From the K-line page: the list.
        [&] { instructions->Execute(call, fromMenu, {}); },
        [&] { listed(menuBars, menuStock); },
        // Back to the chart, then the tick detail.
        [&] { instructions->Execute(L"ChangeCurCW", { { L"NewType", L"VekoKLine" }, { L"Source", L"Menu" } }, {}); },
        [&] { until(shown(L"VekoKLine")); },
        [&] { instructions->Execute(L"ChangeCurCW", { { L"NewType", L"VekoTransactionDetail" }, { L"Source", L"Menu" } }, {}); },
        [&] { listed(detailBars, detailStock); },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step: " << seen;
    stage.Close();

    EXPECT_EQ(typeFromReport, L"VekoKLine") << seen;
    EXPECT_TRUE(fromReportIsChart) << "not the list";
    EXPECT_GT(menuBars, 20u) << "the menu item's list shows the day bars: " << why;
    EXPECT_FALSE(menuStock.empty());
    EXPECT_GT(detailBars, 20u) << "the tick detail on a K-line page shows the list: " << why;
    EXPECT_EQ(detailStock, menuStock) << "the page's instrument";
}

}  // namespace staged_kline_list_page_test
