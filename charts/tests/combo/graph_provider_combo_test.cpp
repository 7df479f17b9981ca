// The multi-stock window as the chart component's provider makes it, with its cells made by
// the same provider through the component's window makers.
#include <gtest/gtest.h>

#include "charts/component/ZRGraphCW.h"
#include "combo_world.h"
#include "testing/GraphComponentKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace graph_provider_combo_test {

using chartstest::MadeWindow;
using combo_world::ComboTest;
using combo_world::Member;
using combo_world::WindowHandle;

// The makers come from the kit's recording set except for the multi-stock one, which is the real
// function. So the window under test is a genuine combo, while each chart and panel inside it is a
// MadeWindow that remembers the type it was made as, its parameters and what it was told.
TEST_F(ComboTest, TheComponentsProviderMakesTheWindowAndItsCellsThroughTheMakers)
{
    // Only this one entry is replaced. With a recording maker here too, the cast to
    // CWMultiStockCombo further down would give null.
    zrgraph::ChartWindowMakers makers = chartstest::RecordingMakers();
    makers.multiStock = &zrgraph::MakeMultiStockCombo;
    const chartstest::MakersScope scope(makers);
    const Veko::Utility::Handle<Veko::Interface::ContentWindowProviderI> provider(new zrgraph::CZRGraphCW);
    // Ahead of the test kit, so that the component's windows win.
    windows->providers.insert(windows->providers.begin(), provider);
    // Both bytes of the value count cells: 0x0201 is two columns by one row, hence the two cells
    // expected below. The option is set before the window is made, because construction already
    // builds the cells.
    Options(Member(L"MultiVekoTrend", 0x0201));

    Veko::Interface::ContentWindowParams params { { L"PersistentDataID", L"P" }, { L"PageID", L"1001" } };
    const WindowHandle window = windows->CreateContentWindow(L"MultiVekoTrend", params);
    auto* made = dynamic_cast<zrgraph::CWMultiStockCombo*>(window.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(window->GetType(), L"MultiVekoTrend");
    EXPECT_EQ(made->m_cellCount, 2);
    EXPECT_TRUE(made->m_showInfo);

    // Construction built the view's cells.
    ASSERT_EQ(made->m_cells.size(), 2u);
    for (const auto& cell : made->m_cells) {
        auto* chart = dynamic_cast<MadeWindow*>(cell.chart.get());
        auto* info = dynamic_cast<MadeWindow*>(cell.info.get());
        ASSERT_TRUE(chart && info);
        EXPECT_EQ(chart->madeAs, L"CWTrend");
        EXPECT_EQ(info->madeAs, L"CWItemInfo");
        EXPECT_EQ(chart->params.at(L"PersistentDataID"), L"P");
        EXPECT_EQ(chart->doCommands, (std::vector<std::wstring> { L"SetWindowMsgAgent" }));
        ASSERT_EQ(chart->messages.size(), 1u);
        EXPECT_EQ(chart->messages[0].first, 10042u);
    }
    // The cells exist since construction, but their rectangles come only from a Move with a width
    // and a height.
    made->SetParent(host.GetSafeHwnd());
    made->Move(0, 0, 800, 618);
    EXPECT_EQ(made->m_pUI->m_cellRects.size(), 2u);
    // The window is torn down while its provider is still listed; then the front entry, the one
    // inserted above, is taken out again.
    window->PreDestroy({});
    windows->providers.erase(windows->providers.begin());
}

// No makers are replaced here, so the cells are not recorders, and the test looks only at the type
// of the window and its cell count.
TEST_F(ComboTest, TheLibrarysOwnMakersGiveTheMultiStockWindow)
{
    const Veko::Utility::Handle<Veko::Interface::ContentWindowProviderI> provider(new zrgraph::CZRGraphCW);
    windows->providers.insert(windows->providers.begin(), provider);
    Options(Member(L"MultiVekoTrend", 0x0201));
    Veko::Interface::ContentWindowParams params { { L"PageID", L"1001" } };
    const WindowHandle window = windows->CreateContentWindow(L"MultiVekoTrend", params);
    auto* made = dynamic_cast<zrgraph::CWMultiStockCombo*>(window.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->m_cellCount, 2);
    window->PreDestroy({});
    windows->providers.erase(windows->providers.begin());
}

}  // namespace graph_provider_combo_test
