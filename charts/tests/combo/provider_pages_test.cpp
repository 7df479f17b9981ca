// A page cell of the multi-stock window as the chart library's provider makes it, its cells
// made by the test window kit behind that provider, over a block of the data component's
// store: the page of charts it shows, and the page it reopens on from its saved state.
#include <gtest/gtest.h>

#include "charts/component/ZRGraphCW.h"
#include "combo_blocks.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace provider_pages_test {

using combo_blocks::BlocksTest;
using combo_world::Member;
using combo_world::WindowHandle;

class ProviderPagesTest : public BlocksTest {
protected:
    ProviderPagesTest()
    {
        // The kit makes the cells; the library makes the window the kit refuses.
        frametest::WindowScript refuses;
        refuses.refuses = true;
        Kit().SetScript(L"MultiVekoTrend", refuses);
        windows->providers.push_back(provider);
    }
    ~ProviderPagesTest() override { std::erase(windows->providers, provider); }

    // The page cell's window, opened as the page opens it.
    zrgraph::CWMultiStockCombo* Open(WindowHandle& window)
    {
        Veko::Interface::ContentWindowParams params { { L"PersistentDataID", L"P" }, { L"PageID", L"1001" } };
        window = windows->CreateContentWindow(L"MultiVekoTrend", params);
        auto* made = dynamic_cast<zrgraph::CWMultiStockCombo*>(window.get());
        if (!made) return nullptr;
        window->SetParent(host.GetSafeHwnd());
        window->Move(0, 0, 800, 618);
        window->DoCommand(L"NewParam", {});
        window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
        window->Show(true);
        return made;
    }
    // The stock each cell's chart was last told, "-" for none, and whether it is shown.
    std::vector<std::wstring> Shown(const zrgraph::CWMultiStockCombo& made)
    {
        std::vector<std::wstring> shown;
        for (const auto& cell : made.m_cells) {
            std::wstring text = L"?";
            for (const auto& call : CallsOf(cell.chart, L"Do")) {
                if (call.json[L"Function"] != L"ChangeStock") continue;
                Veko::STKPTR stock;
                stock.FromJson(call.json[L"Stock"]);
                text = call.json[L"Stock"].isNull() ? L"-" : stock.ToText();
            }
            const auto shows = CallsOf(cell.chart, L"Show");
            shown.push_back(text + (!shows.empty() && shows.back().numbers == std::vector<long> { 1 } ? L" shown" : L" hidden"));
        }
        return shown;
    }

    Veko::Utility::Handle<Veko::Interface::ContentWindowProviderI> provider { new zrgraph::CZRGraphCW };
};

TEST_F(ProviderPagesTest, APageCellOverABlockShowsFourChartsAndReopensOnItsSavedPage)
{
    Options(Member(L"MultiVekoTrend", 4));
    Block(L"B10", Stocks(10));
    Unit(L"P", Member(L"ActiveBlock", L"B10"));
    WindowHandle window;
    zrgraph::CWMultiStockCombo* made = Open(window);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->m_cells.size(), 4u);
    for (const auto& cell : made->m_cells) {
        ASSERT_TRUE(Recorded(cell.chart)) << "the kit's chart";
        EXPECT_EQ(cell.chart->GetType(), L"TrendChart");
    }
    EXPECT_EQ(Shown(*made), (std::vector<std::wstring> { L"(1,S0) shown", L"(1,S1) shown", L"(1,S2) shown",
                                                         L"(1,S3) shown" }));
    // The user moves a page on and picks a stock there; the page saves its cell.
    made->ShowPage(made->m_cellCount, true);
    made->SetActiveCell(1);
    EXPECT_EQ(Shown(*made), (std::vector<std::wstring> { L"(1,S4) shown", L"(1,S5) shown", L"(1,S6) shown",
                                                         L"(1,S7) shown" }));
    window->DoCommand(L"UpdateState", { { L"State", L"Silent" } });
    window->DoCommand(L"SaveParam", {});
    window->PreDestroy({});
    window = {};
    EXPECT_EQ(UnitData(L"P")[L"VIEW_PAGE"], 4);
    EXPECT_EQ(UnitData(L"P")[L"ActiveStock"], L"(1,S5)");

    Kit().ClearCalls();
    WindowHandle reopened;
    made = Open(reopened);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->m_firstIndex, 4);
    EXPECT_EQ(made->m_activeBlock, L"B10");
    EXPECT_EQ(Shown(*made), (std::vector<std::wstring> { L"(1,S4) shown", L"(1,S5) shown", L"(1,S6) shown",
                                                         L"(1,S7) shown" }));
    // The last page of the block shows its two stocks and hides the other cells.
    made->ShowPage(made->m_cellCount, true);
    EXPECT_EQ(Shown(*made), (std::vector<std::wstring> { L"(1,S8) shown", L"(1,S9) shown", L"- hidden", L"- hidden" }));
    reopened->PreDestroy({});
}

}  // namespace provider_pages_test
