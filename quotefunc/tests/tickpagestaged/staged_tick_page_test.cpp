// The shipped title-bar menu "行情" → "成交明细" on a time-sharing page: in the staged frame with
// the staged quote-function, chart and data components logged in to `vksim quote`, a user page
// of one time-sharing cell on au2702 becomes the combined page "VekoTransactionDetail", whose
// left window is the library's tick detail showing au2702's ticks from the simulator beside
// the item panel.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "FrameScript.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "support/ReportPageStage.h"
#include "ticks/DCTransactionDetail.h"
#include "ticks/WTransactionDetail.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_tick_page_test {

using Veko::Utility::Handle;

constexpr int TrendPage = 1010;

// The entry `name` of the title-bar menu `menu` in the installation's ToolMenu.json.
Json::Value ToolMenuEntry(const std::filesystem::path& root, const std::wstring& menu, const std::wstring& name)
{
    const Json::Value file = Veko::Utility::ReadJsonFile((root / "Cfg" / "UICfg" / "ToolMenu.json").wstring(), {});
    for (const auto& top : file[L"Menus"]) {
        if (top[L"Name"].asString() != menu) continue;
        for (const auto& entry : top[L"Menu"])
            if (entry[L"Name"].asString() == name) return entry;
    }
    return {};
}

// The tick detail inside a combined window; null while it holds none. The library is loaded
// on its own, so its type is told by name.
zrfunc::CWTransactionDetail* TickDetailOf(CWWndCombo* combo)
{
    if (!combo || !combo->m_leftTopWindow) return nullptr;
    Veko::Interface::ContentWindowI* inner = combo->m_leftTopWindow.get();
    if (std::string(typeid(*inner).name()) != typeid(zrfunc::CWTransactionDetail).name()) return nullptr;
    return static_cast<zrfunc::CWTransactionDetail*>(dynamic_cast<void*>(inner));
}

TEST(StagedTickPage, TheQuoteMenusTickDetailTurnsATimeSharingPageIntoTheTickDetailPage)
{
    reportpagestage::FuturesPageStage stage("tick_page_staged");
    // The afternoon of the simulator's day, so that au2702 has traded.
    ASSERT_TRUE(stage.simulator.Tell("advance " + std::to_string(4 * 3600000 + 30 * 60000)));
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    const Json::Value entry = ToolMenuEntry(stage.installation.Root(), L"行情", L"成交明细");
    ASSERT_TRUE(entry.isObject()) << "the shipped 行情 menu offers 成交明细";
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = L"(2000,au2702)";
    ASSERT_TRUE(multistockpagestage::WriteUserPage(TrendPage, multistockpagestage::OneCellPage(L"VekoTrend", data)));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto until = [&](bool done) {
        if (!done && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    std::string seen, after;
    CWWndCombo* trend = nullptr;
    CWWndCombo* detailPage = nullptr;
    bool trendShown = false, ticksShown = false;
    std::wstring leftType, rightType, shownStock, title;
    int ticks = 0;
    const std::vector<std::function<void()>> steps = {
        [&] {
            instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", std::to_wstring(TrendPage) }, { L"Name", L"分时" } }, {});
        },
        [&] {
            trend = reportpagestage::ShownCombo(frame->GetMainWnd(), L"VekoTrend", seen);
            trendShown = until(trend && trend->m_leftTopWindow);
        },
        [&] {
            // The user clicks into the chart first: the menu acts on the focused cell.
            const auto cells = reportpagestage::ShownCells(frame->GetMainWnd());
            if (cells.size() != 1) return;
            RECT shown {};
            ::GetWindowRect(cells[0].page, &shown);
            platform::headless::Click((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
        },
        [&] {
            if (!trendShown) return;
            // The item's call with its parameters as texts, as the title bar runs it: without a
            // "Source", which a page of charts takes too.
            std::map<std::wstring, std::wstring> params;
            for (const auto& name : entry[L"Param"].getMemberNames()) params[name] = entry[L"Param"][name].asString();
            instructions->Execute(entry[L"Call"].asString(), params, {});
        },
        [&] {
            if (!trendShown) return;
            after.clear();
            for (const auto& cell : reportpagestage::ShownCells(frame->GetMainWnd()))
                after += cell.window ? " " + platform::WideToUtf8(cell.window->GetType()) : " empty";
            if (trend) after += " trend now " + platform::WideToUtf8(trend->GetType());
            std::string ignored;
            detailPage = reportpagestage::ShownCombo(frame->GetMainWnd(), L"VekoTransactionDetail", ignored);
            const zrfunc::CWTransactionDetail* window = TickDetailOf(detailPage);
            const zrfunc::CDCTransactionDetail* display = window ? window->Display() : nullptr;
            ticksShown = until(display && display->count > 0);
            if (!detailPage) return;
            leftType = detailPage->m_leftTopWindow ? detailPage->m_leftTopWindow->GetType() : L"";
            rightType = detailPage->m_rightWindow ? detailPage->m_rightWindow->GetType() : L"";
            if (!display) return;
            ticks = display->count;
            shownStock = display->stock.ToText();
            for (const auto& text : display->TitleTexts()) title += text;
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();

    ASSERT_TRUE(trendShown) << seen;
    ASSERT_TRUE(detailPage) << "no tick detail page after 成交明细:" << after;
    EXPECT_EQ(detailPage, trend) << "the same combined window changed its page";
    EXPECT_EQ(leftType, L"TransactionDetail");
    EXPECT_EQ(rightType, L"ItemInfo");
    EXPECT_TRUE(ticksShown) << ticks << " ticks";
    EXPECT_EQ(shownStock, L"(2000,au2702)");
    EXPECT_NE(title.find(L"成交明细-"), std::wstring::npos) << platform::WideToUtf8(title);
    EXPECT_NE(title.find(L"(au2702)"), std::wstring::npos) << platform::WideToUtf8(title);
}

}  // namespace staged_tick_page_test
