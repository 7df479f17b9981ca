// Python.h must come first, so this file compiles alone, outside the batches.
// A chart strategy on the whole K-line chart, with the strategy manager's own service: a Python
// chart strategy of the catalogue put on a pane by name draws the line its start drew, once;
// closing the chart ends its instance; a chart restored from its pane names draws it again.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <fstream>

#include "charts/layers/CalcIfWrapper.h"
#include "charts/layers/IndexInfo.h"
#include "kline_chart_picture.h"
#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyMgrInstruct.h"
#include "manage/strategy/StrategyManager.h"
#include "manage/strategy/StrategyMgrSvc.h"
#include "platform/paths.h"
#include "platform/winmenu.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/files/JsonFile.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_strategy_road_test {

using klinechartpicture::ChartPictureTest;
using Veko::DataKey;
using Veko::STKPTR;
using Veko::Strategy::StrategyManager;
using Veko::Utility::Handle;

// Joins four places that must agree: the name the script registers, the catalogue's item, the
// command that puts it on a pane, and the pane entry searched for afterwards.
constexpr const wchar_t* Name = L"画线策略";
// The item's Index in the catalogue. The pane entry's id is built from it: 65536 + 7 = 65543.
constexpr int ItemIndex = 7;

// Its start draws a rising line of 60 values from 2990, in a colour of its own.
constexpr const char* Script = R"(import StrategyManage

class Line(StrategyManage.StrategyBase):
    def OnStart(self, param):
        self.canvas.DrawLine('L', [{'Type': 4, 'Value': 2990 + 2 * i} for i in range(60)], 0, 2, 0x00C8FF, 255)
        return 0

class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return Line()

def init():
    StrategyManage.RegisterStrategy('画线策略', Factory())
    return True
)";

// The instruction service as far as the chart's strategy menu needs it: its instructions run
// through the strategy platform's own provider.
class StrategyInstructions : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    StrategyInstructions() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}
    // Registrations are ignored: the one provider below answers for whatever name is asked.
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void ReloadInstructs(const Veko::Interface::InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return provider->GetInstructs({}); }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return provider; }
    bool HasInstruct(const std::wstring&) override { return true; }
    void ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) override {}
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override
    {
        // Noted before the call, so the list shows that the menu asked for an instruction even if
        // the provider then does nothing with it.
        run.push_back(name);
        return provider->Execute(name, params, extra);
    }
    void RunDeferredCall(std::uint32_t) override {}

    Handle<Veko::Strategy::StrategyMgrInstruct> provider { new Veko::Strategy::StrategyMgrInstruct() };
    std::vector<std::wstring> run;
};

// Sets up a program folder with one script and one catalogue item, starts the real strategy
// service on them, and offers helpers that look for the strategy in the chart's panes, in its
// calculations and in the painted pixels.
class StrategyRoad : public ChartPictureTest {
protected:
    void SetUp() override
    {
        ChartPictureTest::SetUp();
        // As the host starts it: once, then the GIL let go for every thread to take.
        if (!Py_IsInitialized()) Py_InitializeEx(0);
        // The calling thread must hold the GIL here. Py_InitializeEx leaves it held in the first
        // test, and TearDown takes it back for the following ones.
        m_thread = PyEval_SaveThread();
        const std::filesystem::path bin = platform::WideToUtf8(platform::GetProgramFolder());
        std::filesystem::create_directories(bin / "Strategy");
        std::filesystem::create_directories(bin / "script");
        // The stream is a temporary, closed at the end of the statement, so the script is complete
        // on disk before the service starts.
        std::ofstream(bin / "Strategy" / "line_strategy.py", std::ios::binary) << Script;
        Json::Value item(Json::objectValue);
        item[L"Name"] = Name;
        item[L"Index"] = ItemIndex;
        item[L"Type"] = 1;
        item[L"FileType"] = 1;
        // The module's name without its extension. It must match the file written above and the
        // entry that TearDown removes from sys.modules.
        item[L"FileName"] = L"line_strategy";
        Json::Value group(Json::objectValue);
        group[L"GroupName"] = L"图表策略";
        group[L"StgyItems"].append(item);
        Json::Value catalogue(Json::objectValue);
        catalogue[L"StgyGroupList"].append(group);
        std::filesystem::create_directories(bin.parent_path() / "Cfg" / "Strategy");
        // The catalogue lies beside the program folder, not in it: its parent's Cfg/Strategy. The
        // nesting is a list of groups, each with its own list of items.
        Veko::Utility::WriteJsonFile(platform::Utf8ToWide((bin.parent_path() / "Cfg" / "Strategy" / "stgyCfg.json").string()),
                                     catalogue, {});
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
        // Started only when script, catalogue and both registrations are in place; the manager is
        // fetched after that.
        service->OnStart();
        manager = StrategyManager::Instance();
    }
    void TearDown() override
    {
        // The graphs go first, while manager and services still exist, because destroying them
        // ends the chart's strategy instance. A test may already have closed its chart, hence the
        // check.
        if (chart) chart->DestroyGraphs();
        chart.reset();
        // The fixture gives up its own share before the manager is released, so it does not keep
        // the old one alive into the next test.
        manager.reset();
        Veko::Strategy::ReleaseStrategyManager();
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
        // Running Python code on the next line requires the GIL, so it is taken back first.
        PyEval_RestoreThread(m_thread);
        // The interpreter outlives the test. With the module still cached, the next test would get
        // the old one instead of importing its newly written file. The None makes pop quiet when
        // the module was not imported.
        PyRun_SimpleString("import sys\nsys.modules.pop('line_strategy', None)\n");
        ChartPictureTest::TearDown();
    }
    // The chart of the fixed days with K and MA, and VOL below, which the strategy replaces.
    void PaintWithStrategy()
    {
        Paint(800, 600, 7, 3);
        // Makes the lower pane, index 1, the target of ApplyIndex.
        chart->m_hotGraph = 1;
        chart->ApplyIndex(false, -1, Name);
        chart->Render(0);
    }
    // The pointer leads into the chart's own panes and is good only until they change, so use it
    // before the next ApplyIndex or DestroyGraphs. Null when no pane holds the strategy.
    const GraphIndexEntry* StrategyEntry()
    {
        for (const auto& pane : chart->m_panes)
            for (const auto& entry : pane.entries)
                if (entry.name == Name) return &entry;
        return nullptr;
    }
    int StrategyCalculations()
    {
        int count = 0;
        for (const SubStockItem& item : chart->GetDataLib()->GetCurrentItems()) {
            // An item may have no calculation, so the pointer is tested before it is asked whether
            // it is a strategy's.
            CCalcIfWrapper* calc = chart->GetDataLib()->FindCalc(item);
            count += calc && calc->IsStrategy() ? 1 : 0;
        }
        return count;
    }
    // A point of the strategy's line in the lower pane; (-1, -1) without one.
    POINT OnTheLine()
    {
        const RECT pane = chart->m_panes[1].rect;
        // Searches column by column from the middle to the right edge, so a line only in the left
        // half would not be found. The script's 0x00C8FF has red in its low byte: FF red, C8
        // green, 00 blue, which is RGB(0xFF, 0xC8, 0x00).
        for (int x = (pane.left + pane.right) / 2; x < pane.right; ++x)
            for (int y = pane.top; y < pane.bottom; ++y)
                if (At(x, y) == RGB(0xFF, 0xC8, 0x00)) return POINT { x, y };
        return POINT { -1, -1 };
    }
    // Pixels of the strategy's colour in the lower pane.
    int LinePixels()
    {
        const RECT pane = chart->m_panes[1].rect;
        int count = 0;
        // Counts exact matches only; a pixel blended with the background does not count.
        for (int y = pane.top; y < pane.bottom; ++y)
            for (int x = pane.left; x < pane.right; ++x) count += At(x, y) == RGB(0xFF, 0xC8, 0x00);
        return count;
    }

    Handle<Veko::Strategy::StrategyMgrSvc> service { new Veko::Strategy::StrategyMgrSvc() };
    Handle<StrategyInstructions> instructions { new StrategyInstructions() };
    std::shared_ptr<StrategyManager> manager;

private:
    PyThreadState* m_thread { nullptr };
};

TEST_F(StrategyRoad, ACatalogueStrategyOnAPaneDrawsItsLineOnce)
{
    PaintWithStrategy();
    // One entry, not two: the strategy took the place of VOL.
    ASSERT_EQ(chart->m_panes[1].entries.size(), 1u);
    const GraphIndexEntry* entry = StrategyEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->indexId, 65536 + ItemIndex) << "the catalogue item's id";
    EXPECT_GE(entry->indexId, FirstStrategyIndicatorId);
    EXPECT_EQ(StrategyCalculations(), 1);
    ASSERT_EQ(manager->InstanceCount(), 1u);
    const auto instance = manager->InstanceAt(0);
    EXPECT_EQ(instance->GetState(), Veko::Strategy::StrategyInst::Running);
    EXPECT_EQ(instance->GetDataKey(0), days) << "the chart's key";
    // The pane finds its strategy's output by the instance's id, so the two must be equal.
    EXPECT_EQ(entry->resultName, instance->Id());
    EXPECT_GT(LinePixels(), 200);
    ExpectAsKept(800, 600, "kline_strategy_line.png");

    // The entry pointer from above is not used after this call, which may rebuild the pane's
    // entries.
    chart->ApplyIndex(false, -1, Name);
    EXPECT_EQ(chart->m_panes[1].entries.size(), 1u) << "the same command again adds nothing";
    EXPECT_EQ(manager->InstanceCount(), 1u);

    chart->DestroyGraphs();
    chart.reset();
    EXPECT_EQ(manager->InstanceCount(), 0u) << "closing the chart stops and removes its instance";
}

TEST_F(StrategyRoad, ARightClickOnTheLineGivesTheStrategyMenuWhoseCommandsRunTheInstructions)
{
    PaintWithStrategy();
    const POINT point = OnTheLine();
    // A negative x means that no pixel of the line was found; the clicks below would then miss it.
    ASSERT_GE(point.x, 0);
    chart->m_mousePoint = point;
    chart->OnRButtonDown(0, point);
    // Ids from 65536 up belong to catalogue strategies, here 65543, so a selection above 0xFFFF
    // cannot be an ordinary indicator.
    EXPECT_GT(chart->m_selection.indicator, 0xFFFF) << "the strategy's line is selected";
    HMENU menu = CreatePopupMenu();
    std::vector<std::map<std::wstring, std::wstring>> rows;
    ASSERT_TRUE(chart->BuildContextMenu(menu, 5000, rows));
    std::vector<std::wstring> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        texts.emplace_back(text);
    }
    // The texts were copied into strings, so the menu can go before they are compared.
    DestroyMenu(menu);
    EXPECT_EQ(texts, (std::vector<std::wstring> { L"启动", L"停止", L"删除", L"运行详情", L"修改参数", L"策略管理平台" }));
    ASSERT_EQ(manager->InstanceCount(), 1u);
    const auto instance = manager->InstanceAt(0);
    chart->m_mousePoint = point;
    chart->OnContextMenuCommand({ { L"Identity", L"停止" } }, 0);
    // The whole list is compared, so one menu command must run exactly one instruction.
    EXPECT_EQ(instructions->run, (std::vector<std::wstring> { L"StopStrategy" }));
    EXPECT_EQ(instance->GetState(), Veko::Strategy::StrategyInst::Stopped) << "the instruction reached the manager";
    chart->m_mousePoint = point;
    chart->OnContextMenuCommand({ { L"Identity", L"启动" } }, 0);
    EXPECT_EQ(instance->GetState(), Veko::Strategy::StrategyInst::Running);
}

TEST_F(StrategyRoad, AChartRestoredFromItsPaneNamesDrawsTheLineAgain)
{
    PaintWithStrategy();
    const std::vector<std::uint32_t> first = Pixels(800, 600);
    chart->DestroyGraphs();
    chart.reset();
    // Must be zero here; otherwise the single instance counted at the end could be the first
    // chart's.
    ASSERT_EQ(manager->InstanceCount(), 0u);
    // As the saved state holds it: the pane's indicator by name.
    const DataKey shown = days;
    // The old chart is already gone, so replacing the host leaves no window pointing at the former
    // host's record.
    host = std::make_unique<chartstest::HostWindow>(0, 0, 800, 600);
    chart = std::make_unique<klinechartpicture::QuietWindow>(&host->record);
    chart->m_dataKey = shown;
    chart->m_cycle = shown.DataType;
    chart->m_mainIndexes = { L"K", L"MA" };
    chart->m_subIndexes = { Name };
    chart->ApplyDefaults();
    // The main pane with K and MA, and one lower pane for the strategy.
    chart->m_viewCount = 2;
    chart->CreateGraphs();
    chart->GetDataLib()->LoadKLineSeries(shown, 0);
    chart->UpdateIndexRequests();
    chart->GetDataLib()->CollectSeriesTimes(STKPTR(-1, L""));
    chart->GetDataLib()->RecalcAll();
    chart->m_itemData = base->GetItemData(shown.Stock);
    // The same bar width and gap as in PaintWithStrategy. With other values the pixels could not
    // match.
    chart->m_view.m_barWidth = 7;
    chart->m_view.m_barGap = 3;
    chart->SetPos(0, 0, 800, 600);
    chart->UpdateBarRange();
    chart->RecalcIndexes();
    chart->Render(0);
    EXPECT_EQ(StrategyCalculations(), 1);
    EXPECT_EQ(manager->InstanceCount(), 1u);
    EXPECT_GT(LinePixels(), 200);
    // Every pixel is compared, so the bars, the average and the axes must come back too, not just
    // the strategy's line.
    EXPECT_EQ(Pixels(800, 600), first) << "the same picture";
}

TEST_F(StrategyRoad, ANameTheCatalogueDoesNotHoldLeavesThePanes)
{
    Paint(800, 600, 7, 3);
    chart->m_hotGraph = 1;
    // A copy of the name, since the pane's entries may be replaced by the call that follows.
    const std::wstring before = chart->m_panes[1].entries.front().name;
    chart->ApplyIndex(false, -1, L"无此策略");
    EXPECT_EQ(chart->m_panes[1].entries.front().name, before);
    EXPECT_EQ(manager->InstanceCount(), 0u);
}

}  // namespace kline_strategy_road_test
