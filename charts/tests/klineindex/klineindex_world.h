// The world of the K-line indicator tests: a catalogue of test formulas in groups that the
// menus treat apart (the main chart's group 0, "特色指标", "其他类型", an empty group), a page
// stage with data units and the option service, a host window that owns the menus, and charts
// in content windows whose graphs are fake layers. Test thread only.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineState.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/winmenu.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"
#include "testing/FakeGraphLayer.h"
#include "testing/HostWindow.h"

namespace klineindex_world {

using Veko::Utility::Handle;

// groups.txt: a line's position is its group id.
inline const char* const TestGroups[] = { "主图指标", "趋势指标", "特色指标", "其他类型", "空组", "量能指标" };

struct TestFormula {
    const char* name;
    const char* head;  // directives after #name
};

inline const TestFormula TestFormulas[] = {
    { "K", "#title K线\n#group 0\n#place 3\n" },
    { "MA", "#title 移动平均线\n#group 0\n#place 2\n" },
    { "BBI", "#title 多空指标\n#group 0\n#place 2\n" },
    { "BBIBOLL", "#title 多空布林线\n#group 0\n#place 2\n" },
    { "BOLL", "#title 布林线\n#group 0\n#place 2\n" },
    { "DKX", "#title 多空线\n#group 0\n#place 2\n" },
    { "EXPMA", "#title 指数平均线\n#group 1\n#place 2\n" },
    { "XMAIN", "#title 主图四\n#group 1\n#place 4\n" },
    { "MACD", "#title 平滑异同移动平均线\n#group 1\n#place 1\n" },
    { "KDJ", "#title 随机指标\n#group 1\n#place 1\n" },
    { "DMA", "#title 平均差\n#group 1\n#place 1\n" },
    { "RSI", "#title 相对强弱指标\n#group 1\n#place 1\n" },
    { "SOV", "#title 副图叠加\n#group 1\n#place 5\n" },
    { "SOO", "#title 仅叠加\n#group 1\n#place 6\n" },
    { "HIDDEN", "#title 隐藏\n#group 1\n#place 1\n#flags 0x04\n" },
    { "UNLISTED", "#title 不列出\n#group 1\n#place 1\n#listed 0\n" },
    { "套利分析", "#title 套利\n#group 2\n#place 1\n" },
    { "套利分析2", "#title 套利二\n#group 2\n#place 1\n" },
    { "TSPECIAL", "#title 特色\n#group 2\n#place 2\n" },
    { "TOTHER", "#title 其他\n#group 3\n#place 1\n" },
    { "VOL", "#title 成交量\n#group 5\n#place 1\n" },
};

// The catalogue folder, made and loaded once, removed when the program ends.
struct CatalogueFolder {
    CatalogueFolder() : root(std::filesystem::temp_directory_path() / ("charts_klineindex_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root);
        {
            std::ofstream groups(root / "groups.txt", std::ios::binary);
            for (const char* group : TestGroups) groups << group << "\n";
        }
        for (const TestFormula& formula : TestFormulas)
            std::ofstream(root / (std::string(formula.name) + ".vkf"), std::ios::binary)
                << "#name " << formula.name << "\n" << formula.head << "V: CLOSE;\n";
        loaded = CalcInterface::Init(30000, root.c_str(), root.c_str(), 0, 4) != 0;
    }
    ~CatalogueFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
    bool loaded { false };
};

inline CatalogueFolder& Catalogue()
{
    static CatalogueFolder folder;
    return folder;
}

inline const Veko::STKPTR Rb(2000, L"rb2705");

// A chart in a content window of the stage's page, set up and laid out; fake layers for its
// graphs while the fixture lives.
class ChartFixture : public testing::Test {
protected:
    ChartFixture() : saved(GetUIPropertyMgr()->settings), parts(zrgraph::GetChartPartMakers())
    {
        setenv("VEKO_HEADLESS", "1", 1);
        EXPECT_TRUE(Catalogue().loaded) << "the test catalogue";
        zrgraph::ChartPartMakers fakes = parts;
        fakes.klineGraphLayer = &chartstest::FakeGraphLayerMaker;
        fakes.klineTradeLines = nullptr;
        fakes.klineMagnifier = nullptr;
        zrgraph::SetChartPartMakers(fakes);
        QuoteSettings& settings = GetUIPropertyMgr()->settings;
        settings.mainIndexCycle = { L"BBI", L"MA", L"BBIBOLL", L"BOLL", L"DKX" };
        platform::ClearMenuChoices();
        platform::ClearDialogAnswers();
        KLineRecentlyUsedCycle() = KLineRecentCycle();
    }
    ~ChartFixture() override
    {
        for (auto& window : windows) window->PreDestroy({});
        windows.clear();
        zrgraph::SetChartPartMakers(parts);
        GetUIPropertyMgr()->settings = saved;
        platform::ClearMenuChoices();
        platform::ClearDialogAnswers();
        KLineRecentlyUsedCycle() = KLineRecentCycle();
    }

    // The chart on rb2705 with the default graphs: K and MA; MACD; KDJ.
    CKLineWindowSingleGraph& Make(const Json::Value& data = Json::Value(Json::objectValue))
    {
        const std::wstring persistent = stage.AddUnit(data);
        const std::wstring transient = stage.AddUnit();
        windows.emplace_back(new CWKLineSingle({ { L"PersistentDataID", persistent },
                                                 { L"TransientDataID", transient },
                                                 { L"PageHwnd", std::to_wstring(host.hwnd.value) } },
                                               L"KLineChart"));
        CKLineWindowSingleGraph& chart = *windows.back()->m_chart;
        chart.m_switchIndexes = { L"KDJ", L"MACD", L"DMA" };
        chart.m_subIndexes = { L"MACD", L"KDJ" };
        chart.Initialize();
        chart.SetPos(0, 0, 400, 300);
        chart.m_dataKey.Stock = Rb;
        chart.UpdateIndexRequests();
        return chart;
    }
    Json::Value Transient() { return windows.back()->GetTransientDataUnit(0)->GetData(); }
    Json::Value Persistent() { return windows.back()->GetPersistentDataUnit(0)->GetData(); }
    void SetTransient(const Json::Value& data)
    {
        const auto unit = windows.back()->GetTransientDataUnit(0);
        *unit->Lock() = data;
        unit->Unlock();
    }

    static std::vector<std::wstring> Names(const GraphPane& pane)
    {
        std::vector<std::wstring> names;
        for (const GraphIndexEntry& entry : pane.entries) names.push_back(entry.name);
        return names;
    }
    static std::vector<int> Kinds(const GraphPane& pane)
    {
        std::vector<int> kinds;
        for (const GraphIndexEntry& entry : pane.entries) kinds.push_back(entry.kind);
        return kinds;
    }
    // Selects an indicator of a pane as a click on its line would.
    static void Select(CKLineWindowSingleGraph& chart, int graph, const std::wstring& name,
                       const Veko::STKPTR& stock = Rb)
    {
        chart.m_selection.Reset();
        chart.m_selection.key = stock;
        chart.m_selection.graphIndex = graph;
        chart.m_selection.name = name;
        chart.m_selection.indicator = 1;
    }

    QuoteSettings saved;
    zrgraph::ChartPartMakers parts;
    infopaneltest::PanelStage stage;
    chartstest::HostWindow host;
    std::vector<Handle<CWKLineSingle>> windows;
};

// The texts of a shown menu's items, separators as "-".
inline std::vector<std::wstring> Texts(const std::vector<platform::ShownMenuItem>& items)
{
    std::vector<std::wstring> texts;
    for (const auto& item : items) texts.push_back(item.type & MFT_SEPARATOR ? L"-" : item.text);
    return texts;
}

inline const platform::ShownMenuItem* FindItem(const std::vector<platform::ShownMenuItem>& items, const std::wstring& text)
{
    for (const auto& item : items)
        if (item.text == text) return &item;
    return nullptr;
}

}  // namespace klineindex_world
