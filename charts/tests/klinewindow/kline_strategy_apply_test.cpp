// A chart strategy put on the K-line chart by its catalogue name: the hot pane takes it with the
// manager's number for it, the series library makes a strategy calculation of it, and a chart
// whose panes name it (as a restored one does) asks for the same.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/IndexInfo.h"
#include "sdk/component/StrategyListI.h"
#include "sdk/component/StrategyMgrSvcI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_strategy_apply_test {

using Veko::STKPTR;
using Veko::Utility::Handle;

constexpr const wchar_t* Name = L"趋势策略";
constexpr std::int32_t ItemId = 65536 + 5;

// A catalogue of one chart strategy.
class OneItemList : public Veko::Strategy::StrategyListI {
public:
    bool FindItem(const std::wstring& name, Veko::Strategy::StrategyItem& item) override
    {
        if (name != Name) return false;
        item.Name = name;
        item.Type = 1;
        return true;
    }
    void GetGroupNames(std::vector<std::wstring>&, bool) override {}
    void GetItemsOfGroup(const std::wstring&, std::vector<Veko::Strategy::StrategyItem>&) override {}
    void GetItemsOfType(std::int32_t, std::vector<Veko::Strategy::StrategyItem>&) override {}
    std::int32_t GetItemId(const std::wstring& name) override { return name == Name ? ItemId : 0; }
    std::wstring GetItemName(std::int32_t id) override { return id == ItemId ? Name : L""; }
};

// The manager's service: its catalogue, and the instances it was asked for (none has a proxy).
class CatalogueOnly : public Veko::Kernel::ServiceInterface, public Veko::Interface::StrategyMgrSvcI {
public:
    CatalogueOnly() : ServiceInterface(L"Veko.Platform.Service.StrategyMgrSvr", 1) {}
    std::wstring CreateInstance(const std::wstring& name, const Json::Value&) override
    {
        created.push_back(name);
        return L"instance-" + std::to_wstring(created.size());
    }
    void StartInstance(const std::wstring& id, const Json::Value&) override { started.push_back(id); }
    void StopInstance(const std::wstring&, const Json::Value&) override {}
    void RemoveInstance(const std::wstring& id) override { removed.push_back(id); }
    Veko::Strategy::StrategyListI* GetStrategyList() override { return &list; }
    Veko::Strategy::GuiStrategyProxyI* GetInstance(const std::wstring&) override { return nullptr; }

    OneItemList list;
    std::vector<std::wstring> created;
    std::vector<std::wstring> started;
    std::vector<std::wstring> removed;
};

class KLineStrategyApply : public testing::Test {
protected:
    KLineStrategyApply()
    {
        stage.quotes->Add(Rb, 1, 0);
        stage.registry->RegisterAPI(strategies);
        window = Handle<CWKLineSingle>(new CWKLineSingle(
            { { L"PersistentDataID", stage.AddUnit() }, { L"TransientDataID", stage.AddUnit() } }, L"KLineChart"));
        chart = window->m_chart;
        chart->Initialize();
        chart->m_dataKey.Stock = Rb;
        chart->SetPos(0, 0, 400, 300);
    }
    ~KLineStrategyApply() override
    {
        window->PreDestroy({});
        platform::headless::PumpUntilIdle();
        stage.registry->UnregisterAPI(strategies);
    }
    // The content window's function, as the index tree or the search box sends it.
    void Change(const std::wstring& name)
    {
        Json::Value input(Json::objectValue);
        input[L"Function"] = L"ChangeTechIndex";
        input[L"Identity"] = name;
        window->Do(input);
        platform::headless::PumpUntilIdle();
    }
    std::vector<std::wstring> HotNames()
    {
        std::vector<std::wstring> names;
        for (const auto& entry : chart->m_panes[static_cast<std::size_t>(chart->m_hotGraph)].entries) names.push_back(entry.name);
        return names;
    }
    bool LibraryHoldsStrategy()
    {
        for (const SubStockItem& item : chart->GetDataLib()->GetCurrentItems())
            if (item.name == Name && item.indexId == ItemId) return true;
        return false;
    }

    const STKPTR Rb { 2000, L"rb2705" };
    infopaneltest::PanelStage stage;
    Handle<CatalogueOnly> strategies { new CatalogueOnly };
    Handle<CWKLineSingle> window;
    CKLineWindowSingleGraph* chart { nullptr };
};

TEST_F(KLineStrategyApply, ACatalogueNameTakesTheHotPaneWithTheManagersNumber)
{
    ASSERT_GE(chart->m_panes.size(), 2u);
    chart->m_hotGraph = 1;
    Change(Name);
    ASSERT_EQ(HotNames(), (std::vector<std::wstring> { Name }));
    const GraphIndexEntry& entry = chart->m_panes[1].entries.front();
    EXPECT_EQ(entry.kind, 0);
    EXPECT_EQ(entry.indexId, ItemId);
    EXPECT_GE(entry.indexId, FirstStrategyIndicatorId);
    EXPECT_TRUE(LibraryHoldsStrategy()) << "a strategy calculation";
    EXPECT_EQ(strategies->created, (std::vector<std::wstring> { Name }));
    EXPECT_EQ(strategies->started.size(), 1u);

    Change(Name);
    EXPECT_EQ(HotNames(), (std::vector<std::wstring> { Name })) << "the same command again adds nothing";
    EXPECT_EQ(strategies->created.size(), 1u);
}

TEST_F(KLineStrategyApply, ANameTheCatalogueDoesNotHoldLeavesThePanes)
{
    chart->m_hotGraph = 1;
    const std::vector<std::wstring> before = HotNames();
    Change(L"无此策略");
    EXPECT_EQ(HotNames(), before);
    EXPECT_TRUE(strategies->created.empty());
    stage.registry->UnregisterAPI(strategies);
    Change(Name);
    EXPECT_EQ(HotNames(), before) << "without the service";
    stage.registry->RegisterAPI(strategies);
}

TEST_F(KLineStrategyApply, PanesThatNameTheStrategyAskForItByTheManagersNumber)
{
    // As a chart restored from its saved names: the entry has its name and no number.
    chart->m_panes[1].entries.front().name = Name;
    chart->m_panes[1].entries.front().indexId = 0;
    chart->UpdateIndexRequests();
    EXPECT_EQ(chart->m_panes[1].entries.front().indexId, ItemId);
    EXPECT_TRUE(LibraryHoldsStrategy());
    EXPECT_EQ(strategies->created, (std::vector<std::wstring> { Name }));
    EXPECT_EQ(StrategyIndicatorIdOf(Name), ItemId);
    EXPECT_EQ(StrategyIndicatorIdOf(L"MA"), 0);
}

}  // namespace kline_strategy_apply_test
