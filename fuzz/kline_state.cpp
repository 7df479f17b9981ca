// The K-line window's saved state as its page file holds it (the persistent data unit of the
// window, any JSON value): the window opens on it, takes the page's parameters, reads its bar
// width and saves; what it saved opens a second window and a third, whose saves are the same
// text (the pane heights to five places).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "InfoPanelKit.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineState.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "sdk/json/writer.h"
#include "saved_state.h"

namespace {

struct Stage {
    infopaneltest::PanelStage panels;
    std::wstring persistent { panels.AddUnit() };
    std::wstring transient { panels.AddUnit() };
};

// The window opened on `saved`, as a page opens it and hands it its parameters, then saved.
Json::Value OpenAndSave(Stage& stage, const Json::Value& saved)
{
    stage.panels.Unit(stage.persistent)->SetData(saved);
    stage.panels.Unit(stage.transient)->SetData(Json::Value(Json::objectValue));
    const Veko::Utility::Handle<CWKLineSingle> window(
        new CWKLineSingle({ { L"PersistentDataID", stage.persistent }, { L"TransientDataID", stage.transient } },
                          L"KLineChart"));
    CKLineWindowSingleGraph& chart = *window->m_chart;
    chart.Initialize();
    chart.NewParam(0, 0);
    chart.LoadBarWidth();
    chart.SaveParam(0, 0);
    Json::Value param;
    window->GetParam(param);
    window->PreDestroy({});
    // The centres' records of what was posted would grow with every input.
    stage.panels.normal->calls.clear();
    stage.panels.highPerformance->calls.clear();
    return stage.panels.Unit(stage.persistent)->GetData();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Never destroyed: its windows would be torn down after the platform's own statics at exit.
    static Stage& stage = *new Stage;
    Json::Value saved;
    if (!fuzzsupport::ReadSavedState(data, size, saved)) return 0;
    // Every input starts from the same process state. The first save may still drop what
    // reads back as nothing (an instrument text of a quoted code with commas reads as one,
    // and is written without its quotes); from the second on, a save reads back to itself.
    KLineRecentlyUsedCycle() = KLineRecentCycle();
    const Json::Value once = OpenAndSave(stage, saved);
    KLineRecentlyUsedCycle() = KLineRecentCycle();
    const Json::Value twice = OpenAndSave(stage, once);
    KLineRecentlyUsedCycle() = KLineRecentCycle();
    const Json::Value thrice = OpenAndSave(stage, twice);
    if (fuzzsupport::SaveText(thrice, L"KLine") != fuzzsupport::SaveText(twice, L"KLine")) std::abort();
    return 0;
}
