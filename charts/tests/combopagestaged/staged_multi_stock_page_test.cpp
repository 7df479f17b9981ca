// A user page whose one cell is "MultiVekoTrend", in the staged frame with the staged chart and
// data components: the frame's page desktop makes the cell through the platform's content-window
// service, the chart component answers with its multi-stock window, whose cell charts come from
// the test window kit, over a block of ten instruments of the quote simulator's name table. The
// window moves to the block's last page, the frame saves the page as it leaves it, and the page
// opened again comes back on that page of the block.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "FrameScript.h"
#include "MultiStockPageStage.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "TestWindowsLibrary.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "sdk/util/ItemData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_multi_stock_page_test {

using multistockpagestage::ChartPages;
using multistockpagestage::OneCellPage;
using Veko::STKPTR;
using Veko::Utility::Handle;
using ContentWindowHandle = Handle<Veko::Interface::ContentWindowI>;

constexpr int PageId = 1001;

// The cell's saved data in a page file; null when the file holds no such cell.
Json::Value SavedCellData(const std::filesystem::path& file)
{
    const Json::Value page = Veko::Utility::ReadJsonFile(file.wstring(), {});
    const Json::Value& wins = page[L"LayoutCfg"][L"Layout"][L"WinInfo"][L"contentWins"];
    if (!wins.isArray() || wins.empty()) return {};
    return wins[0u][L"data"];
}

TEST(StagedMultiStockPage, APageCellOverTenInstrumentsShowsFourChartsAndReopensOnItsSavedPage)
{
    multistockpagestage::TenFuturesStage stage("combo_multi_page_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    frametest::StagedInstallation& installation = stage.installation;
    const std::vector<STKPTR>& stocks = stage.stocks;

    // The kit's provider is asked before the chart component's, which makes real charts of
    // the same types.
    frametest::TestWindowsLibrary library(installation.Container());
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));
    multistockpagestage::ScriptMultiStockKit(library.Kit());

    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    ASSERT_TRUE(frame);
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(windows && instructions);

    // The type as the frame's menus offer it, from the chart component.
    const auto types = windows->GetWindowTypes();
    ASSERT_TRUE(types);
    const bool listed = std::any_of(types->begin(), types->end(), [](const auto& record) {
        const auto field = [&record](const wchar_t* key) {
            const auto found = record.find(key);
            return found == record.end() ? std::wstring() : found->second;
        };
        return field(L"Type") == L"MultiVekoTrend" && field(L"MenuName") == L"品种同列" && field(L"Public") == L"true";
    });
    EXPECT_TRUE(listed) << "the chart component lists its multi-stock page type";

    // The user's page, as the frame saved it once: the block and nothing else.
    const std::filesystem::path pageFile = multistockpagestage::UserPageFile(PageId);
    ASSERT_FALSE(pageFile.empty());
    Json::Value data(Json::objectValue);
    data[L"ActiveBlock"] = L"TEN_FUTURES";
    ASSERT_TRUE(Veko::Utility::WriteJsonFile(pageFile.wstring(), OneCellPage(L"MultiVekoTrend", data), {}));

    const auto page = [&](const wchar_t* id) {
        instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", id }, { L"Name", L"多股" } }, {});
    };
    // The page's one cell is its active window.
    const auto cellWindow = [&] {
        const ContentWindowHandle active = windows->GetActiveWindow();
        return active && active->GetType() == L"MultiVekoTrend" ? active : ContentWindowHandle();
    };
    ContentWindowHandle cell;
    std::vector<std::wstring> first, last, reopened;
    Json::Value saved;
    bool reopenedFound = false;
    const std::vector<std::function<void()>> steps = {
        // The shipped futures page first: the one that stays open when the others close.
        [&] { page(L"3"); },
        [&] { page(L"1001"); },
        [&] {
            cell = cellWindow();
            first = ChartPages(library.Kit().GetCalls(), L"TrendChart");
            library.Kit().ClearCalls();
            // The instrument of the block's last page, as a linked window would hand it.
            if (cell) cell->DoCommand(L"NewParam", { { L"ActiveStock", stocks[9].ToText() } });
        },
        [&] {
            const auto calls = library.Kit().GetCalls();
            last.clear();
            for (const auto& call : calls)
                if (call.operation == L"Do" && call.json[L"Function"] == L"ChangeStock" &&
                    call.window.rfind(L"TrendChart#", 0) == 0) {
                    STKPTR key;
                    key.FromJson(call.json[L"Stock"]);
                    last.push_back(call.json[L"Stock"].isNull() ? L"-" : key.ToText());
                }
            cell = {};
        },
        // The user saves the page and closes the open pages but the first.
        [&] { instructions->Execute(L"SavePageCfg", {}, {}); },
        [&] { instructions->Execute(L"CloseAllWindow", {}, {}); },
        [&] {
            saved = SavedCellData(pageFile);
            library.Kit().ClearCalls();
            page(L"1001");
        },
        [&] {
            reopenedFound = bool(cellWindow());
            reopened = ChartPages(library.Kit().GetCalls(), L"TrendChart");
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();

    const auto text = [&](int i) { return stocks[static_cast<size_t>(i)].ToText(); };
    EXPECT_EQ(first, (std::vector<std::wstring> { text(0) + L" shown", text(1) + L" shown", text(2) + L" shown",
                                                  text(3) + L" shown" }))
        << "the chart component's window over the block, four charts of the kit";
    EXPECT_EQ(last, (std::vector<std::wstring> { text(8), text(9), L"-", L"-" }));
    EXPECT_EQ(saved[L"ActiveBlock"], L"TEN_FUTURES") << saved.toStyledString();
    EXPECT_EQ(saved[L"ActiveStock"], text(9));
    EXPECT_EQ(saved[L"VIEW_PAGE"], 8);
    EXPECT_EQ(saved[L"VIEW_COUNT"], 0x0202);
    EXPECT_EQ(saved[L"CurrView"], L"MultiVekoTrend");
    EXPECT_TRUE(reopenedFound);
    EXPECT_EQ(reopened, (std::vector<std::wstring> { text(8) + L" shown", text(9) + L" shown", L"- hidden", L"- hidden" }))
        << "the page opened again shows the saved page of the block";
}

}  // namespace staged_multi_stock_page_test
