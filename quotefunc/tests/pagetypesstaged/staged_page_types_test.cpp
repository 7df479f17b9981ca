// Saved pages whose cell names a window type that the staged components do not make load without
// an error box and show the empty cell's hint, and the page file keeps the type; a saved option
// strategy cell shows its view. The real report beside them offers no window the library cannot
// make, and its combined window asked for such a page keeps the report.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameScript.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/winmenu.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/writer.h"
#include "options/strategy/StrategyTradeCW.h"
#include "support/ReportPageStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_page_types_test {

using Veko::Utility::Handle;
namespace hl = platform::headless;

// Types of saved cells that no staged component makes, with the page id each gets.
const std::vector<std::pair<std::wstring, int>> Unmade { { L"NoSuchWindow", 1005 } };
constexpr int StrategyPageId = 1002;

// How many pixels of the top-left corner of the page window differ from its background: the
// hint's frame and text.
int HintMarks(HWND page)
{
    const platform::PixelBuffer shown = hl::CaptureWindow(page);
    if (shown.width < 180 || shown.height < 70) return 0;
    const std::uint32_t ground = shown.pixels[4 * shown.width + 4];
    int marks = 0;
    for (int y = 8; y < 64; ++y)
        for (int x = 8; x < 176; ++x) marks += shown.pixels[y * shown.width + x] != ground ? 1 : 0;
    return marks;
}

// The "moduleName" of the page file's first content window.
std::wstring SavedModule(const std::filesystem::path& file)
{
    const Json::Value page = Veko::Utility::ReadJsonFile(file.wstring(), {});
    const Json::Value& entries = page[L"LayoutCfg"][L"Layout"][L"WinInfo"][L"contentWins"];
    return entries.isArray() && entries.size() > 0 ? entries[0u][L"moduleName"].asString() : L"?";
}

TEST(StagedPageTypes, CellsOfTypesNobodyMakesShowTheHintAndTheReportOffersNone)
{
    reportpagestage::FuturesPageStage stage("page_types_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(frame && instructions && windows);
    std::map<int, std::filesystem::path> files;
    for (const auto& [type, id] : Unmade) {
        Json::Value data(Json::objectValue);
        data[L"ActiveStock"] = L"(2000,rb2705)";
        ASSERT_TRUE(multistockpagestage::WriteUserPage(id, multistockpagestage::OneCellPage(type, data)));
        files[id] = multistockpagestage::UserPageFile(id);
    }
    ASSERT_TRUE(multistockpagestage::WriteUserPage(StrategyPageId, multistockpagestage::OneCellPage(L"OptionStrategy", Json::Value(Json::objectValue))));
    // The one-cell page template stands in for the "报价" page, which the installation lacks.
    const std::filesystem::path uiCfg = stage.installation.Root() / "Cfg" / "UICfg";
    std::filesystem::copy_file(uiCfg / "PageTemplate.json", uiCfg / "sub_2.json");
    const Json::Value navigation = Veko::Utility::ReadJsonFile((uiCfg / "NavigationBarCfg.json").wstring(), {});
    const std::wstring quoteTemplate = Json::FastWriter().write(navigation[L"报价模板"]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto until = [&](bool done) {
        if (!done && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    std::map<std::wstring, std::string> cellsSeen;
    std::map<std::wstring, int> marks;
    std::vector<std::wstring> menuIdentities;
    std::wstring reportCellType, typeAfterChange;
    bool reportShown = false, sameReport = false;
    std::string seen;
    std::vector<std::function<void()>> steps;
    for (const auto& [type, id] : Unmade) {
        steps.push_back([&, id = id] {
            instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", std::to_wstring(id) }, { L"Name", L"页" } }, {});
        });
        steps.push_back([&, type = type] {
            const auto cells = reportpagestage::ShownCells(frame->GetMainWnd());
            std::string& described = cellsSeen[type];
            described = std::to_string(cells.size()) + " cells:";
            for (const auto& cell : cells) described += cell.window ? " " + platform::WideToUtf8(cell.window->GetType()) : " empty";
            const bool one = cells.size() == 1 && !cells[0].window;
            marks[type] = one ? HintMarks(cells[0].page) : 0;
            until(one && marks[type] > 100);
        });
    }
    bool strategyShown = false;
    std::string strategyCells;
    steps.push_back([&] {
        instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", std::to_wstring(StrategyPageId) }, { L"Name", L"策略" } }, {});
    });
    steps.push_back([&] {
        const auto cells = reportpagestage::ShownCells(frame->GetMainWnd());
        strategyCells = std::to_string(cells.size()) + " cells:";
        for (const auto& cell : cells) strategyCells += cell.window ? " " + platform::WideToUtf8(cell.window->GetType()) : " empty";
        auto* window = cells.size() == 1 ? dynamic_cast<zrfunc::StrategyTradeCW*>(cells[0].window) : nullptr;
        const HWND view = window ? window->GetHandle() : HWND();
        const bool visible = view && ::IsWindowVisible(view);
        const bool placed = view && ::GetParent(view) == cells[0].page;
        strategyCells += std::string(view ? " made" : " none") + (visible ? " visible" : " hidden") + (placed ? " in the cell" : " elsewhere");
        strategyShown = until(visible && placed);
    });
    steps.push_back([&] {
        instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"2" }, { L"Name", L"报价" }, { L"TemplateCfg", quoteTemplate } }, {});
    });
    steps.push_back([&] {
        CWWndCombo* combo = reportpagestage::ShownCombo(frame->GetMainWnd(), L"VekoReport", seen);
        zrfunc::CDCReport* report = reportpagestage::ReportOf(combo);
        reportShown = until(report && report->grid && !report->rows.empty());
        if (!reportShown) return;
        // The row menu of the report, as the page asks for it under a right click on a row.
        report->clickedRow = 2;
        report->clickedCol = 1;
        const HMENU menu = ::CreatePopupMenu();
        if (const auto rows = combo->m_leftTopWindow->BuildMenu(menu, 100, 0, 0, {}))
            for (const auto& row : *rows)
                if (row.count(L"Identity")) menuIdentities.push_back(row.at(L"Identity"));
        ::DestroyMenu(menu);
        reportCellType = combo->GetType();
        const Veko::Interface::ContentWindowI* before = combo->m_leftTopWindow.get();
        instructions->Execute(L"ChangeCurCW", { { L"NewType", L"NoSuchWindow" } }, {});
        typeAfterChange = combo->GetType();
        sameReport = combo->m_leftTopWindow.get() == before;
    });
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();

    for (const auto& [type, id] : Unmade) {
        SCOPED_TRACE(platform::WideToUtf8(type));
        EXPECT_GT(marks[type], 100) << "the hint shows in the empty cell: " << cellsSeen[type];
        EXPECT_EQ(SavedModule(files[id]), type) << "the page file keeps the cell's type";
    }
    EXPECT_TRUE(strategyShown) << "the saved strategy cell shows its view under the cell: " << strategyCells;
    ASSERT_TRUE(reportShown) << seen;
    EXPECT_FALSE(menuIdentities.empty());
    EXPECT_EQ(std::count(menuIdentities.begin(), menuIdentities.end(), L"热点排名"), 1) << "the rankings window is made";
    EXPECT_EQ(std::count(menuIdentities.begin(), menuIdentities.end(), L"基本资料"), 1) << "the F10 window is made";
    EXPECT_EQ(reportCellType, L"VekoReport");
    EXPECT_EQ(typeAfterChange, L"VekoReport") << "a page over a window nobody makes is not taken";
    EXPECT_TRUE(sameReport);
}

}  // namespace staged_page_types_test
